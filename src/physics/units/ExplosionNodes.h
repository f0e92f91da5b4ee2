#pragma once
// Small self-running looks of the battle: the particle trail behind a flying bullet, the plain
// explosion (a flash that fades over a puff of smoke, then removes itself) and the looping
// water aura (two circles fading in and out in turn). They run on the engine's actions and
// timers; none takes input. Main thread only.

#include "platform/engine/Action.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <vector>

namespace tavix {

// The trail: grey specks drifting down from wherever the bullet was; the bullet tints it by
// element. Emitted specks keep their place in the battle layer while the emitter moves.
class BulletParticle : public platform::ParticleSystem {
public:
    using Ptr = std::shared_ptr<BulletParticle>;
    static Ptr create(int totalParticles = 100);
    explicit BulletParticle(int totalParticles);
};

// A flash of numbered sheet frames stepping every 0.1 s, shared by the explosions below: it shows
// the frames from its second on, and the step that reaches the last number stops the cycle and
// lets the flash fade over 0.4 s (disAppearSprite) instead of showing it.
class ExplosionFlash : public platform::Node {
protected:
    void initSprite(const char* pattern);  // on the pattern's frame 1, at half size, z 2, its cycle running
    void changeFrames();
    virtual void disAppearSprite() = 0;
    void cleanupNode();  // off its parent, without clean-up
    void cleanupNodeAfter(double seconds);  // the node lives until then, whatever its parent does
    // The smoke puff under a plain explosion: 60 grey particles, all out within 0.1 s.
    static platform::ParticleSystem::Ptr smokePuff();

    std::vector<platform::SpriteFramePtr> frames_;  // numbers 1.. at 0..; null where the sheet lacks one
    platform::Sprite::Ptr sprite_;
    std::shared_ptr<platform::RepeatForever> changeFramesRepeat_;  // the frame-stepping cycle on the flash
    float frameIndex_ = 1;
    int frameCount_ = 0;

public:
    // The part of this class's interface that only the tests use.
    const platform::Sprite::Ptr& flash() const { return sprite_; }

    // The rest of this class's interface, which the game does not use.
    float frameIndex() const { return frameIndex_; }
};

// A five-frame flash (frames 1 to 5 of the art tool's explosion sheet, "explosionSprite.plist") over a
// smoke puff: frames 1 to 4 for 0.1 s each, then frame 4 fades over 0.4 s; the node takes
// itself off its parent after 1.0 s.
class NormalExplosionNode : public ExplosionFlash {
public:
    using Ptr = std::shared_ptr<NormalExplosionNode>;
    static Ptr create();

private:
    void initFrames();
    void addSmokeEffect();
    void disAppearSprite() override;
};

// The poison explosion: the six frames of the art tool's water-hit sheet ("WaterHit.plist")
// without smoke: 01 to 06 a tenth of a second each, 06 fading over 0.4 s
// from 0.5 s; the node takes itself off its parent after 1.0 s, as the plain explosion does.
// The game does not use this class (no shot makes a poison explosion); only tests make one.
class PoisonExplosionNode : public ExplosionFlash {
public:
    using Ptr = std::shared_ptr<PoisonExplosionNode>;
    static Ptr create();

    void addSmokeEffect();  // the plain explosion's puff, kept in smoke() (not part of create)
    const platform::ParticleSystem::Ptr& smoke() const { return effect_; }

private:
    void initFrames();
    void disAppearSprite() override;

    platform::ParticleSystem::Ptr effect_;
};

// The water ring: two circles of "WaterCircle_01.png" to "_04.png" (the "WaterCircle.plist"
// sheet), each fading in over 0.25 s, holding, fading out over 0.5 s and taking its next frame;
// the second starts 0.75 s after the first. Its content size is the circle's drawn size.
class WaterElementNode : public platform::Node {
public:
    using Ptr = std::shared_ptr<WaterElementNode>;
    static Ptr create();

private:
    void initFrames();
    // A circle fading in and out for ever, taking its next frame through changeFramesOfSprite.
    platform::Sprite::Ptr createSpriteWithAnimation(void (WaterElementNode::*changeFramesOfSprite)());
    void createFirstSpriteWithAnimation();
    void createSecondSpriteWithAnimation();
    void changeFramesOfFirstSprite();
    void changeFramesOfSecondSprite();
    void changeFrames(platform::Sprite& sprite, int* frameIndex);

    std::vector<platform::SpriteFramePtr> frames_;  // WaterCircle_01..04 at 0..3
    float time_ = 0.5f;
    int firstFrameIndex_ = 0;
    int secondFrameIndex_ = 2;
    platform::Sprite::Ptr spriteFirst_;
    platform::Sprite::Ptr spriteSecond_;

public:
    // The part of this class's interface that only the tests use.
    const platform::Sprite::Ptr& firstSprite() const { return spriteFirst_; }
    const platform::Sprite::Ptr& secondSprite() const { return spriteSecond_; }
};

// Loads the named sheet into the shared frame cache and gives the frames of `pattern` (a
// printf pattern of one number) from `first` to `last`; a frame the cache lacks gives null.
std::vector<platform::SpriteFramePtr> sheetFrames(const char* sheet, const char* pattern, int first, int last);
// The frame of `pattern` number n, or null.
platform::SpriteFramePtr numberedFrame(const char* pattern, int n);
// An image of the bundle as a texture, or null when it is missing (no placeholder).
platform::TexturePtr optionalImage(const char* name);

}  // namespace tavix
