#pragma once

#include <QFileInfo>

// Whether the program may write to a file or folder: access rights as well as mode bits (Qt's
// access() answer is always yes to a superuser), so that an entry marked read-only, with no
// write bit at all, is left alone even by one.
bool WritableEntry(const QFileInfo& AInfo);
