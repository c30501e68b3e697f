/*
 * Speaks HTTP/1.1 over Qt sockets for the simulator core. Arriving bytes collect in a connection's
 * buffer; ReadRequests() cuts out one whole request, gets a plan from the core, and Answer() sends
 * the reply or acts out the fault. One request is answered at a time, so FAnswering holds back
 * later ones, and RequestDone() clears it and reports the end to the core exactly once. FClosing
 * stops further reading once the connection is to end.
 */
#include "sim/SimServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include "router/RouterPaths.h"

namespace {

// Applies while the end of the head has not been found.
constexpr qsizetype MaxHeaderBytes = 64 * 1024;
constexpr qsizetype MaxBodyBytes = 8 * 1024 * 1024;
constexpr qsizetype OversizedBytes = 5 * 1024 * 1024;

QByteArray ReasonPhrase(int AStatus) {
    switch (AStatus) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// The whole answer on the wire: status line, headers, body.
QByteArray Compose(const TSimReply& AReply, bool ACloseAfter) {
    // Content-Length is taken from the real body, so a client on a kept-alive connection knows
    // where the answer ends.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(AReply.Status) + ' ' +
                      ReasonPhrase(AReply.Status) + "\r\n";
    head += "Content-Type: " + AReply.ContentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(AReply.Body.size()) + "\r\n";
    for (const auto& header : AReply.Headers) {
        head += header.first + ": " + header.second + "\r\n";
    }
    head += ACloseAfter ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    return head + AReply.Body;
}

// Parses the head of a request: request line and header lines.
bool ParseHead(const QByteArray& AHead, TSimRequest& ARequest) {
    // Splitting at the line feed leaves a carriage return, which trimmed() removes. For "GET
    // /api/x?y=1 HTTP/1.1" the method is GET, the query "y=1" and the path "api/x", without the
    // leading slash, as the core's "api/" test expects.
    const QList<QByteArray> lines = AHead.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) {
        return false;
    }
    ARequest.Method = first[0];
    QByteArray target = first[1];
    // The query is cut off before percent-decoding, so an encoded question mark stays part of the
    // path.
    const qsizetype question = target.indexOf('?');
    if (question >= 0) {
        ARequest.Query = target.mid(question + 1);
        target.truncate(question);
    }
    if (!target.startsWith('/')) {
        return false;
    }
    ARequest.Path = QString::fromUtf8(QByteArray::fromPercentEncoding(target.mid(1)));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            ARequest.Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }
    return true;
}

}  // namespace

// The connection is a child of its socket, so deleting the socket deletes it too.
TSimConnection::TSimConnection(QTcpSocket* ASocket, int AId, TSimCore* ACore)
    : QObject(ASocket), FSocket(ASocket), FId(AId), FCore(ACore) {
    connect(FSocket, &QTcpSocket::readyRead, this, &TSimConnection::ReadRequests);
    connect(FSocket, &QTcpSocket::disconnected, this, [this] {
        // A hanging or delayed request ends here when the client gives up. The socket is deleted
        // later because this runs inside its own signal.
        FClosing = true;
        if (FAnswering) {
            RequestDone();
        }
        FSocket->deleteLater();
    });
}

TSimConnection::~TSimConnection() {
    // Keeps BeginRequest() and EndRequest() paired when the connection is destroyed in the middle
    // of an answer.
    if (FAnswering) {
        FCore->EndRequest();
    }
}

void TSimConnection::ReadRequests() {
    FInput.append(FSocket->readAll());
    while (!FAnswering && !FClosing) {
        const qsizetype headEnd = FInput.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (FInput.size() > MaxHeaderBytes) {
                FSocket->abort();
            }
            return;
        }
        TSimRequest request;
        if (!ParseHead(FInput.left(headEnd), request)) {
            // No request has begun at the core yet, so this one is not logged and RequestDone() in
            // Send() does nothing.
            TSimReply bad;
            bad.Status = 400;
            Send(bad, true);
            return;
        }
        // A length that is not a number parses as 0, which means no body. The limit is tested on
        // the declared length, before the body is buffered.
        const qint64 length = request.Header("Content-Length").toLongLong();
        if (length < 0 || length > MaxBodyBytes) {
            FSocket->abort();
            return;
        }
        const qsizetype bodyStart = headEnd + 4;
        // Nothing is consumed until the body is complete; the head is parsed afresh when more
        // bytes arrive. A client that sent "Expect: 100-continue" is told to go on only if none of
        // its body has come yet.
        if (FInput.size() < bodyStart + length) {
            if (request.Header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0 &&
                FInput.size() == bodyStart) {
                FSocket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return;
        }
        request.Body = FInput.mid(bodyStart, length);
        request.ConnectionId = FId;
        // Bytes past this request belong to the next one: with the body starting at 120 and a
        // length of 10, those from offset 130 stay.
        FInput.remove(0, bodyStart + length);

        const bool closeAfter =
            request.Header("Connection").compare("close", Qt::CaseInsensitive) == 0;
        // Set before the answer starts, since Send() may finish at once and clear it, which lets
        // the loop go on to the next request.
        FAnswering = true;
        const TSimCore::TPlan plan = FCore->BeginRequest(request);
        Answer(plan, closeAfter);
    }
}

void TSimConnection::Answer(const TSimCore::TPlan& APlan, bool ACloseAfter) {
    TSimReply reply = APlan.Reply;
    // Cases that break share the Send() at the end; those that return have sent their own bytes,
    // or none.
    switch (APlan.Fault.Kind) {
        case TSimFault::None:
            Send(reply, ACloseAfter);
            return;
        case TSimFault::Delay:
            // With this object as the timer's context, the answer is dropped if the connection is
            // destroyed first.
            QTimer::singleShot(APlan.Fault.DelayMs, this,
                               [this, reply, ACloseAfter] { Send(reply, ACloseAfter); });
            return;
        case TSimFault::Hang:
            // FAnswering stays set, so later requests on this connection wait until the socket
            // closes.
            return;
        case TSimFault::Reset:
            Reset();
            return;
        case TSimFault::ErrorStatus:
            reply = TSimReply{};
            reply.Status = APlan.Fault.Status;
            reply.Body = "<html><body>error</body></html>";
            break;
        case TSimFault::Redirect: {
            quint16 port = 0;
            FCore->WithState([&](TSimState& s) { port = s.Port; });
            reply = TSimReply{};
            reply.Status = 302;
            reply.Headers.append({"Location", "http://127.0.0.1:" + QByteArray::number(port) + "/" +
                                                  LoginPagePath.toLatin1()});
            break;
        }
        case TSimFault::EmptyBody:
            reply = TSimReply{};
            break;
        case TSimFault::Oversized:
            reply = SimXmlReply(QString());
            reply.Body = QByteArray(OversizedBytes, 'x');
            break;
        case TSimFault::OversizedChunked: {
            QByteArray head =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                "Transfer-Encoding: chunked\r\nConnection: keep-alive\r\n\r\n";
            // Chunk sizes are hexadecimal: 5242880 bytes are announced as 500000. No
            // Content-Length warns the client of the size.
            FSocket->write(head + QByteArray::number(OversizedBytes, 16) + "\r\n");
            FSocket->write(QByteArray(OversizedBytes, 'x') + "\r\n0\r\n\r\n");
            RequestDone();
            return;
        }
        case TSimFault::Truncated: {
            const QByteArray body = "<response><Truncated>";
            // The header promises 121 bytes for a body of 21, and the connection then closes.
            FSocket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                           QByteArray::number(body.size() + 100) + "\r\n\r\n" + body);
            FClosing = true;
            RequestDone();
            FSocket->disconnectFromHost();
            return;
        }
        case TSimFault::Trickle:
            // Composed with "Connection: close" because SendSlowly() ends by closing.
            SendSlowly(Compose(reply, true), APlan.Fault.DelayMs > 0 ? APlan.Fault.DelayMs : 1000);
            return;
        case TSimFault::TrickleBody: {
            const QByteArray whole = Compose(reply, true);
            const qsizetype bodyStart = whole.size() - reply.Body.size();
            FSocket->write(whole.left(bodyStart));
            SendSlowly(whole.mid(bodyStart), APlan.Fault.DelayMs > 0 ? APlan.Fault.DelayMs : 1000);
            return;
        }
        case TSimFault::NonUtf8:
            reply = TSimReply{};
            // FF and FE never occur in UTF-8, and C3 needs a continuation byte, which the bracket
            // is not. The Good element after them is intact.
            reply.Body =
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><Bad>\xFF\xFE\xC3(</Bad>"
                "<Good>ok</Good></response>";
            break;
    }
    Send(reply, ACloseAfter);
}

void TSimConnection::SendSlowly(QByteArray ABytes, int AEveryMs) {
    // Each call writes one byte and hands the rest to a timer, so 20 bytes at 1000 ms take about
    // 20 seconds. The request counts as in flight until the bytes run out or the client leaves.
    if (ABytes.isEmpty() || FSocket->state() != QAbstractSocket::ConnectedState) {
        FClosing = true;
        RequestDone();
        FSocket->disconnectFromHost();
        return;
    }
    FSocket->write(ABytes.left(1));
    QTimer::singleShot(AEveryMs, this,
                       [this, rest = ABytes.mid(1), AEveryMs] { SendSlowly(rest, AEveryMs); });
}

void TSimConnection::Send(const TSimReply& AReply, bool ACloseAfter) {
    FSocket->write(Compose(AReply, ACloseAfter));
    if (ACloseAfter) {
        FClosing = true;
        RequestDone();
        // Closes only after the bytes still queued have been written.
        FSocket->disconnectFromHost();
        return;
    }
    RequestDone();
    if (!FInput.isEmpty()) {
        // A delayed answer is sent outside the loop in ReadRequests(), and no new readyRead need
        // come for input already buffered. The zero timer resumes reading without nesting one call
        // in another.
        QTimer::singleShot(0, this, &TSimConnection::ReadRequests);
    }
}

// An abortive close: the peer gets a reset instead of an orderly end.
void TSimConnection::Reset() {
    // Lingering on with a time of 0 makes the close send a reset; it must be set while the
    // descriptor is still open.
    const linger abortive{1, 0};
    ::setsockopt(int(FSocket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive,
                 sizeof abortive);
    FClosing = true;
    RequestDone();
    FSocket->abort();
    FSocket->deleteLater();
}

void TSimConnection::RequestDone() {
    if (FAnswering) {
        FAnswering = false;
        FCore->EndRequest();
    }
}

TSimServer::TSimServer(TSimCore* ACore) : FCore(ACore) {
    connect(this, &QTcpServer::newConnection, this, &TSimServer::Accept);
}

void TSimServer::Accept() {
    // One signal can stand for several waiting connections, so all are taken.
    while (QTcpSocket* socket = nextPendingConnection()) {
        new TSimConnection(socket, ++FNextId, FCore);
    }
}
