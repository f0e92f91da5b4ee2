// The tutorial's scene and mechanics: the bundled terrain, the own character and its dial, the
// frame update, the turn reset, the local shot with its hit test, charge and shake, the camera
// with drag and pinch zoom, and leaving or starting again. The lessons are in TutorialLessons.cpp.

#include "battle/TutorialScreen.h"

#include "battle/AngleLayer.h"
#include "battle/BackGroundLayer.h"
#include "battle/CameraView.h"
#include "battle/FighterRest.h"
#include "battle/HUDLayer.h"
#include "battle/PinchZoom.h"
#include "battle/ShotEffects.h"
#include "battle/TutorialDialog.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "handlers/HandlerFrame.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "physics/Blast.h"
#include "physics/CollisionMapFile.h"
#include "physics/PhysicsWorld.h"
#include "physics/UnitMap.h"
#include "physics/units/UnitBullet.h"
#include "physics/units/UnitCharacter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <algorithm>
#include <cmath>

namespace tavix::battle {

using platform::Point;

namespace {
constexpr double kPi180 = 0.0174532923847437;  // pi / 180 in single precision, as the dial's degrees are turned
}  // namespace

// The HUD is made first because the screen's constructor needs it, but added last so that it is
// drawn over the map. The scene owns both; the screen itself keeps only a weak pointer to the HUD.
std::shared_ptr<platform::Scene> TutorialScreen::scene() {
    auto scene = platform::Scene::create();
    scene->addChild(BackGroundLayer::initTutorial());
    auto hud = HUDLayer::initAt({0, 0}, HUDLayer::kSize);
    scene->addChild(std::make_shared<TutorialScreen>(hud));
    scene->addChild(hud);
    return scene;
}

TutorialScreen::TutorialScreen(const std::shared_ptr<HUDLayer>& hud) : hud_(hud) {
    setTouchEnabled(true);
    if (hud != nullptr) {
        hud->setTutorialHud();
        hud->resetWind(0, 0);
        hud->setTarget(*this, [this] { exitGame(); }, [this] { doFire(); });  // the HUD keeps no item action
    }
    hand_up_ = platform::TextureCache::addImage("touch_up.png");
    hand_down_ = platform::TextureCache::addImage("touch_down.png");
    for (const char* sheet : {"explosionSprite.plist", "spellSprite.plist"})
        platform::SpriteFrameCache::addSpriteFramesWithFile(sheet);
    resetPhysicData();  // the terrain and the explosion mask get their first places
    // The result also guards the touch and zoom handlers, which must not move a screen without a
    // map. On failure no question is asked, so okTouchedAskTut never schedules the frame update,
    // which would need the character.
    built_ = build();
    if (!built_) {
        // Without its map there is no lesson: the player is told and goes back to the town.
        platform::consoleWarning("The tutorial's map could not be read: the tutorial does not start");
        if (auto notices = Notices::installed()) notices->makeText(GameResources::textOf("BATTLE_MAP_REFUSED"), 2);
        scheduleOnce("backToTown", [](float) { GameController::openScreen(ScreenScenes::Kind::MainScreen); }, kSwitchSeconds);
        if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
        return;
    }
    // These two are made only after a good build, and handle_fire uses them without a null check.
    charge_ = std::make_unique<ChargeEffect>(*this, 1);
    shake_ = std::make_unique<ScreenShake>(*this);
    // The first text and the lesson type are set before the question goes up, because
    // showAskTutorial then holds back the bubble that carries the text.
    initMission();
    showAskTutorial();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

TutorialScreen::~TutorialScreen() {
    resetPhysicData();
    platform::consoleDebug(" -= Dealloced: TutorialScreen =-");
}

// The returned pointer owns nothing: it is null once the scene has let the HUD go, so ask for it
// anew and check it instead of storing it.
HUDLayer* TutorialScreen::hud() const { return hud_.lock().get(); }

// Fills the world in a fixed order: terrain, own character, dial, explosion mask. It returns false
// as soon as the terrain's collision data fails, with myCharacter_ and angleLayer_ still unset.
bool TutorialScreen::build() {
    const auto collision = platform::Paths::bundle() / kTerrainCollision;
    auto terrain = UnitMap::create(Vector2(kTerrainAt.x, kTerrainAt.y), kTerrainPicture, collision);
    addChild(terrain);
    setAnchorPoint({0, 0});
    if (!terrain->initPhysicMap()) return false;
    unitMap_.push_back(terrain);

    const auto me = UIController::myInfo();
    // The lessons also run without a logged-in player: the id is then -1, the gender 1 and the
    // name empty.
    const int myId = me != nullptr ? me->IDDB() : -1;
    myCharacter_ = UnitCharacter::initwithPlayerID(myId, Vector2(kOwnFoot.x, kOwnFoot.y), kBodyRadius, kFootLength, true);
    const int gender = me != nullptr ? me->userProfile().gender() : 1;
    myCharacter_->initShooter(std::to_string(gender));
    myCharacter_->player().setHeal(kHitPoints);
    myCharacter_->player().setStrength(kStrength);
    myCharacter_->setElementType(0);
    myCharacter_->setBossType(0);
    addChild(myCharacter_);
    myCharacter_->addPlayerToMap();
    myCharacter_->setName(me != nullptr ? me->username() : std::string());
    // The ring stays hidden until showMission reveals it for the aiming lesson.
    if (const auto& ring = myCharacter_->background()) ring->setVisible(false);
    resetTurn();
    // This has to follow resetTurn(), which shows the HUD; the other way round the controls would
    // be visible before the first lesson.
    if (auto* display = hud()) display->showHud(false);
    const Vector2& centre = myCharacter_->player().mPosition();
    angleLayer_ = std::make_shared<AngleLayer>(kDialTouch, Point(centre.x(), centre.y()), myCharacter_);
    addChild(angleLayer_);
    initExplosion();
    return true;
}

void TutorialScreen::initExplosion() {
    const auto mask = CollisionMapFile::loadFromBundle("alphamap.bin");
    // The reach is worked out before the mask is checked, so hits() has a value to compare with
    // even when no mask was loaded.
    hitReach_ = blastReach(mask, kBodyRadius);
    if (!mask) {
        platform::consoleWarning("The explosion mask alphamap.bin is missing: shots carve nothing");
        return;
    }
    // The bits are copied into a member, so the data handed to the world outlives the local mask.
    exData_ = mask->bits;
    if (auto world = physicsWorld()) explosionId_ = world->registerExplosion(exData_, mask->width, mask->height);
}

void TutorialScreen::resetPhysicData() {
    if (auto world = physicsWorld()) {
        world->reset();
        world->cleanRegistry();
    }
}

// ---- the frame and the turn

void TutorialScreen::update(float dt) {
    // The dial and the characters move first, so that the HUD, the camera and the shot below work
    // with this frame's positions.
    if (angleLayer_ != nullptr && !angleLayer_->isDead()) angleLayer_->update(dt);
    myCharacter_->update(dt);
    // Entries 20 and 21 give 10 here. checkMission_2 sets the entry to 16, two text steps lead
    // over 18 to 20, and there it stays, so the target is still updated after the last lesson.
    if (nowMission_ / 2 == 10 && sndCha_ != nullptr) {  // from the shooting lesson on
        sndCha_->update(dt);
        // The target gets the scale each frame because resetPlayerScaleRatio() passes it to the
        // own character only.
        sndCha_->scalePlayer(getScale());
    }
    if (auto* display = hud()) {
        display->getHudStatus(*myCharacter_, *this);
        const int status = display->hudStatus();
        // The camera follows only during a walk; at rest, a view the player has dragged is left
        // alone.
        if (status == HUDLayer::kWalkingLeft || status == HUDLayer::kWalkingRight)
            setCameraTo(bodyCentre(*myCharacter_), true);
    }
    if (fire_) handle_fire(dt);
    // Queued log lines wait until the camera has arrived, no shot is in the air and the fighters
    // are at rest. Clearing the queue afterwards keeps each line from being written twice.
    if (!settledLines_.empty() && CameraView::isFinish() && !fire_ && fighterAtRest(*myCharacter_) &&
        (sndCha_ == nullptr || fighterAtRest(*sndCha_))) {
        for (const auto& line : settledLines_) GameController::writeCLog(line);
        settledLines_.clear();
    }
}

// Gives the player a fresh turn: full strength, standing pose, visible HUD and centred camera. It
// runs at a lesson's start, when strength runs out and after a shot. A caller that wants the HUD
// hidden must hide it after this call.
void TutorialScreen::resetTurn() {
    myCharacter_->resetStrength();
    if (const auto& picture = myCharacter_->shooter()) picture->setAnimation_type(ANIM_STAND);
    if (auto* display = hud()) {
        display->showHud(true);
        display->showMyTurn();
        // Walking comes before shooting is taught, so its turns offer no fire button.
        if (missionType_ == kWalking) {
            display->hideFireButton();
        } else {
            display->unHideFireButton();
        }
    }
    fire_ = false;
    setCameraTo(bodyCentre(*myCharacter_), false);
}

Point TutorialScreen::bodyCentre(const UnitCharacter& character) const {
    const Vector2& at = character.player().mPosition();
    return {at.x(), at.y()};
}

// ---- the local shot

void TutorialScreen::doFire() {
    const HUDLayer* display = hud();
    if (display == nullptr || angleLayer_ == nullptr) return;
    // The dial's degrees become a direction and the HUD's power a speed. At 0 degrees the cosine
    // is 1 and the sine 0, so the shot starts mRadius() + 2 to the right of the centre with no
    // vertical speed.
    const double angle = double(angleLayer_->getDegree()) * kPi180;
    const double c = std::cos(angle), s = std::sin(angle);
    const float power = display->firePower();
    const float vx = float(c * power * kSpeedFactor), vy = float(s * power * kSpeedFactor);
    const float reach = myCharacter_->player().mRadius() + 2;  // outside the shooter's own sphere
    const Point centre = bodyCentre(*myCharacter_);
    const float startX = float(centre.x + reach * c), startY = float(centre.y + reach * s);
    // The collision is found before the bullet exists, so the bullet is created with its end point
    // and duration already known.
    const auto flight = fire(vx, vy, startX, startY);
    // A shot that leaves the map without meeting anything has no end: it carves nothing, paints
    // no crater and hits nothing.
    const Flight end = flight.value_or(Flight{startX, startY, -1});
    auto bullet = UnitBullet::create(kShooterId, end.x, end.y, explosionId_, unitMap_, {}, kLaunchDelay, startX, startY,
                                     vx, vy, end.duration, mapWidth_, mapHeight_, 1.0f);
    // Without a collision both flags are false, and handle_fire then plays no sound, shakes
    // nothing and counts no hit.
    bullet->setIsExplosion(flight.has_value());
    bullet->setCanExplosion(flight.has_value());
    bulletArray_.push_back(bullet);
    addChild(bullet);
    // From the next update() on, this flag lets handle_fire run; resetTurn() clears it.
    fire_ = true;
}

// Finds where a shot from (x, y) with velocity (dx, dy) lands. The result is empty without a
// physics world, with a negative duration, or when nothing is met. The orbit and vectors are
// members that each call overwrites, so copy out what must last.
std::optional<TutorialScreen::Flight> TutorialScreen::fire(float dx, float dy, float x, float y) {
    auto world = physicsWorld();
    if (world == nullptr) return std::nullopt;
    dirVec_.setYValue(dx, dy);
    posVec_.setYValue(x, y);
    world->setupOrbit(orbit_, posVec_, dirVec_, 1.0f);
    if (orbit_.mDurationMove() < 0) return std::nullopt;
    if (!world->getCollisionPos(orbit_, &posOut_, nullptr)) return std::nullopt;
    return Flight{posOut_.x(), posOut_.y(), orbit_.mDurationMove()};
}

bool TutorialScreen::hits(Point explosion, const UnitCharacter& target) const {
    const Vector2& centre = target.player().mPosition();
    // The distance runs from the explosion to the body's centre, and the edge counts as a hit: an
    // offset of 30 and 40 is a distance of 50, which hits if hitReach_ is 50 or more.
    return std::hypot(explosion.x - centre.x(), explosion.y - centre.y()) <= hitReach_;
}

void TutorialScreen::handle_fire(float dt) {
    for (const auto& bullet : bulletArray_) {
        bullet->update(dt);
        setCameraTo({bullet->mPosition().x(), bullet->mPosition().y()}, true);
        if (bullet->isFinishMove()) {
            if (bullet->isExplosion() && !bullet->isOutRange()) {
                GameController::playSound("sound_explosion.mp3");
                shake_->shakeScreen();
            }
            // Clearing the flag keeps the sound and the shake from repeating on the next frame.
            bullet->setIsFinishMove(false);
            break;  // the bullets after it wait for the next frame
        }
        bullet->shot();
        if (bullet->delayTime() == 30 && bullet->isVisible())
            charge_->configParticleFire({bullet->shotX(), bullet->shotY()}, bullet->bulletEffectType());
    }
    // Ended bullets are taken out after the loop, since erasing inside it would invalidate its
    // iterators. At most one goes per frame.
    const auto ended = std::find_if(bulletArray_.begin(), bulletArray_.end(), [](const auto& b) { return b->isEnd(); });
    if (ended != bulletArray_.end()) {
        const UnitBullet& bullet = **ended;
        // Only a shot that explodes on the map near the target during the shooting lesson passes
        // it; checkMission_3 polls the flag set here.
        if (missionType_ == kShooting && sndCha_ != nullptr && bullet.isExplosion() && !bullet.isOutRange() &&
            hits({bullet.exPos().x(), bullet.exPos().y()}, *sndCha_))
            doneTutorial_ = true;
        (*ended)->removeFromParent(true);
        // The bullet is held both as a child and in this list, so both must let go. The reference
        // above must not be used after this line.
        bulletArray_.erase(ended);
    }
    // This runs once per shot: resetTurn() clears fire_, and update() then stops calling
    // handle_fire.
    if (bulletArray_.empty()) {
        if (sndCha_ != nullptr) sndCha_->resetOrbir();  // it falls when the crater took its ground
        resetTurn();
        settledLines_.push_back("TUTORIAL SHOT DONE");
    }
}

// ---- camera and touches

void TutorialScreen::setCameraTo(Point point, bool realTime) {
    CameraView::centreOn(point, {mapWidth_, mapHeight_}, *this, realTime);
}

void TutorialScreen::checkCamera() { CameraView::keepOnMap({mapWidth_, mapHeight_}, *this); }

void TutorialScreen::resetPlayerScaleRatio() {
    if (myCharacter_ != nullptr) myCharacter_->scalePlayer(getScale());
}

bool TutorialScreen::touchesOnMainCharacter(Point point) { return angleLayer_ != nullptr && angleLayer_->claimTouch(point); }

void TutorialScreen::touchesBegan(const platform::TouchSet& touches) {
    // Before the aiming lesson sets allowMoveDegree_, no touch can claim the dial, so one finger
    // anywhere drags the map.
    if (touches.size() == 1 && allowMoveDegree_)
        firstTouchOnMainCharacter_ = touchesOnMainCharacter(touches.front()->location());
}

void TutorialScreen::touchesMoved(const platform::TouchSet& touches) {
    if (!built_) return;
    if (touches.size() == 1) {
        // A finger that began on the dial must not drag the map along with it.
        if (firstTouchOnMainCharacter_) return;
        const platform::Touch& touch = *touches.front();
        // The layer moves by the finger's own step: from (100, 50) to (110, 45) shifts it by (10,
        // -5).
        setPosition(getPosition() + (touch.location() - touch.previousLocation()));
    } else if (touches.size() == 2) {
        if (!pinchLayer(*this, *touches[0], *touches[1], {mapWidth_, mapHeight_}, {MIN_ZOOM, MAX_ZOOM, false})) return;
        resetPlayerScaleRatio();
    } else {
        return;
    }
    // Drags and pinches can both push the view past the map's edge, so both end here; three or
    // more fingers have already returned.
    checkCamera();
}

// The answer is true on every path, even when nothing was zoomed. The character is rescaled and
// the view corrected only after a real change.
bool TutorialScreen::zoomBy(Point centre, int steps) {
    if (!built_ || !zoomLayer(*this, centre, steps, {mapWidth_, mapHeight_}, {MIN_ZOOM, MAX_ZOOM, false})) return true;
    resetPlayerScaleRatio();
    checkCamera();
    return true;
}

// Any lifted finger ends the dial's claim, so a finger still down can drag the map afterwards.
void TutorialScreen::touchesEnded(const platform::TouchSet&) { firstTouchOnMainCharacter_ = false; }

void TutorialScreen::touchesCancelled(const platform::TouchSet& touches) { touchesEnded(touches); }

// ---- leaving

void TutorialScreen::moveToRoomScreen() {
    // Timers and the frame update stop first, so that no lesson check runs on the emptied physics
    // world.
    unscheduleAllSelectors();
    unscheduleUpdate();
    resetPhysicData();
    GameController::setRoomID(GameController::getGameChannelId());
    GameController::openScreen(ScreenScenes::Kind::RoomScreen);
}

// Every way out of the lessons except a restart ends here. With a lost connection the screen stays
// and shows the stored message; otherwise the loading overlay covers the wait until the switch.
void TutorialScreen::leave() {
    if (lostConnection_) {
        // Without a server there is no room list: the lost connection's notice leads to the login.
        if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
        HandlerFrame::showDialog(*lostConnection_);
        return;
    }
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    scheduleOnce("moveToRoomScreen", [this](float) { moveToRoomScreen(); }, kSwitchSeconds);
}

void TutorialScreen::resetTutorial() {
    unscheduleAllSelectors();
    unscheduleUpdate();
    resetPhysicData();
    // A restart undoes nothing by hand: scene() builds a new screen with fresh lesson state, which
    // asks the opening question again.
    GameController::changeScreen(scene());
}

void TutorialScreen::onDisconnectOnRoomWithMessage(const std::string& text) {
    // The lessons need no server: they go on, and the way out tells of the lost connection.
    platform::consoleDebug("The tutorial goes on without its server");
    lostConnection_ = text;
    // The result was reported but its answer can no longer arrive, so the closing text is shown
    // now. It sets closed_, which keeps the timer from finishLessons from showing it again.
    if (reported_ && !closed_) showClosingText(GameResources::textOf("TUTORIAL_DONE"));
}

void TutorialScreen::exitGame() {}  // the tutorial's HUD has no leave button: nothing asks to leave

// The rest of this class's interface, which the game does not use.

void TutorialScreen::useItem() {}  // the tutorial offers no spells: nothing is used

}  // namespace tavix::battle
