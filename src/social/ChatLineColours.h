#pragma once
// The colour of a sender's name in every chat list: the signed-in player's own lines in rust,
// all others in teal. The chat window, its room tab and its private tab each answer it as their
// own, from this one base. Main thread.

#include "platform/engine/Geometry.h"

#include <cstdint>

namespace tavix::social {

struct ChatLineColours {
    static platform::Color4B getColorWithPlayerId(std::int32_t playerId);
};

}  // namespace tavix::social
