#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// General routines of the program: the settings folder, tests on strings, byte counts as text,
// command-line switches and the version text. None keeps state of its own and none throws.

// Id of the per-user roaming application data folder; here $XDG_CONFIG_HOME (default ~/.config).
constexpr int CSIDL_APPDATA = 0x1A;

// The folder's path without a trailing "/", or "" when it cannot be determined or the id is
// unknown.
QString GetSpecialFolder(int id);

// The application data folder, one "/" and subFolder unchanged. With create true the folder and
// every missing one above it are created when missing; a failure to create is not reported.
QString GetFolder_UserApp(const QString& subFolder, bool create);

// Trimming removes leading and trailing characters with codes up to 32 only (blank and control
// characters); other white space such as U+3000 stays.
bool StrIsNull(const QString& text, bool trimFirst);
bool StrIsNotNull(const QString& text, bool trimFirst);
// The text trimmed that way.
QString TrimControl(const QString& text);

// Replaces oldPattern left to right; replaced text is not scanned again. An empty oldPattern
// leaves the text as it is.
QString StrReplace(const QString& text, const QString& oldPattern, const QString& newPattern,
                   bool caseSensitive, bool replaceAll);

QString BoolToString(bool value, const QString& trueText, const QString& falseText);
int BoolToInteger(bool value, int trueValue, int falseValue);

// A byte count as a whole number of GB, MB, KB (1 KB = 1024 bytes, thousands grouped) or B;
// "" for a negative count. Grouping uses the thousands separator of QLocale::system(); the
// overloads with a locale take it from there instead.
QString KByte1024(qint64 count, bool allowMB, bool allowGB, bool noBlank);
QString KByte1024(qint64 count, bool allowMB, bool allowGB, bool noBlank, const QLocale& locale);

// The value with its digits in groups of three ("-" in front of a negative value).
QString IntToCommaStr(qint64 value);
QString IntToCommaStr(qint64 value, const QLocale& locale);

// True when a command-line parameter equals key as a whole, ASCII letters compared without
// case. The one-argument form looks at QCoreApplication::arguments() without the program path
// (false while no application object exists); params excludes the program path.
bool ParamKeyExists(const QString& key);
bool ParamKeyExists(const QString& key, const QStringList& params);

// The program's version as set in the build, or "".
QString GetApplicationVersion();
