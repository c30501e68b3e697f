/*
 * Loads and saves the mode guards' settings, which share the section of the traffic limits but
 * have a reader and writer of their own. Reading starts from a default-made TGuardSettings, so the
 * header's initial values are also the fallbacks for the keys.
 */
#include "shell/GuardSettings.h"

#include <algorithm>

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
    // Clamped as 64 bits before narrowing: 5000000000 becomes 100, whereas casting first would
    // wrap it to an unrelated number.
    s.LteGuardPercent =
        qint32(std::clamp(ini.ReadInt64(QuotaSection, LteGuardPercentKey, defaults.LteGuardPercent),
                          qint64{LteGuardPercentMin}, qint64{LteGuardPercentMax}));
    s.EveningGuard = ini.ReadBool(QuotaSection, EveningGuardKey, defaults.EveningGuard);
    return s;
}

void WriteGuardSettings(const QString& AIniFileName, const TGuardSettings& ASettings) {
    // The percent is written as given; its range is applied on reading.
    TSettingsFile(AIniFileName)
        .WriteEntries(
            {{QuotaSection, LteGuardKey, TSettingsFile::BoolText(ASettings.LteGuard)},
             {QuotaSection, LteGuardPercentKey, QString::number(ASettings.LteGuardPercent)},
             {QuotaSection, EveningGuardKey, TSettingsFile::BoolText(ASettings.EveningGuard)}});
}
