/*
 * Chooses a sender's name colour by comparing ids; with nobody signed in, every sender gets the
 * second colour.
 */
#include "social/ChatLineColours.h"

#include "core/UIController.h"
#include "core/model/Player.h"

namespace tavix::social {

platform::Color4B ChatLineColours::getColorWithPlayerId(std::int32_t playerId) {
    const auto me = UIController::myInfo();
    return me && me->IDDB() == playerId ? platform::Color4B{142, 49, 18, 255} : platform::Color4B{21, 77, 66, 255};
}

}  // namespace tavix::social
