// "--help" and "--version" answer at once, whatever else is there: no guard, no hand-over, no
// display.
#include "shell/RoamletChannel.h"
#include "support/ProgramFixture.h"

namespace {

// The test plays the running instance: it holds the guard and listens on the channel.
struct TPlayedInstance {
    TMutexCheck Held{QStringLiteral("Rirodavizuz Roamlet")};
    TRoamletChannel Channel{QStringLiteral("Roamlet")};
    QList<QStringList> Received;

    TPlayedInstance() {
        QObject::connect(&Channel, &TRoamletChannel::MacroReceived,
                         [this](const QStringList& ALines) { Received.append(ALines); });
    }
    bool Ready() const { return Held.Held() && Channel.IsListening(); }
};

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
    TPlayedInstance instance;
    ASSERT_TRUE(instance.Ready());

    const QString help = Answer({"/M=NL", "--help"});
    for (const char* word : {"/M=HS", "/M=HSP", "/M=NL", "/T=", "/H=", "/X", "/C", "--version"}) {
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
    }
    EXPECT_TRUE(help.contains(u"ノーリミットに切り替える"));
    EXPECT_TRUE(help.contains(u"switch to no limit"));
    EXPECT_EQ(Answer({"--version"}), QStringLiteral("Roamlet %1\n").arg(ROAMLET_VERSION));

    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(instance.Received.isEmpty());
}

TEST_F(CommandLineHelpTest, VersionNeedsNoRuntimeFolderAndNoDisplay) {
    FDisplay = QStringLiteral(":4097");  // no server there
    EXPECT_EQ(Answer({"--version"}), QStringLiteral("Roamlet %1\n").arg(ROAMLET_VERSION));
    EXPECT_TRUE(GuardIsFree());
}

// A mistyped "--" word (a bar's exec line, say) is refused at once: exit status 2 and one line
// naming it, nothing handed to a running instance, and no tray started without one.
TEST_F(CommandLineHelpTest, AnUnknownOptionIsRefusedAndStartsNothing) {
    FChannels = QProcess::SeparateChannels;
    for (const char* word : {"--status=waybar", "--Status"}) {
        SCOPED_TRACE(word);
        QProcess& p = Start({word});
        EXPECT_EQ(ExitOf(p), 2);
        EXPECT_EQ(QString::fromLocal8Bit(p.readAllStandardError()),
                  QStringLiteral("roamlet: unknown option %1; see roamlet --help\n").arg(word));
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
        EXPECT_TRUE(GuardIsFree()) << "no tray instance";
    }
    EXPECT_EQ(ExitOf(Start({"--follow"})), 2) << "a word of --status alone";

    TPlayedInstance instance;
    ASSERT_TRUE(instance.Ready());
    EXPECT_EQ(ExitOf(Start({"/M=NL", "--Status"})), 2);
    WaitUntil([] { return false; }, 200);
    EXPECT_TRUE(instance.Received.isEmpty()) << "nothing handed over, not even the good words";
}
