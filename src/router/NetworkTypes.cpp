/*
 * Maps the type codes of the status answer to the program's network codes and back. Text becomes a
 * code first, the code then a network; a code without a network of its own travels as an offset
 * from NetUnknownTypeBase, from which it can be recovered.
 */
#include "router/NetworkTypes.h"

#include "router/RouterCodes.h"

int NetworkOfTypeCode(int ACode) {
    if (ACode == 0) {
        return NetNotConnected;
    }
    if (ACode >= 1 && ACode <= 3) {
        return Net2G;
    }
    if ((ACode >= 4 && ACode <= 9) || ACode == 17 || ACode == 18 || (ACode >= 41 && ACode <= 46) ||
        (ACode >= 61 && ACode <= 65)) {
        return Net3G;
    }
    if ((ACode >= 10 && ACode <= 16) || (ACode >= 21 && ACode <= 36)) {
        return NetCdma;
    }
    switch (ACode) {
        case 19:
        case 101:
            return NetLte;
        case 20:
        case 111:
            return Net5G;
        case 81:
            return NetWimax;
        case 102:
            return NetWimax2;
        case 1011:
            return NetLteCa;
        default:
            // Code 123 becomes 1123, and UnknownTypeOf(1123) gives 123 back.
            return NetUnknownTypeBase + ACode;
    }
}

int UnknownTypeOf(int ACurrentNet) {
    return ACurrentNet >= NetUnknownTypeBase ? ACurrentNet - NetUnknownTypeBase : -1;
}

int TypeCodeOfText(const QString& AText) {
    // Nine digits at most: the sum with NetUnknownTypeBase stays within an int.
    if (AText.isEmpty() || AText.size() > 9) {
        return -1;
    }
    for (const QChar c : AText) {
        // Compares with ASCII digits, as QChar::isDigit() would also take those of other scripts.
        // Signs and blanks fail here too.
        if (c < u'0' || c > u'9') {
            return -1;
        }
    }
    return AText.toInt();
}
