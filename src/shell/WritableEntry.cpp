/*
 * Asks for write access and for at least one write bit.
 */
#include "shell/WritableEntry.h"

bool WritableEntry(const QFileInfo& AInfo) {
    return AInfo.isWritable() &&
           (AInfo.permissions() &
            (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}
