// Making the signed-in player's record, apart from the rest of UIController so that the
// class-level state does not need the record's definition.

#include "core/UIControllerState.h"
#include "core/model/Player.h"

namespace tavix {

void UIController::setMyInfo(std::shared_ptr<Player> player) {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    if (!s.myInfo)
        s.myInfo = std::make_shared<Player>();  // the login answer fills this record next
    else
        s.myInfo = std::move(player);
}

}  // namespace tavix
