/*
 * Replaces unpaired surrogates in place and returns text that is already valid unchanged.
 */
#include "common/WellFormedText.h"

QString WellFormedText(QString AText) {
    if (AText.isValidUtf16()) {
        return AText;
    }
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i].isHighSurrogate() && i + 1 < AText.size() && AText[i + 1].isLowSurrogate()) {
            // Steps over the low half of a valid pair.
            ++i;
        } else if (AText[i].isSurrogate()) {
            AText[i] = QChar::ReplacementCharacter;
        }
    }
    return AText;
}
