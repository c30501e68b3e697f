#pragma once

#include <QString>

#include "router/RouterCodes.h"

// One status read of the router (THWD15::ReadStdStatus): GetStdStatus's four out-values and its
// result, with what other routers of the same API tell beside them. The defaults are the values
// of a read that got no answer.
struct TStdStatus {
    bool Answered = false;         // a status answer came (CurrentNet is not NetNoStatus)
    int CurrentNet = NetNoStatus;  // CurrentNetwork code
    int Signal = -1;               // -1 unknown
    int BattLevel = -1;            // battery percent; -1 unknown
    int NLBandWidth = 0;           // WiMAX channel bandwidth; 0 when not on WiMAX or unknown
    int MaxSignal = 0;             // the scale Signal is read against ("maxsignal"); 0 not given
    QString Operator = {};         // the operator's name, read once per connection; empty unknown

    bool operator==(const TStdStatus&) const = default;
};
