#pragma once
// The shopkeeper's dialog in which the player chooses how many magic stones to buy (shop) or
// sell (bag): a title and a message set by the owner, the stone's picture and name, an amount
// field of at most four digits that starts at "1", the total price for that amount, and OK.
// OK only runs the owner's action; the owner reads itemAmount(). While the amount is edited the
// dialog stands 120 points higher; a touch on it then only ends the editing. Main thread.
//
// Every edit recomputes the amount and the totals from the text the field keeps (a text cut back
// to four digits included), in 64 bits. A stone priced in both currencies shows both totals, one
// row each, since both balances are checked.

#include "platform/ui/TextField.h"
#include "views/NPCDialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix {
class ItemInfo;
}
namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace tavix::platform::ui

namespace tavix::shop {

class MagicItemBuyView : public views::NPCDialogView, public platform::ui::TextFieldDelegate {
public:
    static constexpr const char* kLayout = "MAGIC_BS_P";  // under "SHOP_ITEM"
    static constexpr std::size_t kMaxDigits = 4;
    static constexpr int kKeyboardLift = 120;
    static constexpr float kIconX = 330;
    static constexpr float kOneRowY = 208;       // one price: its icon's top
    static constexpr float kStoneRowY = 196;     // both prices: stone above gold
    static constexpr float kGoldRowY = 220;
    static constexpr float kTotalGap = 6;
    static constexpr platform::Size kTotalSize{84, 20};  // the dearest total offered shows whole

    MagicItemBuyView(const platform::ui::LifeGuard& target, std::function<void()> ok);  // initWithTarget:actionOk:

    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> ok);
    void showWithItemInfo(const ItemInfo& item, const std::string& message);
    void hideKeyBoard();

    std::int32_t itemAmount() const { return itemAmount_; }  // 1 after each showing
    // The totals for the amount: unit price x amount.
    std::int64_t goldTotal() const;
    std::int64_t stoneTotal() const;

    // The amount field's editing events.
    void inputValueChange();
    void beginEdit();
    void endEdit();
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    void touchesBegan(const platform::ui::ViewTouch& touch) override;

private:
    void initBackground();
    void createInformTextWithMessage(const std::string& message);
    void createItemImage(std::int32_t imageId, const std::string& name);
    void createInputAmount();
    void createImageValueByGold(std::int32_t gold, std::int32_t stone);
    void createButtonOk();
    void placeRow(platform::ui::ImageView& icon, platform::ui::Label& total, float y);
    void showTotals();

    std::shared_ptr<platform::ui::ImageView> itemImageView_;
    std::shared_ptr<platform::ui::ImageView> goldImageView_;
    std::shared_ptr<platform::ui::ImageView> stoneImageView_;
    std::shared_ptr<platform::ui::Label> informText_;
    std::shared_ptr<platform::ui::Label> goldAmount_;
    std::shared_ptr<platform::ui::Label> stoneAmount_;
    std::shared_ptr<platform::ui::Button> okButton_;
    std::shared_ptr<platform::ui::TextField> inputAmount_;
    std::shared_ptr<platform::ui::Label> itemName_;
    bool useGold_ = false;
    std::int32_t unitGold_ = 0;   // the shown item's prices; the item itself is not kept
    std::int32_t unitStone_ = 0;
    platform::ui::LifeGuard targetOK_;
    std::function<void()> actionOK_;
    bool showKeyboard_ = false;
    std::int32_t itemAmount_ = 1;

public:
    // The part of this class's interface that only the tests use.
    bool useGold() const { return useGold_; }
    bool showKeyboard() const { return showKeyboard_; }

    platform::ui::TextField* inputAmount() const { return inputAmount_.get(); }
    platform::ui::Label* informText() const { return informText_.get(); }
    platform::ui::Label* goldAmount() const { return goldAmount_.get(); }
    platform::ui::Label* stoneAmount() const { return stoneAmount_.get(); }
    platform::ui::ImageView* goldImageView() const { return goldImageView_.get(); }
    platform::ui::ImageView* stoneImageView() const { return stoneImageView_.get(); }
    platform::ui::Button* okButton() const { return okButton_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::Label* itemName() const { return itemName_.get(); }
    platform::ui::ImageView* itemImageView() const { return itemImageView_.get(); }
    void set_itemAmount(std::int32_t amount) { itemAmount_ = amount; }
};

}  // namespace tavix::shop
