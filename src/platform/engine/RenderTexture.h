#pragma once
// A texture that nodes are drawn into. Between begin() and end(), visitNode(n) draws n (with
// its own position, scale and rotation) into the texture, in points with (0, 0) at the bottom
// left. Like the pictures of the engine's GL heritage, the texture keeps its bottom row first:
// texture rectangles with y 0 start at the bottom of what was drawn, and a sprite that shows
// the texture upright is flipped vertically (as this node's own sprite is).

#include "platform/engine/Sprite.h"

#include <memory>

namespace tavix::platform {

class RenderTexture : public Node {
public:
    using Ptr = std::shared_ptr<RenderTexture>;
    static Ptr create(int width, int height);  // points = pixels; starts fully transparent
    RenderTexture(int width, int height);

    void begin();
    void beginWithClear(Color4B colour);
    void visitNode(Node& node);
    void end();
    void clear(Color4B colour);

    TexturePtr getTexture() const { return texture_; }

private:
    TexturePtr texture_;
    Sprite::Ptr sprite_;
    bool active_ = false;
    int width_, height_;

public:
    // The part of this class's interface that only the tests use.
    bool saveToFile(const std::string& pngPath);

    // The rest of this class's interface, which the game does not use.
    Sprite::Ptr getSprite() const { return sprite_; }
};

}  // namespace tavix::platform
