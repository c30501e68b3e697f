#include "router/CurlHttp.h"

#include <curl/curl.h>
#include <memory>
#include <utility>

#include "router/HttpFailure.h"

namespace {

std::once_flag GlobalInitOnce;

struct TSlistDeleter {
    void operator()(curl_slist* AList) const { curl_slist_free_all(AList); }
};

}  // namespace

struct THttpClient::THandles {
    CURL* Easy = nullptr;
    CURLM* Multi = nullptr;
    curl_slist* HeaderList = nullptr;
    QList<QPair<QByteArray, QByteArray>> Headers;
    char ErrorBuffer[CURL_ERROR_SIZE] = {};
    QByteArray Body;
    qint64 MaxAnswerBytes = DefaultMaxAnswerBytes;
    bool TooLarge = false;
    bool FreshConnect = false;
    long ConnectTimeoutMs = 0;
    long ReadTimeoutSec = 0;
    std::atomic<bool> Aborted{false};
    // Guards Multi against Abort() from another thread while DropConnection() replaces it.
    std::mutex MultiLock;

    ~THandles() {
        if (Multi != nullptr) {
            curl_multi_cleanup(Multi);
        }
        if (Easy != nullptr) {
            curl_easy_cleanup(Easy);
        }
        curl_slist_free_all(HeaderList);
    }
};

namespace {

size_t WriteBody(char* AData, size_t ASize, size_t ACount, void* AUser) {
    auto* handles = static_cast<THttpClient::THandles*>(AUser);
    const size_t bytes = ASize * ACount;
    if (handles->Body.size() + qint64(bytes) > handles->MaxAnswerBytes) {
        handles->TooLarge = true;
        return 0;  // makes curl fail the transfer
    }
    handles->Body.append(AData, qsizetype(bytes));
    return bytes;
}

}  // namespace

void THttpClient::GlobalInit() {
    std::call_once(GlobalInitOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

THttpClient::THttpClient() : FHandles(std::make_unique<THandles>()) {
    GlobalInit();
    CURL* easy = curl_easy_init();
    FHandles->Easy = easy;
    FHandles->Multi = curl_multi_init();
    if (easy == nullptr || FHandles->Multi == nullptr) {
        return;  // every request then fails with THttpError::Other
    }
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, FHandles->ErrorBuffer);
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The router is on the local network: a proxy from the environment could not reach it, and
    // would see the session cookie, the token and the login hash.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
#if LIBCURL_VERSION_NUM >= 0x075700
    // Ending the program must not wait for a name lookup that hangs.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // in-memory cookie engine
    curl_easy_setopt(easy, CURLOPT_MAXCONNECTS, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, FHandles.get());
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(FHandles->MaxAnswerBytes));
    curl_multi_setopt(FHandles->Multi, CURLMOPT_MAXCONNECTS, 1L);
    SetConnectTimeoutMs(5000);
    SetReadTimeoutSec(20);
    ApplyHeaders();
}

// Defined here, where THandles is complete. The handles stay where they are when a client is
// moved: curl's write callback keeps pointing at them.
THttpClient::~THttpClient() = default;
THttpClient::THttpClient(THttpClient&& AOther) noexcept = default;
THttpClient& THttpClient::operator=(THttpClient&& AOther) noexcept = default;

void THttpClient::SetHeader(const QByteArray& AName, const QByteArray& AValue) {
    if (FHandles == nullptr) {
        return;
    }
    auto& headers = FHandles->Headers;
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
    ApplyHeaders();
}

QByteArray THttpClient::Header(const QByteArray& AName) const {
    if (FHandles != nullptr) {
        for (const auto& header : FHandles->Headers) {
            if (header.first.compare(AName, Qt::CaseInsensitive) == 0) {
                return header.second;
            }
        }
    }
    return {};
}

void THttpClient::ApplyHeaders() {
    curl_slist* list = nullptr;
    for (const auto& header : FHandles->Headers) {
        curl_slist* next =
            curl_slist_append(list, (header.first + ": " + header.second).constData());
        if (next == nullptr) {
            break;
        }
        list = next;
    }
    // No "Expect: 100-continue" round trip before a POST body.
    if (curl_slist* next = curl_slist_append(list, "Expect:")) {
        list = next;
    }
    curl_easy_setopt(FHandles->Easy, CURLOPT_HTTPHEADER, list);
    curl_slist_free_all(FHandles->HeaderList);
    FHandles->HeaderList = list;
}

namespace {

// An answer that trickles in never stalls, so the low-speed check alone would wait for it for
// ever: the whole request gets the connect and the read time-out together.
void ApplyDeadline(THttpClient::THandles& AHandles) {
    curl_easy_setopt(AHandles.Easy, CURLOPT_TIMEOUT_MS,
                     AHandles.ConnectTimeoutMs + AHandles.ReadTimeoutSec * 1000L);
}

}  // namespace

void THttpClient::SetConnectTimeoutMs(long AMs) {
    if (FHandles != nullptr && FHandles->Easy != nullptr) {
        FHandles->ConnectTimeoutMs = AMs;
        curl_easy_setopt(FHandles->Easy, CURLOPT_CONNECTTIMEOUT_MS, AMs);
        ApplyDeadline(*FHandles);
    }
}

void THttpClient::SetReadTimeoutSec(long ASec) {
    if (FHandles != nullptr && FHandles->Easy != nullptr) {
        FHandles->ReadTimeoutSec = ASec;
        curl_easy_setopt(FHandles->Easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(FHandles->Easy, CURLOPT_LOW_SPEED_TIME, ASec);
        ApplyDeadline(*FHandles);
    }
}

void THttpClient::SetMaxAnswerBytes(qint64 ABytes) {
    if (FHandles != nullptr && FHandles->Easy != nullptr) {
        FHandles->MaxAnswerBytes = ABytes;
        curl_easy_setopt(FHandles->Easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(ABytes));
    }
}

THttpResult THttpClient::Get(const QString& AUrl) {
    THttpResult result;
    if (FHandles == nullptr || FHandles->Easy == nullptr) {
        return result;
    }
    curl_easy_setopt(FHandles->Easy, CURLOPT_URL, AUrl.toUtf8().constData());
    curl_easy_setopt(FHandles->Easy, CURLOPT_HTTPGET, 1L);
    return Perform();
}

THttpResult THttpClient::Post(const QString& AUrl, const QByteArray& ABody) {
    THttpResult result;
    if (FHandles == nullptr || FHandles->Easy == nullptr) {
        return result;
    }
    curl_easy_setopt(FHandles->Easy, CURLOPT_URL, AUrl.toUtf8().constData());
    curl_easy_setopt(FHandles->Easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(ABody.size()));
    curl_easy_setopt(FHandles->Easy, CURLOPT_COPYPOSTFIELDS, ABody.constData());
    return Perform();
}

namespace {

// Runs the transfer set up on AHandles.Easy to its end, or until Abort() cuts it off, and
// gathers what ClassifyTransfer judges it by.
TTransferEnd Transfer(THttpClient::THandles& AHandles) {
    TTransferEnd end;
    if (AHandles.Aborted.load()) {
        end.Aborted = true;
        return end;
    }
    AHandles.Body.clear();
    AHandles.TooLarge = false;
    AHandles.ErrorBuffer[0] = '\0';
    curl_easy_setopt(AHandles.Easy, CURLOPT_FRESH_CONNECT, AHandles.FreshConnect ? 1L : 0L);
    AHandles.FreshConnect = false;

    if (curl_multi_add_handle(AHandles.Multi, AHandles.Easy) != CURLM_OK) {
        end.Started = false;
        return end;
    }
    int running = 1;
    while (running > 0) {
        if (curl_multi_perform(AHandles.Multi, &running) != CURLM_OK) {
            break;
        }
        if (running == 0) {
            break;
        }
        if (AHandles.Aborted.load()) {
            end.Aborted = true;
            break;
        }
        // Wakes up for socket activity, curl's own timers, or Abort().
        if (curl_multi_poll(AHandles.Multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            break;
        }
        if (AHandles.Aborted.load()) {
            end.Aborted = true;
            break;
        }
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(AHandles.Multi, &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == AHandles.Easy) {
            end.Code = message->data.result;
            end.Finished = true;
        }
    }
    // Removing an unfinished transfer makes curl close its connection.
    curl_multi_remove_handle(AHandles.Multi, AHandles.Easy);

    if (end.Aborted || !end.Finished) {
        return end;
    }
    if (end.Code != CURLE_OK) {
        curl_easy_getinfo(AHandles.Easy, CURLINFO_OS_ERRNO, &end.OsErrno);
        curl_easy_getinfo(AHandles.Easy, CURLINFO_REQUEST_SIZE, &end.RequestBytes);
        end.OverCap = AHandles.TooLarge;
        end.CurlMessage = QByteArray(AHandles.ErrorBuffer);
        return end;
    }
    curl_easy_getinfo(AHandles.Easy, CURLINFO_RESPONSE_CODE, &end.Status);
    const char* contentType = nullptr;
    curl_easy_getinfo(AHandles.Easy, CURLINFO_CONTENT_TYPE, &contentType);
    end.ContentType = contentType != nullptr ? QByteArray(contentType) : QByteArray();
    return end;
}

}  // namespace

THttpResult THttpClient::Perform() {
    const TTransferEnd end = Transfer(*FHandles);
    const THttpFailure failure = ClassifyTransfer(end);
    THttpResult result;
    result.Error = failure.Error;
    result.ErrorText = failure.Text;
    result.Status = end.Status;
    result.ContentType = end.ContentType;
    if (result.Error == THttpError::TooLarge) {
        // The rest of the oversized answer is still on its way: never reuse that connection.
        DropConnection();
    }
    if (result.Ok()) {
        result.Body = std::exchange(FHandles->Body, QByteArray());
    } else {
        FHandles->Body.clear();
    }
    return result;
}

void THttpClient::DropConnection() {
    if (FHandles == nullptr || FHandles->Easy == nullptr) {
        return;
    }
    // A new multi handle has an empty connection cache; the cookies stay with the easy handle.
    std::lock_guard lock(FHandles->MultiLock);
    if (CURLM* fresh = curl_multi_init()) {
        curl_multi_setopt(fresh, CURLMOPT_MAXCONNECTS, 1L);
        curl_multi_cleanup(FHandles->Multi);
        FHandles->Multi = fresh;
    } else {
        FHandles->FreshConnect = true;
    }
}

QList<TCookie> THttpClient::Cookies() const {
    QList<TCookie> cookies;
    if (FHandles == nullptr || FHandles->Easy == nullptr) {
        return cookies;
    }
    curl_slist* raw = nullptr;
    if (curl_easy_getinfo(FHandles->Easy, CURLINFO_COOKIELIST, &raw) != CURLE_OK) {
        return cookies;
    }
    std::unique_ptr<curl_slist, TSlistDeleter> list(raw);
    // Netscape cookie-file lines: domain, tail match, path, secure, expiry, name, value.
    for (curl_slist* item = raw; item != nullptr; item = item->next) {
        const QList<QByteArray> fields = QByteArray(item->data).split('\t');
        if (fields.size() >= 7) {
            cookies.append({QString::fromUtf8(fields[5]), QString::fromUtf8(fields[6])});
        }
    }
    return cookies;
}

void THttpClient::Abort() {
    if (FHandles == nullptr) {
        return;
    }
    FHandles->Aborted.store(true);
    std::lock_guard lock(FHandles->MultiLock);
    if (FHandles->Multi != nullptr) {
        curl_multi_wakeup(FHandles->Multi);
    }
}

void THttpClient::ClearAbort() {
    if (FHandles != nullptr) {
        FHandles->Aborted.store(false);
    }
}
