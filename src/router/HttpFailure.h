#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

#include "router/HttpError.h"

// How far an answer got.
enum class TAnswerState {
    More,      // not complete: the connection ended, broke or was given up first
    Complete,  // the status, the header fields and the whole body came
    TooLarge,  // the body outgrows the cap
    Broken,    // not an HTTP answer
};

// Why no connection came, as far as the socket told.
enum class TNoConnectionCause {
    Unknown,
    HostNotFound,  // the name did not resolve
    Refused,       // nobody listens on the port
    Unreachable,   // no route to the host or the network
};

// What one request's transfer left behind, as far as it decides whether the request failed.
struct TTransferEnd {
    bool Aborted = false;                      // Abort() came before or during the transfer
    bool Started = true;                       // the address could be asked at all (http, a host)
    bool Connected = false;                    // a connection was up, new or reused
    bool TimedOut = false;                     // a time-out ended it
    TAnswerState Answer = TAnswerState::More;  // how far the answer got
    QString SocketText;  // the socket's own words when it failed; may be empty
    TNoConnectionCause NoConnection = TNoConnectionCause::Unknown;
    long Status = 0;         // the HTTP status of an answer that came
    QByteArray ContentType;  // its Content-Type (not judged)
};

// A request's failure and its short text (for the log, never for the user).
struct THttpFailure {
    THttpError Error = THttpError::None;
    QString Text;

    bool operator==(const THttpFailure&) const = default;
};

// What a transfer's end amounts to: THttpError::None, with no text, for a complete answer whose
// status is 200 to 299. Looks at nothing but AEnd.
THttpFailure ClassifyTransfer(const TTransferEnd& AEnd);

// Whether Qt's error for a finished reply was derived from the answer's status (4xx, 5xx): the
// answer itself came whole. False for NoError, which says nothing of the status.
bool IsStatusError(QNetworkReply::NetworkError AError);

// Why a transfer that found no router or no answer failed, in the user's words:
// "名前を解決できません", "接続を拒否されました", "タイムアウト"; empty for any other end, and
// where the socket did not tell.
QString TransferCause(const TTransferEnd& AEnd);
