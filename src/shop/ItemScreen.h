#pragma once
// What the shop and the bag have in common: a full-screen view over the game view holding
// their native views, the hall behind them, the name plate with level and experience, the
// spell button and the spell chooser, the two avatars that share one place (the player's own
// gender, dressed as he is, and the other gender, made when first needed), the item panel, the
// frame behind the grid, the type tabs, the gender switch, the back button and the shopkeeper's
// notice. Each screen answers the server's callbacks of its own on top. Main thread.

#include "core/ScreenLayer.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {
class ItemInfo;
class Player;
class PopupSpellList;
}  // namespace tavix
namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class View;
}  // namespace tavix::platform::ui
namespace tavix::views {
class AvatarCharacter;
class NPCWithTextDialog;
}  // namespace tavix::views

namespace tavix::shop {

class BuyOrSellItemView;
class MagicItemBuyView;
class MarketItemInfo;
class MarketSelectType;

class ItemScreen : public ScreenLayer,
                   public OnReceiveSpellList,
                   public ShowErrorMessage,
                   public SubViewHost {
public:
    static constexpr double kSwitchDelay = 0.016;  // the busy overlay is drawn before a heavy switch
    static constexpr float kAvatarScale = 1.4f;
    static constexpr int kAvatarDepth = 1;
    static constexpr int kToastSeconds = 4;
    static constexpr const char* kTable = "ShopResourceList.plist";
    static constexpr const char* kAlertPortrait = "npc_popup_cuahang.png";

    ~ItemScreen() override;

    // ---- the server's callbacks both screens answer
    // Offers the spells that are not skills to the spell chooser, once it exists.
    void onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>& spells, int total) override;
    void showErrorMessage(const std::string& text) override;  // a toast for 4 s
    void enterSubView() override;                            // a trade view covers the screen
    void exitFromSubView() override;                         // it closed: the current screen again

    // ---- the controls both screens have
    void spellTouched();
    void closeSpell();  // the chooser closed: the chosen spells go to the server
    void okAlert();     // closes the shopkeeper's notice

    // ---- what the screen shows (tests read these)
    views::AvatarCharacter* mainCharacter() const { return mainCharacter_.get(); }
    views::AvatarCharacter* otherGenderCharacter() const { return otherGenderCharacter_.get(); }
    views::AvatarCharacter* activeCharacter() const { return activeCharacter_; }
    std::int8_t mainGender() const { return mainGender_; }
    std::int8_t gender() const { return gender_; }
    platform::ui::Button* sexButton() const { return sex_.get(); }

protected:
    ItemScreen();

    // The view over the game view, the hall of the layout entry `backgroundKey` (and its mirror
    // behind it) and the spell button.
    void initBackground(const char* backgroundKey);
    void initPName();  // name plate, level plate and experience bar
    // The player's own avatar dressed as he is; the other gender's is made by initOtherCharacter.
    void initMainCharacter();
    void equipGearToMainCharacter();                  // every worn item onto the active avatar, in list order
    void addItemToCharacter(const ItemInfo& item);    // the item's picture into the slot of its type
    void initOtherCharacter();
    // Shows the avatar of the gender being shown and makes it the active one.
    void activeMainCharacter(bool main);
    void initItemPanel(const Player& shown);
    // The grid's frame, the tabs with the screen's five actions, the gender switch and back.
    void initItemBackground(std::function<void()> hat, std::function<void()> clothes, std::function<void()> weapon,
                            std::function<void()> hair, std::function<void()> stone, std::function<void()> sex,
                            std::function<void()> back);
    // The shopkeeper's notice with `text`; its OK runs `ok` (nothing else closes it but a touch outside).
    void openAlertWithMessage(const std::string& text, std::function<void()> ok);
    // The same with a question ("Would you like to get more?"): OK is its yes, which Return never
    // presses; Escape, like a touch outside, closes it.
    void openQuestionWithMessage(const std::string& text, std::function<void()> ok);
    // The shopkeeper's two dialogs, each made on first use and kept: the confirmation of a piece
    // of gear (also the note of a result) with `ok` as its OK action, and the amount of magic
    // stones with `ok` and the title of `titleKey`.
    BuyOrSellItemView& itemDialog(std::function<void()> ok);
    MagicItemBuyView& amountDialog(std::function<void()> ok, const char* titleKey);
    // Closes the amount dialog and ends its editing; the amount it holds (0 when never shown).
    std::int32_t closeAmountDialog();
    // The busy overlay, then `action` once, kSwitchDelay later.
    void afterOverlay(const std::string& key, std::function<void()> action);
    // A button of the screen's view at `corner`, its pictures at half size, running `action`.
    std::shared_ptr<platform::ui::Button> screenButton(const std::string& normal, const std::string& pressed,
                                                       platform::Point corner, std::function<void()> action);
    void setGender(std::int8_t gender) { gender_ = gender; }
    bool showingOwnGender() const { return gender_ == mainGender_; }
    static void showToast(const std::string& text, int seconds);
    static void showOverlay();
    static void hideOverlay();

    std::shared_ptr<platform::ui::View> mainView_;
    std::shared_ptr<MarketItemInfo> itemInfo_;
    std::shared_ptr<MarketSelectType> selectTypeView_;
    std::shared_ptr<BuyOrSellItemView> itemDialog_;
    std::shared_ptr<MagicItemBuyView> amountDialog_;

private:
    std::shared_ptr<views::AvatarCharacter> makeAvatar(bool male, bool visible);

    std::shared_ptr<platform::ui::Button> spellBtn_;
    std::shared_ptr<PopupSpellList> spellList_;
    std::shared_ptr<views::AvatarCharacter> mainCharacter_;
    std::shared_ptr<views::AvatarCharacter> otherGenderCharacter_;
    views::AvatarCharacter* activeCharacter_ = nullptr;  // one of the two above
    std::int8_t mainGender_ = 1;
    std::int8_t gender_ = 1;
    std::shared_ptr<platform::ui::ImageView> itemsBackground_;
    std::shared_ptr<platform::ui::Button> sex_;
    std::shared_ptr<platform::ui::Button> back_;
    std::shared_ptr<platform::ui::Label> pName_;
    std::shared_ptr<platform::ui::Label> levelLabel_;
    std::shared_ptr<platform::ui::Label> experienceLabel_;
    std::shared_ptr<platform::ui::ImageView> experienceFill_;
    std::shared_ptr<views::NPCWithTextDialog> mAlertDialog_;
    bool disableTouches_ = false;  // a trade view covers the screen (nothing reads it)

public:
    // The part of this class's interface that only the tests use.
    MarketItemInfo* itemPanel() const { return itemInfo_.get(); }
    MarketSelectType* selectTypeView() const { return selectTypeView_.get(); }
    platform::ui::Button* spellButton() const { return spellBtn_.get(); }
    platform::ui::Button* backButton() const { return back_.get(); }
    views::NPCWithTextDialog* alertDialog() const { return mAlertDialog_.get(); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::View* mainView() const { return mainView_.get(); }
    platform::ui::Label* nameLabel() const { return pName_.get(); }
    platform::ui::Label* levelLabel() const { return levelLabel_.get(); }
    platform::ui::Label* experienceLabel() const { return experienceLabel_.get(); }
    platform::ui::ImageView* experienceFill() const { return experienceFill_.get(); }
    PopupSpellList* spellList() const { return spellList_.get(); }
    bool disableTouches() const { return disableTouches_; }
};

}  // namespace tavix::shop
