// A write is refused exactly when the names or the value cannot be held by the file, and then
// leaves the file as it was; an accepted value is in the file and is read back as written (blanks
// and tabs around it aside), whatever the file held before, also after it is written over itself.
// The expectations
// are worked out here by other means than the settings file's own (regular expressions), so that
// a fault shared by both cannot hide.
// Input: the section, a line feed, the key, a line feed, the value, a line feed, the old file.
// The names and value are UTF-16 code units when the section starts with "\x01" (then raw,
// lone surrogates and all), UTF-8 otherwise.
#include "shell/SettingsFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fuzz/FuzzSupport.h"

namespace {

QByteArray FileBytes(const QString& AName) {
    QFile file(AName);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Only for text without line breaks and with valid UTF-16, which Holdable checks first.
QString WithoutOuterBlanks(const QString& AText) {
    static const QRegularExpression Outer(QStringLiteral("^[ \\t]*(.*?)[ \\t]*$"));
    return Outer.match(AText).captured(1);
}

bool Holdable(const QString& ASection, const QString& AKey, const QString& AValue) {
    static const QRegularExpression Breaks(QStringLiteral("[\\r\\n\\x{0}]"));
    for (const QString* text : {&ASection, &AKey, &AValue}) {
        if (!text->isValidUtf16() || Breaks.match(*text).hasMatch()) {
            return false;
        }
    }
    static const QRegularExpression Section(QStringLiteral("^[^\\]]+$"));
    static const QRegularExpression Key(QStringLiteral("^[^\\[;#=][^=]*$"));
    return Section.match(WithoutOuterBlanks(ASection)).hasMatch() &&
           Key.match(WithoutOuterBlanks(AKey)).hasMatch();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    static QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("Roamlet.ini"));
    std::vector<QByteArray> fields = SplitFields(AData, ASize, 4);
    const bool raw = fields[0].startsWith('\x01');
    auto text = [raw](const QByteArray& b) { return raw ? RawUtf16(b) : QString::fromUtf8(b); };
    const QString section = text(raw ? fields[0].mid(1) : fields[0]);
    const QString key = text(fields[1]);
    const QString value = text(fields[2]);
    {
        QFile old(name);
        FUZZ_CHECK(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(old.write(fields[3]) == fields[3].size());
    }

    TSettingsFile ini(name);
    const bool holdable = Holdable(section, key, value);
    try {
        ini.WriteString(section, key, value);
    } catch (const ESettingsWriteError&) {
        FUZZ_CHECK(!holdable);
        FUZZ_CHECK(FileBytes(name) == fields[3]);
        return 0;
    }
    FUZZ_CHECK(holdable);
    const QString none = QStringLiteral("\x01<none>");
    FUZZ_CHECK(ini.ReadString(section, key, none) == WithoutOuterBlanks(value));
    FUZZ_CHECK(FileBytes(name).contains(value.toUtf8()));
    // Written again over itself, the value still reads back the same.
    ini.WriteString(section, key, value);
    FUZZ_CHECK(ini.ReadString(section, key, none) == WithoutOuterBlanks(value));
    return 0;
}
