// A value the settings file accepts is read back as written (blanks around it aside), whatever
// the file held before.
// Input: the section, a line feed, the key, a line feed, the value, a line feed, the old file.
// The names and value are UTF-16 code units when the section starts with "\x01" (then raw,
// lone surrogates and all), UTF-8 otherwise.
#include "shell/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>

#include "fuzz/FuzzSupport.h"

namespace {

QString Blankless(const QString& S) {
    qsizetype B = 0;
    qsizetype E = S.size();
    while (B < E && (S[B] == u' ' || S[B] == u'\t')) {
        ++B;
    }
    while (E > B && (S[E - 1] == u' ' || S[E - 1] == u'\t')) {
        --E;
    }
    return S.sliced(B, E - B);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    static QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("Roamlet.ini"));
    std::vector<QByteArray> F = SplitFields(Data, Size, 4);
    const bool Raw = F[0].startsWith('\x01');
    auto Text = [Raw](const QByteArray& B) { return Raw ? RawUtf16(B) : QString::fromUtf8(B); };
    const QString Section = Text(Raw ? F[0].mid(1) : F[0]);
    const QString Key = Text(F[1]);
    const QString Value = Text(F[2]);
    {
        QFile Old(Name);
        FUZZ_CHECK(Old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(Old.write(F[3]) == F[3].size());
    }

    TSettingsFile Ini(Name);
    try {
        Ini.WriteString(Section, Key, Value);
    } catch (const ESettingsWriteError&) {
        // Refused: the file is left exactly as it was.
        QFile Now(Name);
        FUZZ_CHECK(Now.open(QIODevice::ReadOnly) && Now.readAll() == F[3]);
        return 0;
    }
    const QString Def = QStringLiteral("\x01<none>");
    FUZZ_CHECK(Ini.ReadString(Section, Key, Def) == Blankless(Value));
    return 0;
}
