/*
 * Settles why a snapshot has no reading to show, and whether the evening limit applies at this
 * moment.
 */
#include "status/StatusSnapshot.h"

#include <QCoreApplication>

std::optional<QString> StatusFailure(const TStatusSnapshot& ASnapshot) {
    if (ASnapshot.Reading.Status.Answered) {
        return std::nullopt;
    }
    if (!ASnapshot.Reading.Failure.isEmpty()) {
        return ASnapshot.Reading.Failure;
    }
    //: why the status has no reading, when the router client gave no reason
    return QCoreApplication::translate("StatusSnapshot", "ルータに接続できません");
}

TEveningNow EveningNow(std::optional<bool> ATonightLimited, bool AInEvening, bool ATonightOver,
                       int AMode) {
    const bool noLimit = AMode == ModeNoLimit;
    TEveningNow now;
    // Outside the evening this is false even when the verdict is unknown; inside it, an unknown
    // verdict passes through as none.
    now.LimitedNow = AInEvening && !noLimit ? ATonightLimited : std::optional<bool>(false);
    now.Unknown = !ATonightLimited.has_value() && !ATonightOver && !noLimit;
    return now;
}
