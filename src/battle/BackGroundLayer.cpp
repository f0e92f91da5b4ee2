#include "battle/BackGroundLayer.h"

#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/RoomRecords.h"
#include "platform/engine/Director.h"

namespace tavix::battle {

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
    layer->bgImage_ = screenSprite(sky);
    // The sky covers the screen's black: without an alpha channel it needs no blending.
    const auto& skyPicture = layer->bgImage_->getTexture();
    layer->bgImage_->setOpaque(skyPicture && !skyPicture->hasAlpha());
    layer->addChild(layer->bgImage_, kSkyZ);
    if (!middle.empty()) {
        layer->midLayer_ = screenSprite(middle);
        layer->addChild(layer->midLayer_, kMiddleZ);
    }
    return layer;
}

platform::Sprite::Ptr BackGroundLayer::screenSprite(const std::string& file) {
    auto sprite = platform::Sprite::create(file);
    const platform::Size window = platform::Director::instance().getWinSize();
    const platform::Size picture = sprite->getContentSize();
    // Each axis on its own: a picture of another shape is stretched, not cropped.
    if (picture.width > 0) sprite->setScaleX(window.width / picture.width);
    if (picture.height > 0) sprite->setScaleY(window.height / picture.height);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    // Scaled once to the screen's pixels (and again when the window's size changes), not in
    // every frame: the two pictures cover the whole screen.
    sprite->setKeepsScaledCopy(true);
    return sprite;
}

}  // namespace tavix::battle
