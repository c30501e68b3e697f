#include "common/IntText.h"

#include <limits>

namespace {

int digitValue(QChar c, int base) {
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9') {
        v = u - '0';
    } else if (u >= 'a' && u <= 'f') {
        v = u - 'a' + 10;
    } else if (u >= 'A' && u <= 'F') {
        v = u - 'A' + 10;
    }
    return v < base ? v : -1;
}

// Parses into a magnitude with a sign, refusing anything outside [min, max].
bool parse(const QString& text, qint64 min, qint64 max, qint64& out) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= n) {
        return false;
    }
    // The magnitude limit: one more than max is allowed for negative numbers at min.
    const quint64 limit = negative ? quint64(-(min + 1)) + 1 : quint64(max);
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int d = digitValue(text[i], base);
        if (d < 0) {
            return false;
        }
        if (magnitude > (limit - quint64(d)) / quint64(base)) {
            return false;
        }
        magnitude = magnitude * quint64(base) + quint64(d);
    }
    out = negative ? (magnitude == quint64(std::numeric_limits<qint64>::max()) + 1
                          ? std::numeric_limits<qint64>::min()
                          : -qint64(magnitude))
                   : qint64(magnitude);
    return true;
}

}  // namespace

bool TextToInt32(const QString& text, qint32& value) {
    qint64 v = 0;
    if (!parse(text, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), v)) {
        return false;
    }
    value = qint32(v);
    return true;
}

bool TextToInt64(const QString& text, qint64& value) {
    return parse(text, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                 value);
}

qint32 TextToInt32Def(const QString& text, qint32 def) {
    qint32 v = 0;
    return TextToInt32(text, v) ? v : def;
}

qint64 TextToInt64Def(const QString& text, qint64 def) {
    qint64 v = 0;
    return TextToInt64(text, v) ? v : def;
}
