#pragma once
// The values behind UIController, shared by its source files.

#include "core/UIController.h"

#include <mutex>

namespace tavix {

struct UIController::State {
    std::mutex mutex;  // guards the values below; the record guards its own fields
    std::shared_ptr<Player> myInfo;
    std::optional<std::string> sessionKey;
    std::int8_t gameType = -1;
    std::optional<std::string> gameTitle;
    std::optional<std::string> serverInfo;
    std::vector<std::string> listMessage;
    int okValue = 0;
    std::any btnAlertMessage;
    bool rung = false;
    bool inviting = false;
    int kindOfDialog = 0;
    std::int8_t providerId = 0;
};

}  // namespace tavix
