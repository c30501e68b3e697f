/*
 * Checks the round trip of the tray settings between an ini file and TTaskTraySettings: reading
 * falls back to defaults, writing edits the file in place, and the language choice shares the
 * section yet has its own reader and writer. Each test puts raw text at FPath or lets the writer
 * make the file, then compares the parsed struct or the exact bytes. A refused write surfaces as
 * ESettingsWriteError.
 */
#include "shell/TaskTraySettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/SettingsFile.h"
#include "support/IniFileFixture.h"

namespace {

using TaskTraySettingsTest = TIniFileFixture;

TEST_F(TaskTraySettingsTest, NoFileGivesDefaultsAndCreatesNone) {
    const TTaskTraySettings s = ReadTaskTraySettings(FPath);
    EXPECT_TRUE(s.SignalVisible);
    EXPECT_TRUE(s.BattLevelVisible);
    EXPECT_EQ(s.UpdateSec, 10);
    EXPECT_FALSE(QFileInfo::exists(FPath));
}

TEST_F(TaskTraySettingsTest, HandEditedValues) {
    struct TCase {
        QByteArray Content;
        bool Signal;
        bool Batt;
        qint32 UpdateSec;
    };
    // Only a number counts: SignalVisible=0 hides, 2 shows, and the word false leaves it visible.
    // 0x1E is read as hexadecimal, 16 + 14 = 30, while 0 and -3 come back unclamped. Section and
    // key names match in any letter case.
    const TCase cases[] = {
        {.Content = "[TaskTray]\nSignalVisible=0\n",
         .Signal = false,
         .Batt = true,
         .UpdateSec = 10},
        {.Content = "[TaskTray]\nSignalVisible=2\n", .Signal = true, .Batt = true, .UpdateSec = 10},
        {.Content = "[TaskTray]\nSignalVisible=false\nBattLevelVisible=0\n",
         .Signal = true,
         .Batt = false,
         .UpdateSec = 10},
        {.Content = "[TaskTray]\nUpdateSec=0x1E\n", .Signal = true, .Batt = true, .UpdateSec = 30},
        {.Content = "[TaskTray]\nUpdateSec=abc\n", .Signal = true, .Batt = true, .UpdateSec = 10},
        {.Content = "[TaskTray]\nUpdateSec=\n", .Signal = true, .Batt = true, .UpdateSec = 10},
        {.Content = "[TaskTray]\nUpdateSec=0\n", .Signal = true, .Batt = true, .UpdateSec = 0},
        {.Content = "[TaskTray]\nUpdateSec=-3\n", .Signal = true, .Batt = true, .UpdateSec = -3},
        {.Content = "[tasktray]\r\nsignalvisible=0\r\nUPDATESEC=60\r\n",
         .Signal = false,
         .Batt = true,
         .UpdateSec = 60},
        {.Content = "[Traffic]\nUpdateSec=60\nSignalVisible=0\n",
         .Signal = true,
         .Batt = true,
         .UpdateSec = 10},
    };
    for (const TCase& c : cases) {
        Put(c.Content);
        const TTaskTraySettings s = ReadTaskTraySettings(FPath);
        EXPECT_EQ(s.SignalVisible, c.Signal) << c.Content.constData();
        EXPECT_EQ(s.BattLevelVisible, c.Batt) << c.Content.constData();
        EXPECT_EQ(s.UpdateSec, c.UpdateSec) << c.Content.constData();
    }
}

TEST_F(TaskTraySettingsTest, WritesTheThreeKeysInOrder) {
    WriteTaskTraySettings(FPath, {false, true, 30});
    // The byte comparison pins CRLF line ends for a new file as well as the key order.
    EXPECT_EQ(Get(), "[TaskTray]\r\nSignalVisible=0\r\nBattLevelVisible=1\r\nUpdateSec=30\r\n");
    const TTaskTraySettings s = ReadTaskTraySettings(FPath);
    EXPECT_FALSE(s.SignalVisible);
    EXPECT_TRUE(s.BattLevelVisible);
    EXPECT_EQ(s.UpdateSec, 30);
}

TEST_F(TaskTraySettingsTest, WriteKeepsTheRestOfAHandEditedFile) {
    Put("[tasktray]\nUpdateSec = 5\n\n[Traffic]\nW2Down=1\n");
    WriteTaskTraySettings(FPath, {true, false, 3600});
    // The existing section, its spacing and its LF line ends stay; the two keys it lacked go in
    // after its last key, before the blank line that leads to [Traffic].
    EXPECT_EQ(Get(),
              "[tasktray]\nUpdateSec = 3600\nSignalVisible=1\nBattLevelVisible=0\n\n"
              "[Traffic]\nW2Down=1\n");
}

TEST_F(TaskTraySettingsTest, TheLanguageChoiceIsItsOwnKey) {
    WriteTaskTraySettings(FPath, {});
    EXPECT_FALSE(Get().contains("Language"));
    EXPECT_TRUE(ReadUiLanguageChoice(FPath).isEmpty());
    WriteUiLanguageChoice(FPath, QStringLiteral("en"));
    // Saving the tray settings again must not wipe the language just stored.
    WriteTaskTraySettings(FPath, {});
    EXPECT_EQ(ReadUiLanguageChoice(FPath), QStringLiteral("en"));
    Put("[TaskTray]\nLanguage = ja \n");
    EXPECT_EQ(ReadUiLanguageChoice(FPath), QStringLiteral("ja"));
}

TEST_F(TaskTraySettingsTest, RefusedWriteReachesTheCaller) {
    const QString missing = FDir.filePath("gone/Roamlet.ini");
    // The folder gone is not there, and the writer has to throw rather than create it.
    EXPECT_THROW(WriteTaskTraySettings(missing, {}), ESettingsWriteError);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

}  // namespace
