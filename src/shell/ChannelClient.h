#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

// The sending side of the local channel, on plain POSIX sockets so that a forwarding start
// needs no QCoreApplication and no event loop.
//
// Connects to ASocketPath, trying again while nobody listens there yet, for up to AWait; checks
// that the listener runs as this user; writes the lines as one message and disconnects.
// True once the whole message is written; its handling is not waited for.
bool SendMacroLines(const QString& ASocketPath, const QStringList& ALines,
                    std::chrono::milliseconds AWait);

// What a status request to the running instance came to.
struct TStatusAsk {
    enum TKind {
        NoInstance,  // nobody listens: no instance runs
        NoAnswer,    // a listener that is not this user's, or no whole answer in time
        Answered,
    };
    TKind Kind = NoInstance;
    QByteArray Text;  // the answer's UTF-8 JSON
};

// Asks the instance listening on ASocketPath for its status, once, and reads its one answer (at
// most MaxStatusAnswerBytes) within a few seconds.
TStatusAsk AskStatus(const QString& ASocketPath);
