#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A failed property aborts, so libFuzzer keeps the input as a crash like any other fault.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The input as ACount fields: the first ACount-1 end at a line feed, the last keeps the rest,
// line feeds and all. Fields the input is too short for are empty. A readable layout, so seeds
// can be written by hand.
inline std::vector<QByteArray> SplitFields(const uint8_t* AData, size_t ASize, int ACount) {
    const QByteArray all(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    std::vector<QByteArray> fields;
    qsizetype pos = 0;
    for (int i = 0; i + 1 < ACount; ++i) {
        const qsizetype nl = pos <= all.size() ? all.indexOf('\n', pos) : -1;
        if (nl < 0) {
            fields.push_back(all.mid(pos));
            pos = all.size() + 1;
            continue;
        }
        fields.push_back(all.mid(pos, nl - pos));
        pos = nl + 1;
    }
    fields.push_back(pos <= all.size() ? all.mid(pos) : QByteArray());
    return fields;
}

// True when every surrogate is half of a pair.
inline bool IsValidUtf16(QStringView AText) {
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText[i];
        if (c.isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return false;
        }
    }
    return true;
}

// The bytes as UTF-16 code units, lone surrogates and all: text as a caller may hand it over.
inline QString RawUtf16(const QByteArray& ABytes) {
    return QString(reinterpret_cast<const QChar*>(ABytes.constData()), ABytes.size() / 2);
}
