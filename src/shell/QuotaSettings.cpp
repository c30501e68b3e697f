#include "shell/QuotaSettings.h"

#include <algorithm>

#include "shell/SettingsFile.h"

namespace {

const QString Section = QStringLiteral("Quota");
const QString RecentDaysKey = QStringLiteral("RecentDays");
const QString RecentMBKey = QStringLiteral("RecentMB");
const QString MonthLteMBKey = QStringLiteral("MonthLteMB");
const QString AlertPercentKey = QStringLiteral("AlertPercent");

}  // namespace

TQuotaSettings ReadQuotaSettings(const QString& AIniFileName) {
    const TSettingsFile ini(AIniFileName);
    const TQuotaSettings defaults;
    TQuotaSettings s;
    // Read wide, so a number beyond 32 bits still comes out as the nearest end, not the default.
    s.RecentDays = qint32(std::clamp(ini.ReadInt64(Section, RecentDaysKey, defaults.RecentDays),
                                     qint64{RecentDaysMin}, qint64{RecentDaysMax}));
    s.RecentMB =
        std::clamp(ini.ReadInt64(Section, RecentMBKey, defaults.RecentMB), qint64{0}, QuotaMBMax);
    s.MonthLteMB = std::clamp(ini.ReadInt64(Section, MonthLteMBKey, defaults.MonthLteMB), qint64{0},
                              QuotaMBMax);
    s.AlertPercent =
        qint32(std::clamp(ini.ReadInt64(Section, AlertPercentKey, defaults.AlertPercent),
                          qint64{AlertPercentMin}, qint64{AlertPercentMax}));
    return s;
}

void WriteQuotaSettings(const QString& AIniFileName, const TQuotaSettings& ASettings) {
    TSettingsFile(AIniFileName)
        .WriteEntries({{Section, RecentDaysKey, QString::number(ASettings.RecentDays)},
                       {Section, RecentMBKey, QString::number(ASettings.RecentMB)},
                       {Section, MonthLteMBKey, QString::number(ASettings.MonthLteMB)},
                       {Section, AlertPercentKey, QString::number(ASettings.AlertPercent)}});
}
