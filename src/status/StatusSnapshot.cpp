#include "status/StatusSnapshot.h"

std::optional<QString> StatusFailure(const TStatusSnapshot& ASnapshot) {
    if (ASnapshot.Reading.Status.Answered) {
        return std::nullopt;
    }
    return QStringLiteral("ルータに接続できません");
}

TEveningNow EveningNow(std::optional<bool> ATonightLimited, bool AInEvening, bool ATonightOver) {
    TEveningNow now;
    now.LimitedNow = AInEvening ? ATonightLimited : std::optional<bool>(false);
    now.Unknown = !ATonightLimited.has_value() && !ATonightOver;
    return now;
}
