#pragma once
// The battle's heads-up display as the battle scene drives it: a layer 480 x 80 at the bottom
// of the battle scene, above the battle layer. The scene makes it with the scene, gives it the
// leave and fire actions, polls it once a frame for the own character on its turn
// (getHudStatus), and tells it about every turn (showHud, showMyTurn), the wind, the seconds left,
// strength, spells used and bonuses won; at the battle's end it stops it (finishGame).
//
// This is the scene's seam for the own turn's controls. What the HUD shows today: the floating
// bonus labels of the own player. It keeps the state the scene reads and the values it is told
// (wind, seconds, whether it is shown), which its displays, controls, spell list, chat and leave
// dialog will show and use. Main thread.

#include "platform/engine/Layer.h"
#include "platform/ui/Trackable.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix {
class UnitCharacter;
}

namespace tavix::battle {

class BatleScreen;

class HUDLayer : public platform::Layer {
public:
    static constexpr platform::Size kSize{480, 80};

    // hudStatus: which control is held.
    enum Status : int { kIdle = 0, kWalkingLeft = 1, kWalkingRight = 2, kCharging = 3, kLimit = 4 };

    // initAt:size:
    static std::shared_ptr<HUDLayer> initAt(platform::Point position, platform::Size size);

    // setTarget:actionLeaveGame:actionUseItem:actionFire: (the item action is not kept). The
    // actions run while the target lives and until finishGame.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> leaveGame, std::function<void()> fire);
    void leaveGame();  // the leave action, once the player has confirmed
    void fire();       // the fire action

    // ---- what the scene tells it
    void showHud(bool shown);                      // the controls for a turn; nothing after finishGame
    void showMyTurn();                             // the own turn has come
    void resetWind(int force, int angle);          // the wind's force and direction (degrees)
    void resetTime(int seconds);                   // seconds left; below 0 nothing shows
    void handleMana(UnitCharacter& character);     // the own strength bar
    void countDownSpellList();                     // after the own turn: spells cool down
    void onUseItemSuccess(int itemId);             // a spell the own player used
    void showBonusWithType(int type, int number, int userId);  // 0 stone, 1 experience; the own player's only
    void onIngameReceiveChat(const std::string& line);          // a private line
    void finishGame();                             // the battle is over: no action, no showing any more
    // The frame poll for the own character on its turn: walking and charging.
    void getHudStatus(UnitCharacter& character, BatleScreen& battle);

    // ---- what the scene reads
    int hudStatus() const { return hudStatus_; }
    void setHudStatus(int status) { hudStatus_ = status; }
    float firePower() const { return firePower_; }
    void setFirePower(float power) { firePower_ = power; }

    // ---- state (read by tests)
    bool allowTouch() const { return allowTouch_; }
    bool isShown() const { return shown_; }
    bool isFinishGame() const { return isFinishGame_; }
    int windForce() const { return windForce_; }
    int windAngle() const { return windAngle_; }
    int secondsShown() const { return seconds_; }  // the last seconds given; below 0 hidden
    int strengthShown() const { return strength_; }
    int spellCountDowns() const { return spellCountDowns_; }
    int lastSpellUsed() const { return lastSpellUsed_; }

private:
    platform::ui::LifeGuard target_;
    std::function<void()> actionLeaveGame_;
    std::function<void()> actionFire_;
    int hudStatus_ = kIdle;
    float firePower_ = 0;
    bool allowTouch_ = false;
    bool shown_ = false;
    bool stopTime_ = false;
    bool isFinishGame_ = false;
    int windForce_ = 0;
    int windAngle_ = 0;
    int seconds_ = -1;
    int strength_ = 0;
    int spellCountDowns_ = 0;
    int lastSpellUsed_ = 0;
};

}  // namespace tavix::battle
