// The router's HTTP answer read as its bytes come: however the bytes are cut into pieces, the
// reading ends the same; a body never outgrows the cap; a complete answer is a final one.
// Input: the bytes of the connection; the first byte picks where the pieces are cut.
#include "router/HttpAnswer.h"

#include "fuzz/FuzzSupport.h"

namespace {

constexpr qint64 Cap = 64;

THttpAnswer Read(const QByteArray& ABytes, qsizetype APiece) {
    THttpAnswer answer(Cap);
    for (qsizetype at = 0; at < ABytes.size(); at += APiece) {
        answer.Feed(ABytes.mid(at, APiece));
    }
    answer.Closed();
    return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    if (Size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(Data) + 1, qsizetype(Size - 1));
    const THttpAnswer whole = Read(bytes, qMax<qsizetype>(bytes.size(), 1));
    const THttpAnswer pieces = Read(bytes, Data[0] % 7 + 1);
    FUZZ_CHECK(whole.State() == pieces.State());
    FUZZ_CHECK(whole.Body().size() <= Cap);
    if (whole.State() == THttpAnswer::TState::Complete) {
        FUZZ_CHECK(whole.Status() >= 200 && whole.Status() <= 999);
        FUZZ_CHECK(whole.Status() == pieces.Status());
        FUZZ_CHECK(whole.Body() == pieces.Body());
        FUZZ_CHECK(!whole.KeepAlive());  // the connection ended
    }
    return 0;
}
