#pragma once

#include <QDateTime>
#include <QObject>

#include <optional>

#include "router/HWD15Utils.h"
#include "router/RouterCodes.h"
#include "router/StdStatus.h"

// The router as the last poll and the last mode read found it.
struct TPollReading {
    // The last poll's answer (a failed poll's is the no-answer status); none before the first
    // poll ends.
    std::optional<TStdStatus> Status;
    QDateTime At;  // when that poll ended
    // The mode last read: after the first poll, after every switch, after each of the
    // recorder's own reads of the counters, and by the menu. ModeUnknown before the first read,
    // and from a switch until its read.
    int Mode = ModeUnknown;
    // Whether the router charged at the last poll; none when it did not say.
    std::optional<bool> Charging;
    // Why the last poll got no answer (an empty text: the client told none); Kind None when
    // it got one.
    TRouterFailure Failure;
};

// The last poll's state, one value for the whole program: the tray feeds it from the router's
// answers and draws from it, "--status" answers from it.
class TPollState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const TPollReading& Reading() const { return FReading; }

    // A poll ended: AStatus is what it read (the no-answer status when it failed), AFailure why
    // it failed.
    void PollEnded(const TStdStatus& AStatus, std::optional<bool> ACharging,
                   const TRouterFailure& AFailure, const QDateTime& AAt);
    // The mode was read (ModeUnknown: the read failed, or a switch is under way).
    void ModeRead(int AMode);

Q_SIGNALS:
    void Changed();

private:
    TPollReading FReading;
};
