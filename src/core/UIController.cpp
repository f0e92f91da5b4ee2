#include "core/UIControllerState.h"

namespace tavix {

UIController::State& UIController::playerState() {
    static State instance;
    return instance;
}

std::shared_ptr<Player> UIController::myInfo() {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    return s.myInfo;
}

std::optional<std::string> UIController::sessionKey() {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    return s.sessionKey;
}

void UIController::setSessionKey(std::optional<std::string> key) {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    s.sessionKey = std::move(key);
}

void UIController::reset() {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    s.myInfo.reset();
    s.sessionKey.reset();
}

}  // namespace tavix
