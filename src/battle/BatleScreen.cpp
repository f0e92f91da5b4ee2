// The battle layer's scene, construction, set-up, camera operations, textures and destruction.

#include "battle/BatleScreen.h"

#include "battle/BackGroundLayer.h"
#include "battle/CameraView.h"
#include "battle/ChangeGateBossDialog.h"
#include "battle/ChatText.h"
#include "battle/HUDLayer.h"
#include "battle/ShotEffects.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/model/RoomRecords.h"
#include "physics/CollisionMapFile.h"
#include "physics/PhysicsWorld.h"
#include "physics/SkarnelPhysicSystem.h"
#include "physics/UnitMap.h"
#include "physics/units/UnitBullet.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Random.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace tavix::battle {

using platform::Point;

namespace {

// Held inside a function so that it exists by its first use, and returned by reference so that
// setTurnClock can replace it.
std::optional<TurnClock>& installedClock() {
    static std::optional<TurnClock> clock;  // none: the standard clock
    return clock;
}

TurnClock turnClock() { return installedClock() ? *installedClock() : TurnClock::standard(); }

}  // namespace

// The HUD is made first because the battle layer needs it, but added last so that it lies on top.
// The scene's child list keeps it alive; the battle layer holds only a weak reference.
std::shared_ptr<platform::Scene> BatleScreen::scene() {
    auto scene = platform::Scene::create();
    scene->addChild(BackGroundLayer::init());
    auto hud = HUDLayer::initAt({0, 0}, HUDLayer::kSize);
    scene->addChild(std::make_shared<BatleScreen>(hud));
    scene->addChild(hud);
    return scene;
}

// The map, the crater mask and the effects are made before the timeline takes over waiting
// messages and before updates are scheduled, since charge_ and shake_ are null until
// initParticleBullet. A null HUD is accepted. The HUD's two callbacks hold a bare `this`, so they
// may be called only while this layer lives.
BatleScreen::BatleScreen(const std::shared_ptr<HUDLayer>& hud) : hud_(hud), timeline_(*this, turnClock()) {
    setTouchEnabled(true);
    if (hud != nullptr) hud->setTarget(*this, [this] { exitGame(); }, [this] { doFire(); });
    GameResources::removeSpriteFrameForWaiting();  // does nothing here: each waiting room loads its own pictures
    initMap();
    initExplosion();
    initParticleBullet();
    lastTurnIsMine_ = false;
    cameraWillFollowBullet = true;
    setScale(1.0f);
    setAnchorPoint({0, 0});
    // The events that came after the last boss stage's start, in their order.
    timeline_.takeOver(ObjectRegistry::getInstance().nextStageMessages());
    scheduleUpdate();
}

BatleScreen::~BatleScreen() { platform::consoleDebug(" -= Dealloced: BatleScreen =-"); }

// The pointer is borrowed and is null once the HUD is gone: check it at each use and do not store
// it.
HUDLayer* BatleScreen::hud() const { return hud_.lock().get(); }

// Gives -1 when there is no player record.
int BatleScreen::myPlayerId() {
    const auto me = UIController::myInfo();
    return me != nullptr ? me->IDDB() : -1;
}

// The list keeps ownership of the result. Null means that no fighter has this id, so callers have
// to check.
UnitCharacter* BatleScreen::findCharacter(int playerId) const {
    for (const auto& character : characterList_)
        if (character->playerID() == playerId) return character.get();
    return nullptr;
}

// ---- set-up

void BatleScreen::initMap() {
    nowMap_ = ObjectRegistry::getInstance().map();
    // An empty map stands in for a missing one, so nowMap_ can be used without a null check from
    // here on.
    if (nowMap_ == nullptr) nowMap_ = std::make_shared<Map>();
    mapWidth_ = float(nowMap_->mapWidth());
    mapHeight_ = float(nowMap_->mapHeight());
    setPosition(0, 0);
    const MapPlan* collision = nowMap_->terrainCollisionPlan();
    if (collision == nullptr) return;  // a map without terrain: nothing to stand on or carve
    const MapPlan* colour = nowMap_->terrainColourPlan();
    // The terrain takes its position and its picture from the colour layer, so collision data
    // alone cannot place it. mapRefused_ records this, unlike the map without any terrain above,
    // which is accepted.
    if (colour == nullptr) {
        platform::consoleWarning("Battle map " + std::to_string(nowMap_->mapID()) + ": its terrain has no colour layer");
        mapRefused_ = true;
        return;
    }
    auto terrain = UnitMap::create(Vector2(float(colour->posX()), float(colour->posY())), colour->planSrcLink(),
                                   collision->planSrcLink());
    unitMap_.push_back(terrain);
    // Depth -1 puts the terrain below the fighters, which are added at depth 1.
    addChild(terrain, -1);
}

void BatleScreen::initExplosion() {
    // The crater every explosion carves, read anew for each battle.
    const auto mask = CollisionMapFile::loadFromBundle("alphamap.bin");
    if (!mask) {
        platform::consoleWarning("The explosion mask alphamap.bin is missing: shots carve nothing");
        return;
    }
    exData_ = mask->bits;
    if (auto world = physicsWorld()) world->registerExplosion(exData_, mask->width, mask->height);
}

// Has to run before particleEnergy, isShaking, lastPosition and the similar readers below, which
// use these pointers without a check.
void BatleScreen::initParticleBullet() {
    charge_ = std::make_unique<ChargeEffect>(*this, 2);
    shake_ = std::make_unique<ScreenShake>(*this);
}

void BatleScreen::initSpriteSheet() {
    for (const char* sheet : {"explosionSprite.plist", "spellSprite.plist", "voiceIcon.plist"})
        platform::SpriteFrameCache::addSpriteFramesWithFile(sheet);
    initUseItemEffect();
}

// Loads only what the present fighters need, so characterList_ must be filled first. Fighters of
// elements 103, 101 and 103 load the fire sheets and then the poison sheets, once each. Codes
// outside 101 to 105 are passed over, which also keeps the index within the five flags.
void BatleScreen::initElementSpriteSheet() {
    bool present[5] = {};
    for (const auto& character : characterList_) {
        const int element = character->elementType();
        if (element >= 101 && element <= 105) present[element - 101] = true;
    }
    // In the order fire, earth, water, poison, wind.
    static constexpr struct {
        int element;
        void (BatleScreen::*load)();
    } kLoaders[] = {{101, &BatleScreen::initFireElement},
                    {104, &BatleScreen::initEarthElement},
                    {102, &BatleScreen::initWaterElement},
                    {103, &BatleScreen::initPoisonElement},
                    {105, &BatleScreen::initWindElement}};
    for (const auto& entry : kLoaders)
        if (present[entry.element - 101]) (this->*entry.load)();
}

namespace {
void loadSheets(std::initializer_list<const char*> sheets) {
    for (const char* sheet : sheets) platform::SpriteFrameCache::addSpriteFramesWithFile(sheet);
}
}  // namespace

void BatleScreen::initFireElement() { loadSheets({"FireBullet.plist", "FireHit.plist"}); }
void BatleScreen::initEarthElement() { loadSheets({"EarthHit.plist"}); }
void BatleScreen::initWaterElement() { loadSheets({"WaterHit.plist", "WaterBullet.plist"}); }
void BatleScreen::initPoisonElement() { loadSheets({"PoisonBullet.plist", "PoisonHit.plist"}); }
void BatleScreen::initWindElement() { loadSheets({"wind.plist"}); }

void BatleScreen::initBackgroundMusic() {
    // With sound off nothing changes: music already playing is not stopped and ingameSound_ keeps
    // its earlier value.
    if (!GameController::getSound()) return;
    char name[32];
    std::snprintf(name, sizeof name, "ingame%d.mp3", platform::Random::between(0, 3));
    GameController::stopBackgroundMusic();
    ingameSound_ = name;
    GameController::playMusic(ingameSound_);
}

// Empties the caches for the whole program, not only for this battle, so sprite sheets have to be
// loaded again before their frames are next asked for. The flag is cleared with them.
void BatleScreen::removeAllTexture() {
    platform::SpriteFrameCache::removeAllSpriteFrames();
    platform::TextureCache::removeAllTextures();
    GameResources::setIsLoadSpellCharacter(false);
}

// ---- camera

void BatleScreen::setCameraTo(Point point, bool realTime) {
    // cancelCamera stops the centring only; checkCamera still keeps the view on the map.
    if (!cancelCamera) CameraView::centreOn(point, {mapWidth_, mapHeight_}, *this, realTime);
}

void BatleScreen::checkCamera() { CameraView::keepOnMap({mapWidth_, mapHeight_}, *this); }

void BatleScreen::moveCameraWithPlayer(UnitCharacter& character) {
    // Neither a touch nor a shot in progress loses the view to a walking fighter.
    if (isTouched || isFiring) return;
    const Vector2& at = character.player().mPosition();
    setCameraTo({at.x(), at.y()}, true);
}

void BatleScreen::followShot(Point at) {
    // A bullet high above the ground would leave nothing but sky between the HUD's rows: the view
    // follows it across, and up only as far as keeps the ground in sight (the ground under the
    // middle of the view kShotGroundShownAt up the screen, and some ground of the whole view at
    // least kShotGroundLowest up). The bullet shows again as it comes down.
    const float scale = getScale() > 0 ? getScale() : 1;
    // Screen distances are divided by the scale to become map distances: at scale 0.5, half the
    // screen's width covers twice as many map units.
    const float halfView = CameraView::kScreenWidth / 2 / scale;
    // The search spans the middle half of the view. The camera centres on `at`, so its height
    // decides where the ground appears. If kShotGroundShownAt lay 100 below the screen's middle,
    // ground at 300 and scale 0.5 would cap the height at 300 + 100 / 0.5 = 500.
    if (const auto ground = highestGroundAround(at.x, halfView / 2))
        at.y = std::min(at.y, *ground + (CameraView::kScreenHeight / 2 - kShotGroundShownAt) / scale);
    setCameraTo(at, true);
    // The centring was skipped, so the correction below must not move the view either.
    if (cancelCamera) return;
    const Point position = getPosition();
    // A map x appears at position.x + x * scale, so this solves for the x in the screen's middle,
    // read after the centring has moved the view. The search now covers the whole view.
    const auto ground = highestGroundAround((CameraView::kScreenWidth / 2 - position.x) / scale, halfView);
    // Ground at 300 and scale 0.5 appears at position.y + 150. Were kShotGroundLowest 50, a
    // position.y of -130 would show it at 20, and the view would be raised to -100.
    if (!ground || position.y >= kShotGroundLowest - *ground * scale) return;
    setPosition(position.x, kShotGroundLowest - *ground * scale);
    // The position was set directly, so it has to be brought back within the map's limits.
    checkCamera();
}

// Returns the top of the highest solid cell in the sampled columns of all terrain plans. An empty
// result means no world or no ground there, which differs from ground at height 0. Ground narrower
// than the column step can be missed.
std::optional<float> BatleScreen::highestGroundAround(float x, float halfWidth) const {
    const auto world = physicsWorld();
    if (world == nullptr) return std::nullopt;
    constexpr float kColumnStep = 4;  // the columns, sampled
    std::optional<float> best;
    for (const auto& plan : world->mListPlan()) {
        if (plan == nullptr || plan->pData == nullptr) continue;
        const float bottom = plan->lowerBound.y();
        for (float column = x - halfWidth; column <= x + halfWidth; column += kColumnStep) {
            // Rounded down, not towards zero: half a unit left of the plan gives -1 and is
            // skipped, where a plain cast would give column 0.
            const int cx = int(std::floor(column - plan->lowerBound.x()));
            if (cx < 0 || cx >= plan->width) continue;
            // Down from the top, no lower than the best found so far.
            const int lowest = best ? std::max(0, int(std::ceil(*best - bottom))) : 0;
            // With the bottom at 10 and a best of 50 the scan stops at row 40, whose top is 51;
            // row 39 would only equal the best.
            for (int cy = plan->height - 1; cy >= lowest; --cy) {
                if (!plan->solid(cx, cy)) continue;
                // One is added for the cell's upper edge. The scan comes from above, so the first
                // solid cell is the column's highest.
                best = bottom + float(cy + 1);
                break;
            }
        }
    }
    return best;
}

// The part of this class's interface that only the tests use.

const platform::ParticleSystem::Ptr& BatleScreen::particleEnergy() const { return charge_->energy(); }

// The phases are named one by one here and in isDoneLoadPhysic, not compared by order, so a phase
// added to StartPhase counts as not done until it is listed.
bool BatleScreen::isDoneLoading() const {
    const StartPhase phase = timeline_.startPhase();
    return phase == StartPhase::EveryoneLoaded || phase == StartPhase::Begun;
}

bool BatleScreen::isDoneLoadPhysic() const {
    const StartPhase phase = timeline_.startPhase();
    return phase == StartPhase::StoryRead || phase == StartPhase::PlayersAwaited || phase == StartPhase::Begun;
}

bool BatleScreen::isShaking() const { return shake_->isShaking(); }
platform::Point BatleScreen::lastPosition() const { return shake_->restPosition(); }

// Affects battles constructed afterwards, since the constructor reads the clock once. An empty
// value brings back the standard clock.
void BatleScreen::setTurnClock(std::optional<TurnClock> clock) { installedClock() = std::move(clock); }

// The rest of this class's interface, which the game does not use.

void BatleScreen::addPlayerToGame() {
    // A fighter held by another parent is not moved here. The view goes to the fighter whose turn
    // it is even during a touch, unlike in moveCameraWithPlayer; if no id matches whoFire, it
    // stays where it is.
    for (const auto& character : characterList_) {
        if (character->getParent() == nullptr) {  // a fighter is put into the world once
            character->addPlayerToMap();
            addChild(character, 1);
        } else if (character->getParent() == this) {
            reorderChild(character, 1);
        }
        if (character->playerID() == gameInfo_.whoFire()) {
            const Vector2& at = character->player().mPosition();
            setCameraTo({at.x(), at.y()}, true);
            character->isPLayerTurn();
        } else {
            character->isPLayerNotTurn();
        }
    }
}

void BatleScreen::addAllImageOfWaitingScene() { GameResources::addSpriteForWaitingScr(); }

void BatleScreen::removeDebugSprite() { removeChildByTag(kDebugSpriteTag, true); }

const platform::ParticleSystem::Ptr& BatleScreen::particleCenter() const { return charge_->centre(); }
int BatleScreen::energyRadius() const { return ChargeEffect::kEnergyRadius; }
float BatleScreen::particleTimePerform() const { return charge_->elapsed(); }
float BatleScreen::shakeScreenTimePerform() const { return shake_->elapsed(); }

}  // namespace tavix::battle
