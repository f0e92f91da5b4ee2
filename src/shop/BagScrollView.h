#pragma once
// The bag's item grid: the player's own items of one type and one gender, six to a page. It keeps
// the bag's selection: the worn (or, for the other gender, previewed) item of each type in the
// used lists, the item whose slot carries the worn marker, the item whose slot carries the
// highlight, and the item just touched, which waits for the owner to commit it (acceptTouched
// YES) or drop it (NO). While a touch waits the grid takes no touches. It never talks to the
// server. Main thread.
//
// A bag may hold thousands of items: only the pages in view have slots (two pages' worth, made
// on first need), and as the pages turn the slots of the page that left show the page that comes
// in (views::RecyclingCells). The marker and the highlight belong to items (by inventory id),
// so a slot shows them whenever it shows that item.
//
// The used lists always hold hair and clothes: when nothing of that type is worn, the gender's
// default (an entry with inventory id -1: male hair 11 and clothes 31, female 12 and 32).

#include "shop/ItemGridView.h"
#include "views/RecyclingCells.h"

#include <optional>

namespace tavix::platform::ui {
class ActivityIndicator;
}

namespace tavix::shop {

class BagScrollView : public ItemGridView {
public:
    static constexpr int kPagesInView = 1;  // a paged grid shows one page (two while it turns)

    static std::shared_ptr<BagScrollView> init();
    BagScrollView();

    // Rebuilds the own gender's list from the player record (defaults, then every worn item)
    // and gives the other gender's list its defaults where it lacks hair or clothes.
    void resetItemUsedListWithGender(std::int8_t gender);
    // Drops from the other gender's list what the player no longer owns, then completes it.
    void resetOtherList();
    // Lists the owned items of `type` for `gender`, the worn one marked, from the first page.
    void resetItemListWithType(std::int32_t type, std::int8_t gender);
    // Commits (YES) or drops (NO) the touch that waits.
    void acceptTouched(bool ok);
    void setCanInteract(bool on);  // the grid and every slot
    void showLoading();
    void hideLoading();

    bool lastCheckSuccess() const { return lastCheckSuccess_; }

    void scrollViewDidScroll(platform::ui::ScrollView& scrollView) override;  // the thumb, and the slots

    // A default entry of the used lists.
    static ItemPtr defaultEntry(std::int32_t type, std::int32_t itemId);

private:
    using Id = std::optional<std::int32_t>;  // an inventory id, or none

    void showListItemType(std::int32_t type, std::int8_t gender);
    void addItemToView(const ItemPtr& item, int index);  // lists the item; marked when worn
    void fillSlot(int index, views::CustomUIButton& slot);  // the slot shows item `index`, at its place
    void showMarks();  // every slot in view shows its item's marker and highlight
    void setActiveItemFromLastTimeWithType(std::int32_t type);
    void completeOtherList(std::int8_t ownGender);
    void setNowButtonSelectOrCheck(bool ok);
    void setLastButtonUnSelect();  // the worn marker's item loses marker and highlight
    void button_touched(views::CustomUIButton& button) override;

    ItemVector listed_;  // the owned records listed, in the player record's order
    ItemPtr wornOfType_;  // the used list's entry of the type listed
    std::unique_ptr<views::RecyclingCells> cells_;
    // The items (by inventory id) whose slots carry the worn marker, the highlight, and the touch
    // that waits for the owner, with its slot's record.
    Id lastSelectedButton_;
    Id lastCheckedButton_;
    Id nowButton_;
    ItemPtr nowItem_;
    bool lastCheckSuccess_ = false;
    bool canInteract_ = true;  // the slots take touches (a slot that comes into view follows)
    std::shared_ptr<platform::ui::ActivityIndicator> icon_;  // a busy indicator while listing, when one is given

public:
    // The part of this class's interface that only the tests use.
    // The slots in view that carry the worn marker, the highlight, and the touch that waits
    // (nullptr when there is none, or its page is not in view).
    views::CustomUIButton* lastSelectedButton() const { return slotShowing(lastSelectedButton_); }
    views::CustomUIButton* slotShowing(const Id& inventoryId) const;

    // The rest of this class's interface, which the game does not use.
    views::CustomUIButton* lastCheckedButton() const { return slotShowing(lastCheckedButton_); }
    views::CustomUIButton* nowButton() const { return slotShowing(nowButton_); }
    void setLastCheckSuccess(bool ok) { lastCheckSuccess_ = ok; }
};

}  // namespace tavix::shop
