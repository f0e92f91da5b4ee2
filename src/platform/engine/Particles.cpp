/*
 * Emits, moves and draws a cloud of textured particles. The presets fill in the public parameters
 * of an emitter made by create, which can still be changed afterwards. Once onEnter has scheduled
 * it, update gives birth to particles through addParticle, steps the living ones and drops the
 * dead. Then draw turns each into one quad. Both work on particles_, whose size total_ bounds,
 * while active_, elapsed_ and emitCounter_ decide whether and when births happen.
 */
#include "platform/engine/Particles.h"

#include "platform/engine/Random.h"
#include "platform/engine/RenderImpl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavix::platform {
namespace {
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

// The default particle picture: a white dot fading out to its rim, made once per renderer.
TexturePtr defaultDot() {
    auto cached = TextureCache::textureForKey("#particle-dot");
    // A cached entry counts only while it still holds a renderer texture; otherwise the dot is
    // made anew and stored under the same key.
    if (cached && cached->data().texture) return cached;
    auto* r = detail::currentRenderer();
    if (!r) return nullptr;
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    auto* px = static_cast<Uint8*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distances are taken from pixel centres and scaled so that the rim is at 1: x = 0
            // gives (0.5 - 16) / 16, about -0.97, and x = 16 gives about 0.03.
            float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
            float d = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            Uint8* p = px + y * s->pitch + x * 4;
            p[0] = p[1] = p[2] = 255;
            // Squaring makes the fade softer towards the rim: halfway out a is 0.5 and alpha is
            // 63. The corners lie beyond distance 1 and were clamped to 0.
            p[3] = Uint8(a * a * 255);
        }
    auto texture = std::make_shared<Texture>(r->textureFromSurface(s), "#particle-dot");
    SDL_FreeSurface(s);
    TextureCache::addTexture("#particle-dot", texture);
    return texture;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ParticleSystem::ParticleSystem(int totalParticles) : total_(std::max(0, totalParticles)) {
    setAnchorPoint({0, 0});
    particles_.reserve(std::size_t(total_));
}

ParticleSystem::Ptr ParticleSystem::create(int totalParticles) {
    return std::make_shared<ParticleSystem>(totalParticles);
}

ParticleSystem::Ptr ParticleSystem::createFire(int n) {
    auto p = create(n);
    p->duration = kDurationInfinity;
    p->gravity = {0, 0};
    p->radialAccel = 0;
    p->speed = 60;
    p->speedVar = 20;
    p->angle = 90;
    p->angleVar = 10;
    p->posVar = {40, 20};
    p->life = 3;
    p->lifeVar = 0.25f;
    p->startSize = 54;
    p->startSizeVar = 10;
    p->endSize = kStartSizeEqualToEndSize;
    // Births per second that keep about n particles alive, since each lives about `life` seconds:
    // 250 / 3 is some 83 a second.
    p->emissionRate = float(n) / p->life;
    p->startColor = {0.76f, 0.25f, 0.12f, 1};
    p->startColorVar = {0, 0, 0, 0};
    // Under additive blending black adds nothing, so the particles fade away by colour although
    // their alpha stays 1.
    p->endColor = {0, 0, 0, 1};
    p->blendAdditive = true;
    return p;
}

ParticleSystem::Ptr ParticleSystem::createSun(int n) {
    auto p = create(n);
    p->duration = kDurationInfinity;
    p->speed = 20;
    p->speedVar = 5;
    p->angle = 90;
    p->angleVar = 360;
    p->life = 1;
    p->lifeVar = 0.5f;
    p->startSize = 30;
    p->startSizeVar = 10;
    p->endSize = kStartSizeEqualToEndSize;
    p->emissionRate = float(n) / p->life;
    p->startColor = {0.76f, 0.25f, 0.12f, 1};
    p->endColor = {0, 0, 0, 1};
    p->blendAdditive = true;
    return p;
}

ParticleSystem::Ptr ParticleSystem::createSmoke(int n) {
    auto p = create(n);
    p->duration = kDurationInfinity;
    p->speed = 25;
    p->speedVar = 10;
    p->angle = 90;
    p->angleVar = 5;
    p->posVar = {20, 0};
    p->life = 4;
    p->lifeVar = 1;
    p->startSize = 60;
    p->startSizeVar = 10;
    p->endSize = kStartSizeEqualToEndSize;
    p->emissionRate = float(n) / p->life;
    p->startColor = {0.8f, 0.8f, 0.8f, 1};
    p->startColorVar = {0.02f, 0.02f, 0.02f, 0};
    p->endColor = {0, 0, 0, 1};
    return p;
}

ParticleSystem::Ptr ParticleSystem::createExplosion(int n) {
    auto p = create(n);
    p->duration = 0.1f;
    p->speed = 70;
    p->speedVar = 40;
    p->angle = 90;
    p->angleVar = 360;
    p->life = 5;
    p->lifeVar = 2;
    p->startSize = 15;
    p->startSizeVar = 10;
    p->endSize = kStartSizeEqualToEndSize;
    // The rate comes from the duration, not the life, so that the whole lot is born in one burst:
    // 700 / 0.1 is 7000 a second for a tenth of a second.
    p->emissionRate = float(n) / p->duration;
    p->startColor = {0.7f, 0.1f, 0.2f, 1};
    p->startColorVar = {0.5f, 0.5f, 0.5f, 0};
    p->endColor = {0.5f, 0.5f, 0.5f, 0};
    p->endColorVar = {0.5f, 0.5f, 0.5f, 0};
    p->autoRemoveOnFinish = true;
    return p;
}

// Lowering the limit drops the particles at the back of the list at once; emissionRate keeps its
// value.
void ParticleSystem::setTotalParticles(int n) {
    total_ = std::max(0, n);
    if (int(particles_.size()) > total_) particles_.resize(std::size_t(total_));
}

float ParticleSystem::random11() { return Random::minusOneToOne(); }  // the engine's one seeded source

// Ends births only: update goes on stepping the living particles while active_ is false.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate(1);
}

// The emitter's place in the space where its particles stay put. addParticle stores it at birth
// and draw compares it with the current one; Grouped needs no such offset, so it is zero.
Point ParticleSystem::reference() const {
    switch (positionType) {
        case PositionType::Free: return convertToWorldSpace({0, 0});
        case PositionType::Relative: return getPosition();
        case PositionType::Grouped: break;
    }
    return {};
}

void ParticleSystem::addParticle() {
    Particle p{};
    // A variance spreads to both sides: life 1 with lifeVar 0.5 gives 0.5 to 1.5 seconds. The
    // clamp keeps a large variance from giving a negative life.
    p.timeToLive = std::max(0.0f, life + lifeVar * random11());
    p.pos = {sourcePosition.x + posVar.x * random11(), sourcePosition.y + posVar.y * random11()};
    p.start = reference();
    auto colour = [&](const Color4F& c, const Color4F& v) {
        return Color4F{clamp01(c.r + v.r * random11()), clamp01(c.g + v.g * random11()), clamp01(c.b + v.b * random11()),
                       clamp01(c.a + v.a * random11())};
    };
    Color4F start = colour(startColor, startColorVar);
    Color4F end = colour(endColor, endColorVar);
    p.colour = start;
    // A life of zero would divide by zero in the rates below.
    float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    // Changes are kept per second, so that the end colour is reached just as the life runs out.
    p.deltaColour = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl, (end.a - start.a) / ttl};
    p.size = std::max(0.0f, startSize + startSizeVar * random11());
    if (endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float e = std::max(0.0f, endSize + endSizeVar * random11());
        p.deltaSize = (e - p.size) / ttl;
    }
    float spinStart = startSpin + startSpinVar * random11();
    float spinEnd = endSpin + endSpinVar * random11();
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) / ttl;
    float a = (angle + angleVar * random11()) * kDegrees;
    float s = speed + speedVar * random11();
    p.dir = {std::cos(a) * s, std::sin(a) * s};
    p.radialAccel = radialAccel + radialAccelVar * random11();
    p.tangentialAccel = tangentialAccel + tangentialAccelVar * random11();
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // The test on emissionRate also guards the division below.
    if (active_ && emissionRate > 0) {
        // Seconds between two births, the inverse of emissionRate.
        float rate = 1.0f / emissionRate;
        // A full system saves up no time, so freed places are not filled by a burst of overdue
        // births. With 10 births a second and a dt of 0.25, two are born and 0.05 s is carried
        // over.
        if (int(particles_.size()) < total_) emitCounter_ += dt;
        while (int(particles_.size()) < total_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration != kDurationInfinity && duration < elapsed_) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the list but changes its
            // order. The index stays, as the moved particle has not been stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        Point radial;
        // A particle exactly on the origin has no outward direction, and its length of zero must
        // not be divided by.
        if (p.pos.x != 0 || p.pos.y != 0) {
            float len = p.pos.length();
            radial = {p.pos.x / len, p.pos.y / len};
        }
        // The outward direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
        Point tangential{-radial.y, radial.x};
        Point accel = gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        // The new velocity already moves the particle in this same step.
        p.dir = p.dir + accel * dt;
        p.pos = p.pos + p.dir * dt;
        p.colour = {clamp01(p.colour.r + p.deltaColour.r * dt), clamp01(p.colour.g + p.deltaColour.g * dt),
                    clamp01(p.colour.b + p.deltaColour.b * dt), clamp01(p.colour.a + p.deltaColour.a * dt)};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Waits for the last living particle, and comes last because removal may let go of the emitter
    // itself.
    if (!active_ && particles_.empty() && autoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParent(true);
    }
}

void ParticleSystem::draw(DrawContext& context) {
    if (particles_.empty()) return;
    if (!texture_ || !texture_->data().texture) texture_ = texture_ ? texture_ : defaultDot();
    // Without a renderer there is no dot; texture_ stays null, so the next draw asks for it again.
    if (!texture_) return;
    auto& r = context.renderer();
    const AffineTransform& t = context.transform();
    // Particles born elsewhere (free or relative) are drawn where they were born: the offset of
    // their birth reference from the current one, brought into node space.
    Point now = reference();
    AffineTransform toNode;
    if (positionType == PositionType::Free) toNode = worldToNodeTransform();
    else if (positionType == PositionType::Relative) toNode = parentToNodeTransform();
    float opacity = displayedOpacity(context);
    auto& data = texture_->data();
    SDL_FRect uv{0, 0, float(data.width), float(data.height)};
    Color3B tint = getColor();
    for (auto& p : particles_) {
        Point centre = p.pos;
        if (positionType != PositionType::Grouped) {
            Point d = p.start - now;
            // Only the matrix's linear part is applied, since d is a difference between two points
            // and must not be shifted. For a Relative emitter moved from (100, 50) to (130, 50), d
            // is (-30, 0), which undoes the move.
            centre = centre + Point{toNode.a * d.x + toNode.c * d.y, toNode.b * d.x + toNode.d * d.y};
        }
        float h = p.size / 2;
        // The minus sign makes a positive rotation turn clockwise, with y pointing up.
        float rad = -p.rotation * kDegrees;
        float c = std::cos(rad) * h, s = std::sin(rad) * h;
        // The square's corners turned about its centre, from bottom left anticlockwise; at size 10
        // and no rotation they lie 5 to each side.
        Point corners[4] = {{centre.x - c + s, centre.y - s - c}, {centre.x + c + s, centre.y + s - c},
                            {centre.x + c - s, centre.y + s + c}, {centre.x - c - s, centre.y - s + c}};
        SDL_FPoint px[4];
        for (int i = 0; i < 4; ++i) px[i] = r.engineToPixels(t.apply(corners[i]));
        SDL_Color colour{Uint8(p.colour.r * tint.r), Uint8(p.colour.g * tint.g), Uint8(p.colour.b * tint.b),
                         Uint8(p.colour.a * opacity * 255)};
        r.drawQuad(&data, uv, px, colour, blendAdditive ? detail::Blend::Additive : detail::Blend::Normal);
    }
}

}  // namespace tavix::platform
