/*
 * Replays one bullet as a small state machine. create() stores the shot's numbers, shot() counts
 * the delay down and sets kLaunched, and update() then steps through kFlying and kArrived back to
 * kWaiting. The terrain changes in two separate steps: processExplosion carves it just after
 * launch, and blendCrater paints the visible picture after arrival. Crater pictures come from one
 * cache shared by all bullets. Each path ends in releaseBullet(), which sets the end flag the
 * owner waits for.
 */
#include "physics/units/UnitBullet.h"

#include "core/GameController.h"
#include "physics/BitmapProcessing.h"
#include "physics/PhysicsWorld.h"
#include "physics/ScaledPicture.h"
#include "physics/SkarnelPhysicSystem.h"
#include "physics/Truncate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timers.h"

#include <cmath>
#include <map>

namespace tavix {
namespace {

// Built on first use and keyed by name and exact scale, so each scale has its own entry. Nothing
// locks the map, which ties it to one thread.
std::map<std::pair<std::string, float>, std::shared_ptr<const MutablePicture>>& craterPictures() {
    static std::map<std::pair<std::string, float>, std::shared_ptr<const MutablePicture>> pictures;
    return pictures;
}

}  // namespace

// Looks in the cache first. A scaled picture is made from the plain one by a call to itself at
// scale 1, which takes the reading branch, so the recursion is one level deep and the file is read
// once for all scales.
std::shared_ptr<const MutablePicture> UnitBullet::craterPicture(const std::string& name, float scale) {
    auto& pictures = craterPictures();
    const auto key = std::make_pair(name, scale);
    if (auto found = pictures.find(key); found != pictures.end()) return found->second;
    std::shared_ptr<const MutablePicture> picture;
    if (scale != 1.0f) {
        if (auto plain = craterPicture(name, 1.0f)) {
            // Redrawn at the scaled size, in pixels of the terrain picture.
            picture = std::make_shared<MutablePicture>(
                imageWithImage(*plain, float(plain->width()) * scale, float(plain->height()) * scale));
        }
    } else if (auto read = readPicture(name)) {
        picture = std::move(read);
    } else {
        platform::consoleWarning("Crater picture " + name + " missing; shots leave no visible crater");
    }
    // A null is stored too, so a missing file is tried and warned about once, not at every shot.
    // Only forgetCraterPictures() makes it look again.
    pictures.emplace(key, picture);
    return picture;
}

MutablePicture UnitBullet::imageWithImage(const MutablePicture& picture, float width, float height) {
    // A crater 40 wide at scale 1.5 arrives here as 60 and goes on as 60 on an iPad, as 30
    // elsewhere.
    const float points = GameController::isIPadDevice() ? 1.0f : 0.5f;
    return UnitMap::imageWithImage(picture, width * points, height * points);
}

UnitBullet::Ptr UnitBullet::create(int playerID, float explosionX, float explosionY, int explosionID,
                                   const std::vector<std::shared_ptr<UnitMap>>& maps, std::vector<int> damage,
                                   int delayTime, float shotX, float shotY, float shotVeloX, float shotVeloY,
                                   float shotDur, float mapWidth, float mapHeight, float scaleEffect) {
    auto bullet = std::make_shared<UnitBullet>();
    bullet->exPos_.setYValue(explosionX, explosionY);
    bullet->playerID_ = playerID;
    bullet->exID_ = explosionID;
    bullet->damages_ = std::move(damage);
    // Held weakly, so a bullet does not keep a map alive; blendCrater has to lock the pointer
    // before use.
    for (const auto& map : maps) bullet->maps_.push_back(map);
    bullet->delayTime_ = delayTime;
    bullet->shotX_ = shotX;
    bullet->shotY_ = shotY;
    bullet->shotVx_ = shotVeloX;
    bullet->shotVy_ = shotVeloY;
    bullet->shotDuration_ = shotDur;
    bullet->mapWidth_ = mapWidth;
    bullet->mapHeight_ = mapHeight;
    bullet->bulletEffectType_ = 0;
    // Goes through the setter because that also fetches the crater pictures for this scale.
    bullet->setBulletScaleEffect(scaleEffect);
    return bullet;
}

UnitBullet::UnitBullet() : world_(physicsWorld()) { setAnchorPoint({0.5f, 0.5f}); }

UnitBullet::~UnitBullet() = default;

void UnitBullet::setBulletScaleEffect(float scale) {
    bulletScaleEffect_ = scale;
    colorEx_ = craterPicture("colorExplosion.png", scale);
    alphaEx_ = craterPicture("alphaExplosion.png", scale);
}

void UnitBullet::shot() {
    delayTime_ -= 1;
    // Testing for exactly 0 launches once: a delay of 3 launches on the third call, and later
    // calls only count further below zero. A delay that starts at 0 becomes -1 and never launches.
    if (delayTime_ != 0) return;
    if (!quiet_) GameController::playSound("sound_fire.mp3");
    if (world_ != nullptr) {
        world_->setupOrbit(mOrbit_, Vector2(shotX_, shotY_), Vector2(shotVx_, shotVy_), 1.0f);
    }
    // Has to follow setupOrbit, whose own duration it replaces.
    mOrbit_.setMDurationMove(shotDuration_);  // the server's flight time, not the searched one
    _status = kLaunched;
    setPosition(shotX_, shotY_);
    if (quiet_) return;
    launchLooks();
    if (platform::Node* parent = getParent()) parent->reorderChild(self(), 1);
    particleFire();
}

// Only hides the looks that exist by now; releaseBullet() removes them later. The flag makes
// shot(), update() and blendAtX() skip the rest.
void UnitBullet::setQuiet() {
    quiet_ = true;
    setVisible(false);
    if (particle_ != nullptr) particle_->setVisible(false);
    for (const auto& tail : bulletTailArray_) tail->setVisible(false);
}

// Takes one state step per call. The launch step does not move the bullet, and the arrival step
// comes one call after the flight ended, so isFinishMove is already true before the crater is
// painted.
void UnitBullet::update(float seconds) {
    switch (_status) {
        case kLaunched:
            _status = kFlying;
            if (isExplosion_ && canExplosion_ && world_ != nullptr) {
                if (bulletScaleEffect_ == 1.0f) {
                    world_->processExplosion(exID_, exPos_, centerVec_);
                } else {
                    world_->processExplosion(exID_, exPos_, centerVec_, bulletScaleEffect_);
                }
            }
            break;
        case kFlying:
            if (world_ != nullptr && world_->getNextPos(mOrbit_, &bulletPosVec_, seconds)) {
                mPosition_.set(bulletPosVec_);
                setPosition(bulletPosVec_.x(), bulletPosVec_.y());
                isShooting_ = true;
                if (isVisible() && !quiet_) {
                    resetGravity(seconds);
                    updateParticle();
                }
                // Only the sides and the bottom count as leaving. A bullet above the map's top
                // flies on, since it can still come down inside.
                const bool leftTheMap = bulletPosVec_.x() < 0 || bulletPosVec_.x() > mapWidth_ || bulletPosVec_.y() < 0;
                if (leftTheMap || mOrbit_.mTimeLastMove() >= kMaxFlightSeconds) endFlight(true);
            } else {
                endFlight(false);
            }
            break;
        case kArrived:
            // Set before the blend, so that the explosion and crater happen once per flight.
            _status = kWaiting;
            blendAtX(exPos_.x(), exPos_.y());
            break;
        case kWaiting:
            // Quiet after it arrived: its looks' last wait is not waited for.
            if (quiet_ && delayTime_ <= 0 && !isEnd_) releaseBullet();
            break;
        default: break;
    }
}

void UnitBullet::endFlight(bool outOfRange) {
    _status = kArrived;
    isFinishMove_ = true;
    if (outOfRange) isOutRange_ = true;
}

void UnitBullet::blendAtX(float x, float y) {
    // A bullet that left the map shows no explosion and paints no crater; it is released straight
    // away.
    const bool explodes = isExplosion_ && !isOutRange_;
    if (quiet_) {  // the crater alone, and the bullet ends at once
        if (explodes && canExplosion_) blendCrater(x, y);
        releaseBullet();
        return;
    }
    if (explodes) {
        switch (bulletEffectType_) {
            case 101: particleExplosionFire(); break;
            case 102: particleExplosionWater(); break;
            case 103: particleExplosionPoison(); break;
            case 104: particleExplosionEarth(); break;
            case 105: particleExplosionWind(); break;
            default: particleExplosion(); break;
        }
        if (canExplosion_) {
            setVisible(true);  // a hidden enemy's bullet shows its explosion
            blendCrater(x, y);
        }
        // The pending call keeps the bullet alive until it has run.
        platform::Timers::after(kExplosionSeconds, [self = std::static_pointer_cast<UnitBullet>(shared_from_this())] {
            self->releaseBullet();
        });
    } else {
        releaseBullet();
    }
}

void UnitBullet::blendCrater(float x, float y) {
    const std::shared_ptr<UnitMap> map = maps_.empty() ? nullptr : maps_.front().lock();
    // The crater is only a look, so a map that is gone, a map without a picture or a missing
    // crater picture just skips it.
    if (map == nullptr || map->colorMapTexture() == nullptr || colorEx_ == nullptr || alphaEx_ == nullptr) return;
    // The terrain picture's rows run from the top, map points from the bottom: the crater is
    // centred on the explosion point.
    const int cornerX = truncateToInt(x - map->mapPosition().x() - float(alphaEx_->width()) / 2);
    // Flips y from bottom-up to top-down. With a map 600 high at position 0, a point at y 100 and
    // a crater 40 high, the top row is 600 - 100 - 20 = 480.
    const int cornerY = truncateToInt(map->contentHeight() + map->mapPosition().y() - y - float(alphaEx_->height()) / 2);
    BitmapProcessing::blendBitmap(colorEx_.get(), map->colorMapTexture().get(), alphaEx_.get(), cornerX, cornerY);
}

// Can run twice, when a bullet turned quiet during its explosion is released by update() and the
// pending timer follows. The second call finds no trail and an empty tail list.
void UnitBullet::releaseBullet() {
    if (particle_ != nullptr) {
        particle_->removeFromParent(true);
        particle_ = nullptr;
    }
    for (const auto& tail : bulletTailArray_) tail->removeFromParent(true);
    bulletTailArray_.clear();
    if (bulletSprite_ != nullptr) {
        bulletSprite_->stopAllActions();
        bulletSprite_->removeFromParent(true);
    }
    isEnd_ = true;
}

// Unlike setQuiet(), this keeps the launch sound and the explosion: blendAtX() makes the bullet
// visible again when it may carve.
void UnitBullet::setHide() {
    setVisible(false);
    if (particle_ != nullptr) particle_->setVisible(false);
}

// The part of this class's interface that only the tests use.

void UnitBullet::forgetCraterPictures() { craterPictures().clear(); }

}  // namespace tavix
