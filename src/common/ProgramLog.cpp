#include "common/ProgramLog.h"

#include <cstdio>

void LogLine(const QLoggingCategory& ACategory, const QString& AText) {
    if (!ACategory.isWarningEnabled()) {
        return;
    }
    // One write, so that lines from two threads never mix.
    const QByteArray line = "roamlet: " + AText.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    std::fflush(stderr);
}
