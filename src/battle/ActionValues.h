#pragma once
// The values of a queued battle event, read back by type: the value at `index` when it holds a
// T, else `fallback` (a missing or mistyped value never throws). Main thread.

#include "core/model/Battle.h"

#include <any>
#include <cstddef>

namespace tavix::battle {

template <class T>
T valueAt(const ActionObject& action, std::size_t index, T fallback = T{}) {
    if (index >= action.values().size()) return fallback;
    if (const T* value = std::any_cast<T>(&action.values()[index])) return *value;
    return fallback;
}

}  // namespace tavix::battle
