#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "router/HWD15Utils.h"

// What a router job is, which decides what the end of the program does with it.
enum class TRouterJobKind {
    Command,     // a user's command (command words, a menu's mode switch, the console's POST,
                 // login and logout): the end of the program waits for it
    Background,  // polls, menu reads, window refreshes: cut off at the end, never queued twice
    Console,     // the API console's GETs, for the eyes only: cut off at the end like
                 // background work, and every other job goes ahead of those still waiting, so
                 // that a poll waits for the one being sent at most
};

// Owns the router client and runs every router operation on one thread of its own, one at a
// time, in the order asked (console jobs still waiting let later ones of other kinds go first),
// so that the GUI thread never blocks and two requests never share the connection. Each result
// comes back as a queued continuation on the GUI thread (where the worker object lives), bound to a
// context object. A continuation runs whatever happened to its job: with the result, or with none
// when the job threw. Only the end of the program and a context that is gone drop it. Everything
// but the jobs themselves belongs to the GUI thread, and so do the context objects; the jobs run
// on the I/O thread.
class THWD15Worker : public QObject {
    Q_OBJECT
public:
    using TJobId = quint64;  // increasing, never 0

    explicit THWD15Worker(std::unique_ptr<THWD15> AClient, QObject* AParent = nullptr);
    // Aborts a transfer under way, drops every queued job and continuation, joins the thread.
    ~THWD15Worker() override;

    // Queues AJob (THWD15& -> R). ADone gets std::optional<R> (for a void job: a bool, or
    // nothing when it takes no argument): empty, or false, when the job threw. A null context
    // binds the continuation to the worker. Returns 0 when the job was refused because the end
    // has begun (background and console work only).
    template <class F, class D>
    TJobId Run(QObject* AContext, TRouterJobKind AKind, F AJob, D ADone) {
        return Queue<F, D>(AContext, AKind, nullptr, std::move(AJob), std::move(ADone));
    }
    template <class F>
    TJobId Run(QObject* AContext, TRouterJobKind AKind, F AJob) {
        return Run(AContext, AKind, std::move(AJob), [](auto&&...) {});
    }

    // Background work that is not queued twice: while a job of the same AShareKey is queued or
    // running, the request joins it and ADone gets that job's result. Jobs that share a key
    // must have the same result type.
    template <class F, class D>
    TJobId RunShared(QObject* AContext, const char* AShareKey, F AJob, D ADone) {
        return Queue<F, D>(AContext, TRouterJobKind::Background, AShareKey, std::move(AJob),
                           std::move(ADone));
    }

    // A console job that takes the place of one of the same AReplaceKey still waiting (not yet
    // running): only the newest is sent, and the replaced one's continuations get its result.
    // Jobs that replace each other must have the same result type.
    template <class F, class D>
    TJobId RunReplacing(QObject* AContext, const char* AReplaceKey, F AJob, D ADone) {
        return Queue<F, D>(AContext, TRouterJobKind::Console, AReplaceKey, std::move(AJob),
                           std::move(ADone));
    }

    // Run and RunShared for a job that returns std::optional<R>: ADone gets that std::optional<R>,
    // empty also when the job threw, instead of a std::optional<std::optional<R>>.
    template <class F, class D>
    TJobId RunOptional(QObject* AContext, TRouterJobKind AKind, F AJob, D ADone) {
        return Run(AContext, AKind, std::move(AJob), FoldThrown<F>(std::move(ADone)));
    }
    template <class F, class D>
    TJobId RunSharedOptional(QObject* AContext, const char* AShareKey, F AJob, D ADone) {
        return RunShared(AContext, AShareKey, std::move(AJob), FoldThrown<F>(std::move(ADone)));
    }

    // A command that follows the background jobs of AShareKey queued, running or being handed
    // back now: they become commands, so that the end cannot cut them off, and ADone runs
    // after their continuations.
    template <class D>
    TJobId RunAfterShared(QObject* AContext, const char* AShareKey, D ADone) {
        Promote(AShareKey);
        return Run(
            AContext, TRouterJobKind::Command, [](THWD15&) {}, std::move(ADone));
    }

    // Ends the worker's work: background and console jobs, queued or running, are cut off at
    // once and their continuations dropped, and later ones are refused; the commands asked
    // before now still run, and AThen runs (bound to AContext) once they are all done.
    void EndAfterCommands(QObject* AContext, std::function<void()> AThen);

    // The end has begun (EndAfterCommands was called).
    bool Ending() const;
    // A job is queued or running.
    bool IsBusy() const;
    // Jobs queued or running, for tests.
    int PendingJobs() const;

private:
    struct TCore;

    // The part of a job's continuation that does not depend on its result type.
    using TFinish = std::function<void()>;

    template <class R>
    struct TResult {
        std::optional<R> Value;
    };

    template <class T>
    struct TIsOptional : std::false_type {};
    template <class T>
    struct TIsOptional<std::optional<T>> : std::true_type {};

    // ADone of a job F that returns a std::optional, as Run calls it: a job that threw hands it
    // an empty one.
    template <class F, class D>
    static auto FoldThrown(D ADone) {
        using R = std::invoke_result_t<F&, THWD15&>;
        static_assert(TIsOptional<R>::value, "RunOptional takes a job that returns std::optional");
        return [done = std::move(ADone)](std::optional<R> AResult) mutable {
            done(AResult ? std::move(*AResult) : R());
        };
    }

    template <class F, class D>
    TJobId Queue(QObject* AContext, TRouterJobKind AKind, const char* AKey, F AJob, D ADone) {
        using R = std::invoke_result_t<F&, THWD15&>;
        using THolder = std::conditional_t<std::is_void_v<R>, TResult<bool>, TResult<R>>;
        auto result = std::make_shared<THolder>();
        std::function<void(THWD15&)> work;
        if constexpr (std::is_void_v<R>) {
            work = [job = std::move(AJob), result](THWD15& AClient) mutable {
                job(AClient);
                result->Value = true;
            };
        } else {
            work = [job = std::move(AJob), result](THWD15& AClient) mutable {
                result->Value.emplace(job(AClient));
            };
        }
        auto finish = [done = std::move(ADone)](const std::shared_ptr<void>& AResult) mutable {
            auto* held = static_cast<THolder*>(AResult.get());
            if constexpr (std::is_void_v<R>) {
                if constexpr (std::is_invocable_v<D&>) {
                    done();
                } else {
                    done(held->Value.has_value());
                }
            } else {
                done(held->Value);  // copied: requests that joined one job share its result
            }
        };
        return Enqueue(AContext, AKind, AKey, typeid(THolder), std::move(work),
                       std::shared_ptr<void>(result), std::move(finish));
    }

    // AKey: a background job's share key, or a console job's replace key.
    TJobId Enqueue(QObject* AContext, TRouterJobKind AKind, const char* AKey,
                   const std::type_info& AResultType, std::function<void(THWD15&)> AWork,
                   std::shared_ptr<void> AResult,
                   std::function<void(const std::shared_ptr<void>&)> AFinish);
    void Promote(const char* AShareKey);
    void Loop();
    void Deliver(TJobId AId);

    std::shared_ptr<TCore> FCore;
    std::thread FThread;
};
