#include "tray/TrayTexts.h"

#include <QCoreApplication>

#include "router/NetworkTypes.h"
#include "router/RouterCodes.h"

std::optional<QString> TrayHintFor(int ACurrentNet, int ANLBandWidth, const QString& AOperator) {
    QString hint;
    switch (ACurrentNet) {
        case NetWimax2:
            hint = QStringLiteral("WiMAX2+");
            break;
        case NetLte:
            hint = QStringLiteral("LTE");
            break;
        case NetWimax:
            hint = ANLBandWidth > 1000 ? QStringLiteral("WiMAX(%1MHz)").arg(ANLBandWidth / 1000)
                                       : QStringLiteral("WiMAX");
            break;
        case Net2G:
            hint = QStringLiteral("2G");
            break;
        case Net3G:
            hint = QStringLiteral("3G");
            break;
        case NetCdma:
            hint = QStringLiteral("CDMA");
            break;
        case NetLteCa:
            hint = QStringLiteral("4G+");
            break;
        case Net5G:
            hint = QStringLiteral("5G");
            break;
        case NetConnectedUntyped:
            hint = QCoreApplication::translate("TrayTexts", "接続中");
            break;
        case NetNotConnected:
            hint = QCoreApplication::translate("TrayTexts", "未接続");
            break;
        case NetNoStatus:
            hint = QCoreApplication::translate("TrayTexts", "データ取得失敗");
            break;
        default:
            if (UnknownTypeOf(ACurrentNet) < 0) {
                return std::nullopt;
            }
            //: the hint for a network type code no table knows
            hint =
                QCoreApplication::translate("TrayTexts", "種別 %1").arg(UnknownTypeOf(ACurrentNet));
    }
    if (ACurrentNet >= 0 && !AOperator.isEmpty()) {
        hint += QStringLiteral(" (%1)").arg(AOperator);
    }
    return hint.left(TrayHintMaxLength);
}

QString JoinTrayHint(const QString& AFirstLine, const QString& ASecondLine) {
    if (ASecondLine.isEmpty()) {
        return AFirstLine.left(TrayHintMaxLength);
    }
    return (AFirstLine + u'\n' + ASecondLine).left(TrayHintMaxLength);
}

std::optional<QString> TrayBalloonText(int ALastCurrentMode, int ACurrentNet,
                                       const QString& AHint) {
    if (ALastCurrentMode < 0 || ACurrentNet < 0 || ACurrentNet == ALastCurrentMode) {
        return std::nullopt;
    }
    return QCoreApplication::translate("TrayTexts", "%1 へ接続しました").arg(AHint);
}
