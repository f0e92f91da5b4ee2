#pragma once
// Sprites, sprite frames and their cache, frame animations.
//
// Sheet files (the project's own format) map frame names to rectangles of one sheet image,
// in pixels with (0, 0) at the image's top-left corner. Either JSON:
//     { "image": "battle.png", "frames": { "fire_01.png": [0, 0, 64, 64], ... } }
// or a property list with the same structure (a dictionary with the string "image" and the
// dictionary "frames" of four-number arrays). The image is looked up next to the sheet file
// first, then like any other image.

#include "platform/engine/Action.h"
#include "platform/engine/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {

struct SpriteFrame {
    TexturePtr texture;
    Rect rect;  // pixels, origin at the image's top left
    std::string name;

    static std::shared_ptr<SpriteFrame> create(TexturePtr texture, Rect rect, std::string name = {});
};

using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

class SpriteFrameCache {
public:
    // Loads a sheet; false (and a log line) when it cannot be read. Frames already known keep
    // their first definition.
    static bool addSpriteFramesWithFile(const std::string& sheetFile);
    static bool addSpriteFramesWithFile(const std::string& sheetFile, const std::string& imageFile);
    static SpriteFramePtr spriteFrameByName(const std::string& name);  // null when unknown
    static void removeSpriteFramesFromFile(const std::string& sheetFile);
    static void removeUnusedSpriteFrames();
    static void removeAllSpriteFrames();

    // The rest of this class's interface, which the game does not use.
    static void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    static void removeSpriteFrameByName(const std::string& name);
    static std::size_t count();
};

class Sprite : public Node {
public:
    using Ptr = std::shared_ptr<Sprite>;

    static Ptr create();  // no picture
    // The image's texture; a missing image shows the placeholder (logged once).
    static Ptr create(const std::string& imageName);
    static Ptr createWithTexture(TexturePtr texture);
    static Ptr createWithTexture(TexturePtr texture, const Rect& rect);
    static Ptr createWithSpriteFrame(SpriteFramePtr frame);
    static Ptr createWithSpriteFrameName(const std::string& frameName);  // placeholder when unknown

    Sprite();

    TexturePtr getTexture() const { return texture_; }
    void setTexture(TexturePtr texture);  // shows the whole texture
    Rect getTextureRect() const { return rect_; }
    void setTextureRect(const Rect& rect);  // pixels; the content size becomes the rectangle's size
    void setDisplayFrame(const SpriteFramePtr& frame);
    SpriteFramePtr displayFrame() const;
    bool isFrameDisplayed(const SpriteFramePtr& frame) const;

    void setBlendAdditive(bool additive) { additive_ = additive; }
    // Drawn without blending and without its opacity: for a picture with no transparent pixels,
    // which then costs a plain copy of its pixels.
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // Drawn upright at another size than its picture's, or mirrored, the sprite keeps a copy of
    // the picture scaled to the pixels it covers on the screen, mirrored as it is shown, and draws
    // that: the picture is scaled and mirrored once, and again only when that size or mirror
    // changes (the window's size, the sprite's scale or flip), rather than in every frame. For big
    // pictures drawn at a steady scale (the battle's backdrop, the shop's mirrored one). The copy
    // takes memory of its own, and misses a change of the picture's pixels in place. Only the
    // software renderer keeps one: a GL renderer scales and mirrors as it draws, at no cost.
    void setKeepsScaledCopy(bool keep);

    void draw(DrawContext& context) override;
    void describeLayout(LayoutElement& element) const override;

private:
    TexturePtr texture_;
    Rect rect_;
    bool additive_ = false;
    bool opaque_ = false;
    bool keepsScaledCopy_ = false;
    TexturePtr scaledCopy_;  // of texture_'s rect_, while keepsScaledCopy_

public:
    // The part of this class's interface that only the tests use.
    bool isBlendAdditive() const { return additive_; }
    bool isOpaque() const { return opaque_; }
    bool keepsScaledCopy() const { return keepsScaledCopy_; }

    // The rest of this class's interface, which the game does not use.
    static Ptr create(const std::string& imageName, const Rect& rect);
};

// A node that groups sprites of one texture (drawing is the same as for any node). The game does
// not use this class.
class SpriteBatchNode : public Node {
public:
    using Ptr = std::shared_ptr<SpriteBatchNode>;
    static Ptr create(const std::string& imageName, std::size_t capacity = 29);
    TexturePtr getTexture() const { return texture_; }

private:
    TexturePtr texture_;
};

class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames, float delay);
    Animation(std::vector<SpriteFramePtr> frames, float delay) : frames_(std::move(frames)), delay_(delay) {}
    const std::vector<SpriteFramePtr>& getFrames() const { return frames_; }
    float duration() const { return delay_ * float(frames_.size()); }

private:
    std::vector<SpriteFramePtr> frames_;
    float delay_;

public:
    // The rest of this class's interface, which the game does not use.
    void addFrame(SpriteFramePtr frame) { frames_.push_back(std::move(frame)); }
    void addFrameWithFileName(const std::string& imageName);
    float getDelay() const { return delay_; }
    void setDelay(float d) { delay_ = d; }
};

using AnimationPtr = std::shared_ptr<Animation>;

class AnimationCache {
public:
    static void removeAll();

    // The rest of this class's interface, which the game does not use.
    static void addAnimation(AnimationPtr animation, const std::string& name);
    static AnimationPtr animationByName(const std::string& name);
    static void removeAnimationByName(const std::string& name);
};

// Shows the animation's frames one after the other on a sprite, each for the delay; with
// restoreOriginalFrame the frame shown before comes back at the end.
class Animate : public ActionInterval {
public:
    static std::shared_ptr<Animate> create(AnimationPtr animation, bool restoreOriginalFrame = false);
    Animate(AnimationPtr animation, bool restoreOriginalFrame);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    AnimationPtr animation_;
    bool restore_;
    SpriteFramePtr original_;
};

}  // namespace tavix::platform
