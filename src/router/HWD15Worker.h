#pragma once

#include "HWD15Utils.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <thread>

// Owns the router client and runs every router operation on one thread of its own, one at a
// time, in the order asked, so that the GUI thread never blocks and two requests never share
// the connection. Each result comes back as a queued continuation on the worker's thread (the
// GUI thread), bound to a context object: it never runs once that object is gone, nor once the
// worker is. Run, AbortAllExcept and IsBusy belong to the worker's thread, and so do the context
// objects.
class THWD15Worker : public QObject {
    Q_OBJECT
public:
    using JobId = quint64;  // increasing, never 0

    explicit THWD15Worker(const QString& AConfiguredHost = {}, QObject* AParent = nullptr);
    explicit THWD15Worker(std::unique_ptr<THWD15> AClient, QObject* AParent = nullptr);
    // Aborts a transfer under way, drops every queued job and continuation, joins the thread.
    ~THWD15Worker() override;

    // Queues AJob; ADone gets its result later unless AContext is gone by then (a null context
    // binds the continuation to the worker). R cannot be deduced from a lambda: Run<bool>(...).
    template <class R>
    JobId Run(QObject* AContext, std::function<R(THWD15&)> AJob, std::function<void(R)> ADone) {
        auto result = std::make_shared<std::optional<R>>();
        return Enqueue(
            AContext,
            [job = std::move(AJob), result](THWD15& client) { result->emplace(job(client)); },
            [done = std::move(ADone), result] {
                if (done && result->has_value()) {
                    done(std::move(**result));
                }
            });
    }
    JobId Run(QObject* AContext, std::function<void(THWD15&)> AJob,
              std::function<void()> ADone = {});

    // Drops every queued job not in AKeep (their continuations never run), aborts the transfer
    // under way at once when its job is not in AKeep, and drops the continuations still pending
    // of finished jobs not in AKeep.
    void AbortAllExcept(const QSet<JobId>& AKeep);

    // A job is queued or running.
    bool IsBusy() const;

private:
    struct TCore;

    JobId Enqueue(QObject* AContext, std::function<void(THWD15&)> AWork,
                  std::function<void()> AFinish);
    void Loop();
    void Deliver(JobId AId, QPointer<QObject> AContext, std::function<void()> AFinish);

    std::shared_ptr<TCore> FCore;
    std::thread FThread;
};
