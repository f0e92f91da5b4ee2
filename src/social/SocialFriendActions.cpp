// What the social screen does with a selected row: the friend menu (message, join the friend's
// room, remove), the request panel (accept, refuse), opening a private conversation, the
// add-friend dialog, asking for a trade, and joining another player's room with its password.

#include "social/SocialScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "handlers/LoginLoadingView.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "social/RoomPasswordDialog.h"
#include "social/SocialLayout.h"
#include "social/SocialRows.h"
#include "views/FriendDialogs.h"
#include "views/TextControls.h"
#include "views/Toast.h"
#include "views/Widgets.h"

namespace tavix::social {

using namespace platform;
using namespace platform::ui;

namespace {

// Names the join timer, so that a new request or joinWaitOver can cancel it.
constexpr const char* kJoinWaitKey = "joinWait";

// A label over the whole of a button, in cream, wrapping over as many lines as it needs.
void labelButton(Button& button, const std::string& textKey, float size) {
    // The caption keeps within the button's rounded ends: a long one a little smaller.
    constexpr float kRim = 6, kSmallest = 8;
    // The label is 12 narrower than the button: a button 100 wide leaves 88 for the text, and the
    // font is fitted to that same width.
    const Size frame = button.frame().size;
    const std::string text = GameResources::textOf(textKey);
    auto label = views::gameLabel({kRim, 0, frame.width - 2 * kRim, frame.height}, text,
                                  views::fittingFont(text, {"Windsor", size}, frame.width - 2 * kRim, kSmallest).size,
                                  SocialScreen::kCream);
    label->setBackgroundColor(std::nullopt);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreak::WordWrap);
    button.addSubview(label);
}

}  // namespace

// ---- selecting rows

void SocialScreen::clearSelection() {
    // Undoes only the look of the selected row: its highlight goes and its content shows again.
    // currentBtn_ still points at that row, so the callers in this document set the new row right
    // afterwards.
    auto* previous = currentBtn_.get();
    if (!previous) return;
    previous->setImage({}, Normal);
    if (auto* content = previous->viewWithTag(kContentTag)) content->setHidden(false);
}

void SocialScreen::friendSelected(FriendRow& row) {
    // A second touch on the selected row changes nothing, so the menu and avatar are not built
    // again.
    if (currentBtn_.get() == &row) return;
    // The name of the row being left was moved to the default place when it was selected. A row
    // with level -1 that is a friend, or a request without a message, gets the centred place back.
    // This has to happen while currentBtn_ still names the old row.
    if (auto* previous = dynamic_cast<FriendRow*>(currentBtn_.get())) {
        const auto& entry = *previous->entry();
        const bool plain = entry.friendType() == FriendTypeFriend ||
                           (entry.friendType() == FriendTypeRequest && entry.message().empty());
        if (entry.level() == -1 && plain) {
            if (auto* name = previous->viewWithTag(kNameTag)) name->setFrame(rectOf("SOCIAL_NAME_RECT_CENTER"));
        }
    }
    clearSelection();
    currentBtn_ = &row;
    row.setImage(views::picture(kHighlight), Normal);
    hideRequestPanel();
    // The row's content makes way for the menu laid over it; clearSelection brings it back.
    if (auto* content = row.viewWithTag(kContentTag)) content->setHidden(true);
    if (auto* name = row.viewWithTag(kNameTag)) name->setFrame(rectOf("SOCIAL_NAME_RECT_DEFAULT"));
    hideUserInfo();
    // With a non-empty avatar string this also makes the row's player the current one in
    // playerCurrentID_, which the trade button uses.
    drawAvatar(row.entry()->IDDB(), row.entry()->avatarString());
    // The table gives the menu's place relative to the row. For a row at y 80 and a menu at y 5
    // the menu lies at 85 in the list's content, and so scrolls along with the row.
    const Rect menu = rectOf("SOCIAL_MENU_FRIEND_SELECTED_RECT");
    createMenuFriendSelectedAt({row.frame().minX() + menu.minX(), row.frame().minY() + menu.minY(), menu.size.width,
                                menu.size.height},
                               row.entry()->isOnline());
}

void SocialScreen::createMenuFriendSelectedAt(const Rect& rect, bool online) {
    // One menu serves the rows of the list and is only moved. If it no longer lies in the current
    // list, a new one is built there, and btnJoinRoom_ then points at the new button.
    if (friendSelectedView_ && friendSelectedView_->superview() == scrollViewFriends_.get()) {
        friendSelectedView_->setHidden(false);
        friendSelectedView_->setFrame(rect);
    } else {
        friendSelectedView_ = make<View>(rect);
        friendSelectedView_->setBackgroundColor(std::nullopt);
        scrollViewFriends_->addSubview(friendSelectedView_);
        // Builds a button from its layout entry and ties it to a member function; it is returned
        // so that the join button can be kept.
        const auto button = [this](const char* entry, void (SocialScreen::*action)()) {
            auto made = make<Button>();
            GameResources::setButtonPropertiesWithResource(entry, GameResources::kMainTable, *this,
                                                           [this, action](Control&) { (this->*action)(); }, *made);
            friendSelectedView_->addSubview(made);
            return made;
        };
        button("SOCIAL_BUTTON_SENDMAIL", &SocialScreen::sendMailClick);
        btnJoinRoom_ = button("SOCIAL_BUTTON_JOINROOM", &SocialScreen::joinRoomClick);
        labelButton(*btnJoinRoom_, "SOCIAL_JOINROOM", 11);
        button("SOCIAL_BUTTON_DELETE_FRIEND", &SocialScreen::deleteFriendClick);
    }
    // Set at each selection, since the shared menu may have been left in the state of another
    // friend.
    btnJoinRoom_->setEnabled(online);
    btnJoinRoom_->setAlpha(online ? 1.0f : 0.5f);
}

void SocialScreen::friendRequestSelected(FriendRow& row) {
    if (currentBtn_.get() == &row) return;
    clearSelection();
    currentBtn_ = &row;
    row.setImage(views::picture(kHighlight), Normal);
    // The friend menu belongs to the row selected before, and a request has its own panel instead.
    if (friendSelectedView_ && friendSelectedView_->superview() == scrollViewFriends_.get()) friendSelectedView_->setHidden(true);
    hideUserInfo();
    // The empty string makes drawAvatar hide the avatar, its shadow and the trade button and leave
    // playerCurrentID_ as it was. Accept and deny therefore read the id from the selected row.
    drawAvatar(row.entry()->IDDB(), "");  // a request shows no avatar
    createMenuFriendRequestSelectedAt(*row.entry());
}

void SocialScreen::createMenuFriendRequestSelectedAt(const FriendPlayer& entry) {
    const Rect rect = rectOf("SOCIAL_MENU_FRIENDREQUEST_MESSAGEVIEW_RECT");
    // The panel is built at the first request selected and kept; later calls only place it, show
    // it and replace the name and message.
    if (!friendRequestSelectedView_) {
        friendRequestSelectedView_ = make<View>(rect);
        friendRequestSelectedView_->setBackgroundColor(std::nullopt);
        auto paper = views::imageView("i_giay.png", {0, 0}, rect.size);
        paper->setFrame({{0, 0}, rect.size});
        friendRequestSelectedView_->addSubview(paper);
        lbName_ = views::gameLabel(rectOf("SOCIAL_MENU_FRIENDREQUEST_LABEL_NAME_RECT"), "", 14, kDarkTeal);
        lbName_->setBackgroundColor(std::nullopt);
        friendRequestSelectedView_->addSubview(lbName_);
        tvMessage_ = make<views::SReadOnlyTextView>(rectOf("SOCIAL_MENU_FRIENDREQUEST_MESSAGE_TEXT_RECT"));
        tvMessage_->setBackgroundColor(std::nullopt);
        tvMessage_->setFont({"Windsor", 13});
        tvMessage_->setTextColor(kDarkTeal);
        tvMessage_->setScrollEnabled(false);
        tvMessage_->setUserInteractionEnabled(false);
        friendRequestSelectedView_->addSubview(tvMessage_);
        const auto button = [this](const char* entry, const char* textKey, void (SocialScreen::*action)()) {
            auto made = make<Button>();
            GameResources::setButtonPropertiesWithResource(entry, GameResources::kMainTable, *this,
                                                           [this, action](Control&) { (this->*action)(); }, *made);
            labelButton(*made, textKey, 10);
            friendRequestSelectedView_->addSubview(made);
        };
        button("SOCIAL_BUTTON_ACCEPT", "SOCIAL_ACCEPT_FRIEND_LABEL", &SocialScreen::acceptClick);
        button("SOCIAL_BUTTON_DENY", "SOCIAL_DENY_FRIEND_LABEL", &SocialScreen::denyClick);
        addView(friendRequestSelectedView_);
    }
    friendRequestSelectedView_->setHidden(false);
    friendRequestSelectedView_->setFrame(rect);
    lbName_->setFrame(rectOf("SOCIAL_MENU_FRIENDREQUEST_LABEL_NAME_RECT"));
    lbName_->setText(entry.name());
    tvMessage_->setText(entry.message());
}

void SocialScreen::hideRequestPanel() {
    if (friendRequestSelectedView_) friendRequestSelectedView_->setHidden(true);
}

// ---- answering a request, removing a friend

namespace {
// Gives null both when nothing is selected and when the selected row is of another type, so the
// callers need just one test before they act.
FriendRow* selectedFriendRow(Button* row) { return dynamic_cast<FriendRow*>(row); }
}  // namespace

void SocialScreen::acceptClick() {
    if (auto* row = selectedFriendRow(currentBtn_.get()))
        GlobalService::getInstance().acceptRequestFriendWithUserdId(row->entry()->IDDB(), row->entry()->name());
}

void SocialScreen::denyClick() {
    if (auto* row = selectedFriendRow(currentBtn_.get()))
        GlobalService::getInstance().denyRequestFriendWithUserdId(row->entry()->IDDB());
}

void SocialScreen::deleteFriendClick() {
    // On the search tab the player to remove is the current one, not a selected row. The name
    // comes from the friend list when the id is in it, otherwise from playerCurrentName_.
    if (selectedTab() == SocialTabSearch) {
        const auto entry = entryOf(playerCurrentID_);
        confirmRemoval(playerCurrentID_, entry ? entry->name() : playerCurrentName_);
    } else if (auto* row = selectedFriendRow(currentBtn_.get())) {
        confirmRemoval(row->entry()->IDDB(), row->entry()->name());
    }
}

void SocialScreen::confirmRemoval(std::int32_t playerId, const std::string& name) {
    // The question keeps the id it names: a list rebuilt meanwhile cannot change whom OK removes.
    if (!unfriend_) {
        // The dialog is made once and kept. Its callback passes button index 1, and alertView then
        // reads the id back from the dialog.
        unfriend_ = std::make_shared<views::UnFriendConfirmDialog>(*this, [this] { alertView(kRemoveFriendTag, 1); });
        keepView(unfriend_);
    }
    unfriend_->showWithPlayerName(name, playerId);
}

std::shared_ptr<FriendPlayer> SocialScreen::entryOf(std::int32_t playerId) const {
    // The first entry with the id wins; an id that is not in the list gives null, which
    // deleteFriendClick allows for.
    for (const auto& entry : arrayFriends_)
        if (entry->IDDB() == playerId) return entry;
    return nullptr;
}

// ---- a private conversation, a friend request, a trade

void SocialScreen::sendMailClick() {
    if (auto* row = selectedFriendRow(currentBtn_.get())) sendMessageWith(row->entry());
}

void SocialScreen::actionSendMessage() {
    auto entry = FriendController::getInstance().getFriendWithId(playerCurrentID_);
    // Somebody who is not in the friend list gets an entry marked as a stranger, made from the
    // current id and name, because sendMessageWith keeps the state of the history request on an
    // entry.
    if (!entry) {
        entry = std::make_shared<FriendPlayer>();
        entry->setName(playerCurrentName_);
        entry->setIDDB(playerCurrentID_);
        entry->setFriendType(FriendTypeStranger);
        FriendController::getInstance().friendList().push_back(entry);
    }
    sendMessageWith(entry);
}

void SocialScreen::sendMessageWith(const std::shared_ptr<FriendPlayer>& entry) {
    // The history is requested once for an entry. The first call sets the flag before asking and
    // empties the lines held so far; later calls go straight to the handler for an answered
    // request. Both ways end by opening the conversation.
    if (entry->requestChatLogs()) {
        responseGetHistorySuccessWithFriendId(entry->IDDB());  // asked for or here already
    } else {
        entry->setRequestChatLogs(true);
        if (!entry->chatLogs().empty()) entry->setChatLogs({});
        GlobalService::getInstance().getMsgHistoryWithPlayerId(entry->IDDB());
    }
    ChatController::getInstance().showWithFriendId(entry->IDDB(), entry->name());
}

void SocialScreen::actionAddFriend() {
    // The first use passes the id to the constructor, later uses to showWithFriendId; either way
    // the view is then put on top.
    if (addFriend_) {
        addFriend_->showWithFriendId(playerCurrentID_);
    } else {
        addFriend_ = std::make_shared<views::AddFriendView>(playerCurrentID_);
        keepView(addFriend_);
    }
    addFriend_->addToOpenGLView();
}

void SocialScreen::actionGiaodich() { GlobalService::getInstance().doRequireTransactionWith(playerCurrentID_); }

// ---- joining another player's room

void SocialScreen::joinRoomClick() {
    if (auto* row = selectedFriendRow(currentBtn_.get())) joinRoomWithPlayer(row->entry()->IDDB());
}

void SocialScreen::actionPlayWithPlayer() { joinRoomWithPlayer(playerCurrentID_); }

void SocialScreen::actionJoinRoom() {
    // The same test as for friend rows, but for a row of the rankings; with another kind of row
    // selected nothing happens.
    if (auto* row = dynamic_cast<RankingRow*>(currentBtn_.get())) joinRoomWithPlayer(row->player()->IDDB());
}

bool SocialScreen::isMe(std::int32_t playerId) const {
    const auto me = UIController::myInfo();
    // With nobody signed in no id counts as one's own.
    return me && me->IDDB() == playerId;
}

void SocialScreen::joinRoomWithPlayer(std::int32_t playerId) {
    // Tested first, so that one's own id neither sends a request nor raises the overlay.
    if (isMe(playerId)) return;
    GlobalService::getInstance().requestJoinPlayerRoom(playerId);
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    // The overlay blocks every touch: it goes when the server speaks but never joins (a server
    // that falls silent ends the connection first).
    waitingForJoin_ = true;
    // A second request drops the first one's timer, so the wait runs its full kJoinSeconds again.
    unschedule(kJoinWaitKey);
    scheduleOnce(kJoinWaitKey, [this](float) {
        // Reached when no answer has ended the wait in time: the overlay is lifted and the player
        // can touch the screen again.
        joinWaitOver();
        if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    }, kJoinSeconds);
}

void SocialScreen::joinWaitOver() {
    // Ends only the wait and leaves the overlay to the caller, because onChoseRoom goes on to show
    // it while the others hide it.
    waitingForJoin_ = false;
    unschedule(kJoinWaitKey);
}

void SocialScreen::showAlertViewWithTextField(const std::string&, const RoomToJoin& room) {
    // Kept in a field because the dialog hands back just the password. The dialog and its callback
    // are made once, and alertView reads whichever room was stored last.
    dictBoardRoom_ = room;
    joinWaitOver();
    // Lifted before the dialog opens, or its field and buttons could not be touched.
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    if (!textFieldAlert_) {
        textFieldAlert_ = std::make_shared<RoomPasswordDialog>(
            [this](const std::string& password) { alertView(kPasswordTag, 1, password); });
        keepView(textFieldAlert_);
    }
    textFieldAlert_->show();
}

void SocialScreen::alertView(int tag, int buttonIndex, const std::string& password) {
    // Index 0 sends nothing whatever the tag; both dialogs made here pass 1.
    if (buttonIndex == 0) return;  // cancelled: nothing is sent
    switch (tag) {
        case kRemoveFriendTag:
            // The id comes from the dialog, not from the row that is selected by now.
            if (unfriend_) GlobalService::getInstance().deleteFriendWithId(unfriend_->getPlayerId());
            return;
        case kPasswordTag:
            // Without a stored room there is nothing to join, and the password is dropped.
            if (dictBoardRoom_)
                GlobalService::getInstance().joinBoardWithRoomId(dictBoardRoom_->roomID, dictBoardRoom_->boardID, password);
            return;
        default: return;
    }
}

void SocialScreen::onChoseRoom() {
    joinWaitOver();
    GameResources::addSpriteForWaitingScr();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
    GameController::setShowWinnerScreen(false);
    GameController::setBackTypeInWaiting(1);  // leaving that room comes back here
    // Unregistered before the new screen opens, so that the controller does not keep a pointer to
    // a screen about to go. If the opening fails, the pointer is put back below. After a
    // successful opening the function returns without touching a member again.
    GameController::setSocialScreen(nullptr);
    if (GameController::openScreen(ScreenScenes::Kind::WaitingScreen)) return;  // this screen has gone
    // No waiting room to open: the player stays here.
    GameController::setSocialScreen(this);
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

void SocialScreen::socialShowErrorJoinRoom(const std::string& text) {
    // The answer is a refusal: the timer is cancelled first, so that it cannot later hide an
    // overlay raised for something else.
    joinWaitOver();
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    views::Toast::makeText(text, 4);
}

}  // namespace tavix::social
