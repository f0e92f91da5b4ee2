// Engine sprites made from layout entries.

#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/engine/Action.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"

namespace tavix {
using platform::Sprite;

namespace {

// Half size, centred on the position: scale 0.5, anchor (1, 1), content size halved. The picture
// is scaled once, not in every frame (a screen's backdrop is among these sprites).
std::shared_ptr<Sprite> halved(std::shared_ptr<Sprite> sprite) {
    sprite->setScale(0.5f);
    sprite->setKeepsScaledCopy(true);
    // The anchor is a fraction of the content size, which is halved below while the picture is
    // not. For a 200 x 80 picture the content becomes 100 x 40, and its (1, 1) corner is the point
    // (100, 40), the middle of the picture.
    sprite->setAnchorPoint({1, 1});
    // Read before it is overwritten, and meant to happen once per sprite: a second pass would turn
    // 100 x 40 into 50 x 20 and move the anchor off the middle.
    const auto size = sprite->getContentSize();
    sprite->setContentSize({size.width / 2, size.height / 2});
    return sprite;
}

// An absent name and a texture that cannot be had both end in a sprite without a picture, never in
// an early null, so callers go on to set position or flip without a check.
std::shared_ptr<Sprite> fromImage(const std::optional<std::string>& image) {
    if (image) {
        if (auto texture = GameController::getResourceImage(*image)) return halved(Sprite::createWithTexture(texture));
    }
    return halved(Sprite::create());
}

// Like fromImage(), but the name is looked up in the engine's SpriteFrameCache. Nothing here fills
// that cache, so the frame has to be added before the call, or the sprite has no picture.
std::shared_ptr<Sprite> fromFrame(const std::optional<std::string>& frame) {
    if (frame) {
        if (auto spriteFrame = platform::SpriteFrameCache::spriteFrameByName(*frame))
            return halved(Sprite::createWithSpriteFrame(spriteFrame));
    }
    return halved(Sprite::create());
}

// Takes the same key and table as the image lookup, so that picture and position come from one
// entry. Without x or y the sprite lands at (0, 0).
std::shared_ptr<Sprite> placed(std::shared_ptr<Sprite> sprite, std::string_view key, std::string_view table) {
    sprite->setPosition(GameResources::getPositionOf(key, table));
    return sprite;
}

}  // namespace

std::shared_ptr<Sprite> GameResources::createSprite(std::string_view key) { return createSprite(key, kMainTable); }

std::shared_ptr<Sprite> GameResources::createSprite(std::string_view key, std::string_view table) {
    return placed(fromImage(getImageNameOf(key, table)), key, table);
}

std::shared_ptr<Sprite> GameResources::createSpriteWithoutPosition(std::string_view key) {
    return fromImage(getImageNameOf(key));
}

std::shared_ptr<Sprite> GameResources::createSpriteFlipX(bool flip, std::string_view key) {
    return createSpriteFlipX(flip, key, kMainTable);
}

// Does not go through placed(), so the entry's position is ignored and the caller has to set one.
std::shared_ptr<Sprite> GameResources::createSpriteFlipX(bool flip, std::string_view key, std::string_view table) {
    auto sprite = fromImage(getImageNameOf(key, table));
    if (flip) sprite->setFlipX(true);
    return sprite;
}

// The rest of this class's interface, which the game does not use.

std::shared_ptr<Sprite> GameResources::createSpriteNew(std::string_view key) {
    return placed(fromFrame(getImageNameOf(key)), key, kMainTable);
}

std::shared_ptr<Sprite> GameResources::createSpriteByCache(std::string_view key, std::string_view table) {
    return placed(fromFrame(getImageNameOf(key, table)), key, table);
}

std::shared_ptr<Sprite> GameResources::createSpriteWithoutPositionNew(std::string_view key, std::string_view table) {
    return fromFrame(getImageNameOf(key, table));
}

std::shared_ptr<Sprite> GameResources::createSpriteFromFile(std::string_view imageName) {
    // The name goes straight in as the image, with no table read, so the result has no position
    // from an entry.
    return fromImage(std::string(imageName));
}

std::shared_ptr<Sprite> GameResources::createSpriteFromFileNew(std::string_view frameName) {
    return fromFrame(std::string(frameName));
}

std::shared_ptr<platform::MenuItemSprite> GameResources::createMenuItemWithKey(std::string_view key,
                                                                              std::function<void()> action) {
    const auto entry = GameResources::entry(key);
    // Holds `entry` by reference, which is sound because both calls below finish before this
    // function returns. A missing field or frame still gives a sprite, so the item gets a node for
    // each state.
    const auto frame = [&entry](std::string_view field) -> platform::Node::Ptr {
        const auto* name = entry.find(field);
        auto spriteFrame = name != nullptr ? platform::SpriteFrameCache::spriteFrameByName(name->asString()) : nullptr;
        return spriteFrame ? Sprite::createWithSpriteFrame(spriteFrame) : Sprite::create();
    };
    auto item = platform::MenuItemSprite::create(frame("Image"), frame("ImageClick"),
                                                 [action = std::move(action)](platform::MenuItem*) {
                                                     // Calling an empty std::function throws, so an item
                                                     // made without an action does nothing when chosen.
                                                     if (action) action();
                                                 });
    item->setPosition(getPositionOf(key));
    // The halving is done on the item as a whole. Its sprites are therefore made without halved(),
    // which would bring the picture down to a quarter.
    item->setScale(0.5f);
    return item;
}

std::shared_ptr<platform::Repeat> GameResources::createAnimationSpriteWithKey(std::string_view key, int times,
                                                                              float speed) {
    const auto entry = GameResources::entry(key);
    const int count = static_cast<int>(entry["SpriteCount"].asInt());
    std::vector<platform::SpriteFramePtr> frames;
    // Names without a cached frame are skipped, which shortens the animation: 12 names with 2
    // missing at 0.5 seconds each run for 5 seconds, not 6.
    for (const auto& name : frameNames(entry["SpriteItemName"].asString(), count))
        if (auto frame = platform::SpriteFrameCache::spriteFrameByName(name)) frames.push_back(std::move(frame));
    auto animate = platform::Animate::create(platform::Animation::create(std::move(frames), speed), true);
    // The test comes before the cast because a negative number would wrap: -1 would become
    // 4294967295 repeats with a 32-bit unsigned.
    return platform::Repeat::create(std::move(animate), times > 0 ? unsigned(times) : 0u);
}

}  // namespace tavix
