#include "router/HttpFailure.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace {

// A transfer that curl finished with ACode.
TTransferEnd Finished(CURLcode ACode) {
    TTransferEnd end;
    end.Finished = true;
    end.Code = ACode;
    return end;
}

// A transfer that brought an answer of AStatus.
TTransferEnd Answer(long AStatus) {
    TTransferEnd end = Finished(CURLE_OK);
    end.Status = AStatus;
    return end;
}

TEST(HttpFailure, EveryEndOfATransferHasItsKindOfFailure) {
    TTransferEnd abortedBefore;
    abortedBefore.Aborted = true;
    abortedBefore.Started = false;
    TTransferEnd abortedAfterAnAnswer = Answer(200);
    abortedAfterAnAnswer.Aborted = true;
    TTransferEnd notStarted;
    notStarted.Started = false;
    TTransferEnd unfinished;
    TTransferEnd connectTimeout = Finished(CURLE_OPERATION_TIMEDOUT);
    TTransferEnd readTimeout = Finished(CURLE_OPERATION_TIMEDOUT);
    readTimeout.RequestBytes = 120;
    TTransferEnd overCap = Finished(CURLE_WRITE_ERROR);
    overCap.OverCap = true;
    TTransferEnd resetOnReceive = Finished(CURLE_RECV_ERROR);
    resetOnReceive.OsErrno = ECONNRESET;
    TTransferEnd resetOnSend = Finished(CURLE_SEND_ERROR);
    resetOnSend.OsErrno = ECONNRESET;
    TTransferEnd refusedOnReceive = Finished(CURLE_RECV_ERROR);
    refusedOnReceive.OsErrno = ECONNREFUSED;
    TTransferEnd nothingAfterAReset = Finished(CURLE_GOT_NOTHING);
    nothingAfterAReset.OsErrno = ECONNRESET;
    TTransferEnd timeoutOverCap = Finished(CURLE_OPERATION_TIMEDOUT);
    timeoutOverCap.RequestBytes = 120;
    timeoutOverCap.OverCap = true;

    const struct {
        const char* Name;
        TTransferEnd End;
        THttpError Error;
    } cases[] = {
        {"aborted before it began", abortedBefore, THttpError::Aborted},
        {"aborted, though an answer came", abortedAfterAnAnswer, THttpError::Aborted},
        {"not taken on by curl", notStarted, THttpError::Other},
        {"never finished", unfinished, THttpError::Other},
        {"refused", Finished(CURLE_COULDNT_CONNECT), THttpError::Connect},
        {"unknown host", Finished(CURLE_COULDNT_RESOLVE_HOST), THttpError::Connect},
        {"unknown proxy", Finished(CURLE_COULDNT_RESOLVE_PROXY), THttpError::Connect},
        {"timed out before the request went out", connectTimeout, THttpError::Connect},
        {"timed out after the request went out", readTimeout, THttpError::Timeout},
        {"a Content-Length above the cap", Finished(CURLE_FILESIZE_EXCEEDED), THttpError::TooLarge},
        {"written past the cap", overCap, THttpError::TooLarge},
        {"a write error within the cap", Finished(CURLE_WRITE_ERROR), THttpError::Other},
        {"reset while receiving", resetOnReceive, THttpError::Reset},
        {"reset while sending", resetOnSend, THttpError::Reset},
        {"a receive error without a reset", refusedOnReceive, THttpError::Other},
        {"a receive error without an errno", Finished(CURLE_RECV_ERROR), THttpError::Other},
        {"nothing received, after a reset", nothingAfterAReset, THttpError::Other},
        {"a time-out is no cap, whatever was written", timeoutOverCap, THttpError::Timeout},
        {"a truncated answer", Finished(CURLE_PARTIAL_FILE), THttpError::Other},
        {"a broken answer", Finished(CURLE_WEIRD_SERVER_REPLY), THttpError::Other},
        {"status 200", Answer(200), THttpError::None},
        {"status 204", Answer(204), THttpError::None},
        {"status 299", Answer(299), THttpError::None},
        {"status 199", Answer(199), THttpError::Status},
        {"status 300", Answer(300), THttpError::Status},
        {"a redirect", Answer(302), THttpError::Status},
        {"status 404", Answer(404), THttpError::Status},
        {"status 503", Answer(503), THttpError::Status},
        {"no status", Answer(0), THttpError::Status},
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
    TTransferEnd withMessage = Finished(CURLE_COULDNT_CONNECT);
    withMessage.CurlMessage = "Failed to connect to hwd15.home port 80";
    TTransferEnd overCap = Finished(CURLE_WRITE_ERROR);
    overCap.OverCap = true;

    const struct {
        const char* Name;
        TTransferEnd End;
        QString Text;
    } cases[] = {
        {"aborted", aborted, u"aborted"_qs},
        {"not taken on by curl", notStarted, u"cannot start the transfer"_qs},
        {"never finished", TTransferEnd(), u"transfer failed"_qs},
        {"curl's own message", withMessage, u"Failed to connect to hwd15.home port 80"_qs},
        {"no message: curl's text for the code", Finished(CURLE_COULDNT_RESOLVE_HOST),
         QString::fromUtf8(curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST))},
        {"over the cap, no message", overCap,
         QString::fromUtf8(curl_easy_strerror(CURLE_WRITE_ERROR))},
        {"a status outside 2xx", Answer(404), u"HTTP status 404"_qs},
        {"no status", Answer(0), u"HTTP status 0"_qs},
        {"success", Answer(200), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyTransfer(c.End).Text, c.Text) << c.Name;
    }
    EXPECT_FALSE(QString::fromUtf8(curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST)).isEmpty());
}

TEST(HttpFailure, OnlyAFinishedAnswerWithinTwoHundredsSucceeds) {
    EXPECT_EQ(ClassifyTransfer(Answer(200)), THttpFailure());
    TTransferEnd late = Answer(200);
    late.Aborted = true;
    EXPECT_EQ(ClassifyTransfer(late), (THttpFailure{THttpError::Aborted, u"aborted"_qs}));
}

}  // namespace
