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
QString GetSpecialFolder(int AId);

// The application data folder, one "/" and ASubFolder unchanged. With ACreate true the folder and
// every missing one above it are created when missing; a failure to create is not reported.
QString GetFolder_UserApp(const QString& ASubFolder, bool ACreate);

// Trimming removes leading and trailing characters with codes up to 32 only (blank and control
// characters); other white space such as U+3000 stays.
bool StrIsNull(const QString& AText, bool ATrimFirst);
bool StrIsNotNull(const QString& AText, bool ATrimFirst);
// The text trimmed that way.
QString TrimControl(const QString& AText);

// Replaces AOldPattern left to right; replaced text is not scanned again. An empty AOldPattern
// leaves the text as it is.
QString StrReplace(const QString& AText, const QString& AOldPattern, const QString& ANewPattern,
                   bool ACaseSensitive, bool AReplaceAll);

QString BoolToString(bool AValue, const QString& ATrueText, const QString& AFalseText);
int BoolToInteger(bool AValue, int ATrueValue, int AFalseValue);

// A byte count as a whole number of GB, MB, KB (1 KB = 1024 bytes, thousands grouped) or B;
// "" for a negative count. Grouping uses the thousands separator of QLocale::system(); the
// overloads with a locale take it from there instead.
QString KByte1024(qint64 ACount, bool AAllowMB, bool AAllowGB, bool ANoBlank);
QString KByte1024(qint64 ACount, bool AAllowMB, bool AAllowGB, bool ANoBlank,
                  const QLocale& ALocale);

// The value with its digits in groups of three ("-" in front of a negative value).
QString IntToCommaStr(qint64 AValue);
QString IntToCommaStr(qint64 AValue, const QLocale& ALocale);

// True when a command-line parameter equals AKey as a whole, ASCII letters compared without
// case. The one-argument form looks at QCoreApplication::arguments() without the program path
// (false while no application object exists); AParams excludes the program path.
bool ParamKeyExists(const QString& AKey);
bool ParamKeyExists(const QString& AKey, const QStringList& AParams);

// The program's version as set in the build, or "".
QString GetApplicationVersion();
