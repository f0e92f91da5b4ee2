#pragma once
// A ring drawn behind a battle character: a slowly turning circle, or an element aura in its
// place, and, when asked for, an aiming dial: a degree scale that tilts with the ground, a
// needle for the firing angle that can be set by touch within 60 degrees of the scale, and the
// angle as a number on a plate. Turns of the scale and of the needle are queued rotations of
// half a second; a new turn starts at once, and each turn's end starts the next still queued.
// The game does not use this class (only tests make one): the battle aims with its own dial
// (AngleLayer) and draws its own element ring. Angles are engine rotations in degrees (clockwise positive); the firing
// angle is the needle's rotation negated. Main thread.

#include "platform/engine/Action.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"

#include <deque>
#include <memory>

namespace tavix::battle {

class BackgroundCharInGame : public platform::Layer {
public:
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kCircleTurnSeconds = 3.0f;

    // initWithDegrees: the turning circle, and the dial when asked: it starts at 30 degrees.
    explicit BackgroundCharInGame(bool withDial);

    // Sets the needle to `degrees` when that lies within 60 degrees of the scale: true when it
    // moved, or when the angle is near enough (from -90 to 30 against the scale) to count.
    bool moveAngleWithDegreeByTouch(float degrees);
    void setAngleNumber(float degrees);    // the number: whole degrees, as an elevation
    void moveAngleWithDegree(float degrees);  // turns the needle there
    float getDegree() const;               // the needle's angle: its rotation negated
    void moveBackgroundWithDegree(float slope, int faceDir);  // tilts the scale, turns the needle along
    void flipBackground(bool mirror);      // mirrors the scale; the number moves to the other side
    void revertFlip();
    void setElement(int code);             // an element's aura in place of the circle

    void runAnimations();                  // the next queued turn of the scale
    void runAnimationsOfAngle();           // the next queued turn of the needle

    // ---- read by tests
    float degreeDis() const { return degreeDis_; }
    int faceDir() const { return faceDir_; }
    bool nowFlip() const { return nowFlip_; }
    const platform::Sprite::Ptr& background() const { return background_; }
    const platform::Sprite::Ptr& backgroundDegree() const { return backgroundDegree_; }
    const platform::Sprite::Ptr& angleSprite() const { return angleSprite_; }
    const platform::LabelTTF::Ptr& angleNumber() const { return angleNumber_; }
    std::size_t queuedTurns() const { return currentMoves_.size(); }
    std::size_t queuedNeedleTurns() const { return currentMovesOfAngle_.size(); }

private:
    std::shared_ptr<platform::RotateTo> getNextAnimation();
    std::shared_ptr<platform::RotateTo> getNextAnimationOfAngle();
    bool scaleMirrored() const;
    // The circle's, scale's and needle's setters' common part.
    void replaceChild(platform::Sprite::Ptr& field, platform::Sprite::Ptr sprite, int z);

    platform::LabelTTF::Ptr angleNumber_;
    platform::Sprite::Ptr angleNumberBackground_;
    int faceDir_ = 0;
    float degreeDis_ = 0;
    std::deque<std::shared_ptr<platform::RotateTo>> currentMoves_;
    bool lastFlip_ = false;
    bool nowFlip_ = false;
    std::deque<std::shared_ptr<platform::RotateTo>> currentMovesOfAngle_;
    bool queuesMade_ = false;  // the turn queues exist (the dial's own set-up asks for turns before)
    platform::ParticleSystem::Ptr fire_particle_, poison_particle_, wind_particle_;
    platform::Node::Ptr aura_;
    platform::Sprite::Ptr background_;
    platform::Sprite::Ptr backgroundDegree_;
    platform::Sprite::Ptr angleSprite_;

public:
    // The rest of this class's interface, which the game does not use.
    // Another circle, scale or needle: it takes the old one's place among the children (its
    // depth); the old one leaves with its actions. A missing one is refused: the ring always has them.
    void setBackground(platform::Sprite::Ptr circle);
    void setBackgroundDegree(platform::Sprite::Ptr scale);
    void setAngleSprite(platform::Sprite::Ptr needle);
};

}  // namespace tavix::battle
