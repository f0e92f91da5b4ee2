// The fighter picture's animations: which one to start when, and the frames each plays.

#include "physics/units/Shooter.h"

#include "platform/engine/Action.h"
#include "platform/engine/Clock.h"

namespace tavix {
namespace {

using platform::SpriteFramePtr;

// The values index FrameLists::frames, so every table below must list its frames in this same
// order. kKinds stays last because it sizes the array.
enum Kind { kHold, kHoldImmortal, kMove, kReadyFire, kFire, kDamaged, kFallDown, kKinds };

// Frame numbers per animation kind: a boss sheet's, and the winged boss's wing sheet's.
struct FrameLists {
    std::array<std::vector<int>, kKinds> frames;
};

// The seven lists stand in Kind order. Here only damaged shows frames 3 and 4, and the other kinds
// draw on 1 and 2.
const FrameLists kPrincess{{{{1, 2}, {1}, {1, 2}, {1, 2}, {1, 2}, {3, 4}, {1, 2}}}};
const FrameLists kPoison{{{{1, 2}, {1}, {1, 2}, {6, 7}, {8, 9}, {12, 13}, {1, 2}}}};
const FrameLists kArcher{{{{1, 2}, {1}, {1, 2}, {6, 7}, {8, 9}, {12, 13}, {1, 2, 3}}}};
// A repeated number holds that picture longer, because every entry gets an equal share of the
// time. Over the 0.8 second boss stand the seven entries last about 0.11 seconds each, so frame 4
// stays for about 0.57 seconds.
const FrameLists kOrb{{{{2, 3, 4, 4, 4, 4, 4}, {1}, {1, 2}, {6, 7}, {8, 9}, {3, 4}, {1, 2}}}};
const FrameLists kMiniAndValkyrie{{{{1, 2}, {1}, {10, 11}, {6, 7}, {8, 9}, {12, 13}, {1, 2, 3}}}};
const FrameLists kWings{{{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {6, 7}, {8, 9}, {10, 11}, {1, 2, 3, 4, 5}}}};
// Seven empty lists: animationWithFrame returns at once on them, so a boss type without a table
// keeps the picture it has.
const FrameLists kNone{};

const FrameLists& framesOfBoss(int bossType) {
    switch (bossType) {
        case BOSS_PRINCESS: return kPrincess;
        case BOSS_POISON: return kPoison;
        case BOSS_ARCHER: return kArcher;
        case BOSS_ORB_WATER:
        case BOSS_ORB_POISON:
        case BOSS_ORB_EARTH: return kOrb;
        case BOSS_MINI:
        case BOSS_VALKYRIE: return kMiniAndValkyrie;
        default: return kNone;
    }
}

}  // namespace

// Each pair is a cell's x and y on the sheet. A cell that yields no frame is skipped, so the
// result can be shorter than the request, or empty.
std::vector<SpriteFramePtr> Shooter::poses(std::initializer_list<std::pair<int, int>> cells) const {
    std::vector<SpriteFramePtr> frames;
    for (const auto& [x, y] : cells)
        if (auto frame = getFrameAtX(x, y)) frames.push_back(std::move(frame));
    return frames;
}

// A frame the sheet lacks is left out, so a short sheet plays what it has.
std::vector<SpriteFramePtr> Shooter::sheetFrames(const std::vector<int>& numbers) const {
    std::vector<SpriteFramePtr> frames;
    for (int n : numbers)
        if (auto frame = getFrame(n)) frames.push_back(std::move(frame));
    return frames;
}

std::vector<SpriteFramePtr> Shooter::wingFrames(const std::vector<int>& numbers) const {
    std::vector<SpriteFramePtr> frames;
    for (int n : numbers)
        if (auto frame = getWingFrame(n)) frames.push_back(std::move(frame));
    return frames;
}

// Ordinary fighters pick their poses by sheet cell, bosses by frame number from their type's
// table. animation_time_ must be set before the call, since the frame duration is worked out from
// it. A boss's kind indexes the arrays unchecked and has to be below kKinds.
void Shooter::play(int kind) {
    if (!isBoss_) {
        switch (kind) {
            case kHold:
            case kHoldImmortal: animationWithFrame(poses({{0, 0}})); break;
            case kMove: animationWithFrame(poses({{1, 2}})); break;
            case kReadyFire: animationWithFrame(poses({{1, 0}, {2, 0}})); break;
            case kFire: animationWithFrame(poses({{0, 1}, {1, 1}})); break;
            case kDamaged: animationWithFrame(poses({{2, 2}})); break;
            case kFallDown: animationWithFrame(poses({{2, 1}})); break;
            default: break;
        }
        return;
    }
    animationWithFrame(sheetFrames(framesOfBoss(bossType_).frames[std::size_t(kind)]));
    if (isWing_) updateWingAnimationWithFrame(wingFrames(kWings.frames[std::size_t(kind)]));
}

void Shooter::hold() { play(kHold); }
void Shooter::holdImortal() { play(kHoldImmortal); }
void Shooter::move() { play(kMove); }
void Shooter::readyFire() { play(kReadyFire); }
void Shooter::fire() { play(kFire); }
void Shooter::fallDown() { play(kFallDown); }
void Shooter::damaged() { play(kDamaged); }

void Shooter::updateAnimation() {
    if (!doneLoadingResources_ || bossType_ == BOSS_GATE) return;
    const double now = platform::Clock::now();
    // Goes on only when the current animation has run its time or another type is wanted. A
    // fighter that keeps standing restarts its pose after more than 0.25 seconds, while a switch
    // to moving takes effect on the next call.
    if (!(now - beginAnimationTime_ > animation_time_ || animationType_ != animation_type_old_)) return;
    beginAnimationTime_ = now;
    // While dead, every request but ANIM_REBORN is dropped. After a rebirth the wanted type is
    // ANIM_STAND while the old one is still ANIM_DIE, so the next call sees a change and starts
    // standing without waiting.
    if (isDie_) {
        if (animationType_ == ANIM_REBORN) {
            reborn();
            isDie_ = false;
            animationType_ = ANIM_STAND;
        }
        return;
    }
    const bool boss = isBoss_;
    switch (animationType_) {
        case ANIM_STAND:
            // Serves twice: as the length the frames are spread over and as the wait before a
            // restart. It therefore has to be set before the pose starts.
            animation_time_ = boss ? 0.8f : 0.25f;
            if (isImortal_) holdImortal();
            else hold();
            animation_type_old_ = ANIM_STAND;
            break;
        case ANIM_HOLD:
            animation_time_ = boss ? 0.8f : 0.25f;
            hold();
            break;
        case ANIM_MOVE:
            animation_time_ = boss ? 0.8f : 0.1f;
            move();
            animation_type_old_ = ANIM_MOVE;
            break;
        case ANIM_READY_FIRE:
        case ANIM_FIRE:  // once, then the last pose stays while still wanted
            if (animation_type_old_ != animationType_) {
                animation_time_ = 1.0f;
                if (animationType_ == ANIM_FIRE) fire();
                else readyFire();
            }
            animation_type_old_ = animationType_;
            break;
        case ANIM_FALL_DOWN:
            animation_time_ = 0.25f;
            fallDown();
            animation_type_old_ = ANIM_FALL_DOWN;
            break;
        case ANIM_DAMAGED:
            // An immortal fighter shows no damage pose and keeps its earlier animation time. The
            // type is still recorded as old below, so the request does not count as a change on
            // each call.
            if (!isImortal_) {
                animation_time_ = 0.75f;
                damaged();
            }
            animation_type_old_ = ANIM_DAMAGED;
            break;
        case ANIM_DIE:
            animation_time_ = boss ? 0.8f : 0.5f;
            // Sends later calls into the dead branch above, so die() is not run again until a
            // rebirth.
            isDie_ = true;
            die();
            animation_type_old_ = ANIM_DIE;
            break;
        default: break;
    }
}

// Plays the frames once over the animation's time and stays on the last; animations still
// running on the sprite (the idle bob) go on.
void Shooter::animationWithFrame(const std::vector<SpriteFramePtr>& frames) {
    if (frames.empty()) return;
    // The time is shared evenly: a boss firing frames 8 and 9 over 1 second shows each for 0.5
    // seconds.
    auto animation = platform::Animation::create(frames, animation_time_ / float(frames.size()));
    nowSprite_->runAction(platform::Animate::create(animation, false));
}

void Shooter::updateWingAnimationWithFrame(const std::vector<SpriteFramePtr>& frames) {
    if (wingSprite_ == nullptr) return;
    // The wing loop repeats forever, so the old one has to be stopped or the loops would pile up
    // on the sprite. This comes before the empty check, so an empty list leaves the wings still.
    wingSprite_->stopAllActions();
    if (frames.empty()) return;
    auto animation = platform::Animation::create(frames, animation_time_ / float(frames.size()));
    wingSprite_->runAction(platform::RepeatForever::create(platform::Animate::create(animation, false)));
}

void Shooter::die() {
    nowSprite_->setVisible(false);
    // The dead picture is built at an ordinary fighter's first death and then kept, since reborn()
    // only hides it. A boss gets none here and shows one only if it already exists.
    if (!isBoss_ && deadSprite_ == nullptr) initDeadSprite();
    if (deadSprite_ != nullptr) deadSprite_->setVisible(true);
}

void Shooter::reborn() {
    nowSprite_->setVisible(true);
    if (deadSprite_ != nullptr) deadSprite_->setVisible(false);
}

}  // namespace tavix
