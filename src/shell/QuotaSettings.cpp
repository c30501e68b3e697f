#include "shell/QuotaSettings.h"

#include "shell/SettingsFile.h"

#include <algorithm>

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
    s.RecentDays = std::clamp(ini.ReadInteger(Section, RecentDaysKey, defaults.RecentDays),
                              RecentDaysMin, RecentDaysMax);
    s.RecentMB = std::clamp(ini.ReadInt64(Section, RecentMBKey, defaults.RecentMB), qint64{0},
                            QuotaMBMax);
    s.MonthLteMB = std::clamp(ini.ReadInt64(Section, MonthLteMBKey, defaults.MonthLteMB),
                              qint64{0}, QuotaMBMax);
    s.AlertPercent = std::clamp(ini.ReadInteger(Section, AlertPercentKey, defaults.AlertPercent),
                                AlertPercentMin, AlertPercentMax);
    return s;
}

void WriteQuotaSettings(const QString& AIniFileName, const TQuotaSettings& ASettings) {
    TSettingsFile ini(AIniFileName);
    ini.WriteInteger(Section, RecentDaysKey, ASettings.RecentDays);
    ini.WriteInt64(Section, RecentMBKey, ASettings.RecentMB);
    ini.WriteInt64(Section, MonthLteMBKey, ASettings.MonthLteMB);
    ini.WriteInteger(Section, AlertPercentKey, ASettings.AlertPercent);
}
