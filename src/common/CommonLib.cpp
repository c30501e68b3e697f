/*
 * Finds the settings folder from the environment and handles plain text and number formatting. The
 * folder path is built in steps: AppDataFolder picks the base, GetSpecialFolder tidies it, and
 * GetFolder_UserApp appends the subfolder and can create it. Grouped numbers go through
 * GroupedDigits, with the system locale filled in by the overloads that take none.
 */
#include "common/CommonLib.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// XDG base folders must be absolute; a relative value is ignored as if unset.
QString AbsoluteEnvPath(const char* AName) {
    // An unset variable reads as "", which fails the same test, so callers need to check only for
    // an empty result.
    const QString value = qEnvironmentVariable(AName);
    return value.startsWith(QLatin1Char('/')) ? value : QString();
}

QString WithoutTrailingDelimiter(const QString& APath) {
    // cleanPath drops trailing and doubled delimiters but keeps the root "/" itself.
    return APath.isEmpty() ? APath : QDir::cleanPath(APath);
}

// XDG_CONFIG_HOME comes before HOME. With XDG_CONFIG_HOME=conf and HOME=/home/u the first is
// dropped as relative and the result is /home/u/.config; with neither absolute it is empty.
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
QString GroupedDigits(qint64 AValue, const QLocale& ALocale) {
    const QString separator = ALocale.groupSeparator();
    // Magnitude as unsigned so that the smallest qint64 does not overflow.
    quint64 magnitude =
        AValue < 0 ? 0 - static_cast<quint64>(AValue) : static_cast<quint64>(AValue);
    const QString digits = QString::number(magnitude);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts from the right: 1234567 has 7 digits, so separators go in at i = 1 and i = 4,
        // giving 1,234,567 with a comma. The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits.at(i);
    }
    return AValue < 0 ? QLatin1Char('-') + grouped : grouped;
}

bool AsciiCaseInsensitiveEqual(const QString& a, const QString& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Folds A to Z alone; other letters must match exactly, so É and é differ.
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

QString GetSpecialFolder(int AId) {
    if (AId == CSIDL_APPDATA) {
        return WithoutTrailingDelimiter(AppDataFolder());
    }
    return QString();
}

QString GetFolder_UserApp(const QString& ASubFolder, bool ACreate) {
    QString result = GetSpecialFolder(CSIDL_APPDATA);
    if (!result.endsWith(QLatin1Char('/'))) {
        result += QLatin1Char('/');
    }
    result += ASubFolder;
    // isDir() follows symbolic links, so a link to a folder counts as the folder.
    if (ACreate && !QFileInfo(result).isDir()) {
        QDir().mkpath(result);
    }
    return result;
}

bool StrIsNull(const QString& AText, bool ATrimFirst) {
    if (!ATrimFirst) {
        return AText.isEmpty();
    }
    for (const QChar c : AText) {
        if (c.unicode() > 32) {
            return false;
        }
    }
    return true;
}

bool StrIsNotNull(const QString& AText, bool ATrimFirst) {
    return !StrIsNull(AText, ATrimFirst);
}

QString TrimControl(const QString& AText) {
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && AText[first].unicode() <= 32) {
        ++first;
    }
    // Stops at first, so a text of blanks alone ends with first == last and gives "". For "  a "
    // first is 2 and last is 3, which leaves "a".
    while (last > first && AText[last - 1].unicode() <= 32) {
        --last;
    }
    return AText.mid(first, last - first);
}

QString StrReplace(const QString& AText, const QString& AOldPattern, const QString& ANewPattern,
                   bool ACaseSensitive, bool AReplaceAll) {
    // An empty pattern would be found again and again without moving from forward, and the loop
    // would not end.
    if (AOldPattern.isEmpty()) {
        return AText;
    }
    const Qt::CaseSensitivity cs = ACaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString result;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = AText.indexOf(AOldPattern, from, cs);
        if (at < 0) {
            break;
        }
        result += QStringView(AText).mid(from, at - from);
        result += ANewPattern;
        // The search goes on in AText behind the match, not in the result: replacing "aa" by "a"
        // in "aaa" gives "aa".
        from = at + AOldPattern.size();
        if (!AReplaceAll) {
            break;
        }
    }
    result += QStringView(AText).mid(from);
    return result;
}

QString BoolToString(bool AValue, const QString& ATrueText, const QString& AFalseText) {
    return AValue ? ATrueText : AFalseText;
}

int BoolToInteger(bool AValue, int ATrueValue, int AFalseValue) {
    return AValue ? ATrueValue : AFalseValue;
}

QString KByte1024(qint64 ACount, bool AAllowMB, bool AAllowGB, bool ANoBlank) {
    return KByte1024(ACount, AAllowMB, AAllowGB, ANoBlank, QLocale::system());
}

QString KByte1024(qint64 ACount, bool AAllowMB, bool AAllowGB, bool ANoBlank,
                  const QLocale& ALocale) {
    // Each unit starts strictly above its own size, and a flag that is off leaves the count to a
    // smaller unit: 1024 gives "1024 B", and exactly 1 MB gives 1,024 KB.
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * kb;
    constexpr qint64 gb = mb * kb;
    if (ACount < 0) {
        return QString();
    }
    const QString blank = ANoBlank ? QString() : QStringLiteral(" ");
    // The rounding-up tests look one unit finer than the unit shown (MB looks at the KB
    // remainder, GB at the MB remainder), so a count just above a whole unit is not rounded up.
    if (AAllowGB && ACount > gb) {
        return GroupedDigits(ACount / gb + (ACount % mb > 0 ? 1 : 0), ALocale) + blank +
               QStringLiteral("GB");
    }
    if (AAllowMB && ACount > mb) {
        return GroupedDigits(ACount / mb + (ACount % kb > 0 ? 1 : 0), ALocale) + blank +
               QStringLiteral("MB");
    }
    // Here a remainder rounds up: 1025 gives "2 KB", the same as 2048.
    if (ACount > kb) {
        return GroupedDigits(ACount / kb + (ACount % kb > 0 ? 1 : 0), ALocale) + blank +
               QStringLiteral("KB");
    }
    return QString::number(ACount) + blank + QStringLiteral("B");
}

QString IntToCommaStr(qint64 AValue) {
    return IntToCommaStr(AValue, QLocale::system());
}

QString IntToCommaStr(qint64 AValue, const QLocale& ALocale) {
    return GroupedDigits(AValue, ALocale);
}

bool ParamKeyExists(const QString& AKey) {
    if (QCoreApplication::instance() == nullptr) {
        return false;
    }
    // main gives the application object the program path alone, so the command words are not found
    // this way there; they have to be passed in as AParams.
    return ParamKeyExists(AKey, QCoreApplication::arguments().mid(1));
}

bool ParamKeyExists(const QString& AKey, const QStringList& AParams) {
    for (qsizetype i = AParams.size() - 1; i >= 0; --i) {
        if (AsciiCaseInsensitiveEqual(AParams.at(i), AKey)) {
            return true;
        }
    }
    return false;
}

QString GetApplicationVersion() {
#ifdef ROAMLET_VERSION
    // ROAMLET_VERSION must be defined as a quoted string literal, as QStringLiteral accepts
    // nothing else.
    return QStringLiteral(ROAMLET_VERSION);
#else
    return QString();
#endif
}
