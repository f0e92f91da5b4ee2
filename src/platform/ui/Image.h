#pragma once
// A picture for views: a texture (loaded by name on first use, or handed over) with the part of
// it to show. The artwork is double density: an image's size in points is half its pixels.

#include "platform/engine/Geometry.h"
#include "platform/engine/Texture.h"

#include <string>

namespace tavix::platform::ui {

class Image {
public:
    Image() = default;
    // A texture made elsewhere (downloaded picture, render texture); `pixelsPerPoint` 2 by default.
    static Image fromTexture(TexturePtr texture, float pixelsPerPoint = 2);

    bool empty() const { return name_.empty() && !texture_; }
    const std::string& name() const { return name_; }
    TexturePtr texture() const;         // null when it cannot be loaded (or nothing is drawing yet)
    Size size() const;                  // points; 0 x 0 when missing
    Rect source() const { return source_; }  // texture pixels; empty = the whole texture
    Image withSource(const Rect& pixels) const;
    float pixelsPerPoint() const { return pixelsPerPoint_; }

private:
    std::string name_;
    mutable TexturePtr texture_;
    mutable bool triedLoading_ = false;
    Rect source_;
    float pixelsPerPoint_ = 2;

public:
    // The part of this class's interface that only the tests use.
    // The named image from the bundle or the resource folders; loads when first drawn or sized.
    static Image named(std::string name);

    bool operator==(const Image& other) const {
        return name_ == other.name_ && texture_ == other.texture_ && source_ == other.source_;
    }
};

}  // namespace tavix::platform::ui
