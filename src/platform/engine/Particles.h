#pragma once
// A particle emitter (gravity mode). Particles are born at the emitter at `emissionRate` per
// second for `duration` seconds (-1: endlessly), live `life` ± `lifeVar` seconds, leave at
// `angle` ± `angleVar` degrees (0 is right, 90 up) with `speed` ± `speedVar`, are pulled by
// `gravity` and by radial and tangential accelerations, and go from the start size and colour to
// the end ones (each with its variance; an end size of -1 keeps the start size). Positions:
// Free - living particles stay where they were born in the world; Relative - they follow the
// emitter's parent; Grouped - they follow the emitter itself.

#include "platform/engine/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {

class ParticleSystem : public Node {
public:
    using Ptr = std::shared_ptr<ParticleSystem>;
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;

    static Ptr create(int totalParticles);
    // Presets; the texture defaults to a soft round dot.
    static Ptr createFire(int totalParticles = 250);
    static Ptr createSun(int totalParticles = 350);
    static Ptr createSmoke(int totalParticles = 200);
    static Ptr createExplosion(int totalParticles = 700);

    explicit ParticleSystem(int totalParticles);

    // Parameters (public: callers set them one by one).
    float duration = kDurationInfinity;
    float emissionRate = 10;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    Point gravity;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float startSize = 10, startSizeVar = 0;
    float endSize = kStartSizeEqualToEndSize, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0};
    Color4F endColor, endColorVar{0, 0, 0, 0};
    Point posVar;
    Point sourcePosition;  // emission point relative to the emitter
    PositionType positionType = PositionType::Free;
    bool blendAdditive = false;
    bool autoRemoveOnFinish = false;

    void setTexture(TexturePtr texture) { texture_ = std::move(texture); }
    int getTotalParticles() const { return total_; }
    void setTotalParticles(int n);

    void stopSystem();   // no more births; living particles finish
    void resetSystem();  // starts again, without the living particles

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawContext& context) override;

private:
    struct Particle {
        Point pos;         // relative to the emission reference
        Point start;       // the reference (world, parent or zero) at birth
        Point dir;
        float radialAccel, tangentialAccel;
        Color4F colour, deltaColour;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
    };
    float random11();  // -1 .. 1
    void addParticle();
    Point reference() const;

    int total_;
    std::vector<Particle> particles_;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = true;
    TexturePtr texture_;

public:
    // The part of this class's interface that only the tests use.
    int getParticleCount() const { return int(particles_.size()); }
    bool isActive() const { return active_; }

    // The rest of this class's interface, which the game does not use.
    TexturePtr getTexture() const { return texture_; }
};

}  // namespace tavix::platform
