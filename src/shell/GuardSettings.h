#pragma once

#include <QString>
#include <QtGlobal>

// The guards' keys in section "Quota" of the settings file: switches of the router's mode the
// program makes on its own, each off until the user turns it on.
struct TGuardSettings {
    // Out of the LTE mode into high speed once the month's LTE traffic reaches LteGuardPercent of
    // the month's LTE limit.
    bool LteGuard = false;
    qint32 LteGuardPercent = 95;
    // Into no limit for an evening the forecast calls limited, and back at its end.
    bool EveningGuard = false;
};

inline constexpr qint32 LteGuardPercentMin = 1;
inline constexpr qint32 LteGuardPercentMax = 100;

// Reads the keys; a missing or unreadable one gives its default, a percent out of range the
// nearest end of its range.
TGuardSettings ReadGuardSettings(const QString& AIniFileName);

// Writes the keys in one save, all or none; throws ESettingsWriteError.
void WriteGuardSettings(const QString& AIniFileName, const TGuardSettings& ASettings);
