// The fire replay: the server's shot becomes one bullet unit per bullet, launched a second
// apart after a half-second charge effect at the launch point; the camera follows the first
// bullet; each arrival plays the explosion, shakes the screen and applies its damage pairs.
// Another player's shot first shows his ready pose for half a second.

#include "battle/ActionValues.h"
#include "battle/BatleScreen.h"
#include "battle/CameraView.h"
#include "battle/ShotEffects.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "physics/units/UnitBullet.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Action.h"
#include "platform/engine/Geometry.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace tavix::battle {

using enum BattleActionStatus;

namespace {

using Bullets = std::vector<std::shared_ptr<UnitBullet>>;

constexpr const char* kEnemyFireKey = "allowEnemyFire";

// The side of a player in the table's list; -1 when he is not there.
int teamOf(int playerId) {
    for (const auto& player : ObjectRegistry::getInstance().playerList())
        if (player->IDDB() == playerId) return player->team();
    return -1;
}

}  // namespace

// ---- making the bullets (kind 2, first frame)

BattleActionStatus BatleScreen::handle_fire(ActionObject& action) {
    const auto fire = valueAt<std::shared_ptr<BulletFireData>>(action, 0);
    UnitCharacter* shooter = fire != nullptr ? findCharacter(fire->whoFire()) : nullptr;
    if (shooter == nullptr) {
        platform::consoleWarning("A shot of a player without a fighter is not replayed");
        return ACTION_DONE;
    }
    auto bullets = std::make_shared<Bullets>();
    const auto& records = fire->bullets();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BulletDataNextTurn& record = records[i];
        if (shooter->playerID() != myPlayerId()) {
            if (record.expX() < record.posX()) {
                shooter->flipToLeft();
            } else {
                shooter->flipToRight();
            }
        }
        const float scale = record.scale();
        auto bullet = UnitBullet::create(shooter->playerID(), record.expX(), record.expY(), 0, unitMap_, record.person(),
                                         int(i) * kBulletInterval + kFirstBulletDelay, record.posX(), record.posY(),
                                         record.dirX(), record.dirY(), record.durMove(), mapWidth_, mapHeight_, scale);
        bullet->setIsSpecialPower(static_cast<std::int8_t>(fire->shootSpecial()) != 0);
        bullet->setIsCameraFollow(i == 0);
        bullet->setBulletScaleEffect(scale);
        if (fire->type() == BulletFireData::kIceBullet) {
            bullet->setDanBang();
            bullet->setIsExplosion(false);
        } else if (fire->type() == BulletFireData::kFlyingBullet || fire->type() == BulletFireData::kFlyingBulletToo) {
            bullet->setDanBay();
            bullet->setIsExplosion(false);
        } else {
            bullet->setIsExplosion(true);
            bullet->setCanExplosion(mapCanExplose_);
            bullet->setBulletEffectType(shooter->elementType());
        }
        addChild(bullet, 1);
        bullets->push_back(std::move(bullet));
    }
    action.setValues({bullets});
    return ACTION_WAITING;
}

double BatleScreen::shotSeconds(const BulletFireData& fire) const {
    // Each bullet's delay and flight (a flight ends by the longest), the last explosion's looks,
    // and another player's ready pose before it all.
    double longest = 0;
    const auto& records = fire.bullets();
    for (std::size_t i = 0; i < records.size(); ++i) {
        const double delay = double(int(i) * kBulletInterval + kFirstBulletDelay) * platform::kFrameStep;
        const double flight = std::clamp(double(records[i].durMove()), 0.0, double(UnitBullet::kMaxFlightSeconds));
        longest = std::max(longest, delay + flight);
    }
    const double ready = fire.whoFire() != myPlayerId() ? kEnemyReadySeconds : 0;
    return ready + longest + UnitBullet::kExplosionSeconds;
}

// ---- waiting for the ready pose, then flying (kind 2, every frame)

BattleActionStatus BatleScreen::handle_animation_fire(ActionObject& action, float dt) {
    const auto bullets = valueAt<std::shared_ptr<Bullets>>(action, 0);
    if (bullets == nullptr) return ACTION_DONE;
    if (gameInfo_.whoFire() == myPlayerId()) return fireBullet(dt, *bullets);
    UnitCharacter* shooter = findCharacter(gameInfo_.whoFire());
    if (enemyFired_) {
        if (shooter != nullptr && shooter->shooter() != nullptr) shooter->shooter()->setAnimation_type(ANIM_READY_FIRE);
        scheduleOnce(kEnemyFireKey, [this](float) { allowEnemyFire(); }, kEnemyReadySeconds);
        enemyFired_ = false;
        return ACTION_WAITING;
    }
    if (!canFire_) return ACTION_WAITING;  // the ready pose still shows
    return fireBullet(dt, *bullets);
}

void BatleScreen::allowEnemyFire() {
    canFire_ = true;
    if (UnitCharacter* shooter = findCharacter(gameInfo_.whoFire()); shooter != nullptr && shooter->shooter() != nullptr)
        shooter->shooter()->setAnimation_type(ANIM_FIRE);
}

// ---- one frame of the bullets

BattleActionStatus BatleScreen::fireBullet(float dt, Bullets& bullets, bool shown) {
    if (shown && cancelCamera) cameraWillFollowBullet = false;
    UnitCharacter* shooter = findCharacter(gameInfo_.whoFire());
    if (shooter == nullptr) {
        // The turn's shooter has no fighter here: the shot cannot be replayed.
        platform::consoleWarning("The shooter of a shot has no fighter: the shot ends");
        endShot(bullets);
        return ACTION_DONE;
    }
    for (const auto& bullet : bullets) {
        bullet->update(dt);
        if (shown && !isTouched && cameraWillFollowBullet && bullet->isCameraFollow() && CameraView::isFinish() &&
            bullet->isShooting()) {
            followShot({bullet->mPosition().x(), bullet->mPosition().y()});
            isFiring = true;
        }
        if (bullet->isFinishMove()) {
            if (shown && bullet->isExplosion() && !bullet->isOutRange()) {
                GameController::playSound("sound_explosion.mp3");
                shake_->shakeScreen();
            }
            hitFighters(*bullet, shown);
            bullet->setIsFinishMove(false);
            break;  // no later bullet moves in an arrival's frame
        }
        if (shown && shooter->isAnThan() && teamOf(shooter->playerID()) != teamOf(myPlayerId())) bullet->setHide();
        bullet->shot();
        if (shown && bullet->delayTime() == 30 && bullet->isVisible()) {
            charge_->configParticleFire({bullet->shotX(), bullet->shotY()}, bullet->bulletEffectType());
        }
    }
    if (!shown) {
        std::erase_if(bullets, [](const auto& bullet) {
            if (!bullet->isEnd()) return false;
            bullet->removeFromParent(true);
            return true;
        });
    } else if (const auto ended =
                   std::find_if(bullets.begin(), bullets.end(), [](const auto& bullet) { return bullet->isEnd(); });
               ended != bullets.end()) {
        (*ended)->removeFromParent(true);
        bullets.erase(ended);
        cameraWillFollowBullet = false;
    }
    return bullets.empty() ? ACTION_DONE : ACTION_WAITING;
}

void BatleScreen::hitFighters(const UnitBullet& bullet, bool shown) {
    const auto& damages = bullet.getDamageList();
    for (std::size_t i = 0; i + 1 < damages.size(); i += 2) {
        // A player with two fighters loses on both.
        for (const auto& character : characterList_) {
            if (character->playerID() != damages[i]) continue;
            character->damdage(damages[i + 1], false);
            if (shown && character->bossType() == kGateBoss) hit_gate_animation();
        }
    }
}

// ---- the whole shot at once (a catch-up after a pause)

BattleActionStatus BatleScreen::fireAtOnce(ActionObject& action) {
    // The bullets as the replay makes them, unless it has made them already (a shot under way).
    const bool made = valueAt<std::shared_ptr<Bullets>>(action, 0) != nullptr;
    if (!made && handle_fire(action) == ACTION_DONE) return ACTION_DONE;
    // No ready pose: the bullets go at once.
    unschedule(kEnemyFireKey);
    enemyFired_ = false;
    canFire_ = true;
    const auto bullets = valueAt<std::shared_ptr<Bullets>>(action, 0);
    if (bullets == nullptr || findCharacter(gameInfo_.whoFire()) == nullptr) {
        if (bullets != nullptr) endShot(*bullets);
        return ACTION_DONE;
    }
    // The replay's frames back to back: each bullet launches, carves, flies and blends its crater
    // in the frame it would have, so the terrain ends up as the replay leaves it.
    const float dt = float(platform::kFrameStep);
    for (const auto& bullet : *bullets) bullet->setQuiet();
    for (int frame = 0; !bullets->empty() && frame < kMostCatchUpFrames; ++frame) fireBullet(dt, *bullets, false);
    endShot(*bullets);
    return ACTION_DONE;
}

void BatleScreen::endShot(Bullets& bullets) {
    for (const auto& bullet : bullets) bullet->removeFromParent(true);
    bullets.clear();
}

// ---- the gate's flash

void BatleScreen::hit_gate_animation() {
    if (boss_gate_ == nullptr) return;
    boss_gate_->runAction(
        platform::Sequence::create({platform::TintTo::create(0.1f, 255, 0, 0), platform::TintTo::create(0.25f, 255, 255, 255)}));
}

}  // namespace tavix::battle
