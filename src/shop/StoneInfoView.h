#pragma once
// The magic stone panel of the item panel: the stone's name at the top, its description, and
// its prices in stone and in gold, both always written. Fills the item panel, lies above its
// other panels and takes no touches. Main thread.

#include "platform/ui/View.h"
#include "shop/StatLines.h"

#include <memory>
#include <string>

namespace tavix {
class ItemInfo;
}
namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::shop {

class StoneInfoView : public StatPanel {
public:
    static constexpr const char* kNamePlate = "i_khung_ten.png";

    explicit StoneInfoView(const platform::Rect& frame);

    void resetItemInfo(const ItemInfo* item);  // nullptr: no name, no description, no prices
    void setName(const std::string& name);
    void setDescription(const std::string& description);

private:
    // The construction's steps, in this order.
    void initItemName();         // the name on its plate at the top
    void initItemMoney();        // the stone and gold prices with their icons
    void initItemDescription();  // the description, framed by the layout
    void showPrices(bool shown);

    std::shared_ptr<platform::ui::Label> itemNameLabel_;
    std::shared_ptr<platform::ui::Label> itemDescriptionLabel_;
    std::shared_ptr<platform::ui::Label> stoneItem_;
    std::shared_ptr<platform::ui::Label> goldItem_;
    std::shared_ptr<platform::ui::ImageView> mStoneView_;
    std::shared_ptr<platform::ui::ImageView> mGoldView_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* itemNameLabel() const { return itemNameLabel_.get(); }
    platform::ui::Label* itemDescriptionLabel() const { return itemDescriptionLabel_.get(); }
    platform::ui::Label* stoneItem() const { return stoneItem_.get(); }
    platform::ui::Label* goldItem() const { return goldItem_.get(); }
    platform::ui::ImageView* stoneView() const { return mStoneView_.get(); }
    platform::ui::ImageView* goldView() const { return mGoldView_.get(); }
};

}  // namespace tavix::shop
