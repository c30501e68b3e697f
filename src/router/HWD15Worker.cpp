#include "HWD15Worker.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct THWD15Worker::TCore {
    struct TJob {
        JobId Id = 0;
        QPointer<QObject> Context;
        std::function<void(THWD15&)> Work;
        std::function<void()> Finish;
    };

    std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<TJob> Queue;
    QSet<JobId> Pending;  // jobs whose continuation may still run
    JobId Running = 0;
    JobId LastId = 0;
    bool Stopping = false;
    std::unique_ptr<THWD15> Client;

    // True once for a job whose continuation is still wanted.
    bool TakePending(JobId AId) {
        std::lock_guard lock(Mutex);
        return !Stopping && Pending.remove(AId);
    }
};

THWD15Worker::THWD15Worker(const QString& AConfiguredHost, QObject* AParent)
    : THWD15Worker(std::make_unique<THWD15>(AConfiguredHost), AParent) {}

THWD15Worker::THWD15Worker(std::unique_ptr<THWD15> AClient, QObject* AParent)
    : QObject(AParent), FCore(std::make_shared<TCore>()) {
    FCore->Client = AClient ? std::move(AClient) : std::make_unique<THWD15>();
    FThread = std::thread([this] { Loop(); });
}

THWD15Worker::~THWD15Worker() {
    std::deque<TCore::TJob> dropped;
    {
        std::lock_guard lock(FCore->Mutex);
        FCore->Stopping = true;
        dropped.swap(FCore->Queue);
        FCore->Pending.clear();
        FCore->Client->Abort();
    }
    FCore->Wake.notify_all();
    FThread.join();
    FCore->Client.reset();
}

THWD15Worker::JobId THWD15Worker::Run(QObject* AContext, std::function<void(THWD15&)> AJob,
                                      std::function<void()> ADone) {
    return Enqueue(AContext, std::move(AJob), std::move(ADone));
}

THWD15Worker::JobId THWD15Worker::Enqueue(QObject* AContext, std::function<void(THWD15&)> AWork,
                                          std::function<void()> AFinish) {
    std::lock_guard lock(FCore->Mutex);
    const JobId id = ++FCore->LastId;
    FCore->Queue.push_back(TCore::TJob{id, QPointer<QObject>(AContext != nullptr ? AContext : this),
                                       std::move(AWork), std::move(AFinish)});
    FCore->Pending.insert(id);
    FCore->Wake.notify_one();
    return id;
}

void THWD15Worker::AbortAllExcept(const QSet<JobId>& AKeep) {
    std::deque<TCore::TJob> dropped;  // destroyed outside the lock
    std::lock_guard lock(FCore->Mutex);
    for (auto it = FCore->Queue.begin(); it != FCore->Queue.end();) {
        if (AKeep.contains(it->Id)) {
            ++it;
        } else {
            dropped.push_back(std::move(*it));
            it = FCore->Queue.erase(it);
        }
    }
    for (auto it = FCore->Pending.begin(); it != FCore->Pending.end();) {
        it = AKeep.contains(*it) ? std::next(it) : FCore->Pending.erase(it);
    }
    if (FCore->Running != 0 && !AKeep.contains(FCore->Running)) {
        FCore->Client->Abort();
    }
}

bool THWD15Worker::IsBusy() const {
    std::lock_guard lock(FCore->Mutex);
    return !FCore->Queue.empty() || FCore->Running != 0;
}

void THWD15Worker::Loop() {
    for (;;) {
        TCore::TJob job;
        {
            std::unique_lock lock(FCore->Mutex);
            FCore->Wake.wait(lock, [this] { return FCore->Stopping || !FCore->Queue.empty(); });
            if (FCore->Stopping) {
                return;
            }
            job = std::move(FCore->Queue.front());
            FCore->Queue.pop_front();
            FCore->Running = job.Id;
            // An abort meant for an earlier job must not reach this one.
            FCore->Client->ClearAbort();
        }
        bool finished = true;
        try {
            job.Work(*FCore->Client);
        } catch (...) {
            finished = false;  // no result to hand back
        }
        {
            std::lock_guard lock(FCore->Mutex);
            FCore->Running = 0;
            if (!finished) {
                FCore->Pending.remove(job.Id);
                continue;
            }
        }
        // Back to the worker's own thread first: only there can the context be checked safely.
        QMetaObject::invokeMethod(
            this,
            [this, id = job.Id, context = job.Context, finish = std::move(job.Finish)]() mutable {
                Deliver(id, std::move(context), std::move(finish));
            },
            Qt::QueuedConnection);
    }
}

void THWD15Worker::Deliver(JobId AId, QPointer<QObject> AContext, std::function<void()> AFinish) {
    QObject* context = AContext.data();
    if (context == nullptr) {
        FCore->TakePending(AId);
        return;
    }
    auto finish = [core = std::weak_ptr<TCore>(FCore), AId, done = std::move(AFinish)] {
        const std::shared_ptr<TCore> alive = core.lock();
        if (alive && alive->TakePending(AId) && done) {
            done();
        }
    };
    if (context == this) {
        finish();
    } else {
        // Runs in the context's own turn, and not at all once it is destroyed.
        QMetaObject::invokeMethod(context, std::move(finish), Qt::QueuedConnection);
    }
}
