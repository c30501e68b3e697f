#include "common/CommonLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// XDG base folders must be absolute; a relative value is ignored as if unset.
QString AbsoluteEnvPath(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.startsWith(QLatin1Char('/')) ? value : QString();
}

QString WithoutTrailingDelimiter(const QString& path) {
    // cleanPath drops trailing and doubled delimiters but keeps the root "/" itself.
    return path.isEmpty() ? path : QDir::cleanPath(path);
}

QString AppDataFolder() {
    const QString configHome = AbsoluteEnvPath("XDG_CONFIG_HOME");
    if (!configHome.isEmpty()) {
        return configHome;
    }
    const QString home = AbsoluteEnvPath("HOME");
    if (home.isEmpty()) {
        return QString();
    }
    return home + QStringLiteral("/.config");
}

// Digits in groups of three, always ASCII digits and groups of three whatever the locale's own
// digit shapes and group sizes; only the separator comes from the locale.
QString GroupedDigits(qint64 value, const QLocale& locale) {
    const QString separator = locale.groupSeparator();
    // Magnitude as unsigned so that the smallest qint64 does not overflow.
    quint64 magnitude = value < 0 ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    const QString digits = QString::number(magnitude);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits.at(i);
    }
    return value < 0 ? QLatin1Char('-') + grouped : grouped;
}

bool AsciiCaseInsensitiveEqual(const QString& a, const QString& b) {
    if (a.size() != b.size()) {
        return false;
    }
    const auto fold = [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + (u'a' - u'A')) : u;
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a.at(i)) != fold(b.at(i))) {
            return false;
        }
    }
    return true;
}

}  // namespace

QString GetSpecialFolder(int id) {
    if (id == CSIDL_APPDATA) {
        return WithoutTrailingDelimiter(AppDataFolder());
    }
    return QString();
}

QString GetFolder_UserApp(const QString& subFolder, bool create) {
    QString result = GetSpecialFolder(CSIDL_APPDATA);
    if (!result.endsWith(QLatin1Char('/'))) {
        result += QLatin1Char('/');
    }
    result += subFolder;
    // isDir() follows symbolic links, so a link to a folder counts as the folder.
    if (create && !QFileInfo(result).isDir()) {
        QDir().mkpath(result);
    }
    return result;
}

bool StrIsNull(const QString& text, bool trimFirst) {
    if (!trimFirst) {
        return text.isEmpty();
    }
    for (const QChar c : text) {
        if (c.unicode() > 32) {
            return false;
        }
    }
    return true;
}

bool StrIsNotNull(const QString& text, bool trimFirst) {
    return !StrIsNull(text, trimFirst);
}

QString TrimControl(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32) {
        ++first;
    }
    while (last > first && text[last - 1].unicode() <= 32) {
        --last;
    }
    return text.mid(first, last - first);
}

QString StrReplace(const QString& text, const QString& oldPattern, const QString& newPattern,
                   bool caseSensitive, bool replaceAll) {
    if (oldPattern.isEmpty()) {
        return text;
    }
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = text.indexOf(oldPattern, from, cs);
        if (at < 0) {
            break;
        }
        result += QStringView(text).mid(from, at - from);
        result += newPattern;
        from = at + oldPattern.size();
        if (!replaceAll) {
            break;
        }
    }
    result += QStringView(text).mid(from);
    return result;
}

QString BoolToString(bool value, const QString& trueText, const QString& falseText) {
    return value ? trueText : falseText;
}

int BoolToInteger(bool value, int trueValue, int falseValue) {
    return value ? trueValue : falseValue;
}

QString KByte1024(qint64 count, bool allowMB, bool allowGB, bool noBlank) {
    return KByte1024(count, allowMB, allowGB, noBlank, QLocale::system());
}

QString KByte1024(qint64 count, bool allowMB, bool allowGB, bool noBlank, const QLocale& locale) {
    constexpr qint64 KB = 1024;
    constexpr qint64 MB = KB * KB;
    constexpr qint64 GB = MB * KB;
    if (count < 0) {
        return QString();
    }
    const QString blank = noBlank ? QString() : QStringLiteral(" ");
    // The rounding-up tests look one unit finer than the unit shown (MB looks at the KB
    // remainder, GB at the MB remainder), so a count just above a whole unit is not rounded up.
    if (allowGB && count > GB) {
        return GroupedDigits(count / GB + (count % MB > 0 ? 1 : 0), locale) + blank +
               QStringLiteral("GB");
    }
    if (allowMB && count > MB) {
        return GroupedDigits(count / MB + (count % KB > 0 ? 1 : 0), locale) + blank +
               QStringLiteral("MB");
    }
    if (count > KB) {
        return GroupedDigits(count / KB + (count % KB > 0 ? 1 : 0), locale) + blank +
               QStringLiteral("KB");
    }
    return QString::number(count) + blank + QStringLiteral("B");
}

QString IntToCommaStr(qint64 value) {
    return IntToCommaStr(value, QLocale::system());
}

QString IntToCommaStr(qint64 value, const QLocale& locale) {
    return GroupedDigits(value, locale);
}

bool ParamKeyExists(const QString& key) {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    return ParamKeyExists(key, QCoreApplication::arguments().mid(1));
}

bool ParamKeyExists(const QString& key, const QStringList& params) {
    for (qsizetype i = params.size() - 1; i >= 0; --i) {
        if (AsciiCaseInsensitiveEqual(params.at(i), key)) {
            return true;
        }
    }
    return false;
}

QString GetApplicationVersion() {
#ifdef ROAMLET_VERSION
    return QStringLiteral(ROAMLET_VERSION);
#else
    return QString();
#endif
}
