#include "shell/GuardSettings.h"

#include <algorithm>

#include "common/CommonLib.h"
#include "shell/QuotaSettings.h"
#include "shell/SettingsFile.h"

namespace {

const QString LteGuardKey = QStringLiteral("LteGuard");
const QString LteGuardPercentKey = QStringLiteral("LteGuardPercent");
const QString EveningGuardKey = QStringLiteral("EveningGuard");

}  // namespace

TGuardSettings ReadGuardSettings(const QString& AIniFileName) {
    const TSettingsFile ini(AIniFileName);
    const TGuardSettings defaults;
    TGuardSettings s;
    s.LteGuard = ini.ReadBool(QuotaSection, LteGuardKey, defaults.LteGuard);
    s.LteGuardPercent =
        qint32(std::clamp(ini.ReadInt64(QuotaSection, LteGuardPercentKey, defaults.LteGuardPercent),
                          qint64{LteGuardPercentMin}, qint64{LteGuardPercentMax}));
    s.EveningGuard = ini.ReadBool(QuotaSection, EveningGuardKey, defaults.EveningGuard);
    return s;
}

void WriteGuardSettings(const QString& AIniFileName, const TGuardSettings& ASettings) {
    const auto flag = [](bool AOn) {
        return BoolToString(AOn, QStringLiteral("1"), QStringLiteral("0"));
    };
    TSettingsFile(AIniFileName)
        .WriteEntries(
            {{QuotaSection, LteGuardKey, flag(ASettings.LteGuard)},
             {QuotaSection, LteGuardPercentKey, QString::number(ASettings.LteGuardPercent)},
             {QuotaSection, EveningGuardKey, flag(ASettings.EveningGuard)}});
}
