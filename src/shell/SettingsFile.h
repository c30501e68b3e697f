#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

// What the user is told of a file that cannot be written: "<path> に書き込めません".
QString CannotWriteText(const QString& AFileName);

// Raised when a settings write cannot happen; the file is then left exactly as it was.
class ESettingsWriteError : public std::runtime_error {
public:
    explicit ESettingsWriteError(const QString& AFileName);
    // The text shown to the user ("<path> に書き込めません"); what() holds it as UTF-8.
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
};

// One key's new value, for WriteEntries.
struct TSettingsEntry {
    QString Section;
    QString Key;
    QString Value;
};

// The program's settings file: a UTF-8 text file of "[Section]" headers and "Key=Value" lines.
//
// Nothing is cached: every call opens the file, reads (and for a write rewrites) it and closes
// it, so a change made by hand is seen by the next call.
//
// Reading:
// - Section and key names are matched without regard to case; names given to the calls are
//   trimmed of blanks and tabs.
// - A key line's name and value are the text before and after its first "=", each trimmed of
//   blanks and tabs. Quotes are not special: they are part of the value.
// - Lines whose first non-blank character is ";" or "#" are comments. Keys before the first
//   header belong to no section. A line starting with "[" always ends the section before it;
//   without a closing "]" it begins a section that no name matches.
// - Where a section or key appears twice, the first one counts.
// - A line that holds a NUL byte or is not valid UTF-8 is skipped; a missing file, section or
//   key, or a value that is not of the asked type, gives the caller's default.
//
// Writing:
// - An existing key gets its new value in place (the text up to the value is kept); a missing
//   key is added after the last line of its section that is neither blank nor a comment; a
//   missing section is added at the end of the file, which is created when missing (the folder
//   is not). Every other byte of the file is kept, a byte-order mark included; new lines take
//   the file's line ends, CR LF in a new file.
// - The new text replaces the file in one step (written beside it, then renamed over it, with
//   the old file's permissions), so a failed write never leaves half a file. WriteEntries puts
//   several keys in one such step: all of them or, when one is refused, none.
// - A write into a missing folder, a read-only folder or a read-only file throws
//   ESettingsWriteError, as does a name or value that the file cannot hold (a line break or NUL
//   anywhere, a lone surrogate, "]" in a section name, "=" in a key name, a key name starting with
//   "[", ";" or "#", an empty name). Blanks around a value are written but do not survive a read.
class TSettingsFile {
public:
    explicit TSettingsFile(QString AFileName);

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& ASection, const QString& AKey, const QString& ADef) const;
    // Decimal, or hexadecimal behind "$", "x" or "0x", optionally signed; must fit the type.
    qint32 ReadInteger(const QString& ASection, const QString& AKey, qint32 ADef) const;
    qint64 ReadInt64(const QString& ASection, const QString& AKey, qint64 ADef) const;
    // An integer; any non-zero value is true.
    bool ReadBool(const QString& ASection, const QString& AKey, bool ADef) const;

    // All writes throw ESettingsWriteError when the write cannot happen.
    void WriteString(const QString& ASection, const QString& AKey, const QString& AValue);
    void WriteInteger(const QString& ASection, const QString& AKey, qint32 AValue);
    void WriteInt64(const QString& ASection, const QString& AKey, qint64 AValue);
    // "1" for true, "0" for false.
    void WriteBool(const QString& ASection, const QString& AKey, bool AValue);
    // A flag as WriteBool writes it, for WriteEntries.
    static QString BoolText(bool AValue);
    // Each entry as WriteString would write it, in order, and the file replaced once.
    void WriteEntries(const QList<TSettingsEntry>& AEntries);

private:
    QString FFileName;
};
