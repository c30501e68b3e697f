/*
 * Looks up command words in a list of lines and turns them into a plan, without carrying any of
 * them out. Each lookup walks the list from the front and compares through AsciiSameText(), either
 * with the text before the first "=" or with the whole line. PlanCommandWords() uses these lookups
 * on the receiving side of the words, while AbsolutiseTrafficPaths() rewrites the parameters
 * before they are sent elsewhere.
 */
#include "shell/CommandWords.h"

#include <QDir>

#include "router/RouterCodes.h"

namespace {

QChar AsciiLower(QChar AChar) {
    return (AChar >= u'A' && AChar <= u'Z') ? QChar(AChar.unicode() + (u'a' - u'A')) : AChar;
}

// The name of a NAME=VALUE line; none for a line without "=".
std::optional<QStringView> LineName(QStringView ALine) {
    const qsizetype eq = ALine.indexOf(u'=');
    if (eq < 0) {
        return std::nullopt;
    }
    return ALine.left(eq);
}

}  // namespace

bool AsciiSameText(QStringView ALeft, QStringView ARight) {
    if (ALeft.size() != ARight.size()) {
        return false;
    }
    for (qsizetype i = 0; i < ALeft.size(); ++i) {
        if (AsciiLower(ALeft[i]) != AsciiLower(ARight[i])) {
            return false;
        }
    }
    return true;
}

std::optional<QString> CommandValue(const QStringList& ALines, QStringView AName) {
    for (const QString& line : ALines) {
        const auto lName = LineName(line);
        if (lName && AsciiSameText(*lName, AName)) {
            // Skips the name and its "=": for "/T=a=b.txt" the name has 2 characters, so the value
            // starts at 3 and is "a=b.txt".
            return line.mid(lName->size() + 1);
        }
    }
    return std::nullopt;
}

bool CommandLineExists(const QStringList& ALines, QStringView AWord) {
    for (const QString& line : ALines) {
        if (AsciiSameText(line, AWord)) {
            return true;
        }
    }
    return false;
}

bool ParamKeyExistsIn(const QStringList& AParams, QStringView AKey) {
    return CommandLineExists(AParams, AKey);
}

TCommandPlan PlanCommandWords(const QStringList& ALines) {
    TCommandPlan plan;
    // Only the first "/M" line is looked at. If its word is not in the table, Mode stays unset and
    // a later "/M" line is not tried.
    if (const auto mode = CommandValue(ALines, u"/M")) {
        for (const TModeWords& known : ModeWordTable) {
            if (AsciiSameText(*mode, QString::fromLatin1(known.Word))) {
                plan.Mode = known.Code;
                break;
            }
        }
    }
    plan.TrafficFile = CommandValue(ALines, u"/T").value_or(QString());
    plan.HistoryFile = CommandValue(ALines, u"/H").value_or(QString());
    // The whole line has to match, so "/X=1" does not end the program.
    plan.End = CommandLineExists(ALines, u"/X");
    return plan;
}

QStringList AbsolutiseTrafficPaths(const QStringList& AParams, const QString& ACwd) {
    QStringList out;
    out.reserve(AParams.size());
    // In the root folder the path already ends in "/", hence the test before adding one.
    QString base = QDir(ACwd).absolutePath();
    if (!base.endsWith(u'/')) {
        base += u'/';
    }
    for (const QString& param : AParams) {
        const auto name = LineName(param);
        if (name && (AsciiSameText(*name, u"/T") || AsciiSameText(*name, u"/H"))) {
            const QString value = param.mid(name->size() + 1);
            // Not QDir::isRelativePath: to Qt ":/x" is an absolute resource path, but the file
            // is opened by its plain name, relative to the receiver's folder.
            if (!value.isEmpty() && !value.startsWith(u'/')) {
                // With the folder /home/u, "/t=log.txt" becomes "/t=/home/u/log.txt". The name
                // keeps its case, and ".." parts are not resolved.
                out.append(name->toString() + u'=' + base + value);
                continue;
            }
        }
        out.append(param);
    }
    return out;
}
