#include "router/HttpClient.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>

#include "router/HttpFailure.h"

namespace {

// The longest a wait lasts: Abort() is seen within it.
constexpr int SliceMs = 20;

// Answers are read from Qt's buffer as they come; it holds no more than this meanwhile.
constexpr qint64 ReadBufferBytes = 64 * 1024;

class TCookieJar : public QNetworkCookieJar {
public:
    QList<QNetworkCookie> All() const { return allCookies(); }
};

// A POST body that can be read once only. Qt sends a request again by itself when a kept
// connection closes under it, and asks the body to start over first: refusing fails the request
// instead, since the router may have acted on the first one.
class TOnceBody : public QIODevice {
public:
    explicit TOnceBody(const QByteArray& ABytes) : FBytes(ABytes) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return false; }
    qint64 size() const override { return FBytes.size(); }
    bool reset() override { return !FRead && QIODevice::reset(); }

protected:
    qint64 readData(char* AData, qint64 AMax) override {
        const qint64 count = qMin(AMax, FBytes.size() - pos());
        if (count > 0) {
            FRead = true;
            std::copy_n(FBytes.constData() + pos(), count, AData);
        }
        return qMax<qint64>(count, 0);
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray FBytes;
    bool FRead = false;
};

TNoConnectionCause NoConnectionCause(QNetworkReply::NetworkError AError) {
    switch (AError) {
        case QNetworkReply::HostNotFoundError:
            return TNoConnectionCause::HostNotFound;
        case QNetworkReply::ConnectionRefusedError:
            return TNoConnectionCause::Refused;
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
            return TNoConnectionCause::Unreachable;
        default:
            return TNoConnectionCause::Unknown;
    }
}

}  // namespace

struct THttpClient::TParts {
    QList<QPair<QByteArray, QByteArray>> Headers;
    TCookieJar Cookies;
    QPointer<QNetworkAccessManager> Manager;  // of the thread that used the client last
    qint64 MaxAnswerBytes = DefaultMaxAnswerBytes;
    long ConnectTimeoutMs = DefaultConnectTimeoutMs;
    long ReadTimeoutSec = DefaultReadTimeoutSec;
    std::atomic<bool> Aborted{false};
    QDeadlineTimer Deadline{QDeadlineTimer::Forever};

    ~TParts() { DropManager(); }

    QNetworkAccessManager& ManagerHere();
    void DropManager();
    QNetworkRequest Request(const QUrl& AUrl);
    TTransferEnd Exchange(const QByteArray& AMethod, const QUrl& AUrl, const QByteArray& ABody,
                          QByteArray& varBody);
    void Await(QNetworkReply& AReply, TTransferEnd& varEnd, QByteArray& varBody);
    void TakeAnswer(QNetworkReply& AReply, const QUrl& AUrl, TTransferEnd& varEnd,
                    QByteArray& varBody);
};

// A manager belongs to the thread that made it. One that another thread serves goes on that
// thread's loop; one of a thread that has ended has none to undo.
void THttpClient::TParts::DropManager() {
    QNetworkAccessManager* manager = Manager.data();
    Manager.clear();
    if (manager == nullptr) {
        return;
    }
    if (manager->thread() != QThread::currentThread() &&
        QAbstractEventDispatcher::instance(manager->thread()) != nullptr) {
        manager->deleteLater();
    } else {
        delete manager;
    }
}

QNetworkAccessManager& THttpClient::TParts::ManagerHere() {
    if (Manager != nullptr && Manager->thread() != QThread::currentThread()) {
        DropManager();
    }
    if (Manager == nullptr) {
        auto* manager = new QNetworkAccessManager;
        // The router is on the local network, where a proxy could not reach it, and a proxy
        // would see the session cookie, the token and the login hash.
        manager->setProxy(QNetworkProxy::NoProxy);
        manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager->setAutoDeleteReplies(false);
        // A thread that ends takes its manager along, on that thread, while it still can.
        QObject::connect(QThread::currentThread(), &QThread::finished, manager,
                         &QObject::deleteLater, Qt::DirectConnection);
        Manager = manager;
    }
    return *Manager;
}

QNetworkRequest THttpClient::TParts::Request(const QUrl& AUrl) {
    QNetworkRequest request(AUrl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // The client's own store, under its own rules: Qt's jar would neither be seen nor kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Answers as they are, as the router has always sent them: Qt would otherwise ask for
    // compressed ones. Its User-Agent and Accept-Language go out as Qt's own; it cannot leave
    // them out.
    request.setRawHeader("Accept-Encoding", "identity");
    for (const auto& header : Headers) {
        request.setRawHeader(header.first, header.second);
    }
    const QList<QNetworkCookie> cookies = Cookies.cookiesForUrl(AUrl);
    if (!cookies.isEmpty()) {
        QList<QByteArray> pairs;
        for (const QNetworkCookie& cookie : cookies) {
            pairs.append(cookie.toRawForm(QNetworkCookie::NameAndValueOnly));
        }
        request.setRawHeader("Cookie", pairs.join("; "));
    }
    return request;
}

// Sends one request and reads its answer into varBody.
TTransferEnd THttpClient::TParts::Exchange(const QByteArray& AMethod, const QUrl& AUrl,
                                           const QByteArray& ABody, QByteArray& varBody) {
    TTransferEnd end;
    QNetworkAccessManager& manager = ManagerHere();
    const QNetworkRequest request = Request(AUrl);
    TOnceBody body(ABody);
    QNetworkReply* reply = AMethod == "POST" ? manager.post(request, &body) : manager.get(request);
    reply->setReadBufferSize(ReadBufferBytes);
    Await(*reply, end, varBody);
    if (!reply->isFinished() || end.Answer == TAnswerState::TooLarge) {
        // Whatever is left of the answer may still be on its way: that connection goes too,
        // and so does one that Qt kept after reading an answer too large to take.
        reply->abort();
        if (end.Answer == TAnswerState::TooLarge) {
            manager.clearConnectionCache();
        }
    } else {
        TakeAnswer(*reply, AUrl, end, varBody);
    }
    delete reply;
    return end;
}

// Waits for the reply to finish, for a time-out, for Abort() or for the cap, reading the body
// as it comes.
void THttpClient::TParts::Await(QNetworkReply& AReply, TTransferEnd& varEnd, QByteArray& varBody) {
    const long readMs = ReadTimeoutSec * 1000L;
    // An answer that trickles in never stalls: the whole request gets both time-outs together.
    const QDeadlineTimer whole =
        qMin(QDeadlineTimer(ConnectTimeoutMs + readMs, Qt::PreciseTimer), Deadline);
    const QDeadlineTimer connecting(qMin<qint64>(ConnectTimeoutMs, whole.remainingTime()),
                                    Qt::PreciseTimer);
    QDeadlineTimer stall;
    QEventLoop loop;
    const auto progress = [&] {
        varEnd.Connected = true;
        stall.setRemainingTime(readMs, Qt::PreciseTimer);
    };
    const auto overCap = [&] {
        varEnd.Answer = TAnswerState::TooLarge;
        loop.quit();
    };
    QObject::connect(&AReply, &QNetworkReply::requestSent, &loop, progress);
    QObject::connect(&AReply, &QNetworkReply::metaDataChanged, &loop, [&] {
        progress();
        // An answer that says up front that it is too large is not read at all.
        if (AReply.header(QNetworkRequest::ContentLengthHeader).toLongLong() > MaxAnswerBytes) {
            overCap();
        }
    });
    QObject::connect(&AReply, &QNetworkReply::readyRead, &loop, [&] {
        progress();
        varBody += AReply.readAll();
        if (varBody.size() > MaxAnswerBytes) {
            overCap();
        }
    });
    QObject::connect(&AReply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer slice;
    QObject::connect(&slice, &QTimer::timeout, &loop, [&] {
        if (Aborted.load()) {
            varEnd.Aborted = true;
        } else if (whole.hasExpired() || (varEnd.Connected ? stall : connecting).hasExpired()) {
            varEnd.TimedOut = true;
        } else {
            return;
        }
        loop.quit();
    });
    slice.start(SliceMs);
    if (!AReply.isFinished()) {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    slice.stop();
    QObject::disconnect(&AReply, nullptr, &loop, nullptr);
}

// What a finished reply brought: its status, the rest of its body and its cookies.
void THttpClient::TParts::TakeAnswer(QNetworkReply& AReply, const QUrl& AUrl, TTransferEnd& varEnd,
                                     QByteArray& varBody) {
    varBody += AReply.readAll();
    const QVariant status = AReply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = AReply.error();
    varEnd.Connected = varEnd.Connected || status.isValid();
    varEnd.Status = status.toInt();
    if (varBody.size() > MaxAnswerBytes) {
        varEnd.Answer = TAnswerState::TooLarge;
    } else if (status.isValid() && (error == QNetworkReply::NoError || IsStatusError(error))) {
        varEnd.Answer = TAnswerState::Complete;
        varEnd.ContentType = AReply.rawHeader("Content-Type");
        Cookies.setCookiesFromUrl(
            AReply.header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>(), AUrl);
    } else if (error == QNetworkReply::ProtocolFailure) {
        varEnd.Answer = TAnswerState::Broken;
    } else {
        varEnd.SocketText = AReply.errorString();
        varEnd.NoConnection = NoConnectionCause(error);
    }
}

THttpClient::THttpClient() : FParts(std::make_unique<TParts>()) {}

THttpClient::~THttpClient() = default;

void THttpClient::SetHeader(const QByteArray& AName, const QByteArray& AValue) {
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
    for (const auto& header : FParts->Headers) {
        if (header.first.compare(AName, Qt::CaseInsensitive) == 0) {
            return header.second;
        }
    }
    return {};
}

void THttpClient::SetConnectTimeoutMs(long AMs) {
    FParts->ConnectTimeoutMs = AMs;
}

void THttpClient::SetReadTimeoutSec(long ASec) {
    FParts->ReadTimeoutSec = ASec;
}

void THttpClient::SetMaxAnswerBytes(qint64 ABytes) {
    FParts->MaxAnswerBytes = ABytes;
}

void THttpClient::SetDeadline(QDeadlineTimer ADeadline) {
    FParts->Deadline = ADeadline;
}

THttpResult THttpClient::Get(const QString& AUrl) {
    return Perform("GET", AUrl, {});
}

THttpResult THttpClient::Post(const QString& AUrl, const QByteArray& ABody) {
    return Perform("POST", AUrl, ABody);
}

THttpResult THttpClient::Perform(const QByteArray& AMethod, const QString& AUrl,
                                 const QByteArray& ABody) {
    TParts& parts = *FParts;
    const QUrl url(AUrl);
    TTransferEnd end;
    QByteArray body;
    if (parts.Aborted.load()) {
        end.Aborted = true;
    } else if (parts.Deadline.hasExpired()) {
        end.TimedOut = true;
    } else if (!url.isValid() || url.scheme() != u"http" || url.host().isEmpty()) {
        end.Started = false;
    } else {
        // A kept connection that the router closed meanwhile: Qt sends a GET once more by
        // itself, on a new connection, and never a POST (see TOnceBody).
        end = parts.Exchange(AMethod, url, ABody, body);
    }
    const THttpFailure failure = ClassifyTransfer(end);
    THttpResult result;
    result.Error = failure.Error;
    result.ErrorText = failure.Text;
    result.Cause = TransferCause(end);
    result.Status = end.Status;
    result.ContentType = end.ContentType;
    if (result.Ok()) {
        result.Body = body;
    }
    return result;
}

QList<TCookie> THttpClient::Cookies() const {
    QList<TCookie> cookies;
    for (const QNetworkCookie& cookie : FParts->Cookies.All()) {
        cookies.append({QString::fromUtf8(cookie.name()), QString::fromUtf8(cookie.value())});
    }
    return cookies;
}

void THttpClient::Abort() {
    FParts->Aborted.store(true);
}

void THttpClient::ClearAbort() {
    FParts->Aborted.store(false);
}
