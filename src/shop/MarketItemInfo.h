#pragma once
// The item panel of the shop and the bag, left of their grid: in gear mode the gear stats
// panel above the player panel, in magic-stone mode the magic stone panel alone. A magic stone
// switches it to magic-stone mode by itself; only the owner switches it back (setLastItemIsMagic),
// so a missing item keeps the mode. It swallows the touches that land on it. Main thread.

#include "platform/ui/View.h"

#include <memory>

namespace tavix {
class ItemInfo;
class Player;
}  // namespace tavix

namespace tavix::shop {

class GearInfoView;
class ShopUserInfoView;
class StoneInfoView;

class MarketItemInfo : public platform::ui::View {
public:
    static constexpr platform::Point kOrigin{217, 0};
    static constexpr platform::Point kUserInfoPosition{217, 103};
    static constexpr const char* kBackground = "i_khung_info_shop.png";

    explicit MarketItemInfo(bool showExtra);  // initWithShowExtra:

    // The item selected in the owner's grid (nullptr when none) and the player it shows.
    void resetItemInfo(const ItemInfo* item, const Player& player);
    void resetItemInfo(const ItemInfo* item);
    void resetPlayerInfo(const Player& player);
    void setLastItemIsMagic(bool magic) { lastItemIsMagic_ = magic; }
    platform::Point convertPos(platform::Point point) const;

    // Swallowed: a touch on the panel reaches nothing under it.
    void touchesBegan(const platform::ui::ViewTouch&) override {}
    void touchesEnded(const platform::ui::ViewTouch&) override {}

private:
    void initBackGround();  // the frame; the panel takes its size
    void initAllIcon();     // the gear panel and the player panel
    void resetGearInfoView(const ItemInfo* item);
    void resetStoneInfoView(const ItemInfo* item);

    std::shared_ptr<GearInfoView> gearInfoView_;
    std::shared_ptr<StoneInfoView> stoneInfoView_;
    std::shared_ptr<ShopUserInfoView> shopUserInfoView_;
    bool showExtra_ = false;
    bool lastItemIsMagic_ = false;

public:
    // The part of this class's interface that only the tests use.
    bool lastItemIsMagic() const { return lastItemIsMagic_; }

    GearInfoView* gearInfoView() const { return gearInfoView_.get(); }
    StoneInfoView* stoneInfoView() const { return stoneInfoView_.get(); }  // nullptr before the first stone
    ShopUserInfoView* shopUserInfoView() const { return shopUserInfoView_.get(); }

    // The rest of this class's interface, which the game does not use.
    bool showExtra() const { return showExtra_; }
};

}  // namespace tavix::shop
