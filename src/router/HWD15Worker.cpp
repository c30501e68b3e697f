/*
 * Runs router jobs one at a time on an I/O thread and brings their results back to the GUI thread.
 * Enqueue puts a job into Queue, Loop moves it through Running to Finished, and Deliver, on the
 * worker's own thread, hands its continuations to their contexts, each with a record in Posted.
 * One mutex guards these places and the end flags, but jobs and continuations run without it. The
 * end works by removal: a continuation whose job or record is gone does not run.
 */
#include "router/HWD15Worker.h"

#include <QHash>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

// Held by shared_ptr so that a continuation still in an event queue can learn through a weak_ptr
// that the worker is gone, instead of touching it.
struct THWD15Worker::TCore {
    struct TContinuation {
        QPointer<QObject> Context;
        std::function<void(const std::shared_ptr<void>&)> Finish;
    };
    struct TJob {
        TJobId Id = 0;
        TRouterJobKind Kind = TRouterJobKind::Background;
        std::string ShareKey;
        std::type_index ResultType = typeid(void);
        std::function<void(THWD15&)> Work;
        std::shared_ptr<void> Result;
        std::vector<TContinuation> Continuations;
        bool Cut = false;  // cut off by the end: its continuations never run
    };
    using TJobPtr = std::shared_ptr<TJob>;

    mutable std::mutex Mutex;
    std::condition_variable Wake;
    std::deque<TJobPtr> Queue;
    TJobPtr Running;
    QHash<TJobId, TJobPtr> Finished;  // waiting for their hand-back on the GUI thread
    // Continuations handed to their contexts and not yet run, with their job's kind and key.
    struct TPost {
        TRouterJobKind Kind;
        std::string ShareKey;
    };
    QHash<quint64, TPost> Posted;
    quint64 LastPosted = 0;
    TJobId LastId = 0;
    bool Ending = false;
    bool Stopping = false;
    std::unique_ptr<THWD15> Client;

    // Travels with a continuation handed to its context; however the hand-over ends (run, or
    // dropped with a context that is gone), the record of it goes.
    struct TTicket {
        std::weak_ptr<TCore> Core;
        quint64 Id = 0;
        // Takes the mutex, which is not recursive, so the last reference to a ticket must not be
        // dropped while the lock is held. Removing a record that the end has already erased does
        // nothing.
        ~TTicket() {
            if (const auto core = Core.lock()) {
                std::lock_guard lock(core->Mutex);
                core->Posted.remove(Id);
            }
        }
    };
};

THWD15Worker::THWD15Worker(std::unique_ptr<THWD15> AClient, QObject* AParent)
    : QObject(AParent), FCore(std::make_shared<TCore>()) {
    FCore->Client = AClient ? std::move(AClient) : std::make_unique<THWD15>();
    FThread = std::thread([this] { Loop(); });
}

THWD15Worker::~THWD15Worker() {
    std::deque<TCore::TJobPtr> dropped;  // destroyed outside the lock
    {
        std::lock_guard lock(FCore->Mutex);
        FCore->Stopping = true;
        dropped.swap(FCore->Queue);
        FCore->Finished.clear();
        FCore->Posted.clear();
        // Done under the same lock as Stopping: Loop clears an abort only after seeing Stopping
        // unset under that lock, so it cannot undo this one, and a transfer under way does not
        // hold up the join.
        FCore->Client->Abort();
    }
    FCore->Wake.notify_all();
    FThread.join();
    FCore->Running.reset();
    // A continuation that is destroying the worker still holds the core, so the client is released
    // here and not left to the core's end.
    FCore->Client.reset();
}

THWD15Worker::TJobId THWD15Worker::Enqueue(
    QObject* AContext, TRouterJobKind AKind, const char* AKey, const std::type_info& AResultType,
    std::function<void(THWD15&)> AWork, std::shared_ptr<void> AResult,
    std::function<void(const std::shared_ptr<void>&)> AFinish) {
    TCore::TContinuation continuation{QPointer<QObject>(AContext != nullptr ? AContext : this),
                                      std::move(AFinish)};
    std::lock_guard lock(FCore->Mutex);
    if (FCore->Stopping || (FCore->Ending && AKind != TRouterJobKind::Command)) {
        return 0;
    }
    // Only called with a key, since a string must not be compared with null. Apart from console
    // jobs the kinds match one another, so a request still joins a background job that Promote has
    // turned into a command.
    auto same = [&](const TCore::TJobPtr& AJob) {
        return AJob && !AJob->Cut && AJob->ShareKey == AKey &&
               (AJob->Kind == TRouterJobKind::Console) == (AKind == TRouterJobKind::Console) &&
               AJob->ResultType == std::type_index(AResultType);
    };
    if (AKey != nullptr && AKind == TRouterJobKind::Background) {
        TCore::TJobPtr waiting = same(FCore->Running) ? FCore->Running : nullptr;
        for (const auto& job : FCore->Queue) {
            if (!waiting && same(job)) {
                waiting = job;
            }
        }
        if (waiting) {
            // The job may already be running: its continuations are read only after it has left
            // Running, so this one still gets the result. Both requests then have the same id.
            waiting->Continuations.push_back(std::move(continuation));
            return waiting->Id;
        }
    }
    auto job = std::make_shared<TCore::TJob>();
    job->Id = ++FCore->LastId;
    job->Kind = AKind;
    job->ShareKey = AKey != nullptr ? AKey : "";
    job->ResultType = AResultType;
    job->Work = std::move(AWork);
    job->Result = std::move(AResult);
    if (AKey != nullptr && AKind == TRouterJobKind::Console) {
        const auto replaced = std::find_if(FCore->Queue.begin(), FCore->Queue.end(), same);
        if (replaced != FCore->Queue.end()) {
            // The older requests move to the new job, ahead of its own continuation. With a and b
            // waiting, a new a leaves b, a, and that last job answers both requests for a.
            job->Continuations = std::move((*replaced)->Continuations);
            FCore->Queue.erase(replaced);
        }
    }
    job->Continuations.push_back(std::move(continuation));
    if (AKind == TRouterJobKind::Console) {
        FCore->Queue.push_back(job);
    } else {
        const auto firstConsole = std::find_if(
            FCore->Queue.begin(), FCore->Queue.end(),
            [](const TCore::TJobPtr& AJob) { return AJob->Kind == TRouterJobKind::Console; });
        // Goes in front of the first waiting console job: command, poll, console becomes command,
        // poll, new, console. Without a console job the iterator is the end, and this appends.
        FCore->Queue.insert(firstConsole, job);
    }
    FCore->Wake.notify_one();
    return job->Id;
}

void THWD15Worker::EndAfterCommands(QObject* AContext, std::function<void()> AThen) {
    std::deque<TCore::TJobPtr> dropped;  // destroyed outside the lock
    {
        std::lock_guard lock(FCore->Mutex);
        FCore->Ending = true;
        for (auto it = FCore->Queue.begin(); it != FCore->Queue.end();) {
            if ((*it)->Kind != TRouterJobKind::Command) {
                dropped.push_back(std::move(*it));
                it = FCore->Queue.erase(it);
            } else {
                ++it;
            }
        }
        if (FCore->Running && FCore->Running->Kind != TRouterJobKind::Command) {
            FCore->Running->Cut = true;
            FCore->Client->Abort();
        }
        for (auto it = FCore->Finished.begin(); it != FCore->Finished.end();) {
            it = it.value()->Kind != TRouterJobKind::Command ? FCore->Finished.erase(it)
                                                             : std::next(it);
        }
        // Continuations already handed to their contexts cannot be called back, but each looks for
        // its record before running and gives up without it.
        for (auto it = FCore->Posted.begin(); it != FCore->Posted.end();) {
            it = it.value().Kind != TRouterJobKind::Command ? FCore->Posted.erase(it)
                                                            : std::next(it);
        }
    }
    // Jobs run in the order asked, so this one's continuation comes after every earlier command.
    Run(
        AContext, TRouterJobKind::Command, [](THWD15&) {},
        [then = std::move(AThen)] {
            if (then) {
                then();
            }
        });
}

// The kind is changed wherever the job now stands, as EndAfterCommands filters all four places by
// kind. No job has to move in the queue, because commands and background jobs share one order
// ahead of the console jobs.
void THWD15Worker::Promote(const char* AShareKey) {
    std::lock_guard lock(FCore->Mutex);
    if (FCore->Ending) {
        return;
    }
    auto promote = [AShareKey](TRouterJobKind& AKind, const std::string& AKey) {
        if (AKind == TRouterJobKind::Background && AKey == AShareKey) {
            AKind = TRouterJobKind::Command;
        }
    };
    for (const auto& job : FCore->Queue) {
        promote(job->Kind, job->ShareKey);
    }
    if (FCore->Running) {
        promote(FCore->Running->Kind, FCore->Running->ShareKey);
    }
    for (const auto& job : std::as_const(FCore->Finished)) {
        promote(job->Kind, job->ShareKey);
    }
    for (auto& post : FCore->Posted) {
        promote(post.Kind, post.ShareKey);
    }
}

bool THWD15Worker::Ending() const {
    std::lock_guard lock(FCore->Mutex);
    return FCore->Ending;
}

bool THWD15Worker::IsBusy() const {
    return PendingJobs() > 0;
}

int THWD15Worker::PendingJobs() const {
    std::lock_guard lock(FCore->Mutex);
    // Jobs finished but not yet handed back are not counted, so zero does not mean that every
    // continuation has run.
    return int(FCore->Queue.size()) + (FCore->Running ? 1 : 0);
}

void THWD15Worker::Loop() {
    for (;;) {
        TCore::TJobPtr job;
        {
            std::unique_lock lock(FCore->Mutex);
            FCore->Wake.wait(lock, [this] { return FCore->Stopping || !FCore->Queue.empty(); });
            if (FCore->Stopping) {
                return;
            }
            job = std::move(FCore->Queue.front());
            FCore->Queue.pop_front();
            // Set under the lock that took the job from the queue, so that no caller finds it in
            // neither place: a shared request can still join it and the end can still cut it off.
            FCore->Running = job;
            // An abort meant for an earlier job must not reach this one.
            FCore->Client->ClearAbort();
        }
        try {
            job->Work(*FCore->Client);
        } catch (...) {
            // No result: the continuation learns it from the empty value.
        }
        {
            std::lock_guard lock(FCore->Mutex);
            FCore->Running.reset();
            if (job->Cut || FCore->Stopping) {
                continue;
            }
            // Stored before the call below is posted, so that Deliver finds it. The job has left
            // Running under this same lock, so no request can join it any more and its list of
            // continuations stays fixed.
            FCore->Finished.insert(job->Id, job);
        }
        // Back to the worker's own thread first: only there can the contexts be checked safely.
        QMetaObject::invokeMethod(
            this, [this, id = job->Id] { Deliver(id); }, Qt::QueuedConnection);
    }
}

void THWD15Worker::Deliver(TJobId AId) {
    TCore::TJobPtr job;
    std::vector<std::pair<QObject*, std::shared_ptr<TCore::TTicket>>> posts;
    {
        std::lock_guard lock(FCore->Mutex);
        job = FCore->Finished.take(AId);
        if (!job) {
            return;  // cut off by the end
        }
        for (const auto& continuation : job->Continuations) {
            QObject* context = continuation.Context.data();
            if (context == nullptr) {
                posts.emplace_back(nullptr, nullptr);
                continue;
            }
            const quint64 id = ++FCore->LastPosted;
            // The kind and key are copied because the job has left Finished, and the end and
            // Promote still have to recognise it.
            FCore->Posted.insert(id, {job->Kind, job->ShareKey});
            auto ticket = std::make_shared<TCore::TTicket>();
            ticket->Core = FCore;
            ticket->Id = id;
            posts.emplace_back(context, std::move(ticket));
        }
    }
    for (std::size_t i = 0; i < posts.size(); ++i) {
        // Named copies, not a structured binding: clang 14 cannot capture one.
        QObject* const context = posts[i].first;
        const std::shared_ptr<TCore::TTicket> ticket = posts[i].second;
        if (context == nullptr) {
            continue;
        }
        auto finish = [core = std::weak_ptr<TCore>(FCore), ticket, job, i] {
            const std::shared_ptr<TCore> alive = core.lock();
            if (!alive) {
                return;
            }
            {
                std::lock_guard lock(alive->Mutex);
                // Checked at the moment of running, as the end may have come since the hand-over.
                // The lock is released before Finish, which may call the worker itself.
                if (alive->Stopping || !alive->Posted.contains(ticket->Id)) {
                    return;
                }
            }
            job->Continuations[i].Finish(job->Result);
        };
        if (context == this) {
            finish();
        } else {
            // Runs in the context's own turn, and not at all once it is destroyed.
            QMetaObject::invokeMethod(context, std::move(finish), Qt::QueuedConnection);
        }
    }
}
