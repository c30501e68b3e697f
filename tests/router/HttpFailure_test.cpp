/*
 * Tests how the end of a transfer is sorted into a kind of failure and a text for it. TTransferEnd
 * holds what was seen, such as whether a connection came up, how far the answer got and whether
 * time ran out, and ClassifyTransfer turns this into a THttpFailure. Several of these facts can
 * hold at once, so the cases also fix which one wins. The last test covers IsStatusError, which
 * separates Qt's errors for an HTTP status from those of the transport.
 */
#include "router/HttpFailure.h"

#include <gtest/gtest.h>

namespace {

using TState = TAnswerState;

// A transfer on a connection that came up, whose answer got as far as AState.
TTransferEnd Connected(TState AState, long AStatus = 0) {
    // A fresh TTransferEnd stands for a transfer that was started but got no connection, so a test
    // sets only what differs from that.
    TTransferEnd end;
    end.Connected = true;
    end.Answer = AState;
    end.Status = AStatus;
    return end;
}

TTransferEnd Answer(long AStatus) {
    return Connected(TState::Complete, AStatus);
}

TEST(HttpFailure, EveryEndOfATransferHasItsKindOfFailure) {
    TTransferEnd abortedBefore;
    abortedBefore.Aborted = true;
    // An abort outranks even a complete answer with status 200.
    TTransferEnd abortedAfterAnAnswer = Answer(200);
    abortedAfterAnAnswer.Aborted = true;
    TTransferEnd notStarted;
    notStarted.Started = false;
    TTransferEnd connectTimeout;
    // The same time-out flag gives two kinds of failure. Without a connection it is Connect; once
    // Connected is set, as in the next two ends, it is Timeout, whether or not a status has
    // arrived.
    connectTimeout.TimedOut = true;
    TTransferEnd readTimeout = Connected(TState::More);
    readTimeout.TimedOut = true;
    TTransferEnd timeoutAfterAHead = Connected(TState::More, 200);
    timeoutAfterAHead.TimedOut = true;

    // Success covers 200 to 299, with 199 and 300 as the nearest failures. A redirect such as 302
    // also counts as a Status error.
    const struct {
        const char* Name;
        TTransferEnd End;
        THttpError Error;
    } cases[] = {
        {"aborted before it began", abortedBefore, THttpError::Aborted},
        {"aborted, though an answer came", abortedAfterAnAnswer, THttpError::Aborted},
        {"no http address", notStarted, THttpError::Other},
        {"refused or no such host", TTransferEnd(), THttpError::Connect},
        {"timed out before a connection", connectTimeout, THttpError::Connect},
        {"timed out after the request went out", readTimeout, THttpError::Timeout},
        {"timed out in the body", timeoutAfterAHead, THttpError::Timeout},
        {"over the cap", Connected(TState::TooLarge, 200), THttpError::TooLarge},
        {"broke off or reset", Connected(TState::More), THttpError::Other},
        {"not HTTP", Connected(TState::Broken), THttpError::Other},
        {"status 200", Answer(200), THttpError::None},
        {"status 204", Answer(204), THttpError::None},
        {"status 299", Answer(299), THttpError::None},
        {"status 199", Answer(199), THttpError::Status},
        {"status 300", Answer(300), THttpError::Status},
        {"a redirect", Answer(302), THttpError::Status},
        {"status 404", Answer(404), THttpError::Status},
        {"status 503", Answer(503), THttpError::Status},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyTransfer(c.End).Error, c.Error) << c.Name;
    }
}

TEST(HttpFailure, TheTextSaysWhatHappened) {
    TTransferEnd aborted;
    aborted.Aborted = true;
    TTransferEnd notStarted;
    notStarted.Started = false;
    TTransferEnd refused;
    // When the socket has words of its own, they become the text. The fixed texts "cannot connect"
    // and "the answer broke off" are used only when it has none.
    refused.SocketText = u"Connection refused"_qs;
    TTransferEnd connectTimeout;
    connectTimeout.TimedOut = true;
    TTransferEnd readTimeout = Connected(TState::More);
    readTimeout.TimedOut = true;
    TTransferEnd closed = Connected(TState::More);
    closed.SocketText = u"The remote host closed the connection"_qs;

    const struct {
        const char* Name;
        TTransferEnd End;
        QString Text;
    } cases[] = {
        {"aborted", aborted, u"aborted"_qs},
        {"no http address", notStarted, u"cannot start the transfer"_qs},
        {"the socket's own words", refused, u"Connection refused"_qs},
        {"no words from the socket", TTransferEnd(), u"cannot connect"_qs},
        {"connect time-out", connectTimeout, u"connect timed out"_qs},
        {"read time-out", readTimeout, u"answer timed out"_qs},
        {"closed early", closed, u"The remote host closed the connection"_qs},
        {"closed early, no words", Connected(TState::More), u"the answer broke off"_qs},
        {"not HTTP", Connected(TState::Broken), u"not an HTTP answer"_qs},
        {"over the cap", Connected(TState::TooLarge), u"the answer is over the size cap"_qs},
        {"a status outside 2xx", Answer(404), u"HTTP status 404"_qs},
        {"success", Answer(200), QString()},
    };
    // The text is compared whole, so changing a wording means changing it here too. Success has an
    // empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyTransfer(c.End).Text, c.Text) << c.Name;
    }
}

TEST(HttpFailure, OnlyACompleteAnswerWithinTwoHundredsSucceeds) {
    // A default THttpFailure stands for success.
    EXPECT_EQ(ClassifyTransfer(Answer(200)), THttpFailure());
    TTransferEnd late = Answer(200);
    late.Aborted = true;
    EXPECT_EQ(ClassifyTransfer(late), (THttpFailure{THttpError::Aborted, u"aborted"_qs}));
    // A status of 200 is not enough: while the answer is still at More, the transfer counts as
    // broken off.
    EXPECT_EQ(ClassifyTransfer(Connected(TState::More, 200)).Error, THttpError::Other);
}

}  // namespace

// Qt's errors for a reply that came whole are those it derives from the status; no error at all
// is not one of them, and a transport failure neither.
TEST(HttpFailure, OnlyErrorsDerivedFromTheStatusAreStatusErrors) {
    using E = QNetworkReply;
    // These come from statuses such as 404, 403, 500 and 503. The proxy error belongs here too,
    // since it comes from status 407, although Qt numbers it among the proxy errors and not among
    // the content errors.
    for (const E::NetworkError e :
         {E::ContentNotFoundError, E::ContentAccessDenied, E::InternalServerError,
          E::ServiceUnavailableError, E::ProxyAuthenticationRequiredError}) {
        EXPECT_TRUE(IsStatusError(e)) << e;
    }
    // ContentReSendError is the one to watch: Qt numbers it among the content errors, but it means
    // that a request had to be sent again and could not be, so a check by number range alone would
    // let it in.
    for (const E::NetworkError e :
         {E::NoError, E::ConnectionRefusedError, E::RemoteHostClosedError, E::ContentReSendError,
          E::ProtocolFailure, E::OperationCanceledError}) {
        EXPECT_FALSE(IsStatusError(e)) << e;
    }
}
