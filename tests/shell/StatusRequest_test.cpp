// "roamlet --status" asks the running instance over the hand-over channel and reads one answer.
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "ChannelFixture.h"
#include "shell/ChannelClient.h"
#include "shell/ChannelFrame.h"
#include "shell/MutexCheck.h"
#include "shell/RoamletChannel.h"
#include "support/AppEnvironment.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;

class StatusRequestTest : public TChannelFixture {
protected:
    int FAsked = 0;

    void SetUp() override {
        TChannelFixture::SetUp();
        if (!HasFatalFailure()) {
            Open();
        }
    }

    void Answer(const QByteArray& AText) {
        FChannel->SetStatusAnswer([this, AText] {
            ++FAsked;
            return AText;
        });
    }

    // The client blocks; the channel answers from this thread's events meanwhile.
    TStatusAsk Ask(const QString& APath) {
        auto asked = std::async(std::launch::async, [APath] { return AskStatus(APath); });
        EXPECT_TRUE(WaitUntil([&] { return asked.wait_for(0s) == std::future_status::ready; }));
        return asked.get();
    }
};

}  // namespace

TEST_F(StatusRequestTest, TheInstanceAnswersOnTheSameConnectionAndTakesNoHandOver) {
    struct TCase {
        qsizetype Size;
        TStatusAsk::TKind Kind;
    };
    for (const TCase& c :
         {TCase{2, TStatusAsk::Answered}, TCase{MaxStatusAnswerBytes, TStatusAsk::Answered},
          TCase{MaxStatusAnswerBytes + 1, TStatusAsk::NoAnswer}}) {
        SCOPED_TRACE(c.Size);
        const QByteArray text = c.Size == 2 ? QByteArray("{}") : QByteArray(c.Size, 'x');
        Answer(text);
        const TStatusAsk ask = Ask(FChannel->SocketPath());
        EXPECT_EQ(ask.Kind, c.Kind);
        EXPECT_EQ(ask.Text, c.Kind == TStatusAsk::Answered ? text : QByteArray());
    }
    EXPECT_EQ(FAsked, 3);
    EXPECT_TRUE(FReceived.isEmpty());

    // The same line among others is a hand-over like any other.
    EXPECT_TRUE(SendMacroLines(FChannel->SocketPath(), {"--status", "/X"}, 0ms));
    EXPECT_TRUE(WaitUntil([&] { return !FReceived.isEmpty(); }));
    EXPECT_EQ(FReceived.value(0), (QStringList{"--status", "/X"}));
    EXPECT_EQ(FAsked, 3);
}

TEST_F(StatusRequestTest, NoInstanceNoAnswerAndAnotherUserAreTold) {
    // No listener at all, or a socket file that a crashed instance left.
    EXPECT_EQ(Ask(FRuntime.path() + "/nobody.sock").Kind, TStatusAsk::NoInstance);
    const QString stale = FRuntime.path() + "/stale.sock";
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, QFile::encodeName(stale).constData());
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    EXPECT_EQ(Ask(stale).Kind, TStatusAsk::NoInstance);

    // An instance that has no answer to give drops the request.
    const QString path = FChannel->SocketPath();
    EXPECT_EQ(Ask(path).Kind, TStatusAsk::NoAnswer);

    // A peer running as another user is dropped before it is read.
    Answer("{}");
    FChannel->SetPeerUidReader([](qintptr) { return std::optional<uid_t>(::geteuid() + 1); });
    EXPECT_EQ(Ask(path).Kind, TStatusAsk::NoAnswer);
    EXPECT_EQ(FAsked, 0);
}

TEST_F(StatusRequestTest, AnAnswerAnnouncedOverTheLimitIsNotRead) {
    FChannel.reset();
    QLocalServer fake;
    fake.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(fake.listen(FRuntime.path() + "/fake.sock"));
    QObject::connect(&fake, &QLocalServer::newConnection, [&] {
        QLocalSocket* s = fake.nextPendingConnection();
        QByteArray header(4, '\0');
        qToBigEndian<quint32>(quint32(MaxStatusAnswerBytes + 1), header.data());
        s->write(header + QByteArray(MaxStatusAnswerBytes + 1, 'x'));
    });
    EXPECT_EQ(Ask(fake.fullServerName()).Kind, TStatusAsk::NoAnswer);
}

// A follower gets the answer at once, then each new one, never the same twice; one that goes is
// forgotten; one that reads nothing is dropped once its backlog is over the limit.
TEST_F(StatusRequestTest, AFollowerIsToldOfEachNewAnswerOnItsConnection) {
    QByteArray state = "{\"n\":1}";
    FChannel->SetStatusAnswer([&] { return state; });
    QLocalSocket follower;
    follower.connectToServer(FChannel->SocketPath());
    ASSERT_TRUE(follower.waitForConnected(2000));
    follower.write(EncodeMacroFrame({StatusFollowLine}));
    QByteArray got;
    const auto frames = [&](qsizetype ACount) {
        return WaitUntil([&] {
            got += follower.readAll();
            qsizetype at = 0;
            qsizetype n = 0;
            while (got.size() >= at + 4) {
                at += 4 + MacroFrameLength(got.constData() + at);
                n += at <= got.size() ? 1 : 0;
            }
            return n >= ACount;
        });
    };
    ASSERT_TRUE(frames(1));
    EXPECT_EQ(got, EncodeAnswerFrame("{\"n\":1}"));
    EXPECT_EQ(FChannel->FollowerCount(), 1);

    FChannel->StatusChanged();  // the same answer: nothing sent
    state = "{\"n\":2}";
    FChannel->StatusChanged();
    ASSERT_TRUE(frames(2));
    EXPECT_EQ(got, EncodeAnswerFrame("{\"n\":1}") + EncodeAnswerFrame("{\"n\":2}"));
    EXPECT_TRUE(FReceived.isEmpty());

    follower.disconnectFromServer();
    EXPECT_TRUE(WaitUntil([&] { return FChannel->FollowerCount() == 0; }));

    // A follower that never reads: its backlog grows until it is dropped.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(FChannel->SocketPath());
    std::memcpy(addr.sun_path, path.constData(), path.size());
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const QByteArray ask = EncodeMacroFrame({StatusFollowLine});
    ASSERT_EQ(::write(fd, ask.constData(), ask.size()), ask.size());
    ASSERT_TRUE(WaitUntil([&] { return FChannel->FollowerCount() == 1; }));
    int n = 0;
    EXPECT_TRUE(WaitUntil([&] {
        state = QByteArray(8000, 'x') + QByteArray::number(++n);
        FChannel->StatusChanged();
        return FChannel->FollowerCount() == 0;
    }));
    ::close(fd);
}
