// Command words as a later start hands them over: the plan is read from the lines themselves,
// and making the traffic and history file names absolute changes nothing else.
// Input: the working folder, a line feed, the lines.
#include "shell/CommandWords.h"

#include "fuzz/FuzzSupport.h"
#include "shell/ChannelFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::vector<QByteArray> fields = SplitFields(AData, ASize, 2);
    const QString cwd = u'/' + QString::fromUtf8(fields[0]);
    const QStringList lines = SplitMacroLines(QString::fromUtf8(fields[1]));

    const TCommandPlan plan = PlanCommandWords(lines);
    if (plan.Mode) {
        FUZZ_CHECK(*plan.Mode >= 0 && *plan.Mode <= 2);
    }
    for (const QString& file : {plan.TrafficFile, plan.HistoryFile}) {
        if (!file.isEmpty()) {
            bool fromALine = false;
            for (const QString& line : lines) {
                fromALine = fromALine || line.endsWith(u'=' + file);
            }
            FUZZ_CHECK(fromALine);
        }
    }

    const QStringList sent = AbsolutiseTrafficPaths(lines, cwd);
    FUZZ_CHECK(sent.size() == lines.size());
    const TCommandPlan received = PlanCommandWords(sent);
    FUZZ_CHECK(received.Mode == plan.Mode && received.End == plan.End);
    FUZZ_CHECK(received.TrafficFile.isEmpty() == plan.TrafficFile.isEmpty());
    FUZZ_CHECK(received.HistoryFile.isEmpty() == plan.HistoryFile.isEmpty());
    // The receiver runs elsewhere: only a name from the root means the same file there.
    FUZZ_CHECK(received.TrafficFile.isEmpty() || received.TrafficFile.startsWith(u'/'));
    FUZZ_CHECK(received.HistoryFile.isEmpty() || received.HistoryFile.startsWith(u'/'));
    FUZZ_CHECK(AbsolutiseTrafficPaths(sent, cwd) == sent);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (sent[i] != lines[i]) {
            FUZZ_CHECK(AsciiSameText(lines[i].left(3), u"/T=") ||
                       AsciiSameText(lines[i].left(3), u"/H="));
        }
    }
    return 0;
}
