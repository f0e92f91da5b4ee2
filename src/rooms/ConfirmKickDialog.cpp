#include "rooms/ConfirmKickDialog.h"

#include "views/TextFormat.h"

namespace tavix::rooms {

void ConfirmKickDialog::showWithPlayerName(const std::string& name, std::int32_t playerId) {
    mPlayerId_ = playerId;
    // The name is only ever a value of the table's text, never a format of its own.
    showWithText(views::formatKey("KICK_CONFIRM", {name}));
}

}  // namespace tavix::rooms
