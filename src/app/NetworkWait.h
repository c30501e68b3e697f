#pragma once

#include <QObject>

#include <functional>

// Runs a task once the network is back, where Qt can tell (a reachability backend such as
// NetworkManager's); at once where it cannot, or when the network is up already. A task asked
// while one is waiting takes its place.
class TNetworkWait : public QObject {
    Q_OBJECT
public:
    explicit TNetworkWait(QObject* AParent = nullptr);

    void RunWhenOnline(std::function<void()> ATask);
    // A task is waiting for the network.
    bool Waiting() const { return static_cast<bool>(FTask); }

private:
    void ReachabilityChanged();

    std::function<void()> FTask;
};
