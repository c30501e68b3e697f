// Command words as a later start hands them over: the plan is read from the lines themselves,
// and making the traffic and history file names absolute changes nothing else.
// Input: the working folder, a line feed, the lines.
#include "shell/CommandWords.h"

#include "fuzz/FuzzSupport.h"
#include "shell/ChannelFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<QByteArray> F = SplitFields(Data, Size, 2);
    const QString Cwd = u'/' + QString::fromUtf8(F[0]);
    const QStringList Lines = SplitMacroLines(QString::fromUtf8(F[1]));

    const TCommandPlan Plan = PlanCommandWords(Lines);
    if (Plan.Mode) {
        FUZZ_CHECK(*Plan.Mode >= 0 && *Plan.Mode <= 2);
    }
    for (const QString& File : {Plan.TrafficFile, Plan.HistoryFile}) {
        if (!File.isEmpty()) {
            bool FromALine = false;
            for (const QString& Line : Lines) {
                FromALine = FromALine || Line.endsWith(u'=' + File);
            }
            FUZZ_CHECK(FromALine);
        }
    }

    const QStringList Sent = AbsolutiseTrafficPaths(Lines, Cwd);
    FUZZ_CHECK(Sent.size() == Lines.size());
    const TCommandPlan Received = PlanCommandWords(Sent);
    FUZZ_CHECK(Received.Mode == Plan.Mode && Received.End == Plan.End);
    FUZZ_CHECK(Received.TrafficFile.isEmpty() == Plan.TrafficFile.isEmpty());
    FUZZ_CHECK(Received.HistoryFile.isEmpty() == Plan.HistoryFile.isEmpty());
    // The receiver runs elsewhere: only a name from the root means the same file there.
    FUZZ_CHECK(Received.TrafficFile.isEmpty() || Received.TrafficFile.startsWith(u'/'));
    FUZZ_CHECK(Received.HistoryFile.isEmpty() || Received.HistoryFile.startsWith(u'/'));
    FUZZ_CHECK(AbsolutiseTrafficPaths(Sent, Cwd) == Sent);
    for (qsizetype I = 0; I < Lines.size(); ++I) {
        if (Sent[I] != Lines[I]) {
            FUZZ_CHECK(AsciiSameText(Lines[I].left(3), u"/T=") ||
                       AsciiSameText(Lines[I].left(3), u"/H="));
        }
    }
    return 0;
}
