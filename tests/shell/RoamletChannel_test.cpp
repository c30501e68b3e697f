/*
 * Checks the channel by which a later start hands its command lines to the running instance over a
 * local socket. The first tests take the text format alone: splitting into lines, framing with a
 * length, the size cap and the refusal of bad text. The others open a channel through the fixture,
 * send it good or broken messages, and look in FReceived for what was delivered. The guard must be
 * held before a channel listens, which Open sees to. The last test turns the roles round and has
 * the sender meet a foreign listener.
 */
#include "shell/RoamletChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <memory>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChannelFixture.h"
#include "shell/ChannelClient.h"
#include "shell/ChannelFrame.h"
#include "shell/MutexCheck.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;

// Waits until the channel closes a client's connection.
bool WaitClosed(QLocalSocket& AClient) {
    return WaitUntil([&] { return AClient.state() == QLocalSocket::UnconnectedState; });
}

// The length is passed apart from the payload so that a test can announce more bytes than it
// sends.
QByteArray RawFrame(quint32 ALength, const QByteArray& APayload) {
    QByteArray frame(4, '\0');
    // Most significant byte first: a length of 10 becomes the bytes 00 00 00 0a.
    qToBigEndian(ALength, frame.data());
    return frame + APayload;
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

// CR LF is one break, and a CR or LF alone is one too. A break ends a line and does not open
// another, so "a\r\n" is one line and "\r\n" is one empty line. In "a\r\r\n" the first CR ends "a"
// and the CR LF after it ends an empty line.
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
    [](const ::testing::TestParamInfo<TSplitCase>& i) { return std::string(i.param.Label); });

TEST(MacroFrameTest, RoundTripKeepsEveryCharacter) {
    const QStringList lines = {"/M=NL", QString::fromUtf8("/T=/home/u/トラフィック é.csv"), "",
                               "/X"};
    const QByteArray frame = EncodeMacroFrame(lines);
    // The length is read from the first four bytes, so a shorter frame must stop the test here.
    ASSERT_GE(frame.size(), 4);
    // The length counts the text only, not its own four bytes.
    EXPECT_EQ(MacroFrameLength(frame.constData()), quint32(frame.size() - 4));
    EXPECT_TRUE(frame.endsWith("/X\r\n"));
    // The empty third line must come back as well, so empty lines may not be skipped on either
    // side.
    EXPECT_EQ(DecodeMacroText(frame.mid(4)), lines);
    // U+FEFF at the very start looks like a byte-order mark but is the first line's own.
    const QStringList markFirst = {QString(QChar(0xFEFF)) + "/X", QString(QChar(0xFEFF))};
    EXPECT_EQ(DecodeMacroText(EncodeMacroFrame(markFirst).mid(4)), markFirst);
}

TEST(MacroFrameTest, SizeCap) {
    // Each line is ended by CR LF: 65534 characters make exactly the largest message.
    EXPECT_EQ(EncodeMacroFrame({QString(MaxMacroBytes - 2, 'x')}).size(), MaxMacroBytes + 4);
    // One character more, with its CR LF, passes the cap by one byte, and the encoder answers with
    // an empty frame instead of a shortened text.
    EXPECT_TRUE(EncodeMacroFrame({QString(MaxMacroBytes - 1, 'x')}).isEmpty());
}

TEST(MacroFrameTest, RejectsTextThatIsNotUtf8) {
    // The bytes cover a value that UTF-8 never uses, an overlong form, a surrogate and a sequence
    // cut short. NUL is valid UTF-8 but refused all the same; its size 5 is given because the
    // constructor would otherwise stop at the NUL.
    for (const QByteArray& bad :
         {QByteArray("/X\xff\r\n"), QByteArray("\xc0\xaf"), QByteArray("\xed\xa0\x80"),
          QByteArray("/T=\xe3\x81"), QByteArray("/X\0\r\n", 5)}) {
        // Printed as hex, as the bytes are not readable text.
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_FALSE(DecodeMacroText(bad).has_value());
    }
}

// A channel in a runtime folder of its own, with a short silent-client time.
class RoamletChannelTest : public TChannelFixture {
protected:
    // Hides the base method. With 50 ms the tests that leave a message unfinished need not sit
    // through the default wait.
    void Open() { TChannelFixture::Open(50); }

    // Sends raw bytes and waits until the channel closes the connection.
    void SendRaw(const QByteArray& ABytes) {
        QLocalSocket client;
        client.connectToServer(FChannel->SocketPath());
        ASSERT_TRUE(client.waitForConnected(5000));
        client.write(ABytes);
        // The client does not hang up by itself, so the close comes from the channel, which has by
        // then dealt with the message.
        ASSERT_TRUE(WaitClosed(client));
    }

    // Hands lines over the way a later start does and waits for their arrival.
    QStringList HandOver(const QStringList& ALines) {
        // Counted before sending, so that an earlier delivery is not mistaken for this one.
        const qsizetype before = FReceived.size();
        EXPECT_TRUE(SendMacroLines(FChannel->SocketPath(), ALines, 0ms));
        EXPECT_TRUE(WaitUntil([&] { return FReceived.size() > before; }));
        // The message must arrive once and as a whole, not as one delivery per line.
        EXPECT_EQ(FReceived.size(), before + 1);
        return FReceived.isEmpty() ? QStringList() : FReceived.last();
    }
};

TEST_F(RoamletChannelTest, DeliversLinesInOrder) {
    Open();
    const QStringList lines = {"/M=NL", "/M=HS", QString::fromUtf8("/T=/tmp/トラフィック é.csv"),
                               "/X"};
    EXPECT_EQ(HandOver(lines), lines);
    EXPECT_EQ(HandOver({"/C"}), QStringList{"/C"});
    // The largest message the format allows must also pass through the socket. value(0) gives an
    // empty string when nothing arrived, so a failure does not index past the end.
    EXPECT_EQ(HandOver({QString(MaxMacroBytes - 2, 'x')}).value(0).size(), MaxMacroBytes - 2);
}

TEST_F(RoamletChannelTest, SocketIsForThisUserOnly) {
    Open();
    struct stat st {};
    // lstat does not follow links, so a link to a socket would fail the next check.
    ASSERT_EQ(::lstat(QFile::encodeName(FChannel->SocketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // The mask 077 picks the permission bits of group and others, all of which must be clear.
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST_F(RoamletChannelTest, DropsBadMessagesAndGoesOn) {
    Open();
    // The first two announce more than the cap allows, one of them without any payload. The next
    // two are complete frames with refused text. The last three stop early, for instance 4 bytes
    // sent of 10 announced, and end when the silent-client time runs out.
    const struct {
        const char* Label;
        QByteArray Bytes;
    } bad[] = {
        {"Oversized", RawFrame(MaxMacroBytes + 1, QByteArray(MaxMacroBytes + 1, 'x'))},
        {"OversizedHeaderOnly", RawFrame(0xffffffffu, {})},
        {"NotUtf8", RawFrame(4, "/X\xff\n")},
        {"Nul", RawFrame(4, QByteArray("/X\0\n", 4))},
        {"Truncated", RawFrame(10, "/X\r\n")},
        {"Silent", {}},
        {"HalfHeader", QByteArray(2, '\0')},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.Label);
        SendRaw(b.Bytes);
        EXPECT_TRUE(FReceived.isEmpty());
        // A good message after each bad one shows that the channel still listens.
        EXPECT_EQ(HandOver({"/M=HS"}), QStringList{"/M=HS"});
        // Emptied so that the check for no delivery holds in the next round.
        FReceived.clear();
    }
}

TEST_F(RoamletChannelTest, DropsPeersOfAnotherUserUnread) {
    Open();
    // Another user id, and an empty value for a peer whose id cannot be told: both must be
    // dropped.
    for (const std::optional<uid_t> peerUid :
         {std::optional<uid_t>(::geteuid() + 1), std::optional<uid_t>()}) {
        // Replaces the lookup of the peer's user id, so the test needs no second account.
        FChannel->SetPeerUidReader([peerUid](qintptr) { return peerUid; });
        SendRaw(EncodeMacroFrame({"/X"}));
        EXPECT_TRUE(FReceived.isEmpty());
    }
    // The counterpart with the same message: with the own user id it is delivered, so the drops
    // above came from the id alone.
    FChannel->SetPeerUidReader([](qintptr) { return std::optional<uid_t>(::geteuid()); });
    EXPECT_EQ(HandOver({"/X"}), QStringList{"/X"});
}

// A socket file that a crashed instance left behind.
void LeaveStaleSocket(const QString& APath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(APath);
    std::memcpy(addr.sun_path, p.constData(), p.size());
    // bind creates the socket file, and closing the descriptor does not remove it, which leaves
    // just what a crash would leave.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
}

TEST_F(RoamletChannelTest, OnlyTheGuardHolderListensAndReplacesAStaleSocket) {
    const QString path = ChannelSocketPath(FRuntime.path(), "Roamlet");
    LeaveStaleSocket(path);
    {
        // Made before any guard is taken: it must not listen, and must not remove a socket file
        // that may belong to the holder.
        TRoamletChannel unguarded("Roamlet");
        EXPECT_FALSE(unguarded.IsListening());
        EXPECT_TRUE(QFile::exists(path));
    }
    // Now the guard is taken first, so the channel may replace the stale file and listen on the
    // same path.
    Open();
    EXPECT_EQ(HandOver({"/X"}), QStringList{"/X"});
}

TEST_F(RoamletChannelTest, SenderRefusesAListenerOfAnotherUser) {
    // Only root can switch the child to another user id.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to listen as another user";
    }
    QTemporaryDir shared;
    ASSERT_TRUE(shared.isValid());
    // The child has to create its socket here after giving up root, so the folder must be writable
    // for others.
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0777), 0);
    const QString path = shared.filePath("s");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char ok = 'n';
        // The group goes first, because after setuid the process no longer has the right to change
        // it.
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const QByteArray p = QFile::encodeName(path);
            std::memcpy(addr.sun_path, p.constData(), p.size());
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                ::listen(fd, 4) == 0) {
                // Reported only once the socket is listening, so a refusal in the parent cannot be
                // due to a missing listener.
                ok = 'y';
            }
        }
        (void)!::write(ready[1], &ok, 1);
        // Keeps the listener open until the parent kills the child, and keeps the child out of the
        // other tests.
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(ok, 'y');
    // The connection itself is possible, so the sender must turn it down because of who listens.
    EXPECT_FALSE(SendMacroLines(path, {"/X"}, 0ms));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
