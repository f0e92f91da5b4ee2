#pragma once
// Whether a fighter stands at rest: not falling, no slide of its figure running, and its figure
// (which eases after its body a little each frame) caught up with its body to a twentieth of a
// point. The battle and the tutorial write their log lines for a finished stage only once their
// fighters stand so, as a test that acts on the screen after such a line needs. Main thread.

#include "physics/units/UnitCharacter.h"

#include <cmath>

namespace tavix::battle {

inline bool fighterAtRest(const UnitCharacter& character) {
    if (character.isDroping() || character.numberOfRunningActions() != 0) return false;
    const platform::Size size = character.getContentSize();
    const Vector2& centre = character.player().mPosition();
    const platform::Point figure = character.getPosition();
    constexpr float kNear = 0.05f;
    return std::fabs(figure.x - (centre.x() - size.width / 2)) < kNear &&
           std::fabs(figure.y - (centre.y() - size.height / 2)) < kNear;
}

}  // namespace tavix::battle
