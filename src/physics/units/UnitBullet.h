#pragma once
// One bullet of a shot, replayed after the server decided everything about it: it waits its
// delay in frames, flies a local parabola for exactly the server's flight time, carves the
// terrain's collision bits at the server's explosion point one frame after its launch, blends
// a crater into the visible terrain at the end of the flight, shows its element explosion and
// then removes its own looks. The owner (the battle's fire replay, the tutorial) calls update()
// and shot() once a frame and reads isFinishMove (apply the damage pairs) and isEnd (remove the
// node). A flight that never ends by time (an unbounded flight time under an upward wind) ends
// as out of range after kMaxFlightSeconds, so it can never hold up the battle. Main thread only.

#include "physics/MutablePicture.h"
#include "physics/Orbit.h"
#include "physics/UnitMap.h"
#include "physics/Vector2.h"
#include "physics/units/ExplosionNodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

class SkarnelPhysicSystem;

class UnitBullet : public UnitObject {
public:
    using Ptr = std::shared_ptr<UnitBullet>;
    // _status values.
    enum Status { kWaiting = 0, kLaunched = 1, kFlying = 2, kArrived = 3 };
    static constexpr float kMaxFlightSeconds = 60.0f;  // the hit search's own bound
    static constexpr double kExplosionSeconds = 0.8;   // an explosion's looks, after which the bullet ends
    static constexpr int kHitTag = 1005;               // hit animation and special wave
    static constexpr int kTrailTag = -50;

    // initWithPlayerID:explosionX:explosionY:explosionID:atMap:damage:delayTime:shotX:shotY:
    // shotVeloX:shotVeloY:shotDur:mapWidth:mapHeight:scaleEffect:. The delay is in frames (1 or
    // more); the damage list holds (player id, damage) pairs one after the other.
    static Ptr create(int playerID, float explosionX, float explosionY, int explosionID,
                      const std::vector<std::shared_ptr<UnitMap>>& maps, std::vector<int> damage, int delayTime,
                      float shotX, float shotY, float shotVeloX, float shotVeloY, float shotDur, float mapWidth,
                      float mapHeight, float scaleEffect);
    UnitBullet();
    ~UnitBullet() override;

    // ---- the owner's per-frame calls
    void update(float seconds) override;  // the state machine
    void shot();                          // counts the delay down; launches on reaching 0
    void setHide();                       // hides the bullet and its trail (an invisible enemy's shot)
    void blendAtX(float x, float y);      // the end of the flight: explosion and crater (quiet: the crater)
    void releaseBullet();                 // removes the looks and sets isEnd
    // From now on the bullet flies, carves and blends its crater as before, but without its looks
    // and sounds: no flight sprite, tail, trail or explosion; it is released as it arrives (a
    // bullet that already arrived, at its next update). For a shot applied at once, its frames
    // run back to back.
    void setQuiet();
    const std::vector<int>& getDamageList() const { return damages_; }

    // ---- kinds, set by the owner after creation
    void setDanBang() { isIceBullet_ = true; }   // ice bullet: own picture, no tail, no carving
    void setDanBay() { isFlyBullet_ = true; }    // flying bullet: the same
    bool isExplosion() const { return isExplosion_; }
    void setIsExplosion(bool value) { isExplosion_ = value; }
    void setCanExplosion(bool value) { canExplosion_ = value; }
    int bulletEffectType() const { return bulletEffectType_; }   // element 101 .. 105; others plain
    void setBulletEffectType(int element) { bulletEffectType_ = element; }
    void setBulletScaleEffect(float scale);                        // crater and carving scale
    void setIsSpecialPower(bool value) { isSpecialPower_ = value; }
    bool isCameraFollow() const { return isCameraFollow_; }
    void setIsCameraFollow(bool value) { isCameraFollow_ = value; }

    // ---- read by the owner
    bool isFinishMove() const { return isFinishMove_; }
    void setIsFinishMove(bool value) { isFinishMove_ = value; }
    bool isEnd() const { return isEnd_; }
    bool isOutRange() const { return isOutRange_; }
    bool isShooting() const { return isShooting_; }
    int delayTime() const { return delayTime_; }
    float shotX() const { return shotX_; }
    float shotY() const { return shotY_; }
    const Vector2& mPosition() const { return mPosition_; }
    const Vector2& exPos() const { return exPos_; }

    // ---- looks (read by tests)

    // The crater pictures ("colorExplosion.png", "alphaExplosion.png") at a scale, read once per
    // scale and shared by every bullet; null when the picture is missing.
    static std::shared_ptr<const MutablePicture> craterPicture(const std::string& name, float scale);
    // imageWithImage:scaledToSize: the picture redrawn at a size as the device's screen draws it:
    // a tablet takes the size in points, anything else half of it. So on the desktop (no
    // tablet) the size comes out in pixels, the terrain's own points.
    static MutablePicture imageWithImage(const MutablePicture& picture, float width, float height);

private:
    void launchLooks();       // the flight sprite and its tail
    void initTailSprite();
    void particleFire();      // the trail, tinted by element
    void resetGravity(float seconds);  // one frame of the tail
    void updateParticle();             // one frame of the trail
    void particleExplosionElement(int element);  // the element's hit animation and special wave
    void particleExplosionFire();                // particleExplosionElement of each element
    void particleExplosionWater();
    void particleExplosionPoison();
    void particleExplosionEarth();
    void particleExplosionWind();
    void particleExplosion();                    // the plain explosion
    void releaseExplosion();
    void stopTrail();
    void endFlight(bool outOfRange);
    void blendCrater(float x, float y);  // the crater into the visible terrain, centred on the point

    std::shared_ptr<SkarnelPhysicSystem> world_;
    OrbitBullet mOrbit_;
    bool isFinishMove_ = false;
    bool isEnd_ = false;
    bool isOutRange_ = false;
    bool isExplosion_ = false;
    bool isIceBullet_ = false;
    bool isFlyBullet_ = false;
    platform::Sprite::Ptr bulletSprite_;
    std::vector<std::weak_ptr<UnitMap>> maps_;  // the battle's map units; only the first is used
    float shotX_ = 0, shotY_ = 0;
    float shotVx_ = 0, shotVy_ = 0;
    float shotDuration_ = 0;
    float bulletScaleEffect_ = 1.0f;
    float mapWidth_ = 0, mapHeight_ = 0;
    float bulletScale_ = 0;
    int delayTime_ = 0;
    int exID_ = 0;
    int tailCount_ = 0;
    int bulletEffectType_ = 0;
    BulletParticle::Ptr particle_;
    std::string bulletTailStr_;
    std::shared_ptr<const MutablePicture> colorEx_;
    std::shared_ptr<const MutablePicture> alphaEx_;
    std::vector<int> damages_;
    Vector2 centerVec_;
    Vector2 bulletPosVec_;
    Vector2 gravityVec_;
    std::vector<platform::Sprite::Ptr> bulletTailArray_;
    Vector2 mPosition_;
    Vector2 exPos_;
    bool canExplosion_ = false;
    int playerID_ = 0;
    bool isShooting_ = false;
    bool isCameraFollow_ = false;
    bool isSpecialPower_ = false;
    bool quiet_ = false;

public:
    // The part of this class's interface that only the tests use.
    const platform::Sprite::Ptr& bulletSprite() const { return bulletSprite_; }
    const std::vector<platform::Sprite::Ptr>& bulletTailArray() const { return bulletTailArray_; }
    const std::string& bulletTailStr() const { return bulletTailStr_; }
    const BulletParticle::Ptr& particle() const { return particle_; }
    const std::shared_ptr<const MutablePicture>& colorEx() const { return colorEx_; }
    const std::shared_ptr<const MutablePicture>& alphaEx() const { return alphaEx_; }
    static void forgetCraterPictures();  // tests

    // ---- kinds, set by the owner after creation
    bool isIceBullet() const { return isIceBullet_; }
    bool isFlyBullet() const { return isFlyBullet_; }
    bool canExplosion() const { return canExplosion_; }
    float bulletScaleEffect() const { return bulletScaleEffect_; }

    // The rest of this class's interface, which the game does not use.
    void setIsEnd(bool value) { isEnd_ = value; }
    void setIsOutRange(bool value) { isOutRange_ = value; }
    void setIsShooting(bool value) { isShooting_ = value; }
    void setDelayTime(int frames) { delayTime_ = frames; }
    int playerID() const { return playerID_; }
    void setPlayerID(int id) { playerID_ = id; }
    void setShotX(float x) { shotX_ = x; }
    void setShotY(float y) { shotY_ = y; }
    void setMPosition(const Vector2& position) { mPosition_.set(position); }
    void setExPos(const Vector2& position) { exPos_.set(position); }
    float bulletScale() const { return bulletScale_; }
    const OrbitBullet& orbit() const { return mOrbit_; }
    // The game marks the kinds with setDanBay and setDanBang.
    void setIsFlyBullet(bool flying) { isFlyBullet_ = flying; }
    void setIsIceBullet(bool ice) { isIceBullet_ = ice; }

    // ---- kinds, set by the owner after creation
    bool isSpecialPower() const { return isSpecialPower_; }
};

}  // namespace tavix
