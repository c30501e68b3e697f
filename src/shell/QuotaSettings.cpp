/*
 * Loads and saves the traffic limits and the evening hours. Numbers are pulled into their ranges
 * on reading, not on writing. The two evening times are handled as a pair, because both empty
 * means no evening while a single bad one falls back to its default; the writer keeps to the same
 * convention.
 */
#include "shell/QuotaSettings.h"

#include <algorithm>

#include "shell/SettingsFile.h"

namespace {

const QString RecentDaysKey = QStringLiteral("RecentDays");
const QString RecentMBKey = QStringLiteral("RecentMB");
const QString MonthLteMBKey = QStringLiteral("MonthLteMB");
const QString MonthMBKey = QStringLiteral("MonthMB");
const QString AlertPercentKey = QStringLiteral("AlertPercent");
const QString EveningFromKey = QStringLiteral("EveningFrom");
const QString EveningToKey = QStringLiteral("EveningTo");
const QString TimeFormat = QStringLiteral("HH:mm");

// "18:00" or "8:00"; anything else is invalid.
QTime ReadTime(const QString& AText) {
    const QTime t = QTime::fromString(AText.trimmed(), TimeFormat);
    // The second format takes an hour of one digit, such as "8:00". Text that fits neither gives
    // an invalid time, which the caller replaces.
    return t.isValid() ? t : QTime::fromString(AText.trimmed(), QStringLiteral("H:mm"));
}

QString TimeText(const QTime& ATime) {
    // An invalid time becomes empty text, the form ReadQuotaSettings() understands as "no evening"
    // when both keys have it.
    return ATime.isValid() ? ATime.toString(TimeFormat) : QString();
}

}  // namespace

TQuotaSettings ReadQuotaSettings(const QString& AIniFileName) {
    const TSettingsFile ini(AIniFileName);
    const TQuotaSettings defaults;
    TQuotaSettings s;
    // Read wide, so a number beyond 32 bits still comes out as the nearest end, not the default.
    s.RecentDays =
        qint32(std::clamp(ini.ReadInt64(QuotaSection, RecentDaysKey, defaults.RecentDays),
                          qint64{RecentDaysMin}, qint64{RecentDaysMax}));
    // A negative number comes out as 0 and therefore means no limit.
    s.RecentMB = std::clamp(ini.ReadInt64(QuotaSection, RecentMBKey, defaults.RecentMB), qint64{0},
                            QuotaMBMax);
    s.MonthLteMB = std::clamp(ini.ReadInt64(QuotaSection, MonthLteMBKey, defaults.MonthLteMB),
                              qint64{0}, QuotaMBMax);
    s.MonthMB = std::clamp(ini.ReadInt64(QuotaSection, MonthMBKey, defaults.MonthMB), qint64{0},
                           QuotaMBMax);
    s.AlertPercent =
        qint32(std::clamp(ini.ReadInt64(QuotaSection, AlertPercentKey, defaults.AlertPercent),
                          qint64{AlertPercentMin}, qint64{AlertPercentMax}));
    // The default goes in as text, so a missing key reads as "18:00" and stays distinct from a key
    // that is there but empty.
    const QString from =
        ini.ReadString(QuotaSection, EveningFromKey, TimeText(defaults.EveningFrom));
    const QString to = ini.ReadString(QuotaSection, EveningToKey, TimeText(defaults.EveningTo));
    // This has to come before the times are parsed, since an empty text is also an invalid time
    // and would otherwise turn into the default evening.
    if (from.trimmed().isEmpty() && to.trimmed().isEmpty()) {
        s.EveningFrom = s.EveningTo = QTime();
        return s;
    }
    const QTime f = ReadTime(from);
    const QTime t = ReadTime(to);
    // Each time falls back on its own: an empty EveningFrom with "6:00" for EveningTo gives 18:00
    // to 06:00.
    s.EveningFrom = f.isValid() ? f : defaults.EveningFrom;
    s.EveningTo = t.isValid() ? t : defaults.EveningTo;
    return s;
}

void WriteQuotaSettings(const QString& AIniFileName, const TQuotaSettings& ASettings) {
    // If only one evening time is valid, both are written empty. Writing just the valid one would
    // make the next read fill in the default for the other and bring an evening back.
    TSettingsFile(AIniFileName)
        .WriteEntries({{QuotaSection, RecentDaysKey, QString::number(ASettings.RecentDays)},
                       {QuotaSection, RecentMBKey, QString::number(ASettings.RecentMB)},
                       {QuotaSection, MonthLteMBKey, QString::number(ASettings.MonthLteMB)},
                       {QuotaSection, MonthMBKey, QString::number(ASettings.MonthMB)},
                       {QuotaSection, AlertPercentKey, QString::number(ASettings.AlertPercent)},
                       {QuotaSection, EveningFromKey,
                        TimeText(ASettings.HasEvening() ? ASettings.EveningFrom : QTime())},
                       {QuotaSection, EveningToKey,
                        TimeText(ASettings.HasEvening() ? ASettings.EveningTo : QTime())}});
}
