#include "market/CustomItem.h"

#include "core/GameController.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/MainQueue.h"
#include "views/Widgets.h"

namespace tavix::market {

using namespace platform::ui;

CustomItem::CustomItem(const std::string& backgroundImage, const std::string& itemImage, int itemID, int itemIndex,
                       float size, LifeGuard target, Action action)
    : Control(platform::Rect(0, 0, size, size)), itemID_(itemID) {
    btnItem_ = make<Button>(platform::Rect(0, 0, size, size));
    btnItem_->setBackgroundImage(views::picture(backgroundImage));
    if (itemID == kEmpty) {
        addSubview(btnItem_);
        btnItem_->setEnabled(false);
        return;
    }
    btnItem_->addTarget(std::move(target), TouchUpInside,
                        [action = std::move(action)](Control& sender) { action(static_cast<Button&>(sender)); });
    btnItem_->setTag(itemIndex);
    imgItem_ = make<ImageView>(platform::Rect(kInset, kInset, size - 2 * kInset, size - 2 * kInset));
    imgItem_->setUserInteractionEnabled(false);
    addSubview(btnItem_);
    addSubview(imgItem_);
    loadPicture(itemImage);
}

void CustomItem::loadPicture(const std::string& itemImage) {
    std::weak_ptr<ImageView> picture = imgItem_;
    auto done = [picture](platform::TexturePtr loaded) {
        if (auto view = picture.lock(); view && loaded) view->setImage(Image::fromTexture(std::move(loaded)));
    };
    if (const auto path = GameController::resourceImagePath(itemImage)) {
        platform::TextureCache::addImageAsync(path->string(), std::move(done));
    }
}

void CustomItem::setAroundEffect() {
    if (aroundImg_) {
        aroundImg_->setHidden(false);
        return;
    }
    aroundImg_ = make<ImageView>(platform::Rect(0, 0, bounds().size.width, bounds().size.height));
    aroundImg_->setImage(views::picture(kRingImage));
    aroundImg_->setUserInteractionEnabled(false);
    addSubview(aroundImg_);
}

void CustomItem::removeAroundEffect() {
    if (aroundImg_) aroundImg_->setHidden(true);
}

}  // namespace tavix::market
