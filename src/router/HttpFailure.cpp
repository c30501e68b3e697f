/*
 * Sorts the record that a finished transfer leaves behind into one failure with a text for the
 * log, and separately into a translated cause for the user. Both sorters test the fields in a
 * fixed order and the first match decides, so a later field counts only once the earlier ones
 * raised no objection. They share no state and look only at the record they are given.
 */
#include "router/HttpFailure.h"

#include <QCoreApplication>

namespace {

QString OrFixed(const QString& ASocketText, const char* AFixed) {
    return ASocketText.isEmpty() ? QString::fromLatin1(AFixed) : ASocketText;
}

QString CauseWords(TNoConnectionCause ACause) {
    switch (ACause) {
        case TNoConnectionCause::HostNotFound:
            return QCoreApplication::translate("HttpFailure", "名前を解決できません");
        case TNoConnectionCause::Refused:
            return QCoreApplication::translate("HttpFailure", "接続を拒否されました");
        case TNoConnectionCause::Unreachable:
            return QCoreApplication::translate("HttpFailure", "ネットワークに届きません");
        case TNoConnectionCause::Unknown:
            break;
    }
    return {};
}

}  // namespace

THttpFailure ClassifyTransfer(const TTransferEnd& AEnd) {
    using TState = TAnswerState;
    // Comes first because an aborted transfer can also look unconnected or incomplete, and would
    // otherwise be reported as a router failure.
    if (AEnd.Aborted) {
        return {THttpError::Aborted, QStringLiteral("aborted")};
    }
    if (!AEnd.Started) {
        return {THttpError::Other, QStringLiteral("cannot start the transfer")};
    }
    // A time-out before any connection is no router; after it, the router took the request.
    if (AEnd.TimedOut) {
        return AEnd.Connected
                   ? THttpFailure{THttpError::Timeout, QStringLiteral("answer timed out")}
                   : THttpFailure{THttpError::Connect, QStringLiteral("connect timed out")};
    }
    if (!AEnd.Connected) {
        return {THttpError::Connect, OrFixed(AEnd.SocketText, "cannot connect")};
    }
    // Only Complete gets past this switch, so the status below is judged for whole answers alone:
    // a 200 whose body broke off is Other.
    switch (AEnd.Answer) {
        case TState::More:
            return {THttpError::Other, OrFixed(AEnd.SocketText, "the answer broke off")};
        case TState::Broken:
            return {THttpError::Other, QStringLiteral("not an HTTP answer")};
        case TState::TooLarge:
            return {THttpError::TooLarge, QStringLiteral("the answer is over the size cap")};
        case TState::Complete:
            break;
    }
    if (AEnd.Status < 200 || AEnd.Status > 299) {
        return {THttpError::Status, QStringLiteral("HTTP status %1").arg(AEnd.Status)};
    }
    return {};
}

bool IsStatusError(QNetworkReply::NetworkError AError) {
    using E = QNetworkReply;
    // Leans on the numeric order of Qt's enum. ContentReSendError lies inside the first range but
    // means that the request could not be sent again; a 407 has its code among the proxy errors,
    // outside both ranges.
    return (AError >= E::ContentAccessDenied && AError <= E::UnknownContentError &&
            AError != E::ContentReSendError) ||
           (AError >= E::InternalServerError && AError <= E::UnknownServerError) ||
           AError == E::ProxyAuthenticationRequiredError;
}

QString TransferCause(const TTransferEnd& AEnd) {
    if (AEnd.Aborted || !AEnd.Started) {
        return {};
    }
    if (AEnd.TimedOut) {
        return QCoreApplication::translate("HttpFailure", "タイムアウト");
    }
    // Once connected, only a time-out has words for the user.
    return AEnd.Connected ? QString() : CauseWords(AEnd.NoConnection);
}
