#pragma once

#include <QObject>

#include <functional>
#include <optional>

#include "router/HWD15Worker.h"
#include "router/TrafficLog.h"

// What background reads of the counters share: a write of the usage history follows them.
inline constexpr char TrafficReadKey[] = "traffic-read";

// Reads the router's counters as AKind. ADone gets the read, or nothing when the router did not
// answer. Background reads share one job, whoever asks: the data usage window or the recorder.
// Returns the job, the same for those who share it (0 when refused at the end).
THWD15Worker::TJobId RunTrafficRead(THWD15Worker& AHWD15, QObject* AContext, TRouterJobKind AKind,
                                    std::function<void(std::optional<TTrafficRead>)> ADone);
