// Spells used, bonuses won, hit points changed outside a turn switch, and the boss channel's
// story: the busy overlay while it is on its way and the story dialog with the game info.

#include "battle/ActionValues.h"
#include "battle/BatleScreen.h"
#include "battle/ChangeGateBossDialog.h"
#include "battle/HUDLayer.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "core/model/ServerBounds.h"
#include "handlers/LoginLoadingView.h"
#include "net/GlobalService.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Action.h"
#include "platform/foundation/Log.h"

namespace tavix::battle {

using enum BattleActionStatus;

void BatleScreen::initUseItemEffect() {
    // The spell-use circle: frames 1 to 5 and back to 1.
    useItemFrames_.clear();
    for (const int n : {1, 2, 3, 4, 5, 4, 3, 2, 1}) {
        if (auto frame = platform::SpriteFrameCache::spriteFrameByName("spell_" + std::to_string(n) + ".png"))
            useItemFrames_.push_back(std::move(frame));
    }
    if (useItemSprite_ != nullptr) useItemSprite_->removeFromParent(true);
    // It rests on the first frame of the circle (a frame of the spell sheet, as all five are).
    useItemSprite_ = useItemFrames_.empty() ? platform::Sprite::create()
                                            : platform::Sprite::createWithSpriteFrame(useItemFrames_.front());
    useItemSprite_->setScale(0.5f);
    useItemSprite_->setVisible(false);
    addChild(useItemSprite_);
}

// ---- a spell's use (kind 3)

void BatleScreen::buffAtOnce(ActionObject& action) {
    if (!action.values().empty()) handle_buff(action, false);
    // An effect already showing ends now.
    unschedule(kHideUseItemKey);
    hideUseItem();
}

BattleActionStatus BatleScreen::handle_buff(ActionObject& action, bool shown) {
    // The effect and the strength cost go to the turn's shooter, whoever the record names.
    UnitCharacter* shooter = findCharacter(gameInfo_.whoFire());
    if (shooter == nullptr) {
        platform::consoleWarning("A spell of a player without a fighter is not replayed");
        return ACTION_DONE;
    }
    const int me = myPlayerId();
    bool effect = false;
    for (const auto& value : action.values()) {
        const auto* item = std::any_cast<std::shared_ptr<ItemInfo>>(&value);
        if (item == nullptr || *item == nullptr) continue;
        if (shown) {
            GameController::playSound("sound_fire.mp3");
            showUseItem(*shooter);
            effect = true;
        }
        if ((*item)->itemId() == kInvisibilitySpell) shooter->setAnThan(true);
        const std::int64_t left = std::int64_t{shooter->player().strength()} - (*item)->strengRequire();
        shooter->player().setStrength(bounds::withinInt(left));
        if ((*item)->whoUse() == me) {
            if (auto* display = hud()) {
                display->handleMana(*shooter);
                display->onUseItemSuccess((*item)->itemId());
            }
        }
    }
    action.values().clear();  // applied: a catch-up does not apply it again
    return effect ? ACTION_WAITING : ACTION_DONE;  // the effect's end ends the event
}

void BatleScreen::showUseItem(UnitCharacter& character) {
    if (character.isVisible() && useItemSprite_ != nullptr && !useItemFrames_.empty()) {
        const Vector2& at = character.player().mPosition();
        useItemSprite_->setPosition(at.x(), at.y());
        useItemSprite_->setVisible(true);
        useItemSprite_->stopAllActions();
        useItemSprite_->runAction(
            platform::Animate::create(platform::Animation::create(useItemFrames_, kSpellFrameSeconds), false));
    }
    scheduleOnce(kHideUseItemKey, [this](float) { hideUseItem(); }, kSpellUseSeconds);
}

void BatleScreen::hideUseItem() {
    if (useItemSprite_ != nullptr) useItemSprite_->setVisible(false);
}

// ---- a bonus (kind 7)

void BatleScreen::handle_showBonus(const ActionObject& action) {
    UnitCharacter* character = findCharacter(valueAt<int>(action, 0));
    if (character == nullptr) return;
    if (auto* display = hud()) display->showBonusWithType(valueAt<int>(action, 1), valueAt<int>(action, 2), character->playerID());
}

// ---- hit points (kind 11)

void BatleScreen::handle_playerInfo(const ActionObject& action) {
    const auto info = valueAt<std::shared_ptr<BatleUserInfo>>(action, 0);
    if (info == nullptr) return;
    for (const auto& row : info->userList())
        if (UnitCharacter* character = findCharacter(row.userID())) character->setHeal(row.hp());
}

// ---- the boss channel's story

void BatleScreen::handle_show_story() {
    // The pages are in the store; the game info hides the overlay again.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
}

bool BatleScreen::showStoryContent() {
    // Only in the boss channel; a story without pages is not shown.
    if (!tellsStory()) return false;
    if (changeGateDialog_ == nullptr) {
        changeGateDialog_ = std::make_shared<ChangeGateBossDialog>();
        changeGateDialog_->setOnClose(platform::ui::LifeGuard(*this), [this] {
            GameController::writeCLog("STORY CLOSED");
            storyRead();
        });
        keepView(changeGateDialog_);
    }
    changeGateDialog_->addToOpenGLView();
    GameController::writeCLog("STORY SHOWN");
    // The loaded report waits while the player reads, but not for ever.
    scheduleOnce(kStoryReadingKey, [this](float) { storyRead(); }, GlobalService::kLongestStoryReading);
    return true;
}

}  // namespace tavix::battle
