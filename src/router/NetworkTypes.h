#pragma once

#include <QString>

// The network type codes of the routers that share this API, to the program's network codes
// (router/RouterCodes.h). Both of the status answer's fields, "CurrentNetworkTypeEx" and the
// older "CurrentNetworkType", go through one table: their codes never overlap, and the
// HWD15's own 101 (LTE) and 102 (WiMAX 2+) keep their meaning.

// The network code for a connected router's type code: NetNotConnected for 0 (no service),
// NetUnknownTypeBase + ACode for a code no table knows.
int NetworkOfTypeCode(int ACode);

// The type code a network code of NetUnknownTypeBase and up carries; -1 for other codes.
int UnknownTypeOf(int ACurrentNet);

// The type text of the status answer as a code: plain decimal digits only, so that text the
// HWD15's exact comparison refused (" 101", "102 ") is still no code; -1 otherwise.
int TypeCodeOfText(const QString& AText);
