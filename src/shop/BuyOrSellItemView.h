#pragma once
// The shopkeeper's dialog in which the player confirms buying a piece of gear (shop) or selling
// one (bag): a message, the item's picture and name, its price in gold and/or stone, and OK.
// Its text-only mode shows one text alone (the result of a purchase or a sale) as a notice: its
// own OK (Return's and Escape's) or a touch outside closes it. The item mode's OK only runs the
// owner's action: the owner closes the dialog or changes its mode; Return leaves that question
// to the player. Made once by its owner and shown again and again. Main thread.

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
class View;
}  // namespace tavix::platform::ui

namespace tavix::shop {

class BuyOrSellItemView : public views::NPCDialogView {
public:
    static constexpr const char* kLayout = "BUYSELL_POPUP";  // under "SHOP_ITEM"
    static constexpr float kStoneRowY = 193;  // both prices: the stone row above the gold row
    static constexpr float kGoldRowY = 218;
    static constexpr float kAmountGap = 6;    // between an icon and its amount
    static constexpr platform::Size kAmountSize{120, 20};  // the dearest price offered shows whole

    // initWithTarget:actionOk: — `ok` runs on OK while `target` lives.
    BuyOrSellItemView(const platform::ui::LifeGuard& target, std::function<void()> ok);

    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> ok);
    void showWithItemInfo(const ItemInfo& item, const std::string& message);  // the item mode
    void showTextOnly(const std::string& text);                              // the text alone

private:
    void createInformTextWithMessage(const std::string& message);
    void createItemImage(std::int32_t imageId, const std::string& name);
    void createImageValueByGold(std::int32_t gold, std::int32_t stone);
    void showBoldValuesWithGold(std::int32_t gold, std::int32_t stone);
    void showGoldOnly(std::int32_t gold);
    void showStoneOnly(std::int32_t stone);
    void showOne(platform::ui::ImageView& icon, platform::ui::Label& amount, std::int32_t price,
                 platform::ui::ImageView& otherIcon, platform::ui::Label& otherAmount);
    void createButtonOk();

    std::shared_ptr<platform::ui::ImageView> itemImageView_;
    std::shared_ptr<platform::ui::ImageView> goldImageView_;
    std::shared_ptr<platform::ui::ImageView> stoneImageView_;
    std::shared_ptr<platform::ui::Label> informText_;
    std::shared_ptr<platform::ui::Label> goldAmount_;
    std::shared_ptr<platform::ui::Label> stoneAmount_;
    std::shared_ptr<platform::ui::Label> itemName_;
    std::shared_ptr<platform::ui::Button> okButton_;
    platform::ui::LifeGuard targetOK_;
    std::function<void()> actionOK_;
    std::shared_ptr<platform::ui::View> showItemView_;
    std::shared_ptr<platform::ui::Label> textOnlyLabel_;
    std::shared_ptr<platform::ui::Button> textOnlyOk_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::View* showItemView() const { return showItemView_.get(); }
    platform::ui::Label* informText() const { return informText_.get(); }
    platform::ui::Label* itemName() const { return itemName_.get(); }
    platform::ui::ImageView* goldImageView() const { return goldImageView_.get(); }
    platform::ui::ImageView* stoneImageView() const { return stoneImageView_.get(); }
    platform::ui::Label* goldAmount() const { return goldAmount_.get(); }
    platform::ui::Label* stoneAmount() const { return stoneAmount_.get(); }
    platform::ui::Button* okButton() const { return okButton_.get(); }
    platform::ui::Label* textOnlyLabel() const { return textOnlyLabel_.get(); }
    platform::ui::Button* textOnlyOkButton() const { return textOnlyOk_.get(); }  // the notice's OK

    // The rest of this class's interface, which the game does not use.
    platform::ui::ImageView* itemImageView() const { return itemImageView_.get(); }
};

}  // namespace tavix::shop
