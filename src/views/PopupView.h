#pragma once
// A dialog the player answers with its OK button, on the NPC dialog frame. Three variants:
//   - message or prompt (initHasTextField): a title, a message, and optionally the room-number and
//     password fields (the password field hides what is typed);
//   - notification with portrait (initPopupWith_NPCImageResource): a character speaks the message;
//   - the workshop's confirmation (workshopConfirmation): the player's item with its picture and
//     name, what it becomes (another look, a level, an element, or for a reset the item as it
//     would be after it, its picture and stats, which the pop-up asks the server for), the price
//     in gold and stone, the mode's character, and OK or two choice buttons (tags 0 and 1) that
//     say how to pay.
// All share the OK button, the outside-touch rule (a touch outside "POPUP_TOUCH_RECT" takes
// the pop-up away without its action), the slides above the keyboard and the fields' length
// limits. Owners add a pop-up straight to the game view and take it away with
// removeFromSuperview; its action does that. Main thread.

#include "handlers/ItemCallbacks.h"
#include "platform/ui/TextField.h"
#include "views/NPCDialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavix::platform::ui {
class ImageView;
}

namespace tavix::views {

class InfoView;

class PopupView : public NPCDialogView, public platform::ui::TextFieldDelegate, public UpdateWithItemInfo {
public:
    static constexpr std::size_t kPassLimit = 6;    // characters the password field takes
    static constexpr std::size_t kRoomLimit = 15;   // characters the room field takes
    static constexpr int kRoomLift = 100;           // the pop-up's lift while a field is edited
    static constexpr int kPassLift = 140;
    static constexpr const char* kOkImage = "i_button_doi_mat_khau.png";
    static constexpr const char* kOkPressedImage = "i_button_click.png";

    // The message or prompt variant; with `hasTextField` also the two fields.
    static std::shared_ptr<PopupView> initHasTextField(bool hasTextField);
    // The notification variant, spoken by the character of the layout key's picture.
    static std::shared_ptr<PopupView> initPopupWith_NPCImageResource(std::string_view layoutKey);
    // The workshop's confirmation, laid out but not yet set up.
    static std::shared_ptr<PopupView> workshopConfirmation();

    // What the workshop asks the player to confirm. The first of these that is given chooses
    // the layout: a target level (transfer level), a target picture (transfer clothes), a magic
    // description (add magic), an item record (reset); none of them: increase stats.
    struct Confirmation {
        std::string title;
        std::string text;
        std::string myItemPicture;  // the item's picture, by the image lookup's name
        std::string myItemName;
        std::optional<std::string> transformItemPicture;        // the picture of the look the item takes
        std::string transformItemName;
        std::int32_t transforItemLevel = -1;                    // the level it moves to; -1 none
        std::optional<std::string> khamNamInfo;                 // the element set into it
        std::optional<std::int64_t> gold = 0;                   // nullopt: gold cannot pay (its choice is off)
        std::int64_t stone = 0;
        std::optional<platform::ui::Image> magicImage;          // the element's card, when one is held
        ItemPtr itemInfo;                                       // the item to reset
    };

    PopupView();  // the frame only; the variants build on it

    using NPCDialogView::setTitle;
    // Sets up the message or prompt: the message shows only when both fields are hidden; the
    // fields are emptied and get their placeholders; OK slides the pop-up back, then runs
    // `action` while `target` lives (in place of the earlier pair).
    void setTitle(const std::string& title, const std::string& text, bool hideRoomID, bool hideRoomPass,
                  const platform::ui::LifeGuard& target, std::function<void()> action);
    // Sets up the notification: OK runs `action` with the button, in place of the earlier one.
    void setTitle(const std::string& title, const std::string& text, const platform::ui::LifeGuard& target,
                  std::function<void(platform::ui::Button&)> action);

    // Sets up the confirmation: the layout of its mode, the texts and prices, and `action` (with
    // the touched button) on the buttons that mode shows, in place of the earlier pair. A reset
    // sends the preview request for the item.
    void setTitle(const Confirmation& row, const platform::ui::LifeGuard& target,
                  std::function<void(platform::ui::Button&)> action);
    // The reset preview: the item as it would be after the reset, in the stats panel, and its
    // picture in place of the item's own. A pop-up without the panel (a notification) ignores it.
    void updateWithItemInfo(const ItemPtr& item) override;

    // Runs `action` while `target` lives, once an outside touch has taken the pop-up away (its
    // OK action is not run then).
    void setDismissAction(const platform::ui::LifeGuard& target, std::function<void()> action);

    void initButtonOKWithFrame(const platform::Rect& frame);
    void okTouched();

    void comeBackAnimation() override;  // ends editing, then slides back
    void touchesBegan(const platform::ui::ViewTouch& touch) override;

    // The fields' delegate.
    void textFieldDidBeginEditing(platform::ui::TextField& field) override;
    bool textFieldShouldReturn(platform::ui::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement) override;

    platform::ui::Button* okButton() const { return btnOK_.get(); }

private:
    void buildMessage(bool hasTextField);
    void buildNotification(std::string_view layoutKey);
    void buildConfirmation();
    std::shared_ptr<platform::ui::TextField> field(const platform::Rect& frame, bool secure);
    void choiceButtons(const char* firstKey, const char* secondKey, bool secondEnabled);
    void portrait(std::string_view layoutKey, float x);

    std::shared_ptr<platform::ui::Button> btnOK_;
    std::shared_ptr<platform::ui::TextField> txtRoom_;
    std::shared_ptr<platform::ui::TextField> txtPass_;
    std::shared_ptr<platform::ui::Label> lblText_;
    std::shared_ptr<platform::ui::Button> btnConfirm1_;
    std::shared_ptr<platform::ui::Button> btnConfirm2_;
    std::shared_ptr<platform::ui::Label> lbConfirm1_;
    std::shared_ptr<platform::ui::Label> lbConfirm2_;
    std::shared_ptr<platform::ui::ImageView> myItemView_;
    std::shared_ptr<platform::ui::Label> lbMyItemName_;
    std::shared_ptr<platform::ui::ImageView> transformItemView_;
    std::shared_ptr<platform::ui::Label> lbTransformName_;
    std::shared_ptr<platform::ui::Label> lbTransformLevel_;
    std::shared_ptr<platform::ui::Label> lbMagicItemInfo_;
    std::shared_ptr<platform::ui::Label> lbStone_;
    std::shared_ptr<platform::ui::Label> lbGold_;
    std::shared_ptr<platform::ui::Label> tempLabel_;
    std::shared_ptr<platform::ui::ImageView> goldIcon_;
    std::shared_ptr<platform::ui::ImageView> stoneIcon_;
    std::shared_ptr<platform::ui::ImageView> magicIcon_;
    std::shared_ptr<InfoView> infoView_;
    platform::Rect okFrame_;  // the OK button's frame as built
    platform::ui::LifeGuard oldTarget_;
    std::function<void()> oldAction_;
    platform::ui::LifeGuard dismissTarget_;
    std::function<void()> dismissAction_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* textLabel() const { return lblText_.get(); }
    platform::ui::TextField* roomField() const { return txtRoom_.get(); }
    platform::ui::TextField* passField() const { return txtPass_.get(); }
    // The confirmation's views (nullptr on the other variants).
    platform::ui::Button* confirmButton(int tag) const { return (tag == 0 ? btnConfirm1_ : btnConfirm2_).get(); }
    platform::ui::Label* confirmCaption(int tag) const { return (tag == 0 ? lbConfirm1_ : lbConfirm2_).get(); }
    platform::ui::ImageView* myItemView() const { return myItemView_.get(); }
    platform::ui::ImageView* transformItemView() const { return transformItemView_.get(); }
    platform::ui::Label* transformName() const { return lbTransformName_.get(); }
    platform::ui::Label* transformLevel() const { return lbTransformLevel_.get(); }
    platform::ui::Label* magicItemInfo() const { return lbMagicItemInfo_.get(); }
    platform::ui::Label* goldLabel() const { return lbGold_.get(); }
    platform::ui::Label* stoneLabel() const { return lbStone_.get(); }
    platform::ui::Label* tempLabel() const { return tempLabel_.get(); }
    platform::ui::ImageView* stoneIcon() const { return stoneIcon_.get(); }
    platform::ui::ImageView* magicIcon() const { return magicIcon_.get(); }
    InfoView* infoView() const { return infoView_.get(); }
    std::string getName() const;  // the room field's text; empty without fields
    std::string getPass() const;  // the password field's text; empty without fields

    // The rest of this class's interface, which the game does not use.
    platform::ui::Label* myItemName() const { return lbMyItemName_.get(); }
    platform::ui::ImageView* goldIcon() const { return goldIcon_.get(); }
    void setRoomNameText(const std::string& placeholder);
    void setRoomPassText(const std::string& placeholder);
};

}  // namespace tavix::views
