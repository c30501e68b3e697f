/*
 * Fills a template in one pass from left to right: the text between tokens is copied, and each
 * token becomes a brace, a key's value, a total's bounds or itself. Inserted values are not
 * scanned again, so braces inside them stay as they are.
 */
#include "status/StatusTemplate.h"

#include <QJsonValue>
#include <QRegularExpression>

#include "history/HistoryRules.h"

namespace {

bool IsByteKey(const QString& AKey) {
    return AKey.endsWith(u"_bytes") || AKey.endsWith(u"_bytes_min") || AKey.endsWith(u"_bytes_max");
}

QString ValueText(const QString& AKey, const QJsonValue& AValue) {
    switch (AValue.type()) {
        case QJsonValue::String:
            return AValue.toString();
        case QJsonValue::Bool:
            return AValue.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        case QJsonValue::Double:
            return IsByteKey(AKey) ? AmountText(AValue.toInteger())
                                   : QString::number(AValue.toDouble());
        default:
            return {};
    }
}

// "{today}" for the bounded total "today_bytes_min"/"_max": as the line writes it, bounds and all.
std::optional<QString> BoundsOf(const QString& AName, const QJsonObject& AStatus) {
    const QJsonValue min = AStatus.value(AName + QStringLiteral("_bytes_min"));
    const QJsonValue max = AStatus.value(AName + QStringLiteral("_bytes_max"));
    if (min.isUndefined() || max.isUndefined()) {
        return std::nullopt;
    }
    // Both keys exist but one is null, so there are no bounds to write. The empty string counts as
    // found and writes nothing, while nullopt would leave the token as typed.
    if (!min.isDouble() || !max.isDouble()) {
        return QString();
    }
    TBoundedBytes bytes;
    bytes.Min = min.toInteger();
    bytes.Max = max.toInteger();
    return BoundsText(bytes);
}

}  // namespace

QString ApplyStatusTemplate(const QString& ATemplate, const QJsonObject& AStatus) {
    // The doubled braces come first in the pattern, so "{{today}}" gives "{today}" and not a
    // value.
    static const QRegularExpression token(QStringLiteral(R"(\{\{|\}\}|\{([a-z0-9_]+)\})"));
    QString out;
    qsizetype at = 0;
    for (auto it = token.globalMatch(ATemplate); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(ATemplate).mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString key = m.captured(1);
        // Only a doubled brace leaves the capture empty, because a key needs at least one
        // character.
        if (key.isEmpty()) {
            out += m.captured(0).front();
        } else if (AStatus.contains(key)) {
            out += ValueText(key, AStatus.value(key));
        } else if (const auto bounds = BoundsOf(key, AStatus)) {
            out += *bounds;
        } else {
            out += m.captured(0);
        }
    }
    out += QStringView(ATemplate).mid(at);
    return out;
}
