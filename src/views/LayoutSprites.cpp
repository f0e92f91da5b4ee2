/*
 * Turns layout entries into engine sprites: a sheet animation that can remove itself when
 * finished, and a half-size sprite with an optional caption. The animation counts the frames
 * listed in the sheet file, makes that many names and looks each one up in the shared frame cache.
 * The single sprite first gets its picture, then its placement, because the placement is worked
 * out from the picture's size.
 */
#include "views/LayoutSprites.h"

#include "core/GameResources.h"
#include "platform/engine/Action.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"

#include <filesystem>

namespace tavix::views {

using namespace platform;

namespace {

// The entries of a sheet's "frames" dictionary (a property list or its JSON form); 0 when the
// sheet cannot be read.
int sheetFrameCount(const std::string& sheetFile) {
    // An empty name joined to the bundle path would point at the bundle folder itself, so it
    // counts as no sheet.
    if (sheetFile.empty()) return 0;
    const auto path = Paths::bundle() / sheetFile;
    const PlistValue plist = PropertyList::readFile(path);
    if (plist.isDictionary()) return int(plist["frames"].size());
    // Reached only when the file did not read as a property list dictionary; the same file is then
    // tried as JSON, under the same size limit.
    const auto text = Files::read(path, PropertyList::kMaxFileBytes);
    if (!text) return 0;
    const auto json = Json::parse(*text);
    if (!json || !json->is_object() || !json->contains("frames") || !(*json)["frames"].is_object()) return 0;
    return int((*json)["frames"].size());
}

}  // namespace

// ---- SpriteSheetView

std::vector<std::string> SpriteSheetView::frameNames(const std::string& format, int count, bool reverse) {
    return GameResources::frameNames(format, count, reverse);
}

// ---- CustomSprite

void CustomSprite::place(std::string_view layoutKey) {
    // Runs after the picture is set, and once per sprite, since it halves the current content
    // size: a 100 by 60 picture becomes 50 by 30, and a second call would make it 25 by 15.
    resName_ = std::string(layoutKey);
    setScale(0.5f);
    setAnchorPoint({1, 1});
    const Size pixels = getContentSize();
    setContentSize({pixels.width / 2, pixels.height / 2});
    setPosition(GameResources::getPositionOf(layoutKey));
}

std::shared_ptr<CustomSprite> CustomSprite::initWithResources(std::string_view layoutKey) {
    auto sprite = std::make_shared<CustomSprite>();
    const auto image = GameResources::getImageNameOf(layoutKey);
    if (image) sprite->setTexture(TextureCache::addImage(*image));
    sprite->place(layoutKey);
    return sprite;
}

// Here the entry's image name is a key into the shared frame cache, not a file to load. When the
// name or the frame is missing the sprite stays without a picture but is still placed.
std::shared_ptr<CustomSprite> CustomSprite::initWithResourcesNew(std::string_view layoutKey) {
    auto sprite = std::make_shared<CustomSprite>();
    const auto frame = GameResources::getImageNameOf(layoutKey);
    if (auto found = frame ? SpriteFrameCache::spriteFrameByName(*frame) : nullptr) sprite->setDisplayFrame(found);
    sprite->place(layoutKey);
    return sprite;
}

std::shared_ptr<CustomSprite> CustomSprite::initWithResources(std::string_view layoutKey, const std::string& text,
                                                              float fontSize, Color3B colour) {
    auto sprite = initWithResources(layoutKey);
    auto label = LabelTTF::create(text, "Windsor", fontSize);
    label->setAnchorPoint({0.5f, 0.5f});
    const Size size = sprite->getContentSize();
    // Measured in the halved content size: on a 50 by 30 sprite a caption 12 high is centred at
    // (48, 32), over the corner.
    label->setPosition(size.width - 2, size.height + label->getContentSize().height / 6);
    label->setColor(colour);
    sprite->addChild(label);
    // The sprite's child list and textInside_ share the label, which lets setText change it later.
    sprite->textInside_ = std::move(label);
    return sprite;
}

void CustomSprite::setText(const std::string& text) {
    // A sprite made without a caption ignores the call.
    if (textInside_) textInside_->setString(text);
}

// The part of this class's interface that only the tests use.

SpriteSheetView::SpriteSheetView(std::string_view layoutKey, float speed, bool reverse, int times,
                                 bool contentPosition) {
    const PlistValue entry = GameResources::entry(layoutKey);
    spitePlistName_ = entry["SpritePlist"].asString();
    const std::string itemName = entry["SpriteItemName"].asString();
    const std::string firstName = entry["SpriteFirstItemName"].asString();
    // The count comes from the sheet file, while the frames come from the cache, so the two can
    // disagree; names without a frame are skipped below.
    const int count = sheetFrameCount(spitePlistName_);
    for (const auto& name : frameNames(itemName, count, reverse)) {
        if (auto frame = SpriteFrameCache::spriteFrameByName(name))
            walkAnimFrames_.push_back(std::move(frame));
        else
            consoleWarning("Sheet frame missing: " + name);  // the animation plays the frames that exist
    }
    starSprite_ = Sprite::createWithSpriteFrameName(firstName);
    starSprite_->setScale(0.5f);
    starSprite_->setPosition(0, 0);
    if (contentPosition) starSprite_->setPosition(GameResources::getPositionOf(layoutKey));
    // Without frames no action starts, so the first picture stays still and hide is not scheduled.
    if (!walkAnimFrames_.empty()) {
        auto animate = Animate::create(Animation::create(walkAnimFrames_, speed));
        // Zero or less repeats forever. Otherwise, with 12 frames at 0.1 s and times 2, the
        // animation plays for 2.4 s and then calls hide.
        if (times <= 0) {
            starSprite_->runAction(RepeatForever::create(animate));
        } else {
            // The sprite is this view's child: the call cannot outlive the view.
            starSprite_->runAction(Sequence::create(
                {Repeat::create(animate, unsigned(times)), CallFunc::create([this] { hide(); })}));
        }
    }
    addChild(starSprite_);
}

// The view must be owned by a shared_ptr, as shared_from_this needs one; the extra reference keeps
// it alive until the function returns.
void SpriteSheetView::hide() {
    setVisible(false);
    auto keep = shared_from_this();  // its parent may hold the last reference
    removeFromParent();
}

}  // namespace tavix::views
