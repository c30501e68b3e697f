#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

// The sending side of the local channel, on plain POSIX sockets so that a forwarding start
// needs no QCoreApplication and no event loop.
//
// Connects to SocketPath, trying again while nobody listens there yet, for up to Wait; checks
// that the listener runs as this user; writes the lines as one message and disconnects.
// True once the whole message is written; its handling is not waited for.
bool SendMacroLines(const QString& ASocketPath, const QStringList& ALines,
                    std::chrono::milliseconds AWait);
