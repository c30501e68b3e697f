#include "shell/RoamletChannel.h"
#include "shell/ChannelClient.h"
#include "shell/ChannelFrame.h"
#include "shell/MutexCheck.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

// Waits until the channel closes a client's connection.
bool WaitClosed(QLocalSocket& Client) {
    return WaitUntil([&] { return Client.state() == QLocalSocket::UnconnectedState; });
}

QByteArray RawFrame(quint32 Length, const QByteArray& Payload) {
    QByteArray Frame(4, '\0');
    qToBigEndian(Length, Frame.data());
    return Frame + Payload;
}

struct TSplitCase {
    const char* Label;
    QString Text;
    QStringList Lines;
};

class SplitMacroLinesTest : public ::testing::TestWithParam<TSplitCase> {};

TEST_P(SplitMacroLinesTest, Splits) {
    EXPECT_EQ(SplitMacroLines(GetParam().Text), GetParam().Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitMacroLinesTest,
    ::testing::Values(TSplitCase{"Empty", "", {}}, TSplitCase{"NoBreak", "a", {"a"}},
                      TSplitCase{"FinalCrLf", "a\r\n", {"a"}},
                      TSplitCase{"TwoLines", "/M=NL\r\n/X\r\n", {"/M=NL", "/X"}},
                      TSplitCase{"MixedBreaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
                      TSplitCase{"EmptyLineInside", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                      TSplitCase{"OnlyABreak", "\r\n", {""}},
                      TSplitCase{"LfThenCr", "a\n\r", {"a", ""}},
                      TSplitCase{"CrCrLf", "a\r\r\n", {"a", ""}}),
    [](const ::testing::TestParamInfo<TSplitCase>& I) { return std::string(I.param.Label); });

TEST(MacroFrameTest, RoundTripKeepsEveryCharacter) {
    const QStringList Lines = {"/M=NL", QString::fromUtf8("/T=/home/u/トラフィック é.csv"), "",
                               "/X"};
    const QByteArray Frame = EncodeMacroFrame(Lines);
    ASSERT_GE(Frame.size(), 4);
    EXPECT_EQ(MacroFrameLength(Frame.constData()), quint32(Frame.size() - 4));
    EXPECT_TRUE(Frame.endsWith("/X\r\n"));
    EXPECT_EQ(DecodeMacroText(Frame.mid(4)), Lines);
    // U+FEFF at the very start looks like a byte-order mark but is the first line's own.
    const QStringList MarkFirst = {QString(QChar(0xFEFF)) + "/X", QString(QChar(0xFEFF))};
    EXPECT_EQ(DecodeMacroText(EncodeMacroFrame(MarkFirst).mid(4)), MarkFirst);
}

TEST(MacroFrameTest, SizeCap) {
    // Each line is ended by CR LF: 65534 characters make exactly the largest message.
    EXPECT_EQ(EncodeMacroFrame({QString(MaxMacroBytes - 2, 'x')}).size(), MaxMacroBytes + 4);
    EXPECT_TRUE(EncodeMacroFrame({QString(MaxMacroBytes - 1, 'x')}).isEmpty());
}

TEST(MacroFrameTest, RejectsTextThatIsNotUtf8) {
    for (const QByteArray& Bad :
         {QByteArray("/X\xff\r\n"), QByteArray("\xc0\xaf"), QByteArray("\xed\xa0\x80"),
          QByteArray("/T=\xe3\x81"), QByteArray("/X\0\r\n", 5)}) {
        SCOPED_TRACE(Bad.toHex().toStdString());
        EXPECT_FALSE(DecodeMacroText(Bad).has_value());
    }
}

// A channel in a runtime folder of its own, with a short silent-client time.
class RoamletChannelTest : public ::testing::Test {
protected:
    QTemporaryDir Runtime;
    QByteArray SavedXdg = qgetenv("XDG_RUNTIME_DIR");
    std::unique_ptr<TMutexCheck> Guard;
    std::unique_ptr<TRoamletChannel> Channel;
    QList<QStringList> Received;

    void SetUp() override {
        ASSERT_TRUE(Runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(Runtime.path()));
    }
    void TearDown() override {
        Channel.reset();
        Guard.reset();
        qputenv("XDG_RUNTIME_DIR", SavedXdg);
    }

    void Open() {
        if (!Guard) {
            Guard = std::make_unique<TMutexCheck>("Rirodavizuz Roamlet");
            ASSERT_TRUE(Guard->Held());
        }
        Channel = std::make_unique<TRoamletChannel>("Roamlet");
        ASSERT_TRUE(Channel->IsListening());
        Channel->SetSilentClientMs(50);
        QObject::connect(Channel.get(), &TRoamletChannel::MacroReceived,
                         [this](const QStringList& Lines) { Received.append(Lines); });
    }

    // Sends raw bytes and waits until the channel closes the connection.
    void SendRaw(const QByteArray& Bytes) {
        QLocalSocket Client;
        Client.connectToServer(Channel->SocketPath());
        ASSERT_TRUE(Client.waitForConnected(5000));
        Client.write(Bytes);
        ASSERT_TRUE(WaitClosed(Client));
    }

    // Hands lines over the way a later start does and waits for their arrival.
    QStringList HandOver(const QStringList& Lines) {
        const qsizetype Before = Received.size();
        EXPECT_TRUE(SendMacroLines(Channel->SocketPath(), Lines, 0ms));
        EXPECT_TRUE(WaitUntil([&] { return Received.size() > Before; }));
        EXPECT_EQ(Received.size(), Before + 1);
        return Received.isEmpty() ? QStringList() : Received.last();
    }
};

TEST_F(RoamletChannelTest, DeliversLinesInOrder) {
    Open();
    const QStringList Lines = {"/M=NL", "/M=HS", QString::fromUtf8("/T=/tmp/トラフィック é.csv"),
                               "/X"};
    EXPECT_EQ(HandOver(Lines), Lines);
    EXPECT_EQ(HandOver({"/C"}), QStringList{"/C"});
    EXPECT_EQ(HandOver({QString(MaxMacroBytes - 2, 'x')}).value(0).size(), MaxMacroBytes - 2);
}

TEST_F(RoamletChannelTest, SocketIsForThisUserOnly) {
    Open();
    struct stat St {};
    ASSERT_EQ(::lstat(QFile::encodeName(Channel->SocketPath()).constData(), &St), 0);
    EXPECT_TRUE(S_ISSOCK(St.st_mode));
    EXPECT_EQ(St.st_mode & 077, 0u);
    EXPECT_EQ(St.st_uid, ::geteuid());
}

TEST_F(RoamletChannelTest, DropsBadMessagesAndGoesOn) {
    Open();
    const struct {
        const char* Label;
        QByteArray Bytes;
    } Bad[] = {
        {"Oversized", RawFrame(MaxMacroBytes + 1, QByteArray(MaxMacroBytes + 1, 'x'))},
        {"OversizedHeaderOnly", RawFrame(0xffffffffu, {})},
        {"NotUtf8", RawFrame(4, "/X\xff\n")},
        {"Nul", RawFrame(4, QByteArray("/X\0\n", 4))},
        {"Truncated", RawFrame(10, "/X\r\n")},
        {"Silent", {}},
        {"HalfHeader", QByteArray(2, '\0')},
    };
    for (const auto& B : Bad) {
        SCOPED_TRACE(B.Label);
        SendRaw(B.Bytes);
        EXPECT_TRUE(Received.isEmpty());
        EXPECT_EQ(HandOver({"/M=HS"}), QStringList{"/M=HS"});
        Received.clear();
    }
}

TEST_F(RoamletChannelTest, DropsPeersOfAnotherUserUnread) {
    Open();
    for (const std::optional<uid_t> PeerUid :
         {std::optional<uid_t>(::geteuid() + 1), std::optional<uid_t>()}) {
        Channel->SetPeerUidReader([PeerUid](qintptr) { return PeerUid; });
        SendRaw(EncodeMacroFrame({"/X"}));
        EXPECT_TRUE(Received.isEmpty());
    }
    Channel->SetPeerUidReader([](qintptr) { return std::optional<uid_t>(::geteuid()); });
    EXPECT_EQ(HandOver({"/X"}), QStringList{"/X"});
}

// A socket file that a crashed instance left behind.
void LeaveStaleSocket(const QString& Path) {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Addr{};
    Addr.sun_family = AF_UNIX;
    const QByteArray P = QFile::encodeName(Path);
    std::memcpy(Addr.sun_path, P.constData(), P.size());
    ASSERT_EQ(::bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr), 0);
    ::close(Fd);
}

TEST_F(RoamletChannelTest, OnlyTheGuardHolderListensAndReplacesAStaleSocket) {
    const QString Path = ChannelSocketPath(Runtime.path(), "Roamlet");
    LeaveStaleSocket(Path);
    {
        TRoamletChannel Unguarded("Roamlet");
        EXPECT_FALSE(Unguarded.IsListening());
        EXPECT_TRUE(QFile::exists(Path));
    }
    Open();
    EXPECT_EQ(HandOver({"/X"}), QStringList{"/X"});
}

TEST_F(RoamletChannelTest, SenderRefusesAListenerOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to listen as another user";
    }
    QTemporaryDir Shared;
    ASSERT_TRUE(Shared.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(Shared.path()).constData(), 0777), 0);
    const QString Path = Shared.filePath("s");
    int Ready[2];
    ASSERT_EQ(::pipe(Ready), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        char Ok = 'n';
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un Addr{};
            Addr.sun_family = AF_UNIX;
            const QByteArray P = QFile::encodeName(Path);
            std::memcpy(Addr.sun_path, P.constData(), P.size());
            if (::bind(Fd, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr) == 0 &&
                ::listen(Fd, 4) == 0) {
                Ok = 'y';
            }
        }
        (void)!::write(Ready[1], &Ok, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(Ready[1]);
    char Ok = 0;
    ASSERT_EQ(::read(Ready[0], &Ok, 1), 1);
    ::close(Ready[0]);
    EXPECT_EQ(Ok, 'y');
    EXPECT_FALSE(SendMacroLines(Path, {"/X"}, 0ms));
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
}

}  // namespace
