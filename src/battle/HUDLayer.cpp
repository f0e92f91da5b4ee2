#include "battle/HUDLayer.h"

#include "battle/StoneIngame.h"
#include "core/GameController.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "physics/units/UnitCharacter.h"

namespace tavix::battle {

std::shared_ptr<HUDLayer> HUDLayer::initAt(platform::Point position, platform::Size size) {
    auto hud = std::make_shared<HUDLayer>();
    hud->setTouchEnabled(true);
    hud->setPosition(position);
    hud->setContentSize(size);
    return hud;
}

void HUDLayer::setTarget(const platform::ui::LifeGuard& target, std::function<void()> leaveGame,
                         std::function<void()> fire) {
    target_ = target;
    actionLeaveGame_ = std::move(leaveGame);
    actionFire_ = std::move(fire);
}

void HUDLayer::leaveGame() {
    if (actionLeaveGame_ && target_.alive()) actionLeaveGame_();
}

void HUDLayer::fire() {
    if (actionFire_ && target_.alive()) actionFire_();
}

void HUDLayer::showHud(bool shown) {
    if (isFinishGame_) return;
    shown_ = shown;
    allowTouch_ = shown;
    stopTime_ = false;
    hudStatus_ = kIdle;
}

void HUDLayer::showMyTurn() { allowTouch_ = true; }

void HUDLayer::resetWind(int force, int angle) {
    windForce_ = force;
    windAngle_ = angle;
}

void HUDLayer::resetTime(int seconds) {
    if (!stopTime_) seconds_ = seconds;
}

void HUDLayer::handleMana(UnitCharacter& character) { strength_ = character.player().strength(); }

void HUDLayer::countDownSpellList() { ++spellCountDowns_; }

void HUDLayer::onUseItemSuccess(int itemId) { lastSpellUsed_ = itemId; }

void HUDLayer::showBonusWithType(int type, int number, int userId) {
    const auto me = UIController::myInfo();
    if (me == nullptr || userId != me->IDDB()) return;
    std::shared_ptr<StoneIngame> label;
    platform::Point at;
    if (type == 0) {
        label = StoneIngame::initWithStone(number);
        at = GameController::getResourcePositionByKey("HUD_SHOW_STONE");
    } else if (type == 1) {
        label = StoneIngame::initWithExp(number);
        at = GameController::getResourcePositionByKey("HUD_SHOW_EXP");
    } else {
        return;
    }
    label->setPosition(at);
    addChild(label);
}

void HUDLayer::onIngameReceiveChat(const std::string&) {}

void HUDLayer::finishGame() {
    target_ = {};
    actionLeaveGame_ = nullptr;
    actionFire_ = nullptr;
    isFinishGame_ = true;
}

void HUDLayer::getHudStatus(UnitCharacter&, BatleScreen&) {}

}  // namespace tavix::battle
