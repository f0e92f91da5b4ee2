/*
 * Runs two reusable dialogs, one that sends a friend request and one that confirms a removal. Both
 * create some views on first use and afterwards only change the text and the stored player id.
 * AddFriendView checks edits as they are typed, then okTouch sends the text to the id last given
 * to showWithFriendId. UnFriendConfirmDialog sends nothing itself: it stores the id for its host
 * to read and calls the host's action on OK.
 */
#include "views/FriendDialogs.h"

#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "core/social/TypedText.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

// ---- the friend request

AddFriendView::AddFriendView(std::int32_t friendId) {
    setTitle(GameResources::textOf("ADD_FRIEND_TITLE"));
    // The box has to be added before showWithFriendId creates the name label and the text view, so
    // that the text lies above the box.
    initBackGround();
    initOkButton();
    showWithFriendId(friendId);
}

void AddFriendView::initBackGround() {
    auto caption = make<Label>();
    GameResources::resetUI(*caption, "WAITING_ITEM", "ADDFRIEND", "MES_LBL");
    caption->setText(GameResources::textOf("MESSAGE"));
    caption->setTextColor({93, 60, 30, 255});
    caption->setBackgroundColor(std::nullopt);
    addSubview(caption);
    auto box = make<ImageView>();
    GameResources::resetUI(*box, "WAITING_ITEM", "ADDFRIEND", "MES_BG");
    box->setImage(picture("khung-ghi-feedback.png"));
    box->setUserInteractionEnabled(false);
    addSubview(box);
}

void AddFriendView::initOkButton() {
    okButton_ = make<Button>();
    // The button helper wants a finished frame, so a temporary view takes the layout entry and its
    // frame is read back. The probe is not added to the dialog.
    Rect frame;
    {
        View probe;
        GameResources::resetUI(probe, "WAITING_ITEM", "ADDFRIEND", "OK");
        frame = probe.frame();
    }
    setButtonPropertiesWithText(GameResources::textOf("OK"), frame, [this] { okTouch(); }, *okButton_);
    addSubview(okButton_);
}

// Resets the dialog for another player: the id that okTouch will use, the name and the default
// text, which replaces anything typed before. It unhides the view but does not attach it to the
// screen.
void AddFriendView::showWithFriendId(std::int32_t friendId) {
    friendId_ = friendId;
    setFriendName(getNameWithId(friendId));
    setMessage(GameResources::textOf("ADD_FRIEND_MESSAGE"));
    if (isHidden()) setHidden(false);
}

// Looks through the registry's current player list by id. When nobody matches, the name label
// stays blank, but a request can still be sent because it goes by friendId_.
std::string AddFriendView::getNameWithId(std::int32_t friendId) {
    for (const auto& player : ObjectRegistry::getInstance().playerList())
        if (player->IDDB() == friendId) return player->username();
    return {};
}

void AddFriendView::setFriendName(const std::string& name) {
    if (!friendName_) {
        friendName_ = make<Label>();
        GameResources::resetUI(*friendName_, "WAITING_ITEM", "ADDFRIEND", "NAME");
        friendName_->setTextAlignment(TextAlign::Center);
        friendName_->setTextColor({93, 60, 30, 255});
        friendName_->setBackgroundColor(std::nullopt);
        addSubview(friendName_);
    }
    friendName_->setText(name);
}

void AddFriendView::setMessage(const std::string& text) {
    // Created on the first call only; later calls keep the view and replace its text.
    if (!message_) {
        message_ = make<TextView>();
        GameResources::resetUI(*message_, "WAITING_ITEM", "ADDFRIEND", "MSG_TXT");
        message_->setBackgroundColor(std::nullopt);
        message_->setTextColor({75, 55, 18, 255});
        message_->setTextDelegate(this);
        addSubview(message_);
    }
    message_->setText(text);
}

void AddFriendView::textViewDidBeginEditing(TextView&) { moveUpAnimation(kLift); }

bool AddFriendView::shouldChangeTextInRange(TextView& view, TextRange range, const std::string& replacement) {
    if (replacement == "\n") {  // Return ends the editing; no line break
        view.resignFirstResponder();
        comeBackAnimation();
        return false;
    }
    const std::string& text = view.text();
    const auto before = std::string(utf8::substring(text, 0, range.location));
    const auto after = std::string(utf8::substring(text, range.location + range.length, std::string::npos));
    // The selected range is left out of the count, since the replacement takes its place. With 150
    // units and 20 of them selected, outside is 130 and 30 units still fit.
    const std::size_t outside = utf16Length(before) + utf16Length(after);
    // A result of exactly 160 units takes the path below too: with 150 outside and 10 typed, room
    // is 10 and nothing needs cutting.
    if (outside + utf16Length(replacement) < kMaxUnits) return true;
    // Too long: the change is cut to what still fits (never half a character).
    const std::size_t room = outside < kMaxUnits ? kMaxUnits - outside : 0;
    // The room is held at 0 when outside already exceeds the limit, as the unsigned subtraction
    // would otherwise wrap to a huge number. The edit is applied here, so false is returned to
    // keep the view from applying the replacement again.
    view.setText(before + std::string(cutTypedText(replacement, room)) + after);
    return false;
}

void AddFriendView::okTouch() {
    const std::string text = message_ ? message_->text() : std::string();
    // An empty text leaves the dialog open. This return also covers a missing message_, which the
    // lines below use without a test.
    if (text.empty()) return;
    GlobalService::getInstance().requestFriendWithUserId(friendId_, text);
    if (message_->isFirstResponder()) message_->resignFirstResponder();
    closeDialog();
}

// ---- the removal question

UnFriendConfirmDialog::UnFriendConfirmDialog(LifeGuard target, std::function<void()> actionOK)
    : target_(std::move(target)), actionOK_(std::move(actionOK)) {}

void UnFriendConfirmDialog::showWithPlayerName(const std::string& name, std::int32_t playerId) {
    // Stored before the dialog is shown, so the host's action can read the right player through
    // getPlayerId().
    mPlayerId_ = playerId;
    // mainText_ doubles as the mark that the dialog has been built; without this test each use
    // would add another label and pair of buttons.
    if (!mainText_) {
        mainText_ = gameLabel(kQuestion, "", 13, {75, 55, 18, 255});
        mainText_->setNumberOfLines(0);
        mainText_->setLineBreakMode(LineBreak::WordWrap);
        mainText_->setBackgroundColor(std::nullopt);
        addSubview(mainText_);
        initButtons();
        resetBGFrame();
    }
    mainText_->setText(formatKey("SOCIAL_CONFIRM_DELETE_FRIEND", {name}));
    // A call while the dialog is already showing just changes the question and the id.
    if (!isShow()) addToOpenGLView();
}

void UnFriendConfirmDialog::initButtons() {
    const auto frameOf = [](std::string_view key) {
        View probe;
        GameResources::resetUI(probe, "INFO_ITEM", "LEAVEGAME", key);
        return probe.frame();
    };
    cancel_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("CANCEL"), frameOf("CANCEL"), [this] { closeDialog(); }, *cancel_);
    // Makes Escape act as CANCEL, which closes without running actionOK_.
    cancel_->setCancelControl(true);
    addSubview(cancel_);
    ok_ = make<Button>();
    setButtonPropertiesWithText(GameResources::textOf("OK"), frameOf("OK"), [this] { okTouched(); }, *ok_);
    addSubview(ok_);
}

void UnFriendConfirmDialog::resetBGFrame() {
    // The frame spans 40 to 440 across and 80 to 220 down, so it encloses kQuestion (50 to 430,
    // 100 to 160). Without a background image there is nothing to resize.
    if (auto* background = bgImage()) background->setFrame(kBackgroundFrame);
}

void UnFriendConfirmDialog::okTouched() {
    // An unset action or a dead target is skipped, and OK then merely closes the dialog.
    if (actionOK_ && target_.alive()) actionOK_();
    closeDialog();
}

}  // namespace tavix::views
