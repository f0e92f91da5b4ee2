#pragma once
// The offline training battle, opened from the main menu: a battle that runs on this machine
// alone, on the bundle's tutorial map (its sky, middle layer, terrain picture and collision
// file), to teach walking, aiming and firing. It reuses the battle's pieces (terrain and
// fighters, the HUD with its walk and fire buttons and power bar, the aiming dial, the camera)
// but computes its own shots: it finds where the trajectory ends with the physics world, builds
// the bullet itself and decides by itself whether the target was hit.
//
// The lessons (TutorialLessons.cpp) run on the same layer: after the player accepts, texts in
// the HUD's bubble every 4 s introduce three lessons. Each lesson's turn comes with the turn
// banner, and its text and hint ask once the banner has passed (HUDLayer::kBannerSeconds), so
// the banner never lies over what they ask the player to touch. Each lesson is tested every
// frame: walk to the red light (the body centre past x kWalkGoal), raise the dial to kAimGoal
// degrees, and hit the target "Vey" (the crater reaching its body centre: an explosion within
// the blast's reach of it, half the explosion mask's side, physics/Blast.h). Running out of
// strength repeats the turn; a character below the map restarts the tutorial in a new scene.
// While the tutorial's dialog shows (the question, the fall, the closing text) the HUD's bubble
// is held hidden, so no part of it peeks out beside the dialog.
//
// Its only message to the server is the report (finished or skipped); it sends no walk and
// offers no spells. A hit is reported once and the server's closing text is awaited at most
// kClosingSeconds; without a connection, or when the wait runs out, the tutorial's own closing
// text shows instead. A lost connection does not end the lessons: the tutorial goes on, and its
// way out then leads to the lost connection's notice and the login.
//
// The client log tells of each stage: "TUTORIAL LESSON walking", "... aiming" and "... shooting"
// once the lesson has started and its scene is at rest (the camera stopped, the fighters, the
// target too, standing), so the lesson takes the player's input as it should; "TUTORIAL SHOT
// DONE" once the shots in flight have ended, the turn is given back and the scene is at rest
// again; "TUTORIAL CLOSING TEXT" when the closing text shows. Main thread.

#include "core/ScreenLayer.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/SystemCallbacks.h"
#include "core/social/ChatController.h"
#include "physics/BitVector.h"
#include "physics/Orbit.h"
#include "physics/Vector2.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {
class UnitBullet;
class UnitCharacter;
class UnitMap;
}  // namespace tavix
namespace tavix::platform {
class Scene;
}

namespace tavix::battle {

class AngleLayer;
class ChargeEffect;
class HUDLayer;
class ScreenShake;
class TutorialDialog;

class TutorialScreen final : public ScreenLayer,
                             public QuietForWorldChat,
                             public OnFinishTutorial,
                             public OnDisconnectOnRoomWithMessage {
public:
    // ---- the map (bundled)
    static constexpr float kMapSize = 720;
    static constexpr platform::Point kTerrainAt{49, 61};
    static constexpr const char* kSkyPicture = "tutorial/map1.png";
    static constexpr const char* kMiddlePicture = "tutorial/object7.png";
    static constexpr const char* kTerrainPicture = "tutorial/object8.png";
    static constexpr const char* kTerrainCollision = "tutorial/object-8.bin";
    static constexpr float MAX_ZOOM = 2.0f, MIN_ZOOM = 1.0f;
    // ---- the characters
    static constexpr platform::Point kOwnFoot{300, 300}, kTargetFoot{400, 300};
    static constexpr float kBodyRadius = 12, kFootLength = 18;
    static constexpr int kHitPoints = 300, kStrength = 340;
    static constexpr int kTargetId = 2;
    static constexpr const char* kTargetName = "Vey";
    static constexpr platform::Size kDialTouch{50, 50};
    // ---- the shot
    static constexpr int kShooterId = 1;
    static constexpr int kLaunchDelay = 31;          // frames
    static constexpr float kSpeedFactor = 346.41016f;  // the square root of 120000: speed at power 1
    // ---- the lessons
    static constexpr double kTextSeconds = 4.0;
    static constexpr float kWalkGoal = 340;          // the red light's x; the body centre must pass it
    static constexpr platform::Point kRedLight{340, 160};
    static constexpr int kAimGoal = 36;
    static constexpr double kClosingSeconds = 5.0;   // the server's closing text is awaited this long
    static constexpr double kSwitchSeconds = 0.016;  // the busy overlay shows a frame before the room list
    enum MissionType : int { kWalking = 0, kAiming = 1, kShooting = 2, kFinished = 3 };

    // The backdrop, the tutorial layer and its HUD.
    static std::shared_ptr<platform::Scene> scene();
    explicit TutorialScreen(const std::shared_ptr<HUDLayer>& hud);
    ~TutorialScreen() override;

    void update(float dt) override;
    void resetTurn();
    void doFire();  // the HUD's fire action: a local shot along the dial with the HUD's power
    void exitGame();  // the HUD's leave action; the tutorial hides its leave button
    // The end point and flight time of a trajectory from (x, y) at (dx, dy); nothing when it
    // leaves the map downwards without meeting anything (it has no end).
    struct Flight {
        float x = 0, y = 0, duration = 0;
    };
    std::optional<Flight> fire(float dx, float dy, float x, float y);
    // Whether an explosion at a map point hits the target: the crater reaches its body centre
    // (within hitReach() of it).
    bool hits(platform::Point explosion, const UnitCharacter& target) const;

    // ---- camera and touches
    void setCameraTo(platform::Point point, bool realTime);
    void checkCamera();
    bool touchesOnMainCharacter(platform::Point point);
    void touchesBegan(const platform::TouchSet& touches) override;
    void touchesMoved(const platform::TouchSet& touches) override;
    void touchesEnded(const platform::TouchSet& touches) override;
    bool zoomBy(platform::Point centre, int steps) override;  // Ctrl+wheel: 10 % a notch about the pointer
    void touchesCancelled(const platform::TouchSet& touches) override;

    // ---- the lessons' answers
    void okTouchedAskTut();
    void cancelTouchedAskTut();
    void okTouchOnFinishTutDialog();
    void resetTutorial();
    void onFinishTutorial(const std::string& text) override;
    void onDisconnectOnRoomWithMessage(const std::string& text) override;

    // ---- state (read by tests)
    HUDLayer* hud() const;

private:
    bool build();  // terrain, character, dial; false when the bundle's tutorial map cannot be read
    void initExplosion();
    void handle_fire(float dt);
    void resetPlayerScaleRatio();
    void moveToRoomScreen();
    void resetPhysicData();
    void leave();  // the tutorial's way out: the room list, or the lost connection's notice

    // ---- the lessons (TutorialLessons.cpp)
    void initMission();
    void updateChatMission(int entry);
    void showAskTutorial();
    void initTutorialDialog();
    void skipTutorial();
    void updateMission();
    void startLesson();  // the lesson's text, hint and check, once the turn's banner has passed
    void showMission();
    void holdBubbleUnderDialog();  // the HUD's bubble hidden while the dialog shows
    bool checkMove();
    void checkMission_1();
    void checkMission_2();
    void checkMission_3();
    void startHand(platform::Node& parent, platform::Point at, float upSeconds, float downSeconds);
    void startAimingHand();
    void touch_up();       // the hand's picture: lifted
    void touch_down();     // the hand's picture: pressing
    void resetPosition();  // the aiming hand back on the own character
    void removeHand();
    void finishLessons();
    void showClosingText(const std::string& text);
    platform::Point bodyCentre(const UnitCharacter& character) const;

    std::weak_ptr<HUDLayer> hud_;
    std::shared_ptr<UnitCharacter> myCharacter_;
    std::shared_ptr<UnitCharacter> sndCha_;
    int nowMission_ = 0;
    int missionType_ = kWalking;
    bool firstTouchOnMainCharacter_ = false;
    std::vector<std::shared_ptr<UnitBullet>> bulletArray_;
    std::vector<std::shared_ptr<UnitMap>> unitMap_;
    std::unique_ptr<ChargeEffect> charge_;
    std::unique_ptr<ScreenShake> shake_;
    bool fire_ = false;
    bool doneTutorial_ = false;
    bool allowMoveDegree_ = false;
    bool running_ = false;        // the player accepted: the frame update runs
    bool reported_ = false;       // the finished lessons were reported
    bool closed_ = false;         // a closing text shows
    bool built_ = false;
    std::optional<std::string> lostConnection_;  // the lost connection's notice, shown on the way out
    int explosionId_ = 0;
    BitData exData_;
    float hitReach_ = kBodyRadius;  // a direct hit only, until the explosion mask is read
    platform::Sprite::Ptr hand_;
    platform::TexturePtr hand_up_, hand_down_;
    platform::ParticleSystem::Ptr firePar_;
    std::shared_ptr<TutorialDialog> tutorialDialog_;
    std::shared_ptr<AngleLayer> angleLayer_;
    float mapWidth_ = kMapSize;
    float mapHeight_ = kMapSize;
    std::vector<std::string> missionArray_;  // the lessons' texts: each pair's Vietnamese, then its English
    Vector2 dirVec_, posVec_, posOut_;       // the trajectory being set up: direction, start, end
    OrbitBullet orbit_;
    std::vector<std::string> settledLines_;  // the stages' client log lines, written once the scene is at rest

public:
    // The part of this class's interface that only the tests use.
    float hitReach() const { return hitReach_; }  // the blast's reach of the bundle's explosion mask
    static std::string missionText(int pair);  // the pair's text in the chosen language
    int nowMission() const { return nowMission_; }
    int missionType() const { return missionType_; }
    bool doneTutorial() const { return doneTutorial_; }
    bool allowMoveDegree() const { return allowMoveDegree_; }
    bool isRunning() const { return running_; }
    bool isBuilt() const { return built_; }
    UnitCharacter* myCharacter() const { return myCharacter_.get(); }
    UnitCharacter* target() const { return sndCha_.get(); }
    AngleLayer* angleLayer() const { return angleLayer_.get(); }
    TutorialDialog* tutorialDialog() const { return tutorialDialog_.get(); }
    const std::vector<std::shared_ptr<UnitBullet>>& bullets() const { return bulletArray_; }
    const platform::Sprite::Ptr& hand() const { return hand_; }
    const platform::ParticleSystem::Ptr& redLight() const { return firePar_; }

    // The rest of this class's interface, which the game does not use.
    bool isFiring() const { return fire_; }
    bool reported() const { return reported_; }
    const ChargeEffect& charge() const { return *charge_; }
    const ScreenShake& shake() const { return *shake_; }
    void useItem();   // the HUD's item action
};

}  // namespace tavix::battle
