#pragma once
// What the shop's and the bag's item grids share: a horizontally paged scroll view of item slots,
// six to a page in two overlapping columns and three rows, with a thumb that travels along the
// top as the pages turn; the slots it ever made (reused, never dropped while the grid lives);
// the selected, last selected and touched ("checked") items; and per gender the list of picks,
// at most one item per item type ("used lists"). The subclasses decide how slots are found again
// (the shop's by catalogue id; the bag's only for the pages in view, as its list scrolls), what a
// touch does and what the lists mean. Main thread.

#include "core/model/ItemInfo.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tavix::platform::ui {
class ImageView;
}
namespace tavix::views {
class CustomUIButton;
}

namespace tavix::shop {

using ItemPtr = std::shared_ptr<ItemInfo>;
using ItemVector = std::vector<ItemPtr>;

class ItemGridView : public platform::ui::ScrollView, public platform::ui::ScrollViewDelegate {
public:
    static constexpr const char* kSelectImage = "i_ncuu_khung_vat_pham_chon.png";
    static constexpr const char* kBarImage = "i_scroll1.png";
    static constexpr int kPerPage = 6;
    static constexpr float kColumnOverlap = 5;
    static constexpr float kRowGap = 13;
    static constexpr float kFirstRowCentre = 50;
    static constexpr platform::Point kBarOrigin{5, 2};
    static constexpr float kBarTravel = 107;  // over the visible width
    static constexpr float kBarStart = 8;

    ItemGridView();

    // The owner, and its action after every touch (and, in the bag, after a touch is decided).
    void setTarget(const platform::ui::LifeGuard& target) { targetChangeItem_ = target; }
    void setAction(std::function<void()> action) { actionChangeItem_ = std::move(action); }

    // The frame of cell `index` of the listing: page index / 6 starts at x page x width.
    platform::Rect getFrameOfItemAtIndex(int index) const;
    // Pages for `count` cells (at least one), one point wider than its pages.
    void setContentForCount(int count);

    const ItemPtr& getSelectedItem() const { return selectedItem_; }
    const ItemPtr& getLastSelectedItem() const { return lastSelectedItem_; }
    const ItemPtr& getCheckedItem() const { return checkedItem_; }
    // The selected item becomes the last selected one, then `item` the selected one.
    void setSelectedItem(ItemPtr item);

    // The picks of the player's own gender and of the other.
    ItemVector& itemUsedListMain() { return itemUsedListMain_; }
    ItemVector& itemUsedListOther() { return itemUsedListOther_; }
    // The list of the gender shown: the main one while it is the player's own gender.
    ItemVector& getUsedListBaseOnGender();
    ItemPtr getItemUsedOfType(std::int32_t type);           // of the shown gender's list
    void replaceItemUsedListWithItem(const ItemPtr& item);  // every pick of its type out, then it in
    static void removeItemType(std::int32_t type, ItemVector& list);

    std::int32_t activeItemType() const { return activeItemType_; }
    void setActiveItemType(std::int32_t type) { activeItemType_ = type; }

    const std::vector<std::shared_ptr<views::CustomUIButton>>& buttonList() const { return buttonList_; }

    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;

protected:
    // The slot for `item` at `frame`: the first made slot that `same` finds takes the frame and
    // the item's fields; otherwise a new one (initButton) joins the list.
    std::shared_ptr<views::CustomUIButton> findOrCreateItemInButtonList(
        const ItemInfo& item, const platform::Rect& frame, const std::function<bool(const ItemInfo&)>& same);
    // A new slot of `item` at `frame` (dimmed unless `showFull`), its touch to button_touched; it
    // joins the list (not the grid).
    std::shared_ptr<views::CustomUIButton> initButton(const platform::Rect& frame, const ItemInfo& item, bool showFull);
    static bool showsFull(const ItemInfo& item);  // the player's level reaches the item's: no dark cover
    virtual void button_touched(views::CustomUIButton& button) = 0;
    void sendChangeItem();  // the owner's action
    void setCheckedItem(ItemPtr item) { checkedItem_ = std::move(item); }
    void setActiveGender(std::int8_t gender) { activeGender_ = gender; }
    void forgetItems();     // selected, last selected and checked: none
    static ItemPtr copyOf(const views::CustomUIButton& button);  // the slot's record, as a record of its own

private:
    std::vector<std::shared_ptr<views::CustomUIButton>> buttonList_;
    std::int8_t activeGender_ = 1;
    ItemPtr selectedItem_;
    ItemPtr lastSelectedItem_;
    ItemPtr checkedItem_;
    platform::ui::Image buttonSelect_;
    platform::ui::LifeGuard targetChangeItem_;
    std::function<void()> actionChangeItem_;
    std::shared_ptr<platform::ui::ImageView> bar_;
    float mItemWidth_ = 0;
    float mItemHeight_ = 0;
    ItemVector itemUsedListMain_;
    ItemVector itemUsedListOther_;
    std::int32_t activeItemType_ = -1;

public:
    // The part of this class's interface that only the tests use.
    float itemWidth() const { return mItemWidth_; }
    float itemHeight() const { return mItemHeight_; }

    // The rest of this class's interface, which the game does not use.
    void setItemUsedListMain(ItemVector list) { itemUsedListMain_ = std::move(list); }
    void setItemUsedListOther(ItemVector list) { itemUsedListOther_ = std::move(list); }
    std::int8_t activeGender() const { return activeGender_; }
    platform::ui::ImageView* bar() const { return bar_.get(); }
};

}  // namespace tavix::shop
