#pragma once
// The battle's heads-up display: a layer 480 x 80 at the bottom of the battle scene (and of the
// tutorial's), above the battle layer, with overlay views laid over the game view. It shows the
// wind (arrow and force), the turn's seconds, the spells icon, the walk buttons, the fire
// button, the bar that shows strength while walking and power while charging with the
// power-limit marker and the last shot's mark, the chat, voice and back buttons, the your-turn
// banner, stone and experience pop-ups and the tutorial's text bubble; it asks before leaving,
// and it carries the chat field, the strip of private lines and the battle's spell list
// (sSpellList): the spells icon opens it during the own turn, every turn change hides it, the
// end of each own turn counts its cooldowns down and the server's word on an own use cools the
// entry used; while it is open the back button does not ask.
//
// Touches only record which control is held (hudStatus). The battle (or the tutorial) polls the
// HUD once a frame for the own character on its turn (getHudStatus): the poll walks it one step
// a frame while a walk button is held, reporting the steps to the server when the button is let
// go, as soon as a step makes it fall, and in batches of 21 while it walks on (a turn of the
// walk reports the steps before it on their own record, so no step is reported in the wrong
// direction); it charges the power 1.2 points a frame while the fire button is held. Letting go
// of the fire button, or the bar passing its end, fires: firePower = filled / frame width x 11/8,
// then the fire action. After the shot the controls stay dead until the next own turn. Hidden
// (showHud false: every turn change), the controls end what they served: a
// charge under way ends without a shot, its bar emptied, and the walk's steps not yet reported
// are dropped, so a button let go later sends nothing for a turn that is over. They end so, and
// take no touch until a turn of the player's shows, as soon as the server's next turn comes
// (turnEnded), though they show until its change is played: nothing goes out for a turn the
// server has ended, and the spell list closes unused.
//
// The layer takes every touch as a standard receiver before the battle layer (priority
// kTouchPriority), so a press on a control is known before the battle layer decides whether the
// touch drags the map. The chat field goes first: a touch anywhere while it is open sends what
// was typed (privately when it is a "/m" line to a friend, see ChatLine.h) and closes it.
//
// The tutorial's HUD (setTutorialHud) shows no chat, voice or back button, no timer and no
// spells icon, and reports no walks. After finishGame (the battle is over) the HUD shows nothing
// more, runs no action and sends nothing: a charge under way ends without a shot. Its overlay
// views leave the game view with its scene. Main thread.

#include "core/model/Battle.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Trackable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tavix {
class UnitCharacter;
}
namespace tavix::platform::ui {
class View;
}
namespace tavix::views {
class Recorder;
class SReadOnlyTextView;
}  // namespace tavix::views

namespace tavix::battle {

class BatleScreen;
class ChatText;
class LeaveGameDialog;
class sSpellList;

class HUDLayer : public platform::Layer, public platform::ui::TextFieldDelegate {
public:
    static constexpr platform::Size kSize{480, 80};
    static constexpr int kTouchPriority = -1;              // before the battle layer (0)
    static constexpr platform::Point kBarAt{30, 5};        // the bar's lower-left corner
    static constexpr float kPowerStep = 1.2f;              // points a frame while charging
    static constexpr float kPowerFactor = 11.0f / 8;       // a full bar's power
    static constexpr float kLimitMargin = 12;              // the marker stays this far from the bar's end
    static constexpr int kStepsPerReport = 20;             // more unreported steps than this are reported
    static constexpr float kBannerInSeconds = 0.25f, kBannerPauseSeconds = 0.5f;
    static constexpr float kBannerSeconds = 2 * kBannerInSeconds + kBannerPauseSeconds;  // its whole pass
    static constexpr double kChatSlideSeconds = 0.15;
    static constexpr float kPrivateLineSeconds = 5.0f;     // the strip leaves after this long without a line
    static constexpr std::size_t kMaxChatUnits = 160;      // of a typed line
    static constexpr platform::Rect kChatFrame{0, -30, 480, 30};
    static constexpr platform::Rect kStripFrame{-160, 50, 160, 80};
    static constexpr float kLessonMargin = 8;              // the lesson's bubble keeps this far from the screen's sides

    // hudStatus: which control is held.
    enum Status : int { kIdle = 0, kWalkingLeft = 1, kWalkingRight = 2, kCharging = 3, kLimit = 4 };

    // initAt:size: the layer with every element built.
    static std::shared_ptr<HUDLayer> initAt(platform::Point position, platform::Size size);
    HUDLayer();
    ~HUDLayer() override;

    // setTarget:actionLeaveGame:actionUseItem:actionFire: (the item action is not kept). The
    // actions run while the target lives and until finishGame.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> leaveGame, std::function<void()> fire);
    void leaveGame();  // the leave action, once the player has confirmed
    void fire();       // the fire action

    // ---- what the battle tells it
    // The controls for a turn; hidden, they end a charge or walk under way without sending it.
    // Nothing after finishGame.
    void showHud(bool shown);
    void showMyTurn();                             // the own turn: banner, empty power bar, fire button
    void resetWind(int force, int angle);          // the force as a number, the arrow turned to the angle
    void resetTime(int seconds);                   // unless frozen by charging; below 0 nothing shows, not even the box
    void handleMana(UnitCharacter& character);     // the own strength on the bar
    void countDownSpellList();                     // after the own turn: spells cool down
    void onUseItemSuccess(int itemId);             // a spell the own player used
    void showSpells();                             // the spells icon: the spell list opens
    void hideSpells();                             // the spell list closes; nothing is sent
    void showBonusWithType(int type, int number, int userId);  // 0 stone, 1 experience; the own player's only
    void onIngameReceiveChat(const std::string& line);          // a private line into the strip
    void playVoice(std::span<const std::uint8_t> clip);         // a voice clip of the table
    void showChatTutorialWithContent(const std::string& text);  // the tutorial's bubble, until the next text
    void holdTutorialBubble(bool held);  // held: the bubble hidden (its texts still change), until let go
    void setTutorialHud();
    void hideFireButton() { isHideFireBtn_ = true; }
    void unHideFireButton() { isHideFireBtn_ = false; }
    void finishGame();                             // the battle is over: controls gone, no action, nothing sent
    void turnEnded();                              // the server ended the turn: its controls act no more
    // Takes the HUD's own pictures and those of the fighters' bars and rings out of the engine's
    // texture cache, so that the next screen loads what it needs afresh. Run on destruction.
    void removeAllTexture();

    // ---- controls
    // The frame poll for the own character on its turn: walking and charging (the layer is not
    // consulted).
    void getHudStatus(UnitCharacter& character, const platform::Node& layer);
    void doFire();                                 // fires when charging; always lets go of the controls
    void quit();                                   // the back button: the leave question, unless the battle is over
    void showChat();                               // the chat button: the field slides in
    bool checkChatMessage(const std::string& text);  // sends a private line to a friend; true when it was one
    void touchesBegan(const platform::TouchSet& touches) override;
    void touchesMoved(const platform::TouchSet& touches) override;
    void touchesEnded(const platform::TouchSet& touches) override;
    void touchesCancelled(const platform::TouchSet& touches) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;

    // ---- what the battle reads
    int hudStatus() const { return hudStatus_; }
    bool isFinishGame() const { return isFinishGame_; }  // the battle is over: finishGame came
    float firePower() const { return firePower_; }
    platform::Rect spellsRect() const;

    // ---- state and elements (read by tests)
    float frameWidth() const;                       // the bar's width in points
    float powerWidth() const;                       // the power charged, in points of the bar
    bool isSpellListShown() const;
    // A control's touch rectangle: where it is drawn, in the HUD's points.
    static platform::Rect controlRect(const platform::Node& control);

private:
    void initHudItem();
    void initControl();
    void initContentChat();
    void initVoice();
    void initSpellList();     // the in-battle spell list, shown with showSpells
    void initParticleFire();  // the fire button's flame, stopped until the power is charged
    void registerWithTouchDispatcher() override;
    void onExit() override;
    void removeViews();

    bool isTouched(platform::Point point) const;  // in the strip or on the spells icon
    void movePowerLimit(platform::Point point);
    void updateMoveWithPlayer(UnitCharacter& character);
    void appendMoveRecord(UnitCharacter& character);
    void walk(UnitCharacter& character, bool right);
    void handlePower();
    void particleFire();
    void resetControl();
    void endControls();  // the turn is over: a charge ends without a shot, a walk without its report
    void setFill(platform::Sprite& fill, float width);  // in points
    void setPower(float width);                         // the power and its fill, in points
    void sendTyped();  // what the field holds, to the table or privately; then it closes
    void closeChat();
    void fadeChat();

    // ---- elements
    platform::TexturePtr btnRightText_, btnRightTouchText_, btnFireText_, btnFireTouchText_;
    platform::Sprite::Ptr wind_;
    platform::LabelTTF::Ptr windPower_;
    platform::Sprite::Ptr time_;
    platform::LabelTTF::Ptr timeCount_;
    platform::Sprite::Ptr btnLeft_, btnRight_, btnFire_;
    platform::Sprite::Ptr powerRect_, powerFire_, powerCount_, powerLimit_, mana_, vachLuc_;
    platform::Sprite::Ptr spellsSprite_;
    platform::Sprite::Ptr myTurn_;
    platform::Menu::Ptr menu_;
    std::shared_ptr<ChatText> tutorial_;
    bool tutorialHeld_ = false;   // the tutorial's bubble is held hidden
    bool tutorialShown_ = false;  // the tutorial's bubble has had a text
    platform::ParticleSystem::Ptr fire_;
    std::shared_ptr<platform::ui::TextField> content_;
    std::shared_ptr<views::SReadOnlyTextView> tvReceiveChat_;
    std::shared_ptr<views::Recorder> voice_;
    std::shared_ptr<LeaveGameDialog> leaveGameDialog_;
    std::shared_ptr<sSpellList> spellList_;
    platform::Size powerFireFull_, manaFull_;  // the fills' whole pictures, pixels

    // ---- state
    float height_ = 0;  // the size given at creation
    float width_ = 0;
    platform::ui::LifeGuard targetLeaveGame_;  // receives the leave and the fire actions
    std::function<void()> actionLeaveGame_;
    std::function<void()> actionFire_;
    int hudStatus_ = kIdle;
    int fireStatus_ = 0;
    std::vector<MoveItem> moveArray_;
    bool beginMove_ = false;
    bool isShowChat_ = false;
    bool allowTouch_ = false;
    bool shown_ = false;
    bool stopTime_ = false;
    bool isHideFireBtn_ = false;
    bool isFinishGame_ = false;
    bool reportsWalks_ = true;
    bool tutorialHud_ = false;
    std::weak_ptr<UnitCharacter> nowPlayer_;
    float firePower_ = 0;
    float power_ = 0;                 // the power charged, in points of the bar
    double lastShowInstanceMsg_ = 0;  // the engine clock's seconds at the last private line
    int windForce_ = 0;
    int windAngle_ = 0;
    int seconds_ = -1;
    int strength_ = 0;
    int spellCountDowns_ = 0;
    int lastSpellUsed_ = 0;

public:
    // The part of this class's interface that only the tests use.
    bool isShown() const { return shown_; }  // the controls are shown: own turn, battle on
    void setFirePower(float power) { firePower_ = power; }
    bool allowTouch() const { return allowTouch_; }
    bool isShowChat() const { return isShowChat_; }
    int fireStatus() const { return fireStatus_; }
    bool stopTime() const { return stopTime_; }
    bool reportsWalks() const { return reportsWalks_; }
    int windForce() const { return windForce_; }
    int windAngle() const { return windAngle_; }
    int secondsShown() const { return seconds_; }   // the last seconds shown; below 0 hidden
    int strengthShown() const { return strength_; }
    int spellCountDowns() const { return spellCountDowns_; }
    int lastSpellUsed() const { return lastSpellUsed_; }
    float manaWidth() const;                        // the strength fill's width in points
    const platform::Sprite::Ptr& wind() const { return wind_; }
    const platform::LabelTTF::Ptr& windPower() const { return windPower_; }
    const platform::Sprite::Ptr& time() const { return time_; }
    const platform::LabelTTF::Ptr& timeCount() const { return timeCount_; }
    const platform::Sprite::Ptr& btnLeft() const { return btnLeft_; }
    const platform::Sprite::Ptr& btnRight() const { return btnRight_; }
    const platform::Sprite::Ptr& btnFire() const { return btnFire_; }
    const platform::Sprite::Ptr& powerLimit() const { return powerLimit_; }
    const platform::Sprite::Ptr& vachLuc() const { return vachLuc_; }
    const platform::Sprite::Ptr& mana() const { return mana_; }
    const platform::Sprite::Ptr& spellsSprite() const { return spellsSprite_; }
    const platform::Sprite::Ptr& myTurn() const { return myTurn_; }
    const platform::Menu::Ptr& menu() const { return menu_; }
    const std::shared_ptr<ChatText>& tutorialBubble() const { return tutorial_; }
    platform::ui::TextField* chatField() const { return content_.get(); }
    views::SReadOnlyTextView* privateLines() const { return tvReceiveChat_.get(); }
    views::Recorder* voiceButton() const { return voice_.get(); }
    LeaveGameDialog* leaveGameDialog() const { return leaveGameDialog_.get(); }
    sSpellList* spellList() const { return spellList_.get(); }

    // The rest of this class's interface, which the game does not use.
    void setHudStatus(int status) { hudStatus_ = status; }
    const platform::Sprite::Ptr& powerCount() const { return powerCount_; }
    const platform::ParticleSystem::Ptr& flame() const { return fire_; }
    float height() const { return height_; }
    void setHeight(float height) { height_ = height; }  // the field alone: the layer keeps its size
    // Another spell list for the spells icon: the old one leaves the game view, the new one is
    // laid over it (hidden, as a new list is built).
    void setSpellList(std::shared_ptr<sSpellList> list);
    void releaseTurn(platform::Node& node);        // takes that child away, with its actions and timers
    void enableTouches();                          // only stops its own timer (nothing starts one)
    void showSuggest() {}                          // this HUD shows no move suggestions
    // Marks the rectangle's four corners with a small red lamp ("no2.png"), to see a touch area
    // while working on the layout.
    void debug_drawRect(const platform::Rect& rect);
};

}  // namespace tavix::battle
