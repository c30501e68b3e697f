#pragma once

#include <QCoreApplication>
#include <QString>

// The router's network and mode codes. They stay plain ints: the fields and arguments that carry
// them (varCurrentNet, SetWimaxMode's mode, ...) are integers throughout.

// CurrentNetwork code: the network the router is on (GetCurrentNetwork, GetStdStatus).
inline constexpr int NetNoStatus = -2;      // no status: the router did not answer
inline constexpr int NetNotConnected = -1;  // not connected
inline constexpr int NetWimax2 = 0;         // WiMAX 2+
inline constexpr int NetLte = 1;            // LTE
inline constexpr int NetWimax = 2;          // WiMAX
// Networks of other routers of the same API, one code per generation of their type tables
// (router/NetworkTypes.h).
inline constexpr int Net2G = 3;                // GSM, GPRS, EDGE
inline constexpr int Net3G = 4;                // WCDMA, HSPA, HSPA+, TD-SCDMA
inline constexpr int NetCdma = 5;              // CDMA and EV-DO
inline constexpr int NetLteCa = 6;             // LTE with carrier aggregation ("4G+")
inline constexpr int Net5G = 7;                // NR, or LTE with NR
inline constexpr int NetConnectedUntyped = 8;  // connected, but the router names no service
// Connected on a type code that no table knows: NetUnknownTypeBase plus the code, so that the
// code itself can be shown ("種別 123").
inline constexpr int NetUnknownTypeBase = 1000;

// The network code last drawn before anything was drawn (THideForm's FLastCurrentMode at
// creation): no code of the router's, so that the first network shown announces no change.
inline constexpr int NoModeYet = -3;

// WimaxMode code: the router's mode (GetWimaxMode, SetWimaxMode; "/M=HS", "/M=HSP", "/M=NL").
inline constexpr int ModeUnsupported = -2;   // the router has no such mode (no WiMAX mode API)
inline constexpr int ModeUnknown = -1;       // the router gave no usable answer
inline constexpr int ModeHighSpeed = 0;      // high speed (HS)
inline constexpr int ModeHighSpeedPlus = 1;  // high speed plus area, the LTE mode (HSP)
inline constexpr int ModeNoLimit = 2;        // no limit (NL)

// Each mode's word (the command words', the status's and the log's) and its name, beside its
// code: the one table of them. The name is the Japanese source of a translation: show it
// through ModeName.
struct TModeWords {
    int Code;
    const char* Word;
    const char* Name;
};
inline constexpr TModeWords ModeWordTable[] = {
    {ModeHighSpeed, "HS", QT_TRANSLATE_NOOP("RouterCodes", "ハイスピード")},
    {ModeHighSpeedPlus, "HSP", QT_TRANSLATE_NOOP("RouterCodes", "ハイスピードプラスエリア")},
    {ModeNoLimit, "NL", QT_TRANSLATE_NOOP("RouterCodes", "ノーリミット")},
};

// The mode's name in the user's language.
inline QString ModeName(const TModeWords& AWords) {
    return QCoreApplication::translate("RouterCodes", AWords.Name);
}

// AMode's row of ModeWordTable; nullptr for a code without one (ModeUnknown).
constexpr const TModeWords* ModeWordsOf(int AMode) {
    for (const TModeWords& row : ModeWordTable) {
        if (row.Code == AMode) {
            return &row;
        }
    }
    return nullptr;
}
