#include "battle/BackGroundLayer.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/RoomRecords.h"
#include "platform/engine/Director.h"
#include "platform/engine/Texture.h"
#include "views/Widgets.h"

namespace tavix::battle {

namespace {

void stretchOverWindow(platform::Sprite& sprite) {
    const platform::Size window = platform::Director::instance().getWinSize();
    const platform::Size picture = sprite.getContentSize();
    // Each axis on its own: a picture of another shape is stretched, not cropped.
    if (picture.width > 0) sprite.setScaleX(window.width / picture.width);
    if (picture.height > 0) sprite.setScaleY(window.height / picture.height);
}

}  // namespace

std::shared_ptr<BackGroundLayer> BackGroundLayer::init() {
    const auto map = ObjectRegistry::getInstance().map();
    const MapPlan* middle = map != nullptr ? map->middleBackgroundPlan() : nullptr;
    return createWithPictures(GameResources::getMap(map != nullptr ? map->mapID() : 0),
                              middle != nullptr ? GameResources::getMapObj(middle->imgID()) : std::string());
}

std::shared_ptr<BackGroundLayer> BackGroundLayer::initTutorial() {
    return createWithPictures("tutorial/map1.png", "tutorial/object7.png");
}

std::shared_ptr<BackGroundLayer> BackGroundLayer::createWithPictures(const std::string& sky, const std::string& middle) {
    auto layer = std::make_shared<BackGroundLayer>();
    layer->bgImage_ = screenSprite(sky, true);
    layer->addChild(layer->bgImage_, kSkyZ);
    if (!middle.empty()) {
        layer->midLayer_ = screenSprite(middle, false);
        layer->addChild(layer->midLayer_, kMiddleZ);
    }
    return layer;
}

platform::Sprite::Ptr BackGroundLayer::screenSprite(const std::string& file, bool sky) {
    auto sprite = platform::Sprite::create();
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    // Scaled once to the screen's pixels (and again when the window's size changes), not in
    // every frame: the two pictures cover the whole screen.
    sprite->setKeepsScaledCopy(true);
    // The picture is read for the screen's place off the main thread, and shows once it has come.
    const platform::Size window = platform::Director::instance().getWinSize();
    const std::weak_ptr<platform::Sprite> shown = sprite;
    GameController::readResourceImage(file, views::artPixels(window), platform::LifeGuard(sprite),
                                      [shown, sky](platform::TexturePtr picture) {
                                          const auto sprite = shown.lock();
                                          if (!sprite || !picture) return;
                                          // The sky covers the screen's black: without an alpha
                                          // channel it needs no blending.
                                          if (sky) sprite->setOpaque(!picture->hasAlpha());
                                          sprite->setTexture(std::move(picture));
                                          stretchOverWindow(*sprite);
                                      });
    return sprite;
}

}  // namespace tavix::battle
