#pragma once

#include <QByteArray>
#include <QString>

#include <curl/curl.h>

#include "router/CurlHttp.h"

// What one request's transfer left behind, as far as it decides whether the request failed.
struct TTransferEnd {
    bool Aborted = false;              // Abort() came before or during the transfer
    bool Started = true;               // curl took the transfer on
    bool Finished = false;             // curl reported the transfer done
    CURLcode Code = CURLE_RECV_ERROR;  // curl's result of a finished transfer
    long OsErrno = 0;                  // the system's error number when it failed
    long RequestBytes = 0;             // how much of the request went out
    bool OverCap = false;              // the answer outgrew the size cap as it was written
    long Status = 0;                   // the HTTP status of an answer that came
    QByteArray ContentType;            // its Content-Type (not judged)
    QByteArray CurlMessage;            // curl's error buffer; empty when it wrote none
};

// A request's failure and its short text (for the log, never for the user).
struct THttpFailure {
    THttpError Error = THttpError::None;
    QString Text;

    bool operator==(const THttpFailure&) const = default;
};

// What a transfer's end amounts to: THttpError::None, with no text, for a finished transfer
// whose answer has a status of 200 to 299. Looks at nothing but AEnd.
THttpFailure ClassifyTransfer(const TTransferEnd& AEnd);
