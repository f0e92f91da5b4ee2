// The fighter's HP bar, name, turn arrow, floating numbers, statuses, death and rebirth.

#include "physics/units/UnitCharacter.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/ServerBounds.h"
#include "core/social/TypedText.h"
#include "physics/SkarnelPhysicSystem.h"
#include "platform/engine/Action.h"

#include <algorithm>

namespace tavix {
namespace {

// Shows a fighter's HP, name, turn and statuses, and decides when it dies or comes back. A hit
// lowers the body's HP at once, while the loss is also added to damaged_, which a timer running
// processHeal() drains from the bar in small steps; death is acted on only when that drain is
// done. The arrow, ice and smoke are built the first time they are shown and afterwards only
// switched on and off. initHealAndName() must have run before the bar can be drawn, and maxHeal_
// sets its scale.
constexpr const char* kHealKey = "processHeal";
constexpr platform::Color3B kWhite{255, 255, 255};
constexpr platform::Color3B kOrange{255, 100, 0};

// The side of a player in the table's list (the last listed match); -1 when not listed.
int teamOf(int playerID) {
    // There is no early exit, so a later entry with the same id overrides an earlier one.
    int team = -1;
    for (const auto& listed : ObjectRegistry::getInstance().playerList())
        if (listed != nullptr && listed->IDDB() == playerID) team = listed->team();
    return team;
}

// The clamp comes first because converting a float outside the byte's range is undefined. The
// fraction is cut off: 0.5 becomes 127.
std::uint8_t colourByte(float value) { return std::uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// ---- bar and name

float UnitCharacter::healFrameWidth() const {
    // A frame texture 100 wide at scale 0.5 gives 50. Without a frame the width is 0.
    return healFrame_ == nullptr ? 0 : healFrame_->getTextureRect().size.width * healFrame_->getScaleX();
}

void UnitCharacter::initHealAndName() {
    const platform::Point spot = pictureSpot();
    const std::optional<std::string> frameImage = GameResources::getImageNameOf("BATTLE_HEAL_FRAME");
    // When no image name is found, an empty sprite is used, so the code below still has a node to
    // place and measure.
    healFrame_ = frameImage ? platform::Sprite::create(*frameImage) : platform::Sprite::create();
    healFrame_->setScale(kBarScale);
    healFrame_->setPosition(spot.x, -10);
    addChild(healFrame_);
    healNow_ = platform::Sprite::create("heal_white.png");
    healNow_->setColor({0, 255, 0});
    healNow_->setPosition(healFrame_->getPosition());
    addChild(healNow_);
    // The bar starts full; the frame must already be scaled, because the width is measured from
    // it.
    healWidth_ = healFrameWidth();
    placeFill();

    const std::string& name = bossType_ == BOSS_PLAYER ? playerName_ : bossName_;
    playerNameStroke_ = platform::LabelBMFont::create(shortenedText(name, kNameLength), "maagkramp.fnt");
    playerNameStroke_->setScale(0.35f);
    playerNameStroke_->setPosition(spot.x, -20);
    // Side 0 gets white. Every other result is orange, including -1 for a fighter missing from the
    // list.
    playerNameStroke_->setColor(teamByID() == 0 ? kWhite : kOrange);
    addChild(playerNameStroke_);
}

// The fill shows healWidth_ points of the frame's width, its left edge on the frame's: the
// picture's texture rectangle is cut to that share, and the picture is stretched so that its
// whole would cover the frame exactly, whatever its own size.
void UnitCharacter::placeFill() {
    if (healNow_ == nullptr || healFrame_ == nullptr) return;
    const float frameWidth = healFrameWidth();
    const float frameHeight = healFrame_->getTextureRect().size.height * healFrame_->getScaleY();
    // Keeps the width valid when a drain goes past zero or HP is set above the maximum.
    healWidth_ = std::clamp(healWidth_, 0.0f, frameWidth);
    const platform::TexturePtr texture = healNow_->getTexture();
    const float pictureWidth = texture ? float(texture->pixelWidth()) : 0;
    const float pictureHeight = texture ? float(texture->pixelHeight()) : 0;
    // Both divisions below need a loaded picture and a frame with some width.
    if (pictureWidth <= 0 || pictureHeight <= 0 || frameWidth <= 0) return;
    healNow_->setScaleX(frameWidth / pictureWidth);
    healNow_->setScaleY(frameHeight / pictureHeight);
    // With a frame 50 wide, a picture 200 pixels wide and healWidth_ at 20, the scale is 0.25 and
    // the cut is 80 pixels, which shows as 20 points.
    healNow_->setTextureRect({0, 0, pictureWidth * healWidth_ / frameWidth, pictureHeight});
    const platform::Point frame = healFrame_->getPosition();
    // A sprite is placed by its middle, so the middle moves as the fill shrinks: with those
    // numbers it sits 15 left of the frame's middle, which keeps the left edges together at 25
    // left.
    healNow_->setPosition(frame.x - frameWidth / 2 + healWidth_ / 2, frame.y);
}

void UnitCharacter::setHeal(int heal) {
    // Must run before the new HP is stored, since it looks for a body that had none left. Rebirth
    // also needs the picture to be in its dead state and the new HP to be above zero.
    if (player_->heal() < 1 && shooter_ != nullptr && shooter_->isDie() && heal > 0) handleReborn();
    player_->setHeal(heal);
    // The bar jumps straight to its new width here, without the drain used for damage: 30 of 120
    // HP on a frame 50 wide gives 12.5.
    healWidth_ = float(heal) * healFrameWidth() / float(safeMaxHeal());
    placeFill();
    checkHealColor();
}

void UnitCharacter::showNumber(int value, platform::Color3B colour) {
    lbDamage_->setString("-" + std::to_string(value));
    // Ends the rise and the pending hide of an earlier number; otherwise the old hide would cut
    // the new number short.
    lbDamage_->stopAllActions();
    lbDamage_->setColor(colour);
    // Back to the starting height, as the previous number may have been stopped partway up.
    lbDamage_->setPosition(detailPosition_.x, detailPosition_.y + 20);
    lbDamage_->setVisible(true);
    // The callback touches the fighter only if it still exists when the two seconds are over. The
    // weak pointer needs the fighter to be owned by a shared_ptr, which initwithPlayerID()
    // provides.
    std::weak_ptr<Node> weak = weak_from_this();
    lbDamage_->runAction(platform::Sequence::create({platform::MoveBy::create(2.0f, {0, 40}), platform::CallFunc::create([this, weak] {
                                                         if (weak.lock()) hideDamage();
                                                     })}));
}

void UnitCharacter::damdage(int amount, bool isPoison) {
    // Hits add up while the bar is draining: 15 still to drain plus a new hit of 20 makes 35.
    damaged_ = bounds::withinInt(std::int64_t{damaged_} + amount);
    // The field isPoison_, set by setTrungDoc(), decides whether the damaged pose is shown; the
    // parameter only chooses the colour of the number.
    if (!isPoison_ && shooter_ != nullptr) {
        shooter_->setAnimation_type(ANIM_DAMAGED);
        shooter_->updateAnimation();
    }
    // HP may drop below zero here. Nothing dies yet: processHeal() checks for that once the bar
    // has caught up.
    player_->setHeal(bounds::withinInt(std::int64_t{player_->heal()} - amount));
    if (damaged_ < 1) return;
    showNumber(amount, isPoison ? platform::Color3B{0, 255, 0} : platform::Color3B{255, 0, 0});
    // Shorter than a frame, so the bar loses up to 10 HP's worth every frame.
    schedule(kHealKey, [this](float) { processHeal(); }, 0.016 / (double(damaged_) * 10));
}

void UnitCharacter::setPoison(int newHeal) {
    const int loss = bounds::withinInt(std::int64_t{player_->heal()} - newHeal);
    // A fall from 80 to 65 becomes 15 poison damage; an equal or higher value is ignored, so this
    // never heals.
    if (loss > 0) damdage(loss, true);
}

void UnitCharacter::processHeal() {
    // Points of bar per HP: a frame 50 wide with a maximum of 200 gives 0.25, so a full step of 10
    // HP takes 2.5 points.
    const float perPoint = healFrameWidth() / float(safeMaxHeal());
    // Reached one call after the last drain. A loss of 25 goes as 10, 10 and 5, and the fourth
    // call ends the work, so the bar finishes shrinking before the death is shown.
    if (damaged_ < 1) {
        if (player_->heal() < 1) {
            handleDie();
            // With the flag up, update() follows the orbit that setUpFall() prepares next.
            isDroping_ = true;
            setUpFall();  // the dead fighter drops to the ground below
        }
        isPoison_ = false;
        // Stops the repeating timer; the next hit schedules it again under the same key.
        unschedule(kHealKey);
    } else if (damaged_ <= 10) {
        healWidth_ -= float(damaged_) * perPoint;
        damaged_ = 0;
    } else {
        healWidth_ -= 10 * perPoint;
        damaged_ -= 10;
    }
    placeFill();
    checkHealColor();
}

void UnitCharacter::hideDamage() { lbDamage_->setVisible(false); }

void UnitCharacter::checkHealColor() {
    // HP above the bar's maximum shows as a full bar, never a colour outside the ramp.
    const float share = std::clamp(float(player_->heal()) / float(safeMaxHeal()), 0.0f, 1.0f);
    // Green is full in the upper half while red rises, then red is full while green fades. A share
    // of 0.75 gives red 0.5 and green 1, 0.5 gives both at 1, and 0.25 gives red 1 and green 0.5.
    // The share comes from the body's HP, so the colour can run ahead of the shrinking bar.
    if (share >= 0.5f) {
        setHealColorWithRed(1 - (share - 0.5f) * 2, 1, 0.3f);
    } else {
        setHealColorWithRed(1, 2 * share, 0.3f);
    }
}

void UnitCharacter::setHealColorWithRed(float red, float green, float blue) {
    if (healNow_ != nullptr) healNow_->setColor({colourByte(red), colourByte(green), colourByte(blue)});
}

void UnitCharacter::setStrength(int strength) {
    // Repeated values show nothing. With a limit of 100, a strength of 80 shows -20, a second 80
    // shows nothing, and 70 shows -30, the total spent rather than the last step.
    if (strength < limitMove_ && strength != currentStrength_) {
        currentStrength_ = strength;
        // What this turn has spent.
        showNumber(bounds::withinInt(std::int64_t{limitMove_} - strength), {0, 0, 255});
    }
    player_->setStrength(strength);
}

int UnitCharacter::teamByID() const { return teamOf(playerID_); }

void UnitCharacter::setWhiteName(bool white) {
    if (playerNameStroke_ != nullptr) playerNameStroke_->setColor(white ? kWhite : kOrange);
}

void UnitCharacter::setName(const std::string& name) {
    // The text is shown as given, without the cut to kNameLength, and the stored names stay
    // unchanged.
    if (playerNameStroke_ != nullptr) playerNameStroke_->setString(name);
}

// ---- turn arrow

void UnitCharacter::initNowTurn() {
    nowPlayer_ = platform::Sprite::create("mui_ten_cua_nhan_vat.png");
    nowPlayer_->setAnchorPoint({0.5f, 0.5f});
    nowPlayer_->setScale(0.25f);
    nowPlayer_->setVisible(false);
    nowPlayer_->setPosition(GameController::getResourcePositionByKey("BATTLE_NOW_PLAYER"));
    addChild(nowPlayer_);
    // Down 10 and up 10 in half a second, ending where it began. It is started once, when the
    // arrow is made.
    nowPlayer_->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {platform::MoveBy::create(0.25f, {0, -10}), platform::MoveBy::create(0.25f, {0, 10})})));
}

void UnitCharacter::setNowTurnVisible(bool visible) {
    // Hiding an arrow that was never shown creates nothing.
    if (nowPlayer_ == nullptr && visible) initNowTurn();
    if (nowPlayer_ != nullptr) nowPlayer_->setVisible(visible);
}

void UnitCharacter::isPLayerTurn() {
    if (isAnThan_) return;  // an invisible fighter shows no arrow
    setNowTurnVisible(true);
    // Resets the last shown value, so a strength equal to one shown in the previous turn still
    // gets its number.
    currentStrength_ = limitMove_;
}

void UnitCharacter::isPLayerNotTurn() { setNowTurnVisible(false); }

// ---- statuses

void UnitCharacter::setAnThan(bool invisible) {
    if (!invisible) {
        isAnThan_ = false;
        setVisible(true);
        if (shooter_ != nullptr) shooter_->nowSprite()->setOpacity(255);
        return;
    }
    isAnThan_ = true;
    const std::shared_ptr<Player> me = UIController::myInfo();
    // A viewer who is unknown or not in the list counts as side -1 and so does not match a fighter
    // listed on side 0 or above.
    const int viewerTeam = me != nullptr ? teamOf(me->IDDB()) : -1;
    if (teamByID() == viewerTeam) {  // an ally shows faintly, arrow and all
        if (shooter_ != nullptr) shooter_->nowSprite()->setOpacity(100);
        setNowTurnVisible(true);
    } else {
        setVisible(false);
        setNowTurnVisible(false);
    }
}

void UnitCharacter::setDongBang(bool frozen) {
    isDongBang_ = frozen;
    setFrozenVisible(frozen);
}

void UnitCharacter::setFrozenVisible(bool visible) {
    if (frozen_ == nullptr && visible) {
        frozen_ = platform::Sprite::create("frozen_spell.png");
        const bool orb = bossType_ == BOSS_ORB_WATER || bossType_ == BOSS_ORB_POISON || bossType_ == BOSS_ORB_EARTH;
        // Orbs get the ice at full size, other fighters at half.
        frozen_->setScale(orb ? 1.0f : 0.5f);
        frozen_->setPosition(pictureSpot());
        addChild(frozen_, 6);
    }
    if (frozen_ != nullptr) frozen_->setVisible(visible);
    if (isAnThan_ && visible) setAnThan(false);  // freezing ends invisibility
}

void UnitCharacter::setTrungDoc(bool poisoned) {
    // While this is set, damdage() leaves the pose alone.
    isPoison_ = poisoned;
    setPoisonEffectVisible(poisoned);
}

void UnitCharacter::setPoisonEffectVisible(bool visible) {
    if (visible && poisonMode_ == nullptr) {
        poisonMode_ = platform::ParticleSystem::createSmoke(20);
        poisonMode_->radialAccel = 10;
        poisonMode_->startColor = {0, 1, 0, 1};
        poisonMode_->endColor = {0, 1, 0, 1};
        poisonMode_->startSize = 8;
        poisonMode_->startSizeVar = 2;
        poisonMode_->endSize = 4;
        poisonMode_->endSizeVar = 2;
        poisonMode_->life = 1.0f;
        poisonMode_->lifeVar = 0.2f;
        poisonMode_->setScale(0.5f);
        poisonMode_->positionType = platform::ParticleSystem::PositionType::Relative;
        poisonMode_->blendAdditive = true;
        // Keeps the stopped smoke attached, so the same system can be started again for a later
        // poisoning.
        poisonMode_->autoRemoveOnFinish = false;
        poisonMode_->setPosition(pictureSpot());
        addChild(poisonMode_, 4);
    }
    if (poisonMode_ == nullptr) return;
    if (visible) {
        poisonMode_->setVisible(true);
        // A system halted by stopSystem() has to be restarted, as making it visible would not
        // bring new smoke.
        poisonMode_->resetSystem();
    } else {
        poisonMode_->stopSystem();
        poisonMode_->setVisible(false);
    }
}

// ---- death and rebirth

void UnitCharacter::handleDie() { showLife(ANIM_DIE, false); }

void UnitCharacter::handleReborn() { showLife(ANIM_REBORN, true); }

// Death hides the bar, the ring and the name, rebirth shows them; both end the frozen and
// poisoned looks.
void UnitCharacter::showLife(int animation, bool alive) {
    if (shooter_ != nullptr) shooter_->setAnimation_type(animation);
    // Any of these may be null, for instance when no ring maker is installed or the bar has not
    // been made.
    for (const platform::Node::Ptr& look : {platform::Node::Ptr(healFrame_), platform::Node::Ptr(healNow_), background_,
                                            platform::Node::Ptr(playerNameStroke_)})
        if (look != nullptr) look->setVisible(alive);
    // Only the looks end here; isDongBang_ and isPoison_ keep their values.
    setFrozenVisible(false);
    setPoisonEffectVisible(false);
    // Applies the new pose at once instead of waiting for the next update().
    if (shooter_ != nullptr) shooter_->updateAnimation();
}

// The part of this class's interface that only the tests use.

std::string UnitCharacter::pNameByID() const {
    std::string name = bossType_ == BOSS_PLAYER ? playerName_ : bossName_;
    if (bossType_ == BOSS_PLAYER) {
        // The list is read on each call, so a changed user name is picked up; the stored name is
        // the fallback.
        for (const auto& listed : ObjectRegistry::getInstance().playerList())
            if (listed != nullptr && listed->IDDB() == playerID_) {
                name = listed->username();
                break;
            }
    }
    return shortenedText(name, kNameLength);
}

}  // namespace tavix
