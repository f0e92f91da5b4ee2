#pragma once
// The social screen's places, read by key from the layout table ("ResourceLocation.plist").

#include "core/GameController.h"

#include <string_view>

namespace tavix::social {

inline platform::Rect rectOf(std::string_view key) { return GameController::getResourceRectByKey(key); }
inline platform::Point positionOf(std::string_view key) { return GameController::getResourcePositionByKey(key); }

}  // namespace tavix::social
