#include "router/TrafficReadJob.h"

void RunTrafficRead(THWD15Worker& AHWD15, QObject* AContext, TRouterJobKind AKind,
                    std::function<void(std::optional<TTrafficRead>)> ADone) {
    auto job = [](THWD15& c) -> std::optional<TTrafficRead> {
        TTrafficRead read;
        if (!c.ReadTraffic(read)) {
            return std::nullopt;
        }
        return read;
    };
    // A job that threw is no answer too.
    auto done = [done = std::move(ADone)](std::optional<std::optional<TTrafficRead>> ARead) {
        done(ARead ? *ARead : std::nullopt);
    };
    if (AKind == TRouterJobKind::Background) {
        AHWD15.RunShared(AContext, TrafficReadKey, job, std::move(done));
    } else {
        AHWD15.Run(AContext, AKind, job, std::move(done));
    }
}
