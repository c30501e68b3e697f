#include "app/StatusCommand.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stop_token>
#include <thread>

#include "app/AppLog.h"
#include "app/ProgramSetup.h"
#include "common/ProgramLog.h"
#include "guard/ModeGuard.h"
#include "history/UsageHistory.h"
#include "router/BatteryCharging.h"
#include "router/HWD15Utils.h"
#include "shell/ChannelClient.h"
#include "shell/ChannelFrame.h"
#include "shell/GuardSettings.h"
#include "shell/RuntimeDir.h"
#include "status/StatusText.h"

namespace {

using namespace std::chrono_literals;

const QString JsonWord = QStringLiteral("--status=json");
const QString LineWord = QStringLiteral("--status");
const QString ErrorKey = QStringLiteral("error");

// The whole read of the router, however many requests it takes; a status bar runs this every
// few seconds and must not pile up.
constexpr auto RouterReadLimit = 5s;
constexpr long ConnectTimeoutMs = 2000;
constexpr long ReadTimeoutSec = 2;

// Aborts the client's request under way once the time is up.
class TReadDeadline {
public:
    TReadDeadline(THWD15& AClient, std::chrono::milliseconds ALimit)
        : FThread([this, &AClient, ALimit](std::stop_token AStop) {
              std::mutex m;
              std::unique_lock lock(m);
              std::condition_variable_any().wait_for(lock, AStop, ALimit, [] { return false; });
              if (!AStop.stop_requested()) {
                  FPassed = true;
                  AClient.Abort();
              }
          }) {}
    bool Passed() const { return FPassed; }

private:
    std::atomic<bool> FPassed{false};
    std::jthread FThread;  // last: stopped and joined first
};

struct TRouterAnswer {
    std::optional<TStatusSnapshot> Snapshot;
    QString Reason;
};

// One read of the router, then the history as it stands, without writing either file.
TRouterAnswer ReadRouterStatus() {
    const TProgramSetup setup = UserProgramSetup(false);
    TStatusSnapshot snap;
    snap.Source = QStringLiteral("router");
    std::optional<TTrafficRead> traffic;
    {
        THWD15 client(setup.HostName);
        client.SetConnectTimeoutMs(ConnectTimeoutMs);
        client.SetReadTimeoutSec(ReadTimeoutSec);
        const TReadDeadline deadline(client, RouterReadLimit);
        snap.Reading.Status = client.ReadStdStatus();
        if (!snap.Reading.Status.Answered) {
            return {std::nullopt, deadline.Passed() || client.LastFailure().Text.isEmpty()
                                      ? QStringLiteral("ルータの応答がありません (タイムアウト)")
                                      : client.LastFailure().Text};
        }
        snap.Reading.ReadAt = QDateTime::currentDateTime();
        // From the status answer just read, kept in the client's cache: no request.
        snap.Reading.Charging = ReadCharging(client);
        snap.Reading.Mode = client.GetWimaxMode();
        traffic = client.ReadTraffic();
    }
    snap.Quota = ReadQuotaSettings(setup.IniFileName);
    TUsageHistory history(setup.HistoryFileName, TUsageHistory::TAccess::ReadOnly);
    // What moved since the history's last booked read counts as the next booking would.
    const std::optional<THistoryReading> last = history.LastReading();
    const THistorySpan unbooked = traffic && last
                                      ? THistorySpan{last->Time, {}, ReadingDelta(*last, *traffic)}
                                      : THistorySpan{};
    const QDateTime now = QDateTime::currentDateTime();
    snap.Usage = ReadUsageNow(history, snap.Quota, now, unbooked);
    const auto guards =
        ReadGuardFacts(history, ReadGuardSettings(setup.IniFileName), snap.Quota, snap.Usage, now);
    if (guards) {
        snap.Guards = GuardStates(*guards);
        if (snap.Usage) {
            snap.Usage->Guards = snap.Guards;
        }
    }
    return {snap, {}};
}

void Print(FILE* AStream, const QByteArray& AText) {
    std::fputs(AText.constData(), AStream);
    std::fputc('\n', AStream);
}

int PrintAnswer(TStatusForm AForm, const QJsonObject& AAnswer) {
    if (AAnswer.contains(ErrorKey)) {
        Print(stderr, AAnswer.value(ErrorKey).toString().toUtf8());
        return 1;
    }
    Print(stdout, AForm == TStatusForm::Json
                      ? QJsonDocument(AAnswer).toJson(QJsonDocument::Compact)
                      : AAnswer.value(QStringLiteral("text")).toString().toUtf8());
    return 0;
}

QJsonObject AnswerObject(const QByteArray& AAnswerText) {
    return QJsonDocument::fromJson(AAnswerText).object();
}

}  // namespace

std::optional<TStatusForm> StatusFormAsked(const QStringList& AParams) {
    if (AParams.contains(JsonWord)) {
        return TStatusForm::Json;
    }
    if (AParams.contains(LineWord)) {
        return TStatusForm::Line;
    }
    return std::nullopt;
}

int RunStatusCommand(const QStringList& AParams, TStatusForm AForm) {
    QStringList others = AParams;
    others.removeAll(JsonWord);
    others.removeAll(LineWord);
    if (!others.isEmpty()) {
        // A script that means to switch the mode and then ask must not believe it switched.
        LogLine(AppLog(), QStringLiteral("--status takes no other words; not carried out: %1")
                              .arg(others.join(u' ')));
        return 2;
    }
    const QString runtime = RoamletRuntimeDir();
    if (!runtime.isEmpty()) {
        const TStatusAsk ask = AskStatus(ChannelSocketPath(runtime, ChannelTopic));
        if (ask.Kind == TStatusAsk::NoAnswer) {
            Print(stderr, QStringLiteral("動いている Roamlet が答えません").toUtf8());
            return 1;
        }
        if (ask.Kind == TStatusAsk::Answered) {
            const QJsonDocument doc = QJsonDocument::fromJson(ask.Text);
            if (!doc.isObject()) {
                Print(stderr, QStringLiteral("動いている Roamlet の答えが読めません").toUtf8());
                return 1;
            }
            return PrintAnswer(AForm, doc.object());
        }
    }
    // The router client's sockets want an application object; no display is asked for.
    int qtArgc = 1;
    char name[] = "roamlet";
    char* qtArgv[] = {name, nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    const TRouterAnswer answer = ReadRouterStatus();
    return PrintAnswer(AForm, AnswerObject(answer.Snapshot ? StatusAnswerText(*answer.Snapshot)
                                                           : StatusErrorText(answer.Reason)));
}
