#pragma once
// Sprites made straight from an entry of the main layout table:
//   SpriteSheetView  a frame animation from a sprite sheet ("SpritePlist", "SpriteSheet",
//                    "SpriteItemName", "SpriteFirstItemName"), played forever or a given
//                    number of times (then the view takes itself away), optionally there and back.
//   CustomSprite     a half-scale sprite at the entry's position ("Image", "iPhonePosition"),
//                    optionally with a caption on it.
// Missing entries, sheets or frames never fail: what exists is shown. Main thread.
// The game makes neither class: it uses only SpriteSheetView::frameNames (the house smoke);
// the rest completes the interface and the game does not use it.

#include "platform/engine/Geometry.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::views {

class SpriteSheetView : public platform::Node {
public:
    // The frame names of a sheet of `count` frames: 1 ... 9 below ten frames, 01 ... NN from ten
    // on, put in the place of the format's one placeholder ("%d", "%@" or "%s").
    static std::vector<std::string> frameNames(const std::string& format, int count, bool reverse);

private:
    std::shared_ptr<platform::Sprite> starSprite_;
    std::vector<platform::SpriteFramePtr> walkAnimFrames_;
    std::string spitePlistName_;

public:
    // The part of this class's interface that only the tests use.
    // `speed`: seconds a frame; `times` 0 plays forever; `contentPosition`: the sprite at the
    // entry's position, else at (0, 0).
    SpriteSheetView(std::string_view layoutKey, float speed, bool reverse, int times, bool contentPosition);

    void hide();  // invisible, and off its parent with its actions and timers

    platform::Sprite* starSprite() const { return starSprite_.get(); }
    const std::vector<platform::SpriteFramePtr>& walkAnimFrames() const { return walkAnimFrames_; }

    // The rest of this class's interface, which the game does not use.
    void removeTextureFromCache() {}  // the sheet's frames and texture stay in the engine's caches
    const std::string& spitePlistName() const { return spitePlistName_; }
};

class CustomSprite : public platform::Sprite {
public:
    // A sprite of the entry's "Image" file, or with `frameName` of a named frame of the shared
    // frame cache; scale 0.5, anchor (1, 1), content size half the image's, at the entry's
    // position ((0, 0) without one).
    static std::shared_ptr<CustomSprite> initWithResources(std::string_view layoutKey);
    static std::shared_ptr<CustomSprite> initWithResourcesNew(std::string_view layoutKey);
    // The same with a caption in "Windsor" of `fontSize`, in `colour`.
    static std::shared_ptr<CustomSprite> initWithResources(std::string_view layoutKey, const std::string& text,
                                                           float fontSize, platform::Color3B colour);

    void setText(const std::string& text);
    const std::string& getResName() const { return resName_; }
    platform::LabelTTF* textInside() const { return textInside_.get(); }

private:
    void place(std::string_view layoutKey);

    std::string resName_;
    std::shared_ptr<platform::LabelTTF> textInside_;
};

}  // namespace tavix::views
