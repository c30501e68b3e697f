#pragma once

// The router client THWD15, spread over its files by topic:
//   HWD15Utils.cpp      creation, the host and its checks, the monotonic clock, Abort
//   HWD15Transport.cpp  URLs, the session and its token, GET and POST with their retries, the
//                       failure kept
//   HWD15Cache.cpp      the answer cache
//   HWD15Xml.cpp        reading answers, ApiGetEntry, ApiGetValues
//   HWD15Login.cpp      the password hash, login, logout
//   HWD15Status.cpp     the status read, the mode, the limit flag, the restart
//   HWD15Traffic.cpp    the byte counters, the traffic file, the wall clock
// Its paths are in RouterPaths.h; its I/O thread is THWD15Worker (HWD15Worker.h).

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "router/HttpClient.h"
#include "router/RouterCodes.h"
#include "router/StdStatus.h"
#include "router/TrafficLog.h"

// One cached GET answer, keyed by its full URL.
class THWD15ApiCache {
public:
    THWD15ApiCache(const QString& AApiUrl, const QString& AResponseXml, qint64 AUpdateTime);

    const QString& ApiUrl() const { return FApiUrl; }
    const QString& ResponseXml() const { return FResponseXml; }
    void SetResponseXml(const QString& AValue) { FResponseXml = AValue; }
    // Milliseconds on the owning client's monotonic clock.
    qint64 UpdateTime() const { return FUpdateTime; }
    void SetUpdateTime(qint64 AValue) { FUpdateTime = AValue; }

private:
    QString FApiUrl;
    QString FResponseXml;
    qint64 FUpdateTime;
};

// Why the client's last request failed, for the windows to show.
enum class TRouterFailureKind {
    None,
    NoConnection,  // refused, unknown host, no connection within the connect time-out
    Timeout,       // the answer stalled
    HttpStatus,    // an answer whose status is outside 200..299
    RouterError,   // the router answered with an error code
    TooLarge,      // the answer was larger than the cap
    Malformed,     // reset, broken or truncated answer
    Aborted,       // cut off by the program's end
};

struct TRouterFailure {
    TRouterFailureKind Kind = TRouterFailureKind::None;
    QString Text;  // short, for the user; empty when Kind is None
};

// Base64 of the lowercase hexadecimal SHA-256 digest of the text's UTF-8 bytes (88 characters).
QString SHA256Base64(const QString& AText);

// The client of the router's HTTP/XML management interface. Every operation blocks its caller;
// the client serves one operation at a time (THWD15Worker runs them on its own thread).
// Failures come back as false or empty results; no exception leaves an operation.
class THWD15 {
public:
    // Milliseconds from any fixed start; must never go backwards.
    using TClock = std::function<qint64()>;

    static constexpr const char* DefaultHostName = "hwd15.home";
    static constexpr const char* HostVariable = "ROAMLET_ROUTER";

    // AHostName: "host" or "host:port" (see ResolveHostName); one that is empty or not plain
    // gives the built-in name.
    explicit THWD15(const QString& AHostName = {});
    // Closes the connection to the router.
    ~THWD15();
    THWD15(const THWD15&) = delete;
    THWD15& operator=(const THWD15&) = delete;

    // --- Session and transport ---
    // Fetches the login page and keeps its verification token; true when one was read.
    bool ApiGetToken();
    // GETs AApiPath (from the answer cache when AUseCache allows), trying twice; true with the
    // answer, an error answer included.
    bool ApiGet(const QString& AApiPath, QString& varResponseXml, bool AUseCache);
    // POSTs APostXml in the request envelope with the token (fetched first for an empty session
    // or AUpdateSession), once more when the session is stale; true with the answer.
    bool ApiPost(const QString& AApiPath, const QString& APostXml, QString& varResponseXml,
                 bool AUpdateSession);
    // AFirst and ASecond joined, with a "/" put between them only when neither has one there.
    static QString JoinSlush(const QString& AFirst, const QString& ASecond);

    // --- Answer reading ---
    // The text between the first <AEntry> and the </AEntry> after it; empty when there is none.
    static QString ReadXmlEntry(const QString& AXml, const QString& AEntry);
    // ReadXmlEntry read as a whole number, or ADefault when it is none.
    static qint32 ReadXmlEntryInt(const QString& AXml, const QString& AEntry, qint32 ADefault);
    // ReadXmlEntry read as a 64-bit whole number, or ADefault when it is none.
    static qint64 ReadXmlEntryInt64(const QString& AXml, const QString& AEntry, qint64 ADefault);
    // True for an error answer, with its code and message, and for the empty text (no answer).
    static bool IsXmlError(const QString& AXml, QString& varCode, QString& varMsg);
    // True for an error answer whose code says the session is stale (125000 to 125009).
    static bool IsCookieError(const QString& AXml);
    // One entry of AApiPath's answer (the whole answer for an empty AEntry), asked once more
    // with a fresh token when the session is stale; empty without an answer.
    QString ApiGetEntry(const QString& AApiPath, const QString& AEntry, bool AUseCache,
                        bool AUpdateSession);
    // ValueList: "name=value" lines, names compared without regard to case.
    bool ApiGetValues(const QString& AApiPath, QStringList& ValueList, bool AUseCache);
    // The leaf elements of an answer as ApiGetValues lists them; false when there are none.
    static bool ReadXmlValues(const QString& AXml, QStringList& ValueList);

    // --- Login ---
    // The login request's "Password" value; an empty ASessionToken means the session's token.
    QString CreateLoginPasword(const QString& AUsername, const QString& APassword,
                               const QString& ASessionToken) const;
    // Logs in with a fresh session; true when the router took it. The password only enters the
    // hash; it is never kept.
    bool Login(const QString& AUsername, const QString& APassword);
    // True when the router reports this session logged in.
    bool LoginEnabled();
    // Logs out when logged in; true when the router took it.
    bool Logout();

    // --- Properties ---
    // How many seconds an answer stays in the cache (4 unless set).
    qint32 CacheTimeSec() const { return FCacheTimeSec; }
    void SetCacheTimeSec(qint32 AValue) { FCacheTimeSec = AValue; }
    // The router's "host" or "host:port", as the URLs name it.
    QString HostName() const { return FHostName; }
    void SetHostName(const QString& AValue) { FHostName = AValue; }
    // 5 s to connect and 20 s for a stalled answer unless set (tests shorten them); the read
    // time-out counts whole seconds, at least one.
    void SetConnectTimeoutMs(long AMs) { FIdHttp.SetConnectTimeoutMs(AMs); }
    void SetReadTimeoutSec(long ASec) { FIdHttp.SetReadTimeoutSec(qMax(ASec, 1L)); }
    // Every request ends by ADeadline, however many a read takes (THttpClient::SetDeadline).
    void SetDeadline(QDeadlineTimer ADeadline) {
        FDeadline = ADeadline;
        FIdHttp.SetDeadline(ADeadline);
    }

    // --- Status and mode ---
    // Network codes (CurrentNetwork code) and mode codes (WimaxMode code): see RouterCodes.h.
    // The status reads may be served from the answer cache; the mode and limit reads never are.
    // The poll's read: network, signal, battery and WiMAX bandwidth in one value (one request,
    // two when the router may be on WiMAX).
    TStdStatus ReadStdStatus();
    // ReadStdStatus as four out-values, always all written; true when a status answer came.
    bool GetStdStatus(int& varCurrentNet, int& varSignal, int& varBattLevel, int& varNLBandWidth);
    // The network code; NetNoStatus without an answer.
    int GetCurrentNetwork();
    // The signal level of the network in use; -1 unknown.
    int GetSignal();
    // The battery percent; -1 unknown.
    int GetBatteryLevel();
    // The router's WAN address; empty when unknown.
    QString GetWanIP();
    // The router's limit setting: off only when it says exactly "0"; no answer counts as on.
    bool GetWildControl();
    // The router's mode code; ModeUnknown without a usable answer, ModeUnsupported when the
    // router has no mode API (its "not supported" error, or a redirect of the path).
    int GetWimaxMode();
    // Posts the mode unless the router already has it, or it is ModeHighSpeedPlus while the
    // limit is on, or the router has no mode API (false then, true otherwise).
    bool SetWimaxMode(int AMode);
    // Posts the mode without asking first, for a caller that has just read it; true when the
    // request was answered.
    bool PostWimaxMode(int AMode);
    // The operator's name ("FullName", else "ShortName" of PlmnPath) while ACurrentNet, the
    // network ReadStdStatus read last, is a connected one of a router other than the HWD15 (whose
    // own network codes name none): asked once per connection, kept until the router is seen
    // off the network; empty when unknown.
    QString ConnectionOperator(int ACurrentNet);
    // Asks the router to restart; true when it took the request.
    bool Reboot();
    // The properties: each is the Get operation of its name.
    int CurrentNetwork() { return GetCurrentNetwork(); }
    int Signal() { return GetSignal(); }
    int BatteryLevel() { return GetBatteryLevel(); }
    QString WanIP() { return GetWanIP(); }
    bool WildControl() { return GetWildControl(); }
    int WimaxMode() { return GetWimaxMode(); }

    // --- Traffic ---
    // The six byte counters, the router's last clearing (the zero date-time when it gives none
    // or none that reads as a date) and whether the WiMAX counters came from an answer (they
    // are 0 when only their answer fails). Nothing when the month statistics do not come or are
    // an error answer.
    std::optional<TTrafficRead> ReadTraffic();
    // ReadTraffic as out-values; false, with none of them written, when it gives nothing.
    bool GetTraffic(qint64& W2Down, qint64& W2Up, qint64& LteDown, qint64& LteUp, qint64& WDown,
                    qint64& WUp, QDateTime& ResetDate);
    // The sum of the six counters, or -1 when they cannot be read.
    qint64 GetTotalTraffic();
    // The property: GetTotalTraffic.
    qint64 TotalTraffic() { return GetTotalTraffic(); }
    // Appends a row stamped with the wall clock's now (see AppendTrafficRow); false, with the
    // file untouched, when the counters cannot be read.
    bool SaveTraffic(const QString& AFileName);
    // SaveTraffic on AFolder/yyyyMMdd.APrefix.log, named after the wall clock's date.
    bool WriteTraffic(const QString& AFolder, const QString& APrefix);

    // The outcome of the last request that went out (None when it succeeded, or when the last
    // read came from the cache).
    const TRouterFailure& LastFailure() const { return FLastFailure; }

    // --- Set-up and control ---
    // The host in force: ROAMLET_ROUTER, else AConfiguredHost, else DefaultHostName. A value that
    // is no plain "host" or "host:port" is ignored, so that it cannot change the URL's meaning.
    static QString ResolveHostName(const QString& AConfiguredHost);
    // True for a plain "host", "[IPv6 address]" or either with ":port" (1 to 65535); the start
    // names a configured host that is not one.
    static bool IsValidHost(const QString& AHost);
    // Ages the answer cache; by default a monotonic clock.
    void SetClock(TClock AClock);
    // Local date and time for the traffic file; by default the system's. An empty function
    // restores it.
    using TWallClock = std::function<QDateTime()>;
    void SetWallClock(TWallClock AWallClock);
    // Thread-safe: fails the request under way at once, and every later one until ClearAbort().
    void Abort();
    // Lets requests through again after Abort().
    void ClearAbort();

private:
    // No program code asks or changes these; the URLs use them. The URLs' scheme part, "http://".
    QString Protcol() const { return FProtcol; }
    void SetProtcol(const QString& AValue) { FProtcol = AValue; }

    void CreateInit(const QString& AHostName);
    bool EmptySession() const;
    bool EmptySessionID() const;
    bool EmptySessionToken() const;
    bool CacheRead(const QString& AUrl, QString& varResponseXml);
    void CacheWrite(const QString& AUrl, const QString& AResponseXml);

    QString ApiUrl(const QString& AApiPath) const;
    void SetTokenHeader();
    // One request; true with the answer's text, or false with the failure kept as the last one.
    bool HttpGet(const QString& AUrl, QString& varText);
    bool HttpPost(const QString& AUrl, const QString& ABody, QString& varText);
    // Keeps the outcome of one request and logs it.
    void NoteOutcome(const char* AMethod, const QString& AUrl, const THttpResult& AResult,
                     qint64 AElapsedMs);
    void NoteRouterError(const QString& AAnswer);
    static QString CompleteRequest(const QString& APostXml);
    // The last request's AAnswer says the router has no such API: "not supported", or the unknown
    // path sent on to its home page.
    bool UnsupportedAnswer(const QString& AAnswer) const;
    // True when the router's login state asks for the plain password form ("password_type" 0).
    bool PlainPasswordForm();

    qint32 FCacheTimeSec = 4;
    THttpClient FIdHttp;
    QString FSessionToken;
    QString FHostName;
    QString FProtcol;
    std::vector<THWD15ApiCache> FApiCacheList;
    QElapsedTimer FElapsed;
    TClock FClock;
    TWallClock FWallClock;
    QDateTime WallNow() const;
    TRouterFailure FLastFailure;
    long FLastHttpStatus = 0;        // of the last request that went out; 0 when none came
    bool FLastReadOwnCodes = false;  // ReadStdStatus's last network was in the HWD15's codes
    bool FOperatorRead = false;
    QString FOperator;
    QDeadlineTimer FDeadline{QDeadlineTimer::Forever};
    // Past the deadline no request goes out, and the failure that used the time up stands.
    bool DeadlinePassed() const { return FDeadline.hasExpired() && !FLastFailure.Text.isEmpty(); }
};
