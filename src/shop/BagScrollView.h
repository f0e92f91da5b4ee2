#pragma once
// The bag's item grid: the player's own items of one type and one gender, six to a page, found
// again by inventory id. It keeps the bag's selection: the worn (or, for the other gender,
// previewed) item of each type in the used lists, the slot that carries the worn marker, the
// slot that carries the highlight, and the slot just touched, which waits for the owner to
// commit it (acceptTouched YES) or drop it (NO). While a touch waits the grid takes no touches.
// It never talks to the server. Main thread.
//
// The used lists always hold hair and clothes: when nothing of that type is worn, the gender's
// default (an entry with inventory id -1: male hair 11 and clothes 31, female 12 and 32).

#include "shop/ItemGridView.h"

namespace tavix::shop {

class BagScrollView : public ItemGridView {
public:
    BagScrollView();

    // Rebuilds the own gender's list from the player record (defaults, then every worn item)
    // and gives the other gender's list its defaults where it lacks hair or clothes.
    void resetItemUsedListWithGender(std::int8_t gender);
    // Drops from the other gender's list what the player no longer owns, then completes it.
    void resetOtherList();
    // Rebuilds the slots: the owned items of `type` for `gender`, the worn one marked.
    void resetItemListWithType(std::int32_t type, std::int8_t gender);
    // Commits (YES) or drops (NO) the touch that waits.
    void acceptTouched(bool ok);
    void setCanInteract(bool on);  // the grid and every slot
    void showLoading();
    void hideLoading();

    bool lastCheckSuccess() const { return lastCheckSuccess_; }
    views::CustomUIButton* lastSelectedButton() const { return lastSelectedButton_; }
    views::CustomUIButton* lastCheckedButton() const { return lastCheckedButton_; }
    views::CustomUIButton* nowButton() const { return nowButton_; }

    // A default entry of the used lists.
    static ItemPtr defaultEntry(std::int32_t type, std::int32_t itemId);

private:
    void showListItemType(std::int32_t type, std::int8_t gender);
    void addItemToView(const ItemPtr& item, int index);
    void setActiveItemFromLastTimeWithType(std::int32_t type);
    void completeOtherList(std::int8_t ownGender);
    void setNowButtonSelectOrCheck(bool ok);
    void setLastButtonUnSelect();  // the worn marker's slot loses marker and highlight
    void button_touched(views::CustomUIButton& button) override;

    // Slots of buttonList, so they live as long as the grid.
    views::CustomUIButton* lastSelectedButton_ = nullptr;
    views::CustomUIButton* lastCheckedButton_ = nullptr;
    views::CustomUIButton* nowButton_ = nullptr;
    bool lastCheckSuccess_ = false;
};

}  // namespace tavix::shop
