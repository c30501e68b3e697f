// Answers in any character set read as well-formed text.
// Input: the Content-Type, a line feed, the body.
#include "router/AnswerText.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<QByteArray> F = SplitFields(Data, Size, 2);
    const QString Text = DecodeAnswerText(F[1], F[0]);
    FUZZ_CHECK(IsValidUtf16(Text));
    return 0;
}
