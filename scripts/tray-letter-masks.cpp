// Prints the header of the tray picture's letter masks: every text at every size, drawn once in
// the font the picture chose for it. scripts/tray-letter-masks.sh runs it.
#include <QFontInfo>
#include <QGuiApplication>

#include <cstdio>

#include "tray/TrayIconPainter.h"

namespace {

// Goes through every size and text, cuts the blank rows off the top and bottom of each drawn
// letter, and collects two tables side by side: one entry per text in masks, the remaining rows in
// bits. The running count in first links them, telling each entry where its rows begin. Nothing
// reaches standard output until both tables are complete, so a wrong font ends the run with status
// 1 and no partial header.
const QString Face = QStringLiteral("IPAGothic");

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QByteArray masks;
    QByteArray bits;
    int first = 0;
    for (const int size : TrayIconSizes) {
        const QFont& font = TrayTextFont(size);
        // Qt quietly substitutes another font when the requested one is missing; QFontInfo reports
        // the one really used.
        if (QFontInfo(font).family() != Face) {
            std::fprintf(stderr, "the letters at %d px would come from %s, not from %s\n", size,
                         qPrintable(QFontInfo(font).family()), qPrintable(Face));
            return 1;
        }
        for (const QString& text : TrayLetterTexts()) {
            const QList<quint64> rows = TrayLetterRows(size, text);
            // The rows kept are top up to but not including end. A text without ink ends with top
            // equal to end, giving a row count of 0 and adding no bits.
            qsizetype top = 0;
            qsizetype end = rows.size();
            while (top < end && rows[top] == 0) {
                ++top;
            }
            while (end > top && rows[end - 1] == 0) {
                --end;
            }
            masks += QStringLiteral("    {%1, \"%2\", %3, %4, %5},  // %6 px\n")
                         .arg(size)
                         .arg(text)
                         .arg(top)
                         .arg(end - top)
                         .arg(first)
                         .arg(font.pixelSize())
                         .toUtf8();
            for (qsizetype row = top; row < end; ++row) {
                bits += "    0x" + QByteArray::number(rows[row], 16) + ",\n";
            }
            // Must grow by exactly the rows just appended: with top 3 and end 12, nine rows are
            // added, and a first of 20 becomes 29 for the next text.
            first += int(end - top);
        }
    }
    std::printf(
        "// The tray picture's letters at every size, drawn once from %s (bold, unsmoothed, full\n"
        "// hinting) by scripts/tray-letter-masks.sh: the running program needs no CJK face for a\n"
        "// handful of Latin glyphs. Generated; TrayLetterMasks_test checks it against the face.\n"
        "#pragma once\n\n#include <QtGlobal>\n\n"
        "struct TTrayLetterMask {\n"
        "    int Size;  // the picture's side\n"
        "    const char* Text;\n"
        "    int Top;       // the first row with ink\n"
        "    int RowCount;  // rows from Top to the last with ink\n"
        "    int First;     // the first row's place in TrayLetterRowBits\n"
        "};\n\n"
        "inline constexpr char TrayLetterFace[] = \"%s\";\n\n"
        "inline constexpr TTrayLetterMask TrayLetterMasks[] = {\n%s};\n\n"
        "// Bit x of a row is column x.\n"
        "inline constexpr quint64 TrayLetterRowBits[] = {\n%s};\n",
        qPrintable(Face), qPrintable(Face), masks.constData(), bits.constData());
    return 0;
}
