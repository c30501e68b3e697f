/*
 * Keeps the latest poll and mode in one reading, and emits Changed() only after the fields are
 * set, so that listeners see them together.
 */
#include "router/PollState.h"

void TPollState::PollEnded(const TStdStatus& AStatus, std::optional<bool> ACharging,
                           const TRouterFailure& AFailure, const QDateTime& AAt) {
    FReading.Status = AStatus;
    FReading.Charging = ACharging;
    // An answered poll drops whatever failure the caller passed.
    FReading.Failure = AStatus.Answered ? TRouterFailure{} : AFailure;
    FReading.At = AAt;
    Q_EMIT Changed();
}

void TPollState::ModeRead(int AMode) {
    if (AMode == FReading.Mode) {
        return;
    }
    FReading.Mode = AMode;
    Q_EMIT Changed();
}
