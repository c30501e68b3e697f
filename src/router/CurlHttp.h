#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

// Why a request failed; the HTTP client reports failures as values, never as exceptions.
enum class THttpError {
    None,
    Connect,   // no connection within the connect time-out, refused, unknown host
    Timeout,   // the answer stalled (read time-out)
    Reset,     // the peer reset the connection
    Status,    // an answer whose status is outside 200..299, redirects included
    TooLarge,  // the answer is larger than the cap
    Aborted,   // Abort() was called
    Other,     // any other transport failure (broken or truncated answer, ...)
};

struct THttpResult {
    THttpError Error = THttpError::Other;
    QString ErrorText;
    long Status = 0;
    QByteArray Body;
    QByteArray ContentType;

    bool Ok() const { return Error == THttpError::None; }
};

struct TCookie {
    QString Name;
    QString Value;
};

// One blocking HTTP/1.1 client on one libcurl easy handle: a persistent connection, an in-memory
// cookie store, a header set that goes out with every request, no redirects, an answer-size cap.
// The transfer is driven by a private multi handle so that Abort() can wake it from any thread.
// Everything except Abort() must be called from one thread at a time.
class THttpClient {
public:
    static constexpr qint64 DefaultMaxAnswerBytes = 4 * 1024 * 1024;

    // curl_global_init, once per process; the constructor calls it too.
    static void GlobalInit();

    // A client with no connection yet: 5 s to connect, 20 s for a stalled answer, the default cap.
    THttpClient();
    // Closes the connection and frees the curl handles.
    ~THttpClient();
    // Takes over AOther's handles, connection and cookies; every request of AOther then fails.
    THttpClient(THttpClient&& AOther) noexcept;
    THttpClient& operator=(THttpClient&& AOther) noexcept;
    THttpClient(const THttpClient&) = delete;
    THttpClient& operator=(const THttpClient&) = delete;

    // Sets a header of the persistent set, replacing one of the same name (any case);
    // an empty AValue removes it.
    void SetHeader(const QByteArray& AName, const QByteArray& AValue);
    // The value of the persistent header AName (any case); empty when there is none.
    QByteArray Header(const QByteArray& AName) const;

    // The time allowed for the connection to come up.
    void SetConnectTimeoutMs(long AMs);
    // A transfer slower than 1 byte/s for ASec seconds fails, and so does a whole request
    // that takes longer than the connect and the read time-out together.
    void SetReadTimeoutSec(long ASec);
    // The answer-size cap: a larger answer fails as TooLarge (DefaultMaxAnswerBytes unless set).
    void SetMaxAnswerBytes(qint64 ABytes);

    // One GET of AUrl with the persistent headers.
    THttpResult Get(const QString& AUrl);
    // One POST of ABody to AUrl with the persistent headers.
    THttpResult Post(const QString& AUrl, const QByteArray& ABody);

    // Closes the persistent connection; the next request opens a new one.
    void DropConnection();

    // The cookies the store holds.
    QList<TCookie> Cookies() const;

    // Thread-safe. Fails the transfer under way at once and every later one until ClearAbort().
    void Abort();
    // Thread-safe. Lets transfers through again after Abort().
    void ClearAbort();

    struct THandles;  // opaque: the curl handles and what they point into

private:
    THttpResult Perform();
    void ApplyHeaders();

    // Null only in a client moved from, whose every request then fails.
    std::unique_ptr<THandles> FHandles;
};
