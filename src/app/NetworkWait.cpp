/*
 * Holds back at most one task while Qt reports the network as disconnected. RunWhenOnline either
 * calls the task on the spot or stores it in FTask, and ReachabilityChanged later takes it out and
 * calls it.
 */
#include "app/NetworkWait.h"

#include <QNetworkInformation>

#include <utility>

namespace {

// None where no backend tells reachability.
QNetworkInformation* ReachabilityInformation() {
    if (QNetworkInformation::instance() == nullptr &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return nullptr;
    }
    // Asked again because loading a backend is what creates the instance.
    QNetworkInformation* info = QNetworkInformation::instance();
    return info != nullptr && info->supports(QNetworkInformation::Feature::Reachability) ? info
                                                                                         : nullptr;
}

bool Offline(const QNetworkInformation* AInfo) {
    // The router is on the local network: a site-local reachability is enough.
    const auto r = AInfo->reachability();
    // Unknown reachability does not count as offline, so the task then runs at once.
    return r == QNetworkInformation::Reachability::Disconnected;
}

}  // namespace

TNetworkWait::TNetworkWait(QObject* AParent) : QObject(AParent) {}

void TNetworkWait::RunWhenOnline(std::function<void()> ATask) {
    QNetworkInformation* info = ReachabilityInformation();
    if (info == nullptr || !Offline(info)) {
        // Drops an older waiting task, which a later change would otherwise still run.
        FTask = {};
        ATask();
        return;
    }
    if (!FTask) {
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                &TNetworkWait::ReachabilityChanged, Qt::UniqueConnection);
    }
    FTask = std::move(ATask);
}

void TNetworkWait::ReachabilityChanged() {
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!FTask || info == nullptr || Offline(info)) {
        return;
    }
    // Emptied before the call, so a task that itself calls RunWhenOnline keeps its new wait.
    const std::function<void()> task = std::exchange(FTask, {});
    task();
}
