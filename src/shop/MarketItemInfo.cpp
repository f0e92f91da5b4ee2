/*
 * Shows the selected item's details, as a gear panel with a player panel or as a stone panel that
 * replaces both. The constructor makes the frame and the two gear-mode panels; the stone panel
 * waits for the first magic stone. resetItemInfo picks the mode from the item and from
 * lastItemIsMagic_, then one of the two private resets swaps the visible panels and passes the
 * item on.
 */
#include "shop/MarketItemInfo.h"

#include "core/model/ItemInfo.h"
#include "core/model/Player.h"
#include "platform/ui/ImageView.h"
#include "shop/GearInfoView.h"
#include "shop/ShopUserInfoView.h"
#include "shop/StoneInfoView.h"
#include "views/Widgets.h"

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

MarketItemInfo::MarketItemInfo(bool showExtra) : showExtra_(showExtra) {
    // The origin must be set before initBackGround, because convertPos subtracts it: 215 - 217
    // puts the frame at x -2.
    setFrame(Rect(kOrigin, Size(0, 0)));
    initBackGround();
    initAllIcon();
}

void MarketItemInfo::initBackGround() {
    // The frame, 2 points left of the panel's own edge; the panel takes its size.
    const Size background = views::imageSize(kBackground, Size(128, 215));
    addSubview(views::imageView(kBackground, convertPos(Point(215, 0)), background));
    setFrame(Rect(kOrigin, background));
}

void MarketItemInfo::initAllIcon() {
    gearInfoView_ = make<GearInfoView>(true, kOrigin, Point(0, 0));
    addSubview(gearInfoView_);
    shopUserInfoView_ = make<ShopUserInfoView>(kOrigin, kUserInfoPosition);
    addSubview(shopUserInfoView_);
}

Point MarketItemInfo::convertPos(Point point) const {
    return Point(point.x - frame().origin.x, point.y - frame().origin.y);
}

void MarketItemInfo::resetItemInfo(const ItemInfo* item, const Player& player) {
    resetItemInfo(item);
    resetPlayerInfo(player);
}

void MarketItemInfo::resetItemInfo(const ItemInfo* item) {
    // The flag outweighs the item: while it is set, even a piece of gear goes to the stone panel.
    // The owner therefore clears it before showing a gear tab.
    if ((item && item->itemType() == ItemInfo::kMagicStone) || lastItemIsMagic_) {
        lastItemIsMagic_ = true;
        resetStoneInfoView(item);
    } else {
        lastItemIsMagic_ = false;
        resetGearInfoView(item);
    }
}

void MarketItemInfo::resetPlayerInfo(const Player& player) { shopUserInfoView_->resetPlayerInfo(player); }

void MarketItemInfo::resetGearInfoView(const ItemInfo* item) {
    if (stoneInfoView_) stoneInfoView_->setHidden(true);
    gearInfoView_->setHidden(false);
    shopUserInfoView_->setHidden(false);
    gearInfoView_->resetItemInfo(item);
}

void MarketItemInfo::resetStoneInfoView(const ItemInfo* item) {
    // Made here and not in the constructor, by which time the panel has taken the background's
    // size and the stone panel can fill it.
    if (!stoneInfoView_) {
        stoneInfoView_ = make<StoneInfoView>(Rect(0, 0, frame().size.width, frame().size.height));
        addSubview(stoneInfoView_);
    }
    stoneInfoView_->setHidden(false);
    gearInfoView_->setHidden(true);
    shopUserInfoView_->setHidden(true);
    stoneInfoView_->resetItemInfo(item);
}

}  // namespace tavix::shop
