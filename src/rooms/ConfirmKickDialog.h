#pragma once
// The owner's question before a player is removed from the table: "KICK_CONFIRM" with the
// player's name, Cancel and OK. It keeps the id of the player it was last shown for; OK runs the
// room's kick (which reads getPlayerId) and closes, Cancel or a touch outside only closes. Made
// once by its room and shown again for each kick. Main thread.

#include "views/ConfirmDialog.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tavix::rooms {

class ConfirmKickDialog final : public views::ConfirmDialog {
public:
    using ConfirmDialog::ConfirmDialog;

    void showWithPlayerName(const std::string& name, std::int32_t playerId);
    std::int32_t getPlayerId() const { return mPlayerId_; }

private:
    std::int32_t mPlayerId_ = -1;
};

}  // namespace tavix::rooms
