/*
 * Reads and edits an INI-like text file by byte offsets instead of parsing it into a model, which
 * is how untouched bytes survive a write. Reads and writes share one scanner, Locate, which
 * reports where a value lies or where a new line belongs. A read decodes that span. A write first
 * checks all names and values, then the folder and file, applies the entries one after another to
 * a copy in memory, and finally swaps the file in one step. Names must be trimmed before they
 * reach the scanner, since it compares them with trimmed text.
 */
#include "shell/SettingsFile.h"

#include <QAnyStringView>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <cstring>
#include <optional>
#include <utility>

#include "common/IntText.h"
#include "shell/WritableEntry.h"

namespace {

constexpr QByteArrayView Bom("\xEF\xBB\xBF");

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Strips only spaces and tabs, unlike QString::trimmed. A line break at the end of a name
// therefore stays, and Representable can refuse it.
QString TrimBlanks(const QString& s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\t')) {
        ++b;
    }
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t')) {
        --e;
    }
    return s.sliced(b, e - b);
}

// Byte offsets into the file's text, with End one past the last byte; Begin == End is an empty
// span.
struct TSpan {
    qsizetype Begin;
    qsizetype End;
};

// A span of nothing but blanks shrinks to an empty one at its old End, so the offsets stay inside
// the text.
TSpan Trimmed(const char* AData, TSpan ASpan) {
    while (ASpan.Begin < ASpan.End && IsBlank(AData[ASpan.Begin])) {
        ++ASpan.Begin;
    }
    while (ASpan.End > ASpan.Begin && IsBlank(AData[ASpan.End - 1])) {
        --ASpan.End;
    }
    return ASpan;
}

// The result points into AData, not to the start of the span, so callers subtract AData to get an
// offset. It is null when the character does not occur.
const char* Find(const char* AData, TSpan ASpan, char AChar) {
    return static_cast<const char*>(
        std::memchr(AData + ASpan.Begin, AChar, size_t(ASpan.End - ASpan.Begin)));
}

// Text we can compare and hand out: no NUL and well-formed UTF-8.
bool Readable(const char* AData, TSpan ASpan) {
    const QByteArrayView bytes(AData + ASpan.Begin, ASpan.End - ASpan.Begin);
    // NUL is itself valid UTF-8, so it needs a test of its own.
    return !Find(AData, ASpan, '\0') && bytes.isValidUtf8();
}

bool SameName(const char* AData, TSpan ASpan, const QString& AName) {
    const QUtf8StringView text(AData + ASpan.Begin, ASpan.End - ASpan.Begin);
    // Equality is not enough: malformed bytes may compare as the replacement character U+FFFD,
    // which a name could really contain.
    return QAnyStringView::compare(text, AName, Qt::CaseInsensitive) == 0 && Readable(AData, ASpan);
}

// Where a key is, or where it would go, in the text of a settings file.
struct TLocation {
    bool SectionFound = false;
    bool KeyFound = false;
    TSpan Value{0, 0};       // the trimmed value of the key
    TSpan Replace{0, 0};     // from the value's first character to the end of the line's text
    qsizetype InsertAt = 0;  // after the section's last line that is neither blank nor comment
    bool InsertNeedsLineEnd = false;  // that line is the file's last and has no line end
};

// One pass over the lines, stopping at the key or at the end of the first matching section,
// so the cost stays linear in the file's size whatever it holds.
TLocation Locate(const QByteArray& AText, const QString& ASection, const QString& AKey) {
    TLocation loc;
    const char* data = AText.constData();
    const qsizetype n = AText.size();
    qsizetype pos = AText.startsWith(Bom) ? Bom.size() : 0;
    bool inSection = false;
    while (pos < n) {
        const char* nl = Find(data, {pos, n}, '\n');
        const qsizetype eol = nl ? nl - data : n;
        const qsizetype next = nl ? eol + 1 : n;
        qsizetype end = eol;
        // The CR of a CR LF pair is left out of the line's text, so replacing a value up to this
        // end keeps the line end as it was.
        if (end > pos && data[end - 1] == '\r') {
            --end;
        }
        const TSpan line = Trimmed(data, {pos, end});
        // '\0' stands for an empty line, but a line may also begin with a real NUL. The key branch
        // therefore tests the span again instead of relying on this character.
        const char first = line.Begin < line.End ? data[line.Begin] : '\0';
        if (first == '[') {
            // Any line starting with "[" ends the search, even one that repeats the same section
            // name, so keys in a later duplicate section are not seen.
            if (inSection) {
                break;
            }
            const TSpan inner{line.Begin + 1, line.End};
            // The first "]" closes the name and whatever follows it is ignored: "[A] x" is section
            // A.
            if (const char* close = Find(data, inner, ']')) {
                if (SameName(data, Trimmed(data, {inner.Begin, close - data}), ASection)) {
                    inSection = true;
                    loc.SectionFound = true;
                    // Until a key line turns up, a new key goes directly below the header.
                    loc.InsertAt = next;
                    loc.InsertNeedsLineEnd = !nl;
                }
            }
        } else if (inSection && line.Begin < line.End && first != ';' && first != '#') {
            // Moved on for lines without "=" and for unreadable ones too, so a new key lands below
            // them and not in their midst.
            loc.InsertAt = next;
            loc.InsertNeedsLineEnd = !nl;
            const char* eq = Find(data, line, '=');
            // The whole line must be readable, not just the name. A key whose value holds broken
            // UTF-8 counts as missing, and the search goes on to a later line of that name.
            if (eq && SameName(data, Trimmed(data, {line.Begin, eq - data}), AKey) &&
                Readable(data, line)) {
                loc.KeyFound = true;
                loc.Value = Trimmed(data, {eq + 1 - data, line.End});
                // For "Key = 1" with two trailing blanks and CR LF, Value is bytes 6 to 7 and
                // Replace 6 to 9. Writing 25 gives "Key = 25" with its CR LF, the old trailing
                // blanks gone.
                loc.Replace = {loc.Value.Begin, end};
                return loc;
            }
        }
        pos = next;
    }
    return loc;
}

// An empty optional means there is no such key or the file cannot be opened. A key with nothing
// after its "=" gives an empty string instead, so ReadString returns that and not the default.
std::optional<QString> LookUp(const QString& AFileName, const QString& ASection,
                              const QString& AKey) {
    // Only regular files: a device or pipe in its place must not block or exhaust us.
    if (!QFileInfo(AFileName).isFile()) {
        return std::nullopt;
    }
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    file.close();
    const TLocation loc = Locate(text, TrimBlanks(ASection), TrimBlanks(AKey));
    if (!loc.KeyFound) {
        return std::nullopt;
    }
    // fromUtf8 would drop a leading U+FEFF as if it were the file's byte-order mark.
    QStringDecoder value(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return value.decode(
        QByteArrayView(text.constData() + loc.Value.Begin, loc.Value.End - loc.Value.Begin));
}

bool HasLineBreakOrNul(const QString& s) {
    return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(u'\0'));
}

// Expects trimmed names, because the test of the first character would miss a ";" behind a blank.
// The refused characters are those Locate would read differently: section "a]b" would come back as
// "a", and key "a=b" as key "a" with a value starting "b=".
bool Representable(const QString& ASection, const QString& AKey, const QString& AValue) {
    if (ASection.isEmpty() || AKey.isEmpty() || HasLineBreakOrNul(ASection) ||
        HasLineBreakOrNul(AKey) || HasLineBreakOrNul(AValue)) {
        return false;
    }
    // A lone surrogate has no UTF-8 form: it would be written as something else.
    if (!ASection.isValidUtf16() || !AKey.isValidUtf16() || !AValue.isValidUtf16()) {
        return false;
    }
    const QChar k = AKey.front();
    return !ASection.contains(u']') && !AKey.contains(u'=') && k != u'[' && k != u';' && k != u'#';
}

// The first line end in the text decides for all new lines, also in a file that mixes both kinds.
// Text without any line end gets CR LF.
QByteArray LineEndOf(const QByteArray& AText) {
    const qsizetype nl = AText.indexOf('\n');
    return nl < 0 || (nl > 0 && AText[nl - 1] == '\r') ? QByteArrayLiteral("\r\n")
                                                       : QByteArrayLiteral("\n");
}

// Returns the whole new text and leaves AText alone. The offsets from Locate are valid only for
// the text it scanned, so each call locates anew.
QByteArray WithValue(const QByteArray& AText, const QString& ASection, const QString& AKey,
                     const QString& AValue) {
    const TLocation loc = Locate(AText, ASection, AKey);
    const QByteArray utf8Value = AValue.toUtf8();
    QByteArray out = AText;
    if (loc.KeyFound) {
        return out.replace(loc.Replace.Begin, loc.Replace.End - loc.Replace.Begin, utf8Value);
    }
    const QByteArray le = LineEndOf(AText);
    const QByteArray keyLine = AKey.toUtf8() + '=' + utf8Value + le;
    if (loc.SectionFound) {
        // With "[A]", LF and "x=1" at the very end of the file, InsertAt is 7. The line end put
        // first keeps a new "y=2" from being glued on as "x=1y=2".
        return out.insert(loc.InsertAt, (loc.InsertNeedsLineEnd ? le : QByteArray()) + keyLine);
    }
    const qsizetype start = AText.startsWith(Bom) ? Bom.size() : 0;
    // An empty file, or one holding only the byte-order mark, starts with the header itself and
    // gets no blank line before it.
    if (AText.size() > start) {
        if (!out.endsWith('\n')) {
            out += le;
        }
        if (!out.endsWith("\n\n") && !out.endsWith("\n\r\n")) {
            out += le;  // a blank line between the sections
        }
    }
    return out + '[' + ASection.toUtf8() + ']' + le + keyLine;
}

}  // namespace

// Translated at each call, so the wording follows the translator installed at that moment.
QString CannotWriteText(const QString& AFileName) {
    return QCoreApplication::translate("SettingsFile", "%1 に書き込めません").arg(AFileName);
}

ESettingsWriteError::ESettingsWriteError(const QString& AFileName)
    : std::runtime_error(CannotWriteText(AFileName).toStdString()),
      FMessage(CannotWriteText(AFileName)) {}

TSettingsFile::TSettingsFile(QString AFileName) : FFileName(std::move(AFileName)) {}

QString TSettingsFile::ReadString(const QString& ASection, const QString& AKey,
                                  const QString& ADef) const {
    return LookUp(FFileName, ASection, AKey).value_or(ADef);
}

qint32 TSettingsFile::ReadInteger(const QString& ASection, const QString& AKey, qint32 ADef) const {
    const std::optional<QString> text = LookUp(FFileName, ASection, AKey);
    return text ? TextToInt32Def(*text, ADef) : ADef;
}

qint64 TSettingsFile::ReadInt64(const QString& ASection, const QString& AKey, qint64 ADef) const {
    const std::optional<QString> text = LookUp(FFileName, ASection, AKey);
    return text ? TextToInt64Def(*text, ADef) : ADef;
}

bool TSettingsFile::ReadBool(const QString& ASection, const QString& AKey, bool ADef) const {
    // The default travels through the integer read as 1 or 0, so a missing key gives ADef back
    // unchanged.
    return ReadInteger(ASection, AKey, ADef ? 1 : 0) != 0;
}

void TSettingsFile::WriteString(const QString& ASection, const QString& AKey,
                                const QString& AValue) {
    WriteEntries({{ASection, AKey, AValue}});
}

void TSettingsFile::WriteEntries(const QList<TSettingsEntry>& AEntries) {
    if (AEntries.isEmpty()) {
        return;
    }
    // All entries are checked before the file is looked at, so one bad entry refuses the whole
    // list.
    QList<TSettingsEntry> entries;
    for (const TSettingsEntry& e : AEntries) {
        entries.append({TrimBlanks(e.Section), TrimBlanks(e.Key), e.Value});
        if (!Representable(entries.last().Section, entries.last().Key, e.Value)) {
            throw ESettingsWriteError(FFileName);
        }
    }

    // The rename that replaces the file happens in the folder of the file it resolves to.
    const QFileInfo info(FFileName);
    const bool exists = info.exists();
    const QFileInfo folder(exists ? QFileInfo(info.canonicalFilePath()).absolutePath()
                                  : info.absolutePath());
    // A rename needs write permission on the folder only. The file's own permission is asked
    // separately, or a read-only file could be replaced.
    if (!folder.isDir() || !WritableEntry(folder) ||
        (exists && (!info.isFile() || !WritableEntry(info)))) {
        throw ESettingsWriteError(FFileName);
    }

    QByteArray text;
    if (exists) {
        QFile old(FFileName);
        if (!old.open(QIODevice::ReadOnly)) {
            throw ESettingsWriteError(FFileName);  // what we cannot read we cannot keep
        }
        text = old.readAll();
        // A read that broke off would leave a shortened text, and writing that back would lose the
        // rest of the file.
        if (old.error() != QFileDevice::NoError) {
            throw ESettingsWriteError(FFileName);
        }
    }

    QByteArray out = text;
    for (const TSettingsEntry& e : entries) {
        // Each entry works on the result of the one before. Two keys for a section that is missing
        // thus create it once, and of two values for the same key the last one stays.
        out = WithValue(out, e.Section, e.Key, e.Value);
    }
    QSaveFile file(FFileName);  // keeps the old file's permissions
    // The old file stays in place until commit renames the new one over it, so a short write or a
    // failed open changes nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        file.cancelWriting();
        throw ESettingsWriteError(FFileName);
    }
}

void TSettingsFile::WriteInteger(const QString& ASection, const QString& AKey, qint32 AValue) {
    WriteString(ASection, AKey, QString::number(AValue));
}

void TSettingsFile::WriteInt64(const QString& ASection, const QString& AKey, qint64 AValue) {
    WriteString(ASection, AKey, QString::number(AValue));
}

void TSettingsFile::WriteBool(const QString& ASection, const QString& AKey, bool AValue) {
    WriteString(ASection, AKey, BoolText(AValue));
}

QString TSettingsFile::BoolText(bool AValue) {
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}
