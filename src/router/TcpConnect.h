#pragma once

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QString>

#include <atomic>

// Opens a TCP connection to AAddress:APort and hands back its descriptor, or -1 with the reason
// in varText. It waits in short slices, so that a connect the network never answers ends at
// AUntil (varTimedOut) or as soon as AAborted is set (varAborted), where a socket's own blocking
// connect would hold the caller to its end.
int TcpConnect(const QHostAddress& AAddress, quint16 APort, const QDeadlineTimer& AUntil,
               const std::atomic<bool>& AAborted, int ASliceMs, bool& varTimedOut, bool& varAborted,
               QString& varText);
