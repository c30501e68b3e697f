#include "router/HttpClient.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <unistd.h>
#include <utility>

#include "router/HttpAnswer.h"
#include "router/HttpFailure.h"
#include "router/TcpConnect.h"

namespace {

// The longest a wait lasts: Abort() is seen within it.
constexpr int SliceMs = 20;

class TCookieJar : public QNetworkCookieJar {
public:
    QList<QNetworkCookie> All() const { return allCookies(); }
};

// The addresses of AHost. A name is looked up on a thread of its own, so that a lookup that
// hangs is given up at AUntil or on AAborted instead of holding the caller.
QList<QHostAddress> Addresses(const QString& AHost, const QDeadlineTimer& AUntil,
                              const std::atomic<bool>& AAborted, TTransferEnd& varEnd) {
    QHostAddress literal;
    if (literal.setAddress(AHost)) {
        return {literal};
    }
    auto found = std::make_shared<std::promise<QHostInfo>>();
    std::future<QHostInfo> answer = found->get_future();
    std::thread([AHost, found] { found->set_value(QHostInfo::fromName(AHost)); }).detach();
    while (answer.wait_for(std::chrono::milliseconds(SliceMs)) != std::future_status::ready) {
        if (AAborted.load()) {
            varEnd.Aborted = true;
            return {};
        }
        if (AUntil.hasExpired()) {
            varEnd.TimedOut = true;
            return {};
        }
    }
    const QHostInfo info = answer.get();
    varEnd.SocketText = info.errorString();
    return info.addresses();
}

}  // namespace

struct THttpClient::TParts {
    QList<QPair<QByteArray, QByteArray>> Headers;
    TCookieJar Cookies;
    QTcpSocket* Socket = nullptr;  // the persistent connection; none when null
    QString SocketAuthority;       // the host and port it goes to
    qint64 MaxAnswerBytes = DefaultMaxAnswerBytes;
    long ConnectTimeoutMs = 5000;
    long ReadTimeoutSec = 20;
    std::atomic<bool> Aborted{false};

    ~TParts() { Close(); }

    // A socket belongs to the thread that made it. One that another thread serves with
    // notifiers goes on that thread's loop; one of a thread without a loop has none to undo.
    void Close() {
        QTcpSocket* socket = std::exchange(Socket, nullptr);
        if (socket == nullptr) {
            return;
        }
        if (socket->thread() != QThread::currentThread() &&
            QAbstractEventDispatcher::instance(socket->thread()) != nullptr) {
            socket->deleteLater();
        } else {
            delete socket;
        }
    }

    bool Reusable(const QUrl& AUrl) const {
        return Socket != nullptr && Socket->thread() == QThread::currentThread() &&
               Socket->state() == QAbstractSocket::ConnectedState &&
               Socket->bytesAvailable() == 0 && SocketAuthority == AUrl.authority();
    }

    bool Connect(const QUrl& AUrl, const QDeadlineTimer& AUntil, TTransferEnd& varEnd);
    QByteArray Request(const QByteArray& AMethod, const QUrl& AUrl, const QByteArray& ABody);
    TTransferEnd Exchange(const QUrl& AUrl, const QByteArray& ARequest, bool AReuse,
                          THttpAnswer& varAnswer);
};

bool THttpClient::TParts::Connect(const QUrl& AUrl, const QDeadlineTimer& AUntil,
                                  TTransferEnd& varEnd) {
    Close();
    const QList<QHostAddress> addresses = Addresses(AUrl.host(), AUntil, Aborted, varEnd);
    for (const QHostAddress& address : addresses) {
        // Straight to the address: the router is on the local network, where a proxy could not
        // reach it, and a proxy would see the session cookie, the token and the login hash.
        const int descriptor = TcpConnect(address, quint16(AUrl.port(80)), AUntil, Aborted, SliceMs,
                                          varEnd.TimedOut, varEnd.Aborted, varEnd.SocketText);
        if (varEnd.TimedOut || varEnd.Aborted) {
            return false;
        }
        if (descriptor < 0) {
            continue;
        }
        auto socket = std::make_unique<QTcpSocket>();
        if (!socket->setSocketDescriptor(descriptor)) {
            varEnd.SocketText = socket->errorString();
            close(descriptor);
            continue;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Socket = socket.release();
        SocketAuthority = AUrl.authority();
        varEnd.SocketText.clear();
        return true;
    }
    return false;
}

QByteArray THttpClient::TParts::Request(const QByteArray& AMethod, const QUrl& AUrl,
                                        const QByteArray& ABody) {
    QByteArray target =
        AUrl.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty()) {
        target = "/";
    }
    QByteArray request = AMethod + ' ' + target +
                         " HTTP/1.1\r\nHost: " + AUrl.authority(QUrl::FullyEncoded).toLatin1() +
                         "\r\n";
    for (const auto& header : Headers) {
        request += header.first + ": " + header.second + "\r\n";
    }
    const QList<QNetworkCookie> cookies = Cookies.cookiesForUrl(AUrl);
    if (!cookies.isEmpty()) {
        QList<QByteArray> pairs;
        for (const QNetworkCookie& cookie : cookies) {
            pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
        }
        request += "Cookie: " + pairs.join("; ") + "\r\n";
    }
    if (AMethod == "POST") {
        request += "Content-Length: " + QByteArray::number(ABody.size()) + "\r\n";
    }
    return request + "\r\n" + ABody;
}

// Sends the request and reads its answer, on the open connection when AReuse, else on a new one.
TTransferEnd THttpClient::TParts::Exchange(const QUrl& AUrl, const QByteArray& ARequest,
                                           bool AReuse, THttpAnswer& varAnswer) {
    TTransferEnd end;
    const long readMs = ReadTimeoutSec * 1000L;
    // An answer that trickles in never stalls: the whole request gets both time-outs together.
    const QDeadlineTimer whole(ConnectTimeoutMs + readMs, Qt::PreciseTimer);
    if (!AReuse &&
        !Connect(AUrl, QDeadlineTimer(qMin<qint64>(ConnectTimeoutMs, whole.remainingTime())),
                 end)) {
        return end;
    }
    end.Connected = true;
    Socket->write(ARequest);
    QDeadlineTimer stall(readMs, Qt::PreciseTimer);
    for (;;) {
        if (Aborted.load()) {
            end.Aborted = true;
            break;
        }
        if (whole.hasExpired() || stall.hasExpired()) {
            end.TimedOut = true;
            break;
        }
        if (Socket->bytesToWrite() > 0) {
            Socket->waitForBytesWritten(SliceMs);
        } else {
            Socket->waitForReadyRead(SliceMs);
        }
        const QByteArray bytes = Socket->readAll();
        if (!bytes.isEmpty()) {
            stall.setRemainingTime(readMs, Qt::PreciseTimer);
            if (varAnswer.Feed(bytes) != THttpAnswer::TState::More) {
                break;
            }
        }
        if (Socket->state() != QAbstractSocket::ConnectedState && Socket->bytesAvailable() == 0) {
            end.SocketText = Socket->errorString();
            varAnswer.Closed();
            break;
        }
    }
    end.Answer = varAnswer.State();
    if (end.Answer == THttpAnswer::TState::Complete) {
        end.Status = varAnswer.Status();
        end.ContentType = varAnswer.Fields("Content-Type").value(0);
        for (const QByteArray& field : varAnswer.Fields("Set-Cookie")) {
            Cookies.setCookiesFromUrl(QNetworkCookie::parseCookies(field), AUrl);
        }
    }
    // Whatever is left of a failed answer may still be on its way: never reuse that connection.
    if (end.Aborted || end.TimedOut || end.Answer != THttpAnswer::TState::Complete ||
        !varAnswer.KeepAlive()) {
        Close();
    }
    return end;
}

THttpClient::THttpClient() : FParts(std::make_unique<TParts>()) {}

THttpClient::~THttpClient() = default;
THttpClient::THttpClient(THttpClient&& AOther) noexcept = default;
THttpClient& THttpClient::operator=(THttpClient&& AOther) noexcept = default;

void THttpClient::SetHeader(const QByteArray& AName, const QByteArray& AValue) {
    if (FParts == nullptr) {
        return;
    }
    auto& headers = FParts->Headers;
    qsizetype at = -1;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers[i].first.compare(AName, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    }
    if (AValue.isEmpty()) {
        if (at >= 0) {
            headers.removeAt(at);
        }
    } else if (at >= 0) {
        headers[at].second = AValue;
    } else {
        headers.append({AName, AValue});
    }
}

QByteArray THttpClient::Header(const QByteArray& AName) const {
    if (FParts != nullptr) {
        for (const auto& header : FParts->Headers) {
            if (header.first.compare(AName, Qt::CaseInsensitive) == 0) {
                return header.second;
            }
        }
    }
    return {};
}

void THttpClient::SetConnectTimeoutMs(long AMs) {
    if (FParts != nullptr) {
        FParts->ConnectTimeoutMs = AMs;
    }
}

void THttpClient::SetReadTimeoutSec(long ASec) {
    if (FParts != nullptr) {
        FParts->ReadTimeoutSec = ASec;
    }
}

void THttpClient::SetMaxAnswerBytes(qint64 ABytes) {
    if (FParts != nullptr) {
        FParts->MaxAnswerBytes = ABytes;
    }
}

THttpResult THttpClient::Get(const QString& AUrl) {
    return Perform("GET", AUrl, {});
}

THttpResult THttpClient::Post(const QString& AUrl, const QByteArray& ABody) {
    return Perform("POST", AUrl, ABody);
}

THttpResult THttpClient::Perform(const QByteArray& AMethod, const QString& AUrl,
                                 const QByteArray& ABody) {
    THttpResult result;
    if (FParts == nullptr) {
        return result;
    }
    TParts& parts = *FParts;
    const QUrl url(AUrl);
    TTransferEnd end;
    THttpAnswer answer(parts.MaxAnswerBytes);
    if (parts.Aborted.load()) {
        end.Aborted = true;
    } else if (!url.isValid() || url.scheme() != u"http" || url.host().isEmpty()) {
        end.Started = false;
    } else {
        const QByteArray request = parts.Request(AMethod, url, ABody);
        const bool reuse = parts.Reusable(url);
        end = parts.Exchange(url, request, reuse, answer);
        // The router may have closed a kept connection meanwhile: a request on it that got no
        // byte back goes once more, on a new connection.
        if (reuse && !end.Aborted && !end.TimedOut && !answer.Started()) {
            answer = THttpAnswer(parts.MaxAnswerBytes);
            end = parts.Exchange(url, request, false, answer);
        }
    }
    const THttpFailure failure = ClassifyTransfer(end);
    result.Error = failure.Error;
    result.ErrorText = failure.Text;
    result.Status = end.Status;
    result.ContentType = end.ContentType;
    if (result.Ok()) {
        result.Body = answer.Body();
    }
    return result;
}

void THttpClient::DropConnection() {
    if (FParts != nullptr) {
        FParts->Close();
    }
}

QList<TCookie> THttpClient::Cookies() const {
    QList<TCookie> cookies;
    if (FParts != nullptr) {
        for (const QNetworkCookie& cookie : FParts->Cookies.All()) {
            cookies.append({QString::fromUtf8(cookie.name()), QString::fromUtf8(cookie.value())});
        }
    }
    return cookies;
}

void THttpClient::Abort() {
    if (FParts != nullptr) {
        FParts->Aborted.store(true);
    }
}

void THttpClient::ClearAbort() {
    if (FParts != nullptr) {
        FParts->Aborted.store(false);
    }
}
