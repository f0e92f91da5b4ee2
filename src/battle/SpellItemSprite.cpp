#include "battle/SpellItemSprite.h"

#include "battle/SpellsList.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "platform/engine/Texture.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cassert>

namespace tavix::battle {

using platform::Sprite;

SpellItemSprite::SpellItemSprite(std::shared_ptr<ItemInfo> item) : itemInfo_(std::move(item)) {}

std::shared_ptr<SpellItemSprite> SpellItemSprite::create(std::shared_ptr<ItemInfo> item) {
    assert(item != nullptr);
    auto entry = std::make_shared<SpellItemSprite>(std::move(item));
    entry->initMarks();
    // The picture is read for a spell's place off the main thread and shows once it has come.
    const std::weak_ptr<SpellItemSprite> weak = entry;
    GameController::readResourceImage(GameResources::getBoot(entry->itemInfo_->itemIdForImage()),
                                      views::kSpellPicturePixels, platform::LifeGuard(entry),
                                      [weak](platform::TexturePtr picture) {
                                          const auto shown = weak.lock();
                                          if (shown && picture) shown->showPicture(std::move(picture));
                                      });
    return entry;
}

void SpellItemSprite::showPicture(platform::TexturePtr picture) {
    setTexture(std::move(picture));
    // Pictures come in any size (a missing one is the stand-in icon): the entry is a slot's size.
    const platform::Size pixels = getContentSize();
    const float side = std::max(pixels.width, pixels.height);
    if (side > 0) setScale(kSize / side);
    // The marks are laid over the picture anew, in its pixels.
    removeChild(selectMark_);
    removeChild(disableMark_);
    initMarks();
    selectMark_->setVisible(isSelected_);
    disableMark_->setVisible(isDisable_);
}

// Both marks cover the picture, centred on it, in its own pixels; hidden at first.
void SpellItemSprite::initMarks() {
    const platform::Size pixels = getContentSize();
    const platform::Point centre{pixels.width / 2, pixels.height / 2};

    const auto frame = GameResources::getImageNameOf(SpellsList::kActiveKey);  // the spell grids' chosen frame
    auto frameTexture = frame ? GameController::getResourceImage(*frame) : nullptr;
    selectMark_ = frameTexture ? Sprite::createWithTexture(std::move(frameTexture)) : Sprite::create();
    const platform::Size framePixels = selectMark_->getContentSize();
    if (framePixels.width > 0 && framePixels.height > 0) {
        selectMark_->setScaleX(pixels.width / framePixels.width);
        selectMark_->setScaleY(pixels.height / framePixels.height);
    }
    selectMark_->setPosition(centre);
    selectMark_->setVisible(false);
    addChild(selectMark_, 1);

    disableMark_ = getTexture() ? Sprite::createWithTexture(getTexture()) : Sprite::create();
    disableMark_->setColor({0, 0, 0});
    disableMark_->setOpacity(kCoverOpacity);
    disableMark_->setPosition(centre);
    disableMark_->setVisible(false);
    addChild(disableMark_, 2);
}

void SpellItemSprite::setCustomAutoSelected() {
    if (isDisable_) return;
    setCustomSelected(!isSelected_);
}

void SpellItemSprite::setCustomSelected(bool selected) {
    isSelected_ = selected;
    selectMark_->setVisible(selected);
}

void SpellItemSprite::setDisable(bool disable) {
    isDisable_ = disable;
    disableMark_->setVisible(disable);
}

}  // namespace tavix::battle
