#pragma once

#include <QString>
#include <QStringList>

#include "sim/SimStatus.h"

// The routers the simulator can play, by name: "hwd15" (the default), "lte-pocket" (an LTE
// pocket router with a battery and the plain login form) and "lte-home" (an LTE home router
// without a battery). The other two share the HWD15's API but have no WiMAX and no mode API.
QStringList SimModelNames();

// Makes AState the model's, its counters and mode kept; false, untouched, for an unknown name.
bool ApplySimModel(TSimRouterState& AState, const QString& AName);
