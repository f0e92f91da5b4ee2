#pragma once
// The values behind UIController, shared by its source files.

#include "core/UIController.h"

#include <mutex>

namespace tavix {

struct UIController::State {
    std::mutex mutex;  // guards both values; the record guards its own fields
    std::shared_ptr<Player> myInfo;
    std::optional<std::string> sessionKey;
};

}  // namespace tavix
