/*
 * Builds a dialog for entering a stake in gold or in stone, and switches it between that form and
 * a bare message. Starting to edit one field empties the other, so the player fills in one
 * currency at a time. showKeyboard_ tells whether the dialog is lifted for typing: the start of
 * editing sets it, and lowering, quitting or the keyboard's hiding clears it. The constructor
 * makes all the parts up front, because setMessage and updateFieldInput use them without checking
 * for null.
 */
#include "rooms/BetView.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Money.h"
#include "core/model/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
const Font kBetFieldFont{"Windsor", 17};
constexpr Size kLeftMargin{15, 20};

}  // namespace

BetView::BetView(const LifeGuard& target, std::function<void()> ok) {
    setTarget(target, std::move(ok));
    if (const auto npc = GameResources::getImageNameOf(kNpcKey)) setNPC(*npc);

    lbMessage_ = views::gameLabel(kMessage, "", 12, kBlack);
    lbMessage_->setNumberOfLines(0);
    lbMessage_->setLineBreakMode(LineBreak::WordWrap);
    addSubview(lbMessage_);

    goldTitle_ = views::gameLabel(GameController::getResourceRectByKey("BET_VIEW_GOLD_TITLE_RECT"),
                                  GameResources::textOf("BETVIEW_GOLD_LB"), 13, views::kPaperInk);
    addSubview(goldTitle_);
    const auto fieldBackground = [this](const char* name, Point at) {
        const Size size = views::imageSize(name, {100, 24});
        auto view = make<ImageView>(Rect(at.x, at.y, size.width * 2 * kFieldScale, size.height * 2 * kFieldScale));
        view->setImage(views::picture(name));
        // The picture is only a backdrop for the field added after it, so it must not take touches
        // itself.
        view->setUserInteractionEnabled(false);
        addSubview(view);
        return view;
    };
    goldBG_ = fieldBackground(kGoldField, kGoldFieldAt);
    goldInput_ = amountField(kGoldInput, kGoldTag);

    orTitle_ = views::gameLabel(kOr, GameResources::textOf("BETVIEW_OR_LB"), 13, views::kPaperInk);
    addSubview(orTitle_);

    stoneTitle_ = views::gameLabel(GameController::getResourceRectByKey("BET_VIEW_STONE_TITLE_RECT"),
                                   GameResources::textOf("BETVIEW_STONE_LB"), 13, views::kPaperInk);
    addSubview(stoneTitle_);
    stoneBG_ = fieldBackground(kStoneField, kStoneFieldAt);
    stoneInput_ = amountField(kStoneInput, kStoneTag);

    okButton_ = make<Button>(kOk);
    views::dressButton(*okButton_, kButtonImage, kButtonPressedImage, GameResources::textOf("OK"), {"Windsor", 13},
                       views::kGold);
    okButton_->addTarget(*this, TouchUpInside, [this](Control&) {
        // The callback may refer to its target, so it runs only while the guard says the target
        // lives. Both are read at the press, so a later setTarget takes effect.
        if (actionOK_ && targetOK_.alive()) actionOK_();
    });
    addSubview(okButton_);
}

std::shared_ptr<TextField> BetView::amountField(const Rect& frame, int tag) {
    auto field = make<TextField>(frame);
    field->setFont(kBetFieldFont);
    field->setTextColor(views::kWhite);
    field->setTextAlignment(TextAlign::Center);
    field->setBackgroundColor(views::kClear);
    field->setKeyboardType(KeyboardType::NumberPad);
    // A clear view 15 points wide at the field's left edge, there only to hold space beside the
    // text.
    auto margin = make<View>(Rect(Point{}, kLeftMargin));
    margin->setBackgroundColor(views::kClear);
    field->setLeftView(margin, FieldViewMode::Always);
    // txtEditBegin tells the two fields apart by this tag.
    field->setTag(tag);
    field->setDelegate(this);
    addSubview(field);
    return field;
}

// Shows the form to a player who has reached the betting level and a message to others. With a
// limit of 5, level 4 gets the message and level 5 the form. Without player info the level counts
// as 0, which falls short of any positive limit.
void BetView::checkLevelSetBet() {
    const auto me = UIController::myInfo();
    const std::int32_t level = me ? me->level().lv() : 0;
    const std::int32_t betLevel = ConfigController::getInstance().lvlJoinBet();
    if (level < betLevel) {
        setMessage(views::formatKey("BET_NOTIFICATION_LIMIT_LEVEL", {betLevel}), true);
        return;
    }
    setMessage(GameResources::textOf("POPUP_BET_CONTENT"), false);
    updateFieldInput();
}

void BetView::updateFieldInput() {
    // A stake outside the price rule is no amount to offer back for editing.
    const std::int32_t bet = GameController::getBetMoney();
    const std::string amount = isOfferedPrice(bet) ? std::to_string(bet) : std::string();
    // Type 1 is gold and any other value counts as stone. If 500 is an offered price, type 1 fills
    // the gold field with 500 and leaves the stone field empty; a price that is not offered leaves
    // both empty.
    const bool gold = GameController::getBetType() == 1;
    goldInput_->setText(gold ? amount : std::string());
    stoneInput_->setText(gold ? std::string() : amount);
}

// Either field may be the one being edited, so both resign. The flag is cleared so that the next
// edit lifts the dialog again.
void BetView::lower() {
    goldInput_->resignFirstResponder();
    stoneInput_->resignFirstResponder();
    comeBackAnimation();
    showKeyboard_ = false;
}

void BetView::setMessage(const std::string& text, bool isError) {
    lower();
    lbMessage_->setText(text);
    // The flag is written both ways, so the same dialog can go from message to form and back. The
    // casts give the list a single element type.
    for (View* view : {static_cast<View*>(goldTitle_.get()), static_cast<View*>(stoneTitle_.get()),
                       static_cast<View*>(orTitle_.get()), static_cast<View*>(goldBG_.get()),
                       static_cast<View*>(stoneBG_.get()), static_cast<View*>(goldInput_.get()),
                       static_cast<View*>(stoneInput_.get()), static_cast<View*>(okButton_.get())})
        view->setHidden(isError);
}

void BetView::quitDialog() {
    comeBackAnimation();
    showKeyboard_ = false;
    closeDialog();
}

void BetView::closeDialog() {
    goldInput_->resignFirstResponder();
    stoneInput_->resignFirstResponder();
    NPCDialogView::closeDialog();
}

void BetView::keyboardWillHideHandler() {
    NPCDialogView::keyboardWillHideHandler();
    // txtEditBegin lifts the dialog only while this is false; left true, the next edit would stay
    // unlifted.
    showKeyboard_ = false;
}

void BetView::touchesBegan(const ViewTouch&) {
    // Anywhere on the dialog but its fields and OK: a lifted dialog only comes down.
    if (showKeyboard_) {
        lower();
        return;
    }
    // While typing it therefore takes two touches to close the dialog: the first lowers it, the
    // second ends up here.
    closeDialog();
}

bool BetView::textFieldShouldReturn(TextField&) {
    okButton_->tap();
    return false;  // OK was pressed here
}

void BetView::textFieldDidBeginEditing(TextField& field) { txtEditBegin(field); }

// Lifts the dialog on the first edit only: going from one field straight to the other finds
// showKeyboard_ set and does not lift it a second time.
void BetView::txtEditBegin(TextField& field) {
    if (!showKeyboard_) {
        moveUpAnimation(kKeyboardLift);
        showKeyboard_ = true;
    }
    // One currency at a time: the other field is emptied.
    (field.tag() == kStoneTag ? goldInput_ : stoneInput_)->setText("");
}

// Guard and callback are replaced together, so the liveness check at the press belongs to the
// callback that runs.
void BetView::setTarget(const LifeGuard& target, std::function<void()> actionOk) {
    targetOK_ = target;
    actionOK_ = std::move(actionOk);
}

// The rest of this class's interface, which the game does not use.

void BetView::setGoldInput(std::shared_ptr<TextField> field) { goldInput_ = std::move(field); }

// Swaps the pointer only. The new field must bring its own tag, delegate and place in the view
// tree.
void BetView::setStoneInput(std::shared_ptr<TextField> field) { stoneInput_ = std::move(field); }

// Sets the flag without moving the dialog, so it should match where the dialog stands.
void BetView::setShowKeyboard(bool shown) { showKeyboard_ = shown; }

}  // namespace tavix::rooms
