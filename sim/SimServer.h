#pragma once

#include <QObject>
#include <QTcpServer>

#include "sim/SimCore.h"

class QTcpSocket;

// One client connection: reads HTTP/1.1 requests one after the other (keep-alive) and answers
// each as the core plans it, faults included.
class TSimConnection : public QObject {
    Q_OBJECT
public:
    TSimConnection(QTcpSocket* ASocket, int AId, TSimCore* ACore);
    ~TSimConnection() override;

private:
    void ReadRequests();
    void Answer(const TSimCore::TPlan& APlan, bool ACloseAfter);
    void Send(const TSimReply& AReply, bool ACloseAfter);
    void SendSlowly(QByteArray ABytes, int AEveryMs);
    void Reset();
    void RequestDone();

    QTcpSocket* FSocket;
    int FId;
    TSimCore* FCore;
    QByteArray FInput;
    bool FAnswering = false;  // a request is in flight; later ones wait in FInput
    bool FClosing = false;
};

// Accepts connections on loopback; lives on the simulator's thread.
class TSimServer : public QTcpServer {
    Q_OBJECT
public:
    explicit TSimServer(TSimCore* ACore);

private:
    void Accept();

    TSimCore* FCore;
    int FNextId = 0;
};
