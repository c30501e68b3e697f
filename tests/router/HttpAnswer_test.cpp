/*
 * Tests the incremental parser that turns the bytes of a connection into one HTTP answer. Bytes go
 * in through Feed, and Closed reports that the connection ended; State then tells whether the
 * answer is complete, still needs more, is over the size cap or is broken. The table tests run
 * their cases through ExpectAnswer, which feeds the same bytes in two ways and expects the same
 * outcome. KeepAlive is checked in unfinished and failed states too, as it decides whether the
 * connection can be used again.
 */
#include "router/HttpAnswer.h"

#include <gtest/gtest.h>

namespace {

using TState = THttpAnswer::TState;

// Status and Body are compared only when State is Complete; KeepAlive is compared in all cases.
struct TAnswerCase {
    const char* Name;
    QByteArray Wire;
    bool ClosedAfter;  // the connection ends after the bytes
    TState State;
    long Status;
    QByteArray Body;
    bool KeepAlive;
};

// AWire fed whole, and again one byte at a time, with a cap of 16 bytes.
void ExpectAnswer(const TAnswerCase& ACase) {
    // Single bytes put a break at each possible place, such as between CR and LF or inside a chunk
    // size, so the parser must carry its state from one Feed to the next.
    for (const qsizetype piece : {ACase.Wire.size(), qsizetype(1)}) {
        SCOPED_TRACE(testing::Message() << ACase.Name << ", pieces of " << piece);
        THttpAnswer answer(16);
        for (qsizetype at = 0; at < ACase.Wire.size(); at += piece) {
            answer.Feed(ACase.Wire.mid(at, piece));
        }
        // The end of the connection completes an answer that has neither a length nor chunks. One
        // that is short of its length or lacks its last chunk stays at More, and its connection
        // can't be kept.
        if (ACase.ClosedAfter) {
            answer.Closed();
        }
        EXPECT_EQ(answer.State(), ACase.State);
        if (ACase.State == TState::Complete) {
            EXPECT_EQ(answer.Status(), ACase.Status);
            EXPECT_EQ(answer.Body(), ACase.Body);
        }
        EXPECT_EQ(answer.KeepAlive(), ACase.KeepAlive);
        EXPECT_LE(answer.Body().size(), 16);  // nothing over the cap is kept
    }
}

TEST(HttpAnswer, FramingByLengthChunksOrTheEndOfTheConnection) {
    // In the chunked case, the sizes 5, 1 and 5 make up "hello world", the single byte being the
    // space; the extension ";x=1" and the trailer leave no trace in the body. The interim 100
    // answer is skipped, so the status is the 404 that follows. A 204 is complete right after its
    // head although it states no length. HTTP/1.0 without a Connection field means that the
    // connection is not kept.
    const TAnswerCase cases[] = {
        {"by length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", false, TState::Complete,
         200, "hello", true},
        {"by length, more to come", "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nhello", false,
         TState::More, 0, "", true},
        {"by length, the connection ends early",
         "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nhello", true, TState::More, 0, "", false},
        {"chunks with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n1\r\n \r\n"
         "5\r\nworld\r\n0\r\nX-Trailer: 1\r\n\r\n",
         false, TState::Complete, 200, "hello world", true},
        {"chunks, the last one missing",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", true, TState::More,
         0, "", false},
        {"until the end of the connection", "HTTP/1.1 200 OK\r\n\r\nhello", true, TState::Complete,
         200, "hello", false},
        {"an interim answer first",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno",
         false, TState::Complete, 404, "no", true},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, TState::Complete, 204, "", true},
        {"the router closes", "HTTP/1.1 200 OK\r\nConnection: Close\r\nContent-Length: 1\r\n\r\nx",
         false, TState::Complete, 200, "x", false},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\nContent-Length: 1\r\n\r\nx", false, TState::Complete, 200,
         "x", false},
    };
    for (const auto& c : cases) {
        ExpectAnswer(c);
    }
}

TEST(HttpAnswer, OversizedAndBrokenAnswersEndTheConnection) {
    // The cap of 16 is inclusive. A stated length of 17 fails before a body byte arrives. In the
    // chunked case the size "10" is hexadecimal, so the first chunk fills the cap exactly, and the
    // next size line, 1, is already too much. Without a length, the seventeenth byte is what
    // fails.
    const TAnswerCase cases[] = {
        {"a length over the cap, before any body byte",
         "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\n", false, TState::TooLarge, 0, "", false},
        {"a length at the cap", "HTTP/1.1 200 OK\r\nContent-Length: 16\r\n\r\n0123456789abcdef",
         false, TState::Complete, 200, "0123456789abcdef", true},
        {"chunks over the cap",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n1\r\n",
         false, TState::TooLarge, 0, "", false},
        {"over the cap until the end", "HTTP/1.1 200 OK\r\n\r\n0123456789abcdefg", false,
         TState::TooLarge, 0, "", false},
        {"not HTTP", "SSH-2.0-x\r\n\r\n", false, TState::Broken, 0, "", false},
        {"no status", "HTTP/1.1 OK\r\n\r\n", false, TState::Broken, 0, "", false},
        {"a field without a colon", "HTTP/1.1 200 OK\r\nbroken\r\n\r\n", false, TState::Broken, 0,
         "", false},
        {"two lengths", "HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nx", false,
         TState::Broken, 0, "", false},
        {"a negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false,
         TState::Broken, 0, "", false},
        {"a chunk size that is no number",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, TState::Broken, 0,
         "", false},
        {"a chunk longer than its size",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nxy\r\n0\r\n\r\n", false,
         TState::Broken, 0, "", false},
        {"another transfer coding", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", false,
         TState::Broken, 0, "", false},
    };
    // Except for the answer exactly at the cap, these cases leave KeepAlive false: where the next
    // answer would begin on that connection is no longer known.
    for (const auto& c : cases) {
        ExpectAnswer(c);
    }
}

TEST(HttpAnswer, FieldsAreFoundByNameInAnyCaseInTheirOrder) {
    // The cap of 16 bytes applies to the body alone, as this head is far longer and still
    // accepted.
    THttpAnswer answer(16);
    // With a length of 0 the answer is complete at the blank line, without a call of Closed.
    answer.Feed(
        "HTTP/1.1 200 OK\r\nset-cookie: a=1\r\nContent-Type: text/xml\r\nSet-Cookie:  b=2 \r\n"
        "Content-Length: 0\r\n\r\n");
    ASSERT_EQ(answer.State(), TState::Complete);
    // Both spellings of the name are found, in the order received, and the spaces around "b=2" are
    // gone.
    EXPECT_EQ(answer.Fields("Set-Cookie"), QList<QByteArray>({"a=1", "b=2"}));
    EXPECT_EQ(answer.Fields("content-type"), QList<QByteArray>({"text/xml"}));
    EXPECT_TRUE(answer.Fields("Location").isEmpty());
}

}  // namespace
