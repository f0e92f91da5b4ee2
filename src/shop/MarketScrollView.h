#pragma once
// The shop's item grid: the catalogue items of one type for one gender, six to a page. A type
// is asked of the server the first time it is shown and listed from the catalogue store
// (ObjectRegistry's shop list) afterwards; while it loads, a spinner turns, the grid takes no
// touches and the player waits for the answer (an AnswerWait: one that does not come in time
// ends the connection). Slots are found again by catalogue id. For each gender it remembers the pick of each
// type (the used lists), so a tab shows the same pick when the player comes back; opened for
// the boss passport, it picks the passport by itself. Main thread.
//
// A touch on a slot that is not selected selects it (and makes it the type's pick); a touch on
// the selected slot takes the selection and the pick away but keeps the item checked.

#include "net/AnswerWait.h"
#include "shop/ItemGridView.h"

#include <set>

namespace tavix::platform::ui {
class ActivityIndicator;
}

namespace tavix::shop {

class MarketScrollView : public ItemGridView {
public:
    static constexpr std::int32_t kPassportItemId = 223;
    static constexpr std::int8_t kCatalogueLimit = 100;

    static std::shared_ptr<MarketScrollView> init();
    MarketScrollView();

    // Lists `type` for `gender`, asking the server for it first when the store has none of it
    // (once: a type already asked for is not asked again before its answer).
    void resetItemListWithType(std::int32_t type, std::int8_t gender);
    // The catalogue answer for `type` has arrived (the store holds it): the type is listed when it
    // is the type being shown (true); an answer for another type only stays in the store.
    bool onLoadShopWithType(std::int32_t type, std::int8_t gender);

    void showLoading();
    void hideLoading();
    static bool shopAlreadyLoadType(std::int32_t type);

private:
    void initLoadingView();  // the spinner, added while a type is on its way
    void removeOldButtons();
    void showListItemType(std::int32_t type, std::int8_t gender);
    void addItemToView(const ItemPtr& item, int index);
    void setActiveItemFromLastTimeWithType(std::int32_t type);
    void button_touched(views::CustomUIButton& button) override;

    views::CustomUIButton* lastButton_ = nullptr;  // a slot of buttonList, so it lives as long as the grid
    std::shared_ptr<platform::ui::ActivityIndicator> icon_;
    std::set<std::int32_t> pending_;  // types asked for whose answer has not come
    AnswerWait catalogueWait_;        // the spinner's: the shown type's answer
    bool loading_ = false;

public:
    // The part of this class's interface that only the tests use.
    bool isLoading() const { return loading_; }
    bool waitsForAnswer() const { return catalogueWait_.waiting(); }

    // The rest of this class's interface, which the game does not use.
    bool isRequestPending(std::int32_t type) const { return pending_.count(type) != 0; }

    platform::ui::ActivityIndicator* icon() const { return icon_.get(); }
    views::CustomUIButton* lastButton() const { return lastButton_; }
};

}  // namespace tavix::shop
