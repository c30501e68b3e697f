/*
 * Hands the worker a read of the counters. Background reads go in under TrafficReadKey so that
 * they can share a job; other kinds go in under AKind without a key.
 */
#include "router/TrafficReadJob.h"

THWD15Worker::TJobId RunTrafficRead(THWD15Worker& AHWD15, QObject* AContext, TRouterJobKind AKind,
                                    std::function<void(std::optional<TTrafficRead>)> ADone) {
    auto job = [](THWD15& AClient) { return AClient.ReadTraffic(); };
    // A job that threw is no answer too.
    if (AKind == TRouterJobKind::Background) {
        return AHWD15.RunSharedOptional(AContext, TrafficReadKey, job, std::move(ADone));
    } else {
        return AHWD15.RunOptional(AContext, AKind, job, std::move(ADone));
    }
}
