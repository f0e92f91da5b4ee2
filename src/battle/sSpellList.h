#pragma once
// The spell list the HUD opens during the own turn: over a dark veil a panel with a grid of every
// spell the server offers, a row of the usable items the player carries, and a column with the
// name, strength cost, stone cost and description of the entry touched last. A touch chooses an
// entry (one at a time; the same touch again takes it back); closing the list, by a touch outside
// the panel, sends the item-use request for the chosen entry. When the server confirms the own
// use the entry cools down: greyed and untouchable until that many of the player's own turns have
// ended. The HUD makes one list per battle, hides it at every turn change (nothing is sent then)
// and counts the cooldowns down after each own turn. On the desktop it is a modal panel, and
// Escape closes it as a touch outside the panel does. Main thread.

#include "core/model/ItemInfo.h"
#include "platform/ui/Control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
}  // namespace tavix::platform::ui

namespace tavix::battle {

// One entry: the spell's or item's picture, the highlight while chosen, greyed while cooling.
class SpellListItem final : public platform::ui::Control {
public:
    enum State : int { kReady = 0, kChosen = 1, kCooling = 2 };
    static constexpr float kCoolingAlpha = 0.4f;

    // `chosen` runs when the player chooses the entry, with the entry.
    SpellListItem(const platform::Rect& frame, const ItemInfo& item, std::function<void(SpellListItem&)> chosen);

    void chose();          // the icon's touch
    void resetDefault();   // a chosen entry is ready again; others stay as they are
    void useItem();        // sends the item-use request for this entry, then resetDefault
    void onUseItemSuccess();  // starts cooling
    void disableItem();
    void enableItem();
    void countDown();      // one own turn less; ready at 0

    int itemStt() const { return itemStt_; }
    std::int32_t itemID() const { return itemID_; }
    const std::string& itemName() const { return itemName_; }
    const std::string& strengthLine() const { return itemStrength_; }
    const std::string& costLine() const { return itemCost_; }
    const std::string& description() const { return itemDescription_; }

private:
    std::shared_ptr<platform::ui::ImageView> imgBackGround_;
    std::shared_ptr<platform::ui::Button> icon_;
    std::function<void(SpellListItem&)> chosen_;
    int itemCountDown_ = 0;
    int countDown_ = 0;
    std::string itemName_, itemStrength_, itemCost_, itemDescription_;
    int itemStt_ = kReady;
    std::int32_t itemID_ = 0;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* icon() const { return icon_.get(); }
    platform::ui::ImageView* highlight() const { return imgBackGround_.get(); }

    // The rest of this class's interface, which the game does not use.
    int countDownLeft() const { return countDown_; }
    // The fields alone: the entry's look and touches stay as they are (chose, resetDefault,
    // onUseItemSuccess and countDown change them with the state).
    void setItemStt(int state) { itemStt_ = state; }
    void setItemID(std::int32_t itemId) { itemID_ = itemId; }
};

class sSpellList final : public platform::ui::View {
public:
    static constexpr platform::Point kPanelCentre{180, 160};
    static constexpr float kBoardWidth = 240;
    static constexpr float kVeilAlpha = 0.6f;
    static constexpr float kEntry = 55;
    static constexpr float kPitch = 65;  // an entry and its gap
    static constexpr int kColumns = 3;
    static constexpr platform::Rect kGrid{20, 10, 200, 200};
    static constexpr platform::Rect kRow{20, 210, 200, 55};

    // Built hidden and laid over the game view; the panel ends centred at (180, 160) whatever the
    // point.
    static std::shared_ptr<sSpellList> initWithPosition(platform::Point position);
    explicit sSpellList(platform::Point position);  // built hidden, on no view yet
    ~sSpellList() override;

    void show();
    void close();            // the touch outside the panel: sends the chosen entry's use
    void hide();             // a turn change: takes the choice back, sends nothing
    bool answerEscape() override;  // Escape: hide(), never the chosen entry's use
    void countDown();        // after an own turn
    void useSpellSuccess(std::int32_t itemId);  // the server confirmed the own use
    void resetTextInfo();

    bool isShow() const { return isShow_; }

private:
    void addItem();
    void useItemCallBack(SpellListItem& chosen);  // an entry was chosen: the others let go

    std::shared_ptr<platform::ui::View> vItemBoard_;
    std::shared_ptr<platform::ui::ImageView> imgBackGround_;
    std::shared_ptr<platform::ui::ScrollView> scrItemList_, scrSpellList_;
    std::shared_ptr<platform::ui::Label> txtItemName_, lblItemStrength_, lblItemCost_, txtItemDesc_;
    std::shared_ptr<platform::ui::Button> btnClose_;
    std::vector<std::shared_ptr<ItemInfo>> itemList_, spellList_;
    std::vector<std::shared_ptr<SpellListItem>> spellItems_;
    bool isShow_ = false;

public:
    // The part of this class's interface that only the tests use.
    const std::vector<std::shared_ptr<SpellListItem>>& spellItems() const { return spellItems_; }
    platform::ui::View* board() const { return vItemBoard_.get(); }
    platform::ui::ScrollView* spellGrid() const { return scrSpellList_.get(); }
    platform::ui::ScrollView* itemRow() const { return scrItemList_.get(); }
    platform::ui::Label* nameText() const { return txtItemName_.get(); }
    platform::ui::Label* strengthText() const { return lblItemStrength_.get(); }
    platform::ui::Label* costText() const { return lblItemCost_.get(); }
    platform::ui::Label* descriptionText() const { return txtItemDesc_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* closeButton() const { return btnClose_.get(); }
    void setIsShow(bool shown) { isShow_ = shown; }  // the flag alone: show and hide show and hide the list
};

}  // namespace tavix::battle
