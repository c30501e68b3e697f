#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

#include "router/HttpError.h"

struct THttpResult {
    THttpError Error = THttpError::Other;
    QString ErrorText;
    QString Cause;  // why no router or no answer, in the user's words (TransferCause)
    long Status = 0;
    QByteArray Body;
    QByteArray ContentType;

    bool Ok() const { return Error == THttpError::None; }
};

struct TCookie {
    QString Name;
    QString Value;
};

// One blocking HTTP/1.1 client on Qt's own network access: kept-alive connections, an in-memory
// cookie store, a header set that goes out with every request, no proxy, no redirects, an
// answer-size cap. It speaks plain HTTP only, so no TLS library is ever loaded. Its network
// access is made on first use in the calling thread and stays with that thread; a request waits
// in a local event loop that looks at Abort() in short slices, so that Abort() from any thread
// ends a transfer within one of them. Everything except Abort() must be called from one thread
// at a time.
class THttpClient {
public:
    static constexpr qint64 DefaultMaxAnswerBytes = 4 * 1024 * 1024;
    static constexpr long DefaultConnectTimeoutMs = 5000;
    static constexpr long DefaultReadTimeoutSec = 20;
    // The longest one request takes with the defaults: connecting, then the answer.
    static constexpr long DefaultRequestLimitMs =
        DefaultConnectTimeoutMs + DefaultReadTimeoutSec * 1000;

    // A client with no connection yet: 5 s to connect, 20 s for a stalled answer, the default cap.
    THttpClient();
    // Closes the connections.
    ~THttpClient();
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Sets a header of the persistent set, replacing one of the same name (any case);
    // an empty AValue removes it.
    void SetHeader(const QByteArray& AName, const QByteArray& AValue);
    // The value of the persistent header AName (any case); empty when there is none.
    QByteArray Header(const QByteArray& AName) const;

    // The time allowed for the host's name to be looked up and the connection to come up.
    void SetConnectTimeoutMs(long AMs);
    // A transfer that moves no byte for ASec seconds fails, and so does a whole request
    // that takes longer than the connect and the read time-out together.
    void SetReadTimeoutSec(long ASec);
    // The answer-size cap: a larger answer fails as TooLarge (DefaultMaxAnswerBytes unless set).
    void SetMaxAnswerBytes(qint64 ABytes);
    // A time by which every request has ended, however many there are: one under way then fails
    // as timed out, and so does every later one. Forever by default.
    void SetDeadline(QDeadlineTimer ADeadline);

    // One GET of AUrl with the persistent headers.
    THttpResult Get(const QString& AUrl);
    // One POST of ABody to AUrl with the persistent headers.
    THttpResult Post(const QString& AUrl, const QByteArray& ABody);

    // The cookies the store holds.
    QList<TCookie> Cookies() const;

    // Thread-safe. Fails the transfer under way at once and every later one until ClearAbort().
    void Abort();
    // Thread-safe. Lets transfers through again after Abort().
    void ClearAbort();

    struct TParts;  // opaque: the network access, the cookies, the settings

private:
    THttpResult Perform(const QByteArray& AMethod, const QString& AUrl, const QByteArray& ABody);

    const std::unique_ptr<TParts> FParts;
};
