// Another player's walk (replayed one step per frame through the same walking physics), a
// push (one push step per frame, then the server's end point) and a teleport (at once).

#include "battle/ActionValues.h"
#include "battle/BatleScreen.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Geometry.h"
#include "platform/foundation/Log.h"

namespace tavix::battle {

using enum BattleActionStatus;

BattleActionStatus BatleScreen::handle_move(ActionObject& action, bool atOnce) {
    const auto move = valueAt<std::shared_ptr<CharacterMoveData>>(action, 0);
    UnitCharacter* walker = move != nullptr ? findCharacter(move->whoMove()) : nullptr;
    if (walker == nullptr) {
        platform::consoleWarning("A walk of a player without a fighter is not replayed");
        return ACTION_DONE;
    }
    if (!atOnce) return moveUnit(*walker, move->moveArray());
    // The replay's frames back to back, a fall going on between the steps as in the frames,
    // without the camera.
    return framesAtOnce(walker, [&] { return moveUnit(*walker, move->moveArray(), false); });
}

BattleActionStatus BatleScreen::framesAtOnce(UnitCharacter* character, const std::function<Status()>& step) {
    for (int frame = 0; frame < kMostCatchUpFrames; ++frame) {
        if (character != nullptr) character->update(float(platform::kFrameStep));
        if (step() == ACTION_DONE) break;
    }
    return ACTION_DONE;
}

BattleActionStatus BatleScreen::moveUnit(UnitCharacter& character, std::vector<MoveItem>& steps, bool followed) {
    if (character.isDroping()) return ACTION_RUNNING;  // the replay waits until the fall lands
    if (steps.empty()) {
        if (const auto& picture = character.shooter()) picture->setAnimation_type(ANIM_STAND);
        return ACTION_DONE;
    }
    MoveItem& stretch = steps.front();
    // A used-up stretch, or one whose direction is neither left nor right, goes in a frame of its own.
    if (stretch.time() < 1 || (stretch.direction() != MoveItem::kLeft && stretch.direction() != MoveItem::kRight)) {
        steps.erase(steps.begin());
        return ACTION_RUNNING;
    }
    if (stretch.direction() == MoveItem::kRight) {
        character.moveRight();
    } else {
        character.moveLeft();
    }
    if (followed) moveCameraWithPlayer(character);
    stretch.setTime(stretch.time() - 1);  // a step the ground refused counts too
    return ACTION_RUNNING;
}

// A push at once (a catch-up after a pause): the replay's frames back to back, as a walk's. A
// push without a fighter takes one frame, in which handle_push logs it and ends it.
BattleActionStatus BatleScreen::pushAtOnce(ActionObject& action) {
    return framesAtOnce(findCharacter(valueAt<int>(action, 0)), [&] { return handle_push(action); });
}

void BatleScreen::handle_tranform(const ActionObject& action) {
    UnitCharacter* character = findCharacter(valueAt<int>(action, 0));
    if (character == nullptr) {
        platform::consoleWarning("A teleport of a player without a fighter is not replayed");
        return;
    }
    character->transformToPosX(valueAt<float>(action, 1), valueAt<float>(action, 2), valueAt<float>(action, 3),
                               valueAt<float>(action, 4));
    const Vector2& at = character->player().mPosition();
    setCameraTo({at.x(), at.y()}, false);
}

BattleActionStatus BatleScreen::handle_push(const ActionObject& action) {
    UnitCharacter* character = findCharacter(valueAt<int>(action, 0));
    if (character == nullptr) {
        platform::consoleWarning("A push of a player without a fighter is not replayed");
        return ACTION_DONE;
    }
    const Vector2 end(valueAt<float>(action, 1), valueAt<float>(action, 2));
    const bool placed = character->pushTo(end, valueAt<int>(action, 3), totalPush_);
    --totalPush_;
    return placed ? ACTION_DONE : ACTION_RUNNING;
}

}  // namespace tavix::battle
