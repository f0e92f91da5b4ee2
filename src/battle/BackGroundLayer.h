#pragma once
// The still backdrop of a battle: the map's sky and, in front of it, the map's middle layer
// (its first layer of depth -1), both stretched to cover the screen exactly. It neither moves
// with the camera nor zooms, so the terrain and the fighters slide over a still sky. Both are
// scaled to the screen's pixels once (and again when the window's size changes), not in every
// frame, and a sky without an alpha channel is drawn without blending. Both are read for the
// screen's place off the main thread: the screen is black behind the terrain until they come.
// The battle scene adds it first, below the battle layer and the HUD. Main thread.

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <string>

namespace tavix {
class Map;
}

namespace tavix::battle {

class BackGroundLayer : public platform::Node {
public:
    static constexpr int kSkyZ = 0;
    static constexpr int kMiddleZ = 3;

    // The backdrop of the current map (ObjectRegistry's map).
    static std::shared_ptr<BackGroundLayer> init();
    // The tutorial map's sky and middle layer, from the bundle (map picture 1 and
    // map object picture 7 of the world, drawn into bundle/tutorial), so it needs no download.
    static std::shared_ptr<BackGroundLayer> initTutorial();
    // The backdrop of a map's pictures (downloaded files or bundle names, as the resource
    // lookup gives them: ResourceCache::kFallback when not downloaded).
    static std::shared_ptr<BackGroundLayer> createWithPictures(const std::string& sky, const std::string& middle);

private:
    // The picture of `file` read for the screen's place off the main thread, stretched over the
    // window once it has come (the sky's drawn without blending when it has no alpha channel).
    static platform::Sprite::Ptr screenSprite(const std::string& file, bool sky);

    platform::Sprite::Ptr bgImage_;
    platform::Sprite::Ptr midLayer_;

public:
    // The part of this class's interface that only the tests use.
    const platform::Sprite::Ptr& bgImage() const { return bgImage_; }
    const platform::Sprite::Ptr& midLayer() const { return midLayer_; }  // null without a middle layer
};

}  // namespace tavix::battle
