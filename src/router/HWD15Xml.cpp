/*
 * Fetches the router's API answers and picks values out of their XML by plain text search, without
 * building a document tree. ApiGetEntry makes the request, getting a token first when needed and
 * asking again after a session error. ApiGetValues builds on it and turns a whole answer into
 * "name=value" lines.
 */
#include <QRegularExpression>

#include "common/IntText.h"
#include "router/HWD15Utils.h"

// The opening tag must match exactly, letter case included and without attributes. Absent,
// unclosed and empty entries all give an empty string. For a "code" entry holding 12 at the start
// of the text, p is 0, begin is 6 and q is 8, so two characters are returned.
QString THWD15::ReadXmlEntry(const QString& AXml, const QString& AEntry) {
    const QString open = u'<' + AEntry + u'>';
    const QString close = QStringLiteral("</") + AEntry + u'>';
    const qsizetype p = AXml.indexOf(open);
    if (p < 0) {
        return {};
    }
    const qsizetype q = AXml.indexOf(close, p);
    if (q < 0) {
        return {};
    }
    const qsizetype begin = p + open.size();
    // An entry nested in one of its own name ends at the inner closing tag.
    return q > begin ? AXml.mid(begin, q - begin) : QString();
}

qint32 THWD15::ReadXmlEntryInt(const QString& AXml, const QString& AEntry, qint32 ADefault) {
    return TextToInt32Def(ReadXmlEntry(AXml, AEntry), ADefault);
}

qint64 THWD15::ReadXmlEntryInt64(const QString& AXml, const QString& AEntry, qint64 ADefault) {
    return TextToInt64Def(ReadXmlEntry(AXml, AEntry), ADefault);
}

bool THWD15::IsXmlError(const QString& AXml, QString& varCode, QString& varMsg) {
    // No answer at all counts as an error here, with an empty code and message, whereas
    // IsCookieError returns false for it.
    if (AXml.isEmpty()) {
        varCode.clear();
        varMsg.clear();
        return true;
    }
    if (!AXml.contains(u"<error>")) {
        return false;
    }
    varCode = ReadXmlEntry(AXml, QStringLiteral("code"));
    varMsg = ReadXmlEntry(AXml, QStringLiteral("message"));
    return true;
}

bool THWD15::IsCookieError(const QString& AXml) {
    if (AXml.isEmpty() || !AXml.contains(u"<error>")) {
        return false;
    }
    const qint32 code = ReadXmlEntryInt(AXml, QStringLiteral("code"), 0);
    return code >= 125000 && code <= 125009;
}

QString THWD15::ApiGetEntry(const QString& AApiPath, const QString& AEntry, bool AUseCache,
                            bool AUpdateSession) {
    if (AUpdateSession || EmptySession()) {
        ApiGetToken();
    }
    QString answer;
    if (!ApiGet(AApiPath, answer, AUseCache)) {
        return {};
    }
    // The repeat passes AUpdateSession as true, so this condition cannot hold a second time and
    // the recursion ends after one retry. It also turns the cache off.
    if (!AUpdateSession && IsCookieError(answer)) {
        return ApiGetEntry(AApiPath, AEntry, false, true);
    }
    return AEntry.isEmpty() ? answer : ReadXmlEntry(answer, AEntry);
}

namespace {

// Sets "name=value", keeping the name as first written when a line of that name (in any letter
// case) is already there.
void SetListValue(QStringList& AList, const QString& AName, const QString& AValue) {
    for (QString& line : AList) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(AName, Qt::CaseInsensitive) == 0) {
            line = line.left(eq + 1) + AValue;
            return;
        }
    }
    AList.append(AName + u'=' + AValue);
}

}  // namespace

bool THWD15::ApiGetValues(const QString& AApiPath, QStringList& ValueList, bool AUseCache) {
    // An empty entry name asks ApiGetEntry for the whole answer. If that is empty, ValueList keeps
    // its old content.
    const QString answer = ApiGetEntry(AApiPath, QString(), AUseCache, false);
    if (answer.isEmpty()) {
        return false;
    }
    return ReadXmlValues(answer, ValueList);
}

bool THWD15::ReadXmlValues(const QString& AXml, QStringList& ValueList) {
    ValueList.clear();
    // Matches only elements that hold text and no child element. The text needs at least one
    // character, so empty elements add no line.
    static const QRegularExpression leaf(
        QStringLiteral(R"((<[a-zA-Z0-9]+>)([^<]+)(<\/[a-zA-Z0-9]+>))"));
    QRegularExpressionMatchIterator it = leaf.globalMatch(AXml);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString tag = match.captured(1);
        SetListValue(ValueList, tag.mid(1, tag.size() - 2), match.captured(2));
    }
    return !ValueList.isEmpty();
}
