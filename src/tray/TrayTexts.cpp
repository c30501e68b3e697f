#include "tray/TrayTexts.h"

#include "router/RouterCodes.h"

std::optional<QString> TrayHintFor(int ACurrentNet, int ANLBandWidth) {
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
        case NetNotConnected:
            hint = QStringLiteral("未接続");
            break;
        case NetNoStatus:
            hint = QStringLiteral("データ取得失敗");
            break;
        default:
            return std::nullopt;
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
    return AHint + QStringLiteral(" へ接続しました");
}
