/*
 * Builds the bullet's particle trail, two short explosion flashes and a looping water aura from
 * numbered sprite frames and particle settings. An explosion's create() sets the frame count,
 * loads that many frames and starts a sprite whose repeating action calls changeFrames every 0.1
 * s. When the count is reached, the node's own disAppearSprite stops that action and fades the
 * sprite, and a timer takes the node off its parent after one second. The aura instead runs two
 * sprites out of step, each changing its picture while invisible.
 */
#include "physics/units/ExplosionNodes.h"

#include "platform/engine/Action.h"
#include "platform/foundation/Timers.h"

#include <cstdio>
#include <string>

namespace tavix {

using platform::Color4F;
using platform::SpriteFramePtr;

namespace {

// The pattern must hold one integer conversion: "explosion%d.png" with 3 gives "explosion3.png". A
// result over 95 characters is cut to fit the buffer.
std::string frameName(const char* pattern, int n) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

constexpr const char* kNormalFrames = "explosion%d.png";   // the shared frame cache's
constexpr const char* kPoisonFrames = "WaterHit_0%d.png";  // the "WaterHit.plist" sheet's

}  // namespace

SpriteFramePtr numberedFrame(const char* pattern, int n) {
    return platform::SpriteFrameCache::spriteFrameByName(frameName(pattern, n));
}

// Frames that are not found stay in the list as null, so frame n is always at index n - first;
// readers check for null before showing one. A null sheet means the frames are expected in the
// cache already.
std::vector<SpriteFramePtr> sheetFrames(const char* sheet, const char* pattern, int first, int last) {
    if (sheet != nullptr) platform::SpriteFrameCache::addSpriteFramesWithFile(sheet);
    std::vector<SpriteFramePtr> frames;
    for (int n = first; n <= last; ++n) frames.push_back(numberedFrame(pattern, n));
    return frames;
}

platform::TexturePtr optionalImage(const char* name) { return platform::TextureCache::tryAddImage(name); }

// ---- the trail

BulletParticle::Ptr BulletParticle::create(int totalParticles) { return std::make_shared<BulletParticle>(totalParticles); }

BulletParticle::BulletParticle(int totalParticles) : ParticleSystem(totalParticles) {
    duration = kDurationInfinity;
    gravity = {0, -20};
    radialAccel = 0;
    radialAccelVar = 0;
    speed = 30;
    speedVar = 10;
    angle = 0;
    angleVar = 360;
    life = 1.5f;
    lifeVar = 0.3f;
    // Life must be set first. Emitting the whole pool once per average lifetime keeps the trail
    // steady: 150 particles over 1.5 s would be 100 a second.
    emissionRate = float(getTotalParticles()) / life;
    startColor = Color4F{0.7f, 0.7f, 0.7f, 0.5f};
    startColorVar = Color4F{0, 0, 0, 0};
    endColor = Color4F{0.7f, 0.7f, 0.7f, 0};
    endColorVar = Color4F{0, 0, 0, 0};
    startSize = 2.5f;
    startSizeVar = 0.5f;
    endSize = 0.2f;
    setPosition(0, 0);
    positionType = PositionType::Relative;
    if (auto texture = optionalImage("fire.png")) setTexture(texture);  // else the engine's soft dot
}

// ---- the flash both explosions share

void ExplosionFlash::initSprite(const char* pattern) {
    sprite_ = platform::Sprite::createWithSpriteFrameName(frameName(pattern, 1));
    sprite_->setScale(0.5f);
    // This needs the node to be in a shared_ptr already, so the create() functions call it after
    // make_shared, not from a constructor. The action holds a weak pointer because the node owns
    // the sprite that runs it; a strong one would be a cycle that never frees the node.
    std::weak_ptr<Node> weak = weak_from_this();
    changeFramesRepeat_ = platform::RepeatForever::create(platform::Sequence::create(
        {platform::DelayTime::create(0.1f), platform::CallFunc::create([this, weak] {
             if (weak.lock()) changeFrames();
         })}));
    sprite_->runAction(changeFramesRepeat_);
    addChild(sprite_, 2);
}

// With frameCount_ 5, the call that picks frames_[4] raises the counter to 5 and also ends the
// animation. A null frame keeps the previous picture but still counts, so the timing does not
// change.
void ExplosionFlash::changeFrames() {
    const auto index = std::size_t(frameIndex_);
    if (index < frames_.size() && frames_[index] != nullptr) sprite_->setDisplayFrame(frames_[index]);
    frameIndex_ += 1;
    if (int(frameIndex_) == frameCount_) disAppearSprite();
}

void ExplosionFlash::cleanupNode() { removeFromParent(false); }

void ExplosionFlash::cleanupNodeAfter(double seconds) {
    // The pending call keeps the node alive until it has run, even when its parent went first.
    platform::Timers::after(seconds, [self = std::static_pointer_cast<ExplosionFlash>(shared_from_this())] {
        self->cleanupNode();
    });
}

// Returns the puff without a parent, for the caller to add. A particle lives at most 0.9 s and the
// last is born by 0.1 s, so the smoke is over within the second after which the explosion nodes
// leave.
platform::ParticleSystem::Ptr ExplosionFlash::smokePuff() {
    auto smoke = platform::ParticleSystem::createExplosion(60);
    const auto byte = [](float value) { return value / 255.0f; };
    smoke->startColor = Color4F{byte(210), byte(210), byte(210), 1};
    smoke->startColorVar = Color4F{byte(10), byte(10), byte(10), 1};
    smoke->endColor = Color4F{0, 0, 0, 0};
    smoke->endColorVar = Color4F{0, 0, 0, 0};
    smoke->life = 0.8f;
    smoke->lifeVar = 0.1f;
    smoke->startSize = 30;
    smoke->startSizeVar = 10;
    smoke->endSize = 40;
    smoke->endSizeVar = 5;
    smoke->speed = 30;
    smoke->speedVar = 20;
    smoke->duration = 0.1f;
    smoke->emissionRate = 60 / 0.1f;  // every particle within 0.1 s
    smoke->angle = 90;
    smoke->angleVar = 360;
    smoke->gravity = {0, 0};
    smoke->radialAccel = smoke->radialAccelVar = 0;
    smoke->tangentialAccel = smoke->tangentialAccelVar = 0;
    // Normal blending lets the grey cover what is behind it; additive blending would brighten it
    // like a flame.
    smoke->blendAdditive = false;
    if (auto texture = optionalImage("fire.png")) smoke->setTexture(texture);
    smoke->setPosition(0, 0);
    smoke->setScale(0.7f);
    return smoke;
}

// ---- the plain explosion

NormalExplosionNode::Ptr NormalExplosionNode::create() {
    auto node = std::make_shared<NormalExplosionNode>();
    // Set before initFrames, which loads this many frames, and before the ticker starts comparing
    // against it.
    node->frameCount_ = 5;
    node->initFrames();
    node->initSprite(kNormalFrames);
    node->addSmokeEffect();
    return node;
}

void NormalExplosionNode::initFrames() { frames_ = sheetFrames(nullptr, kNormalFrames, 1, frameCount_); }

void NormalExplosionNode::addSmokeEffect() {
    auto smoke = smokePuff();
    smoke->positionType = platform::ParticleSystem::PositionType::Relative;
    smoke->autoRemoveOnFinish = true;
    addChild(smoke, 1);
    cleanupNodeAfter(1.0);
}

void NormalExplosionNode::disAppearSprite() {
    sprite_->stopAction(changeFramesRepeat_.get());
    // The fade is shown on the fourth picture, not the last. The ticker is stopped first, or it
    // would go on changing the frame during the fade.
    if (frames_.size() > 3 && frames_[3] != nullptr) sprite_->setDisplayFrame(frames_[3]);
    sprite_->runAction(platform::FadeOut::create(0.4f));
}

// ---- the poison explosion

PoisonExplosionNode::Ptr PoisonExplosionNode::create() {
    auto node = std::make_shared<PoisonExplosionNode>();
    node->frameCount_ = 6;
    node->initFrames();
    node->initSprite(kPoisonFrames);
    // Without the smoke that would time it, the node still leaves its parent after a second.
    node->cleanupNodeAfter(1.0);
    return node;
}

void PoisonExplosionNode::initFrames() { frames_ = sheetFrames("WaterHit.plist", kPoisonFrames, 1, frameCount_); }

// create() does not call this, so the poison flash has no smoke until asked for it; the check
// keeps a repeated call from adding a second puff.
void PoisonExplosionNode::addSmokeEffect() {
    if (effect_ != nullptr) return;
    effect_ = smokePuff();
    addChild(effect_, 1);
}

void PoisonExplosionNode::disAppearSprite() {
    sprite_->stopAction(changeFramesRepeat_.get());
    sprite_->runAction(platform::FadeOut::create(0.4f));
}

// ---- the water aura

WaterElementNode::Ptr WaterElementNode::create() {
    auto node = std::make_shared<WaterElementNode>();
    // Set before the first sprite is made, since its fades and the second sprite's delay are
    // reckoned from it.
    node->time_ = 0.5f;
    node->firstFrameIndex_ = 0;
    // Starting two places on in the four frames makes the sprites show different pictures: 0, 1,
    // 2, 3 against 2, 3, 0, 1.
    node->secondFrameIndex_ = 2;
    node->initFrames();
    node->createFirstSpriteWithAnimation();
    const platform::Size circle = node->spriteFirst_->getContentSize();
    // The sprite is drawn at half scale, so the node takes half its size.
    node->setContentSize({circle.width / 2, circle.height / 2});
    // A lap lasts 0.25 + 0.25 + 0.5 = 1 s and the second sprite joins after 0.75 s, when the first
    // is halfway through fading out, so one rises as the other goes.
    node->scheduleOnce("createSecondSpriteWithAnimation", [raw = node.get()](float) {
        raw->createSecondSpriteWithAnimation();
    }, node->time_ * 1.5);
    return node;
}

void WaterElementNode::initFrames() { frames_ = sheetFrames("WaterCircle.plist", "WaterCircle_0%d.png", 1, 4); }

platform::Sprite::Ptr WaterElementNode::createSpriteWithAnimation(void (WaterElementNode::*changeFramesOfSprite)()) {
    auto sprite = platform::Sprite::createWithSpriteFrameName("WaterCircle_01.png");
    sprite->setAnchorPoint({0.5f, 0});
    sprite->setScale(0.5f);
    sprite->setOpacity(0);
    std::weak_ptr<Node> weak = weak_from_this();
    // Rises to full, stays almost there while easing to 250, then fades to 0. The frame is changed
    // last, at opacity 0, so the switch is not seen. The member pointer tells which sprite and
    // counter to advance.
    sprite->runAction(platform::RepeatForever::create(platform::Sequence::create(
        {platform::FadeTo::create(time_ / 2, 255), platform::FadeTo::create(time_ / 2, 250),
         platform::FadeTo::create(time_, 0), platform::CallFunc::create([this, weak, changeFramesOfSprite] {
             if (weak.lock()) (this->*changeFramesOfSprite)();
         })})));
    addChild(sprite);
    return sprite;
}

void WaterElementNode::createFirstSpriteWithAnimation() {
    spriteFirst_ = createSpriteWithAnimation(&WaterElementNode::changeFramesOfFirstSprite);
}

void WaterElementNode::createSecondSpriteWithAnimation() {
    unschedule("createSecondSpriteWithAnimation");
    spriteSecond_ = createSpriteWithAnimation(&WaterElementNode::changeFramesOfSecondSprite);
}

void WaterElementNode::changeFramesOfFirstSprite() { changeFrames(*spriteFirst_, &firstFrameIndex_); }
void WaterElementNode::changeFramesOfSecondSprite() { changeFrames(*spriteSecond_, &secondFrameIndex_); }

// Takes the counter by pointer so that both sprites share this code while each keeps its own
// place. It wraps after 3, the last of the four frames.
void WaterElementNode::changeFrames(platform::Sprite& sprite, int* frameIndex) {
    if (std::size_t(*frameIndex) < frames_.size() && frames_[std::size_t(*frameIndex)] != nullptr)
        sprite.setDisplayFrame(frames_[std::size_t(*frameIndex)]);
    *frameIndex += 1;
    if (*frameIndex > 3) *frameIndex = 0;
}

}  // namespace tavix
