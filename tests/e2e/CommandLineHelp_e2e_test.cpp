// "--help" and "--version" answer at once, whatever else is there: no guard, no hand-over, no
// display.
#include "shell/RoamletChannel.h"
#include "support/ProgramFixture.h"

namespace {

class CommandLineHelpTest : public TProgramFixture {
protected:
    QString Answer(const QStringList& AArgs) {
        FChannels = QProcess::SeparateChannels;
        QProcess& p = Start(AArgs);
        EXPECT_EQ(ExitOf(p), 0);
        EXPECT_TRUE(p.readAllStandardError().isEmpty());
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(CommandLineHelpTest, HelpAndVersionAnswerWithoutTouchingTheRunningInstance) {
    // The test plays the running instance: it holds the guard and listens on the channel.
    TMutexCheck held("Rirodavizuz Roamlet");
    ASSERT_TRUE(held.Held());
    TRoamletChannel channel("Roamlet");
    ASSERT_TRUE(channel.IsListening());
    QList<QStringList> received;
    QObject::connect(&channel, &TRoamletChannel::MacroReceived,
                     [&](const QStringList& ALines) { received.append(ALines); });

    const QString help = Answer({"/M=NL", "--help"});
    for (const char* word : {"/M=HS", "/M=HSP", "/M=NL", "/T=", "/H=", "/X", "/C", "--version"}) {
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
    }
    EXPECT_TRUE(help.contains(u"ノーリミットに切り替える"));
    EXPECT_TRUE(help.contains(u"switch to no limit"));
    EXPECT_EQ(Answer({"--version"}), QStringLiteral("Roamlet %1\n").arg(ROAMLET_VERSION));

    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(received.isEmpty());
}

TEST_F(CommandLineHelpTest, VersionNeedsNoRuntimeFolderAndNoDisplay) {
    FDisplay = QStringLiteral(":4097");  // no server there
    EXPECT_EQ(Answer({"--version"}), QStringLiteral("Roamlet %1\n").arg(ROAMLET_VERSION));
    EXPECT_TRUE(GuardIsFree());
}
