// Answers in any character set read as well-formed text.
// Input: the Content-Type, a line feed, the body.
#include "router/AnswerText.h"

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::vector<QByteArray> fields = SplitFields(AData, ASize, 2);
    const QString text = DecodeAnswerText(fields[1], fields[0]);
    FUZZ_CHECK(IsValidUtf16(text));
    return 0;
}
