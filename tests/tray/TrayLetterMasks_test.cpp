#include "tray/TrayLetterMasks.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include "support/AppEnvironment.h"
#include "tray/TrayIconPainter.h"

namespace {

// The masks are the face's own letters: drawn anew where the face is installed, they match row
// for row. A face that changed, or letters or sizes that did, mean running
// scripts/tray-letter-masks.sh again.
TEST(TrayLetterMasks, MatchTheFaceTheyCameFrom) {
    for (const int size : TrayIconSizes) {
        if (QFontInfo(TrayTextFont(size)).family() != QLatin1String(TrayLetterFace)) {
            GTEST_SKIP() << TrayLetterFace << " is not installed";
        }
        for (const QString& text : TrayLetterTexts()) {
            SCOPED_TRACE(testing::Message() << size << " px, " << text.toStdString());
            QList<quint64> fromMask(size, 0);
            int found = 0;
            for (const TTrayLetterMask& mask : TrayLetterMasks) {
                if (mask.Size == size && text == QLatin1String(mask.Text)) {
                    ++found;
                    for (int row = 0; row < mask.RowCount; ++row) {
                        fromMask[mask.Top + row] = TrayLetterRowBits[mask.First + row];
                    }
                }
            }
            EXPECT_EQ(found, 1);
            EXPECT_EQ(fromMask, TrayLetterRows(size, text));
        }
    }
}

}  // namespace
