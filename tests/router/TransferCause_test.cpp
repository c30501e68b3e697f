// Why a transfer found no router or no answer, in the words the user reads after the host.
#include <gtest/gtest.h>

#include "router/HttpFailure.h"
#include "support/AppEnvironment.h"

namespace {

// The rows pin the order of the tests: an abort silences the text, a known connection cause has
// its own text, and a timeout reads the same with or without a connection.
TEST(TransferCauseTest, TheCauseIsToldOnlyWhereTheSocketOrTheClockToldIt) {
    const auto end = [](TNoConnectionCause ACause, bool AConnected, bool ATimedOut) {
        TTransferEnd e;
        e.NoConnection = ACause;
        e.Connected = AConnected;
        e.TimedOut = ATimedOut;
        return e;
    };
    using C = TNoConnectionCause;
    // Built apart from the table because the helper takes no abort flag. Without Aborted this is
    // the "no connection in time" row, which yields the timeout text; with it the text must be
    // empty.
    TTransferEnd aborted = end(C::Unknown, false, true);
    aborted.Aborted = true;
    const struct {
        const char* Name;
        TTransferEnd End;
        const char16_t* Cause;
    } cases[] = {
        {"no such host", end(C::HostNotFound, false, false), u"名前を解決できません"},
        {"refused", end(C::Refused, false, false), u"接続を拒否されました"},
        {"no route", end(C::Unreachable, false, false), u"ネットワークに届きません"},
        {"the socket did not say", end(C::Unknown, false, false), u""},
        {"no connection in time", end(C::Unknown, false, true), u"タイムアウト"},
        {"no answer in time", end(C::Unknown, true, true), u"タイムアウト"},
        {"an answer came", end(C::Unknown, true, false), u""},
        {"aborted", aborted, u""},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, since every row fails on the same line.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TransferCause(c.End), QString::fromUtf16(c.Cause));
    }
}

}  // namespace
