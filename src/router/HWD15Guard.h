#pragma once

#include <utility>

// The result of AOperation, or AFailure when it throws (memory running out, say): no exception
// leaves a router operation.
template <typename T, typename F>
T GuardedCall(T AFailure, F&& AOperation) {
    try {
        return std::forward<F>(AOperation)();
    } catch (...) {
        return AFailure;
    }
}
