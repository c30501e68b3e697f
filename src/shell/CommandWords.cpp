#include "shell/CommandWords.h"

#include <QDir>

#include "router/RouterCodes.h"

namespace {

QChar AsciiLower(QChar C) {
    return (C >= u'A' && C <= u'Z') ? QChar(C.unicode() + (u'a' - u'A')) : C;
}

// The name of a NAME=VALUE line; none for a line without "=".
std::optional<QStringView> LineName(QStringView Line) {
    const qsizetype Eq = Line.indexOf(u'=');
    if (Eq < 0) {
        return std::nullopt;
    }
    return Line.left(Eq);
}

}  // namespace

bool AsciiSameText(QStringView A, QStringView B) {
    if (A.size() != B.size()) {
        return false;
    }
    for (qsizetype I = 0; I < A.size(); ++I) {
        if (AsciiLower(A[I]) != AsciiLower(B[I])) {
            return false;
        }
    }
    return true;
}

std::optional<QString> CommandValue(const QStringList& Lines, QStringView Name) {
    for (const QString& Line : Lines) {
        const auto LName = LineName(Line);
        if (LName && AsciiSameText(*LName, Name)) {
            return Line.mid(LName->size() + 1);
        }
    }
    return std::nullopt;
}

bool CommandLineExists(const QStringList& Lines, QStringView Word) {
    for (const QString& Line : Lines) {
        if (AsciiSameText(Line, Word)) {
            return true;
        }
    }
    return false;
}

bool ParamKeyExistsIn(const QStringList& Params, QStringView Key) {
    return CommandLineExists(Params, Key);
}

TCommandPlan PlanCommandWords(const QStringList& Lines) {
    TCommandPlan Plan;
    if (const auto Mode = CommandValue(Lines, u"/M")) {
        static constexpr struct {
            QStringView Name;
            int Code;
        } Modes[] = {{u"HS", ModeHighSpeed}, {u"HSP", ModeHighSpeedPlus}, {u"NL", ModeNoLimit}};
        for (const auto& Known : Modes) {
            if (AsciiSameText(*Mode, Known.Name)) {
                Plan.Mode = Known.Code;
                break;
            }
        }
    }
    Plan.TrafficFile = CommandValue(Lines, u"/T").value_or(QString());
    Plan.HistoryFile = CommandValue(Lines, u"/H").value_or(QString());
    Plan.End = CommandLineExists(Lines, u"/X");
    return Plan;
}

QStringList AbsolutiseTrafficPaths(const QStringList& Params, const QString& Cwd) {
    QStringList Out;
    Out.reserve(Params.size());
    QString Base = QDir(Cwd).absolutePath();
    if (!Base.endsWith(u'/')) {
        Base += u'/';
    }
    for (const QString& Param : Params) {
        const auto Name = LineName(Param);
        if (Name && (AsciiSameText(*Name, u"/T") || AsciiSameText(*Name, u"/H"))) {
            const QString Value = Param.mid(Name->size() + 1);
            // Not QDir::isRelativePath: to Qt ":/x" is an absolute resource path, but the file
            // is opened by its plain name, relative to the receiver's folder.
            if (!Value.isEmpty() && !Value.startsWith(u'/')) {
                Out.append(Name->toString() + u'=' + Base + Value);
                continue;
            }
        }
        Out.append(Param);
    }
    return Out;
}
