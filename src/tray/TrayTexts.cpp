/*
 * Words the tray's hint and balloon from network codes. A code is looked up in one table, with
 * WiMAX's bandwidth and unknown type codes handled apart; then the operator is added and the line
 * cut. No state is kept between calls.
 */
#include "tray/TrayTexts.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

#include "router/NetworkTypes.h"
#include "router/RouterCodes.h"

namespace {

// Each network's word in the hint; those that are not a network's own name are the sources of
// their translations.
struct TNetworkWord {
    int Net;
    const char* Word;
};
constexpr TNetworkWord NetworkWords[] = {
    {NetWimax2, "WiMAX2+"},
    {NetLte, "LTE"},
    {NetWimax, "WiMAX"},
    {Net2G, "2G"},
    {Net3G, "3G"},
    {NetCdma, "CDMA"},
    {NetLteCa, "4G+"},
    {Net5G, "5G"},
    {NetConnectedUntyped, QT_TRANSLATE_NOOP("TrayTexts", "接続中")},
    {NetNotConnected, QT_TRANSLATE_NOOP("TrayTexts", "未接続")},
    {NetNoStatus, QT_TRANSLATE_NOOP("TrayTexts", "データ取得失敗")},
};

}  // namespace

std::optional<QString> TrayHintFor(int ACurrentNet, int ANLBandWidth, const QString& AOperator) {
    QString hint;
    const auto* row =
        std::find_if(std::begin(NetworkWords), std::end(NetworkWords),
                     [&](const TNetworkWord& AWord) { return AWord.Net == ACurrentNet; });
    // Tested before the table, whose plain word would otherwise win. Integer division drops the
    // remainder: 20000 gives 20MHz, 2500 gives 2MHz.
    if (ACurrentNet == NetWimax && ANLBandWidth > 1000) {
        hint = QStringLiteral("WiMAX(%1MHz)").arg(ANLBandWidth / 1000);
    } else if (row != std::end(NetworkWords)) {
        hint = QCoreApplication::translate("TrayTexts", row->Word);
    } else if (UnknownTypeOf(ACurrentNet) >= 0) {
        //: the hint for a network type code no table knows
        hint = QCoreApplication::translate("TrayTexts", "種別 %1").arg(UnknownTypeOf(ACurrentNet));
    } else {
        return std::nullopt;
    }
    if (ACurrentNet >= 0 && !AOperator.isEmpty()) {
        hint += QStringLiteral(" (%1)").arg(AOperator);
    }
    // Cut last, so a long operator name can lose its closing bracket.
    return hint.left(TrayHintMaxLength);
}

QString JoinTrayHint(const QString& AFirstLine, const QString& ASecondLine) {
    const QString first = AFirstLine.left(TrayHintMaxLength);
    const QString hint = ASecondLine.isEmpty() ? first : first + u'\n' + ASecondLine;
    // Where the whole is cut, a first line of 127 characters leaves no room for the second.
    return TrayHintCutsAtMax ? hint.left(TrayHintMaxLength) : hint;
}

std::optional<QString> TrayBalloonText(int ALastCurrentMode, int ACurrentNet,
                                       const QString& AHint) {
    // A negative code drawn in between silences the next change too: 1, -1, 2 gives no balloon at
    // either step.
    if (ALastCurrentMode < 0 || ACurrentNet < 0 || ACurrentNet == ALastCurrentMode) {
        return std::nullopt;
    }
    return QCoreApplication::translate("TrayTexts", "%1 へ接続しました").arg(AHint);
}
