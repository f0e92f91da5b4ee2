// The fire replay: the server's shot becomes one bullet unit per bullet, launched a second
// apart after a half-second charge effect at the launch point; the camera follows the first
// bullet; each arrival plays the explosion, shakes the screen and applies its damage pairs.
// Another player's shot first shows his ready pose for half a second.

#include "battle/ActionValues.h"
#include "battle/BatleScreen.h"
#include "battle/CameraView.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "physics/units/UnitBullet.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Action.h"
#include "platform/engine/Random.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace tavix::battle {

namespace {

using Bullets = std::vector<std::shared_ptr<UnitBullet>>;
using platform::Color4F;

constexpr const char* kEnemyFireKey = "allowEnemyFire";
constexpr const char* kChargeKey = "updateParticleFire";
constexpr const char* kShakeKey = "shakeScreenSel";
constexpr float kChargeLife = 0.2f;

// The side of a player in the table's list; -1 when he is not there.
int teamOf(int playerId) {
    for (const auto& player : ObjectRegistry::getInstance().playerList())
        if (player->IDDB() == playerId) return player->team();
    return -1;
}

struct ChargeColours {
    Color4F ringStart, ringEnd, centre;
};

ChargeColours chargeColours(int element) {
    const auto c = [](int r, int g, int b, int a) { return Color4F::fromBytes(r, g, b, a); };
    switch (element) {
        case 101: return {c(255, 0, 0, 150), c(255, 0, 0, 255), c(255, 0, 0, 255)};
        case 102: return {c(0, 255, 255, 150), c(0, 255, 255, 255), c(0, 255, 255, 255)};
        case 103: return {c(85, 189, 85, 150), c(85, 189, 85, 255), c(85, 189, 85, 255)};
        case 104: return {c(44, 41, 29, 150), c(44, 41, 29, 255), c(44, 41, 29, 255)};
        case 105: return {c(255, 255, 255, 255), c(255, 255, 255, 100), c(0, 255, 255, 255)};
        default: return {c(200, 200, 200, 150), c(200, 200, 200, 255), c(200, 200, 200, 255)};
    }
}

}  // namespace

// ---- making the bullets (kind 2, first frame)

void BatleScreen::handle_fire(ActionObject& action) {
    const auto fire = valueAt<std::shared_ptr<BulletFireData>>(action, 0);
    UnitCharacter* shooter = fire != nullptr ? findCharacter(fire->whoFire()) : nullptr;
    if (shooter == nullptr) {
        platform::consoleLog("A shot of a player without a fighter is not replayed");
        actionStatus_ = ACTION_DONE;
        return;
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
    actionStatus_ = ACTION_WAITING;
}

// ---- waiting for the ready pose, then flying (kind 2, every frame)

void BatleScreen::handle_animation_fire(ActionObject& action, float dt) {
    const auto bullets = valueAt<std::shared_ptr<Bullets>>(action, 0);
    if (bullets == nullptr) {
        actionStatus_ = ACTION_DONE;
        return;
    }
    if (gameInfo_.whoFire() == myPlayerId()) {
        fireBullet(dt, *bullets);
        return;
    }
    UnitCharacter* shooter = findCharacter(gameInfo_.whoFire());
    if (enemyFired_) {
        if (shooter != nullptr && shooter->shooter() != nullptr) shooter->shooter()->setAnimation_type(ANIM_READY_FIRE);
        scheduleOnce(kEnemyFireKey, [this](float) { allowEnemyFire(); }, kEnemyReadySeconds);
        enemyFired_ = false;
        return;
    }
    if (!canFire_) return;  // the ready pose still shows
    fireBullet(dt, *bullets);
}

void BatleScreen::allowEnemyFire() {
    canFire_ = true;
    if (UnitCharacter* shooter = findCharacter(gameInfo_.whoFire()); shooter != nullptr && shooter->shooter() != nullptr)
        shooter->shooter()->setAnimation_type(ANIM_FIRE);
}

// ---- one frame of the bullets

void BatleScreen::fireBullet(float dt, Bullets& bullets) {
    if (cancelCamera) cameraWillFollowBullet = false;
    UnitCharacter* shooter = findCharacter(gameInfo_.whoFire());
    if (shooter == nullptr) {
        // The turn's shooter has no fighter here: the shot cannot be replayed.
        platform::consoleLog("The shooter of a shot has no fighter: the shot ends");
        endShot(bullets);
        return;
    }
    for (const auto& bullet : bullets) {
        bullet->update(dt);
        if (!isTouched && cameraWillFollowBullet && bullet->isCameraFollow() && CameraView::isFinish() &&
            bullet->isShooting()) {
            setCameraTo({bullet->mPosition().x(), bullet->mPosition().y()}, true);
            isFiring = true;
        }
        if (bullet->isFinishMove()) {
            if (bullet->isExplosion() && !bullet->isOutRange()) {
                GameController::playSound("sound_explosion.mp3");
                shakeScreen();
            }
            const auto& damages = bullet->getDamageList();
            for (std::size_t i = 0; i + 1 < damages.size(); i += 2) {
                // A player with two fighters loses on both.
                for (const auto& character : characterList_) {
                    if (character->playerID() != damages[i]) continue;
                    character->damdage(damages[i + 1], false);
                    if (character->bossType() == kGateBoss) hit_gate_animation();
                }
            }
            bullet->setIsFinishMove(false);
            break;  // no later bullet moves in an arrival's frame
        }
        if (shooter->isAnThan() && teamOf(shooter->playerID()) != teamOf(myPlayerId())) bullet->setHide();
        bullet->shot();
        if (bullet->delayTime() == 30 && bullet->isVisible()) {
            configParticleFire(bullet->shotX(), bullet->shotY(), bullet->bulletEffectType());
        }
    }
    const auto ended = std::find_if(bullets.begin(), bullets.end(), [](const auto& bullet) { return bullet->isEnd(); });
    if (ended != bullets.end()) {
        (*ended)->removeFromParent(true);
        bullets.erase(ended);
        cameraWillFollowBullet = false;
    }
    if (bullets.empty()) actionStatus_ = ACTION_DONE;
}

void BatleScreen::endShot(Bullets& bullets) {
    for (const auto& bullet : bullets) bullet->removeFromParent(true);
    bullets.clear();
    actionStatus_ = ACTION_DONE;
}

// ---- the charge effect

void BatleScreen::configParticleFire(float x, float y, int element) {
    const ChargeColours colours = chargeColours(element);
    const auto texture = platform::TextureCache::addImage("fire.png");
    // What the two share: additive sparks of a fifth of a second at the point, that follow it.
    const auto sparks = [&](platform::ParticleSystem& p, int total, float duration, Color4F start, Color4F end) {
        p.setTotalParticles(total);
        p.duration = duration;
        p.gravity = {0, 0};
        p.setPosition(x, y);
        p.life = kChargeLife;
        p.lifeVar = 0;
        p.positionType = platform::ParticleSystem::PositionType::Relative;
        p.setTexture(texture);
        p.blendAdditive = true;
        p.startColor = start;
        p.endColor = end;
    };
    // The ring: its sparks fly in from a circle of the charge radius (turned every frame below).
    auto& ring = *particleEnergy_;
    sparks(ring, 15, platform::ParticleSystem::kDurationInfinity, colours.ringStart, colours.ringEnd);
    ring.speed = float(kEnergyRadius) / kChargeLife;
    ring.emissionRate = float(ring.getTotalParticles()) / kChargeLife;
    ring.startSize = 3, ring.startSizeVar = 1, ring.endSize = 8;
    ring.resetSystem();
    // The centre: a glow that swells for half a second.
    auto& centre = *particleCenter_;
    sparks(centre, 3, kChargeSeconds, colours.centre, colours.centre);
    centre.emissionRate = ring.emissionRate;
    centre.startSize = 1, centre.startSizeVar = 0, centre.endSize = 25;
    centre.resetSystem();
    schedule(kChargeKey, [this](float step) { updateParticleFire(step); });
}

void BatleScreen::updateParticleFire(float dt) {
    particleTimePerform_ += dt;
    // Each new spark starts on the ring and flies to its centre, arriving as it dies.
    const int degrees = platform::Random::between(0, 359);
    const float radians = float(degrees) * 3.14159265f / 180;
    particleEnergy_->sourcePosition = {std::sin(radians) * float(kEnergyRadius), std::cos(radians) * float(kEnergyRadius)};
    particleEnergy_->angle = float(270 - degrees);
    if (particleTimePerform_ < kChargeSeconds) return;
    unschedule(kChargeKey);
    particleTimePerform_ = 0;
    particleEnergy_->stopSystem();
    particleCenter_->stopSystem();
}

// ---- the screen shake and the gate's flash

void BatleScreen::shakeScreen() {
    GameController::device_rung();
    // A shake that runs already goes on and keeps its rest position: the layer never ends off it.
    if (isShaking()) return;
    lastPosition_ = getPosition();
    schedule(kShakeKey, [this](float step) { shakeScreenSel(step); });
}

bool BatleScreen::isShaking() const { return isScheduled(kShakeKey); }

void BatleScreen::shakeScreenSel(float dt) {
    shakeScreenTimePerform_ += dt;
    const auto offset = [] { return float(platform::Random::between(0, 9) - 5); };
    const float dx = offset();
    setPosition(lastPosition_.x + dx, lastPosition_.y + offset());
    if (shakeScreenTimePerform_ < kShakeSeconds) return;
    unschedule(kShakeKey);
    shakeScreenTimePerform_ = 0;
    setPosition(lastPosition_);
}

void BatleScreen::hit_gate_animation() {
    if (boss_gate_ == nullptr) return;
    boss_gate_->runAction(
        platform::Sequence::create({platform::TintTo::create(0.1f, 255, 0, 0), platform::TintTo::create(0.25f, 255, 255, 255)}));
}

}  // namespace tavix::battle
