#include "router/HttpFailure.h"

#include <cerrno>

namespace {

// The kind of failure of a transfer that curl finished with an error.
THttpError CurlFailure(const TTransferEnd& AEnd) {
    switch (AEnd.Code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return THttpError::Connect;
        case CURLE_OPERATION_TIMEDOUT:
            // curl says the same for a connect that never completed; that is no router. A
            // request that went out (on a new or a reused connection) met a router.
            return AEnd.RequestBytes > 0 ? THttpError::Timeout : THttpError::Connect;
        case CURLE_FILESIZE_EXCEEDED:
            return THttpError::TooLarge;
        case CURLE_WRITE_ERROR:
            return AEnd.OverCap ? THttpError::TooLarge : THttpError::Other;
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
            return AEnd.OsErrno == ECONNRESET ? THttpError::Reset : THttpError::Other;
        default:
            return THttpError::Other;
    }
}

}  // namespace

THttpFailure ClassifyTransfer(const TTransferEnd& AEnd) {
    if (AEnd.Aborted) {
        return {THttpError::Aborted, QStringLiteral("aborted")};
    }
    if (!AEnd.Started) {
        return {THttpError::Other, QStringLiteral("cannot start the transfer")};
    }
    if (!AEnd.Finished) {
        return {THttpError::Other, QStringLiteral("transfer failed")};
    }
    if (AEnd.Code != CURLE_OK) {
        return {CurlFailure(AEnd), AEnd.CurlMessage.isEmpty()
                                       ? QString::fromUtf8(curl_easy_strerror(AEnd.Code))
                                       : QString::fromUtf8(AEnd.CurlMessage)};
    }
    if (AEnd.Status < 200 || AEnd.Status > 299) {
        return {THttpError::Status, QStringLiteral("HTTP status %1").arg(AEnd.Status)};
    }
    return {};
}
