#pragma once

#include <QString>

// The user's runtime folder, where the single-instance guard and the hand-over channel live.
// Only a folder that is owned by this user, no symbolic link, and writable by nobody else is
// used; an empty result means there is none, and the start goes on without guard and channel.

// $XDG_RUNTIME_DIR when it passes the checks, else ATempBase/roamlet-<uid>, created user-only.
QString RuntimeDirFrom(const QString& AXdgRuntimeDir, const QString& ATempBase);

// RuntimeDirFrom with the process's environment: $XDG_RUNTIME_DIR, else the login session's
// /run/user/<uid> (so that starts from cron meet the desktop's instance), else the temporary
// folder.
QString RoamletRuntimeDir();

// A file name made from any text: the characters A-Z, a-z, 0-9, ".", "_" and "-" are kept,
// others become "_", the length is bounded, and a hash of the whole text keeps different
// texts apart. The suffix is appended as it is.
QString RuntimeFileName(const QString& AName, const QString& ASuffix);
