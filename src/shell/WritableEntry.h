#pragma once

#include <QFileInfo>

// Whether the program may write to a file or folder: access rights as well as mode bits, so
// that an entry marked read-only (no write bit at all) is left alone even by a superuser.
bool WritableEntry(const QFileInfo& AInfo);
