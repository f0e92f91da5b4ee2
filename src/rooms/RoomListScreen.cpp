/*
 * Takes the player from entering a channel to a waiting room or back to the main menu. The list
 * controls are built late, either on entry or once the quick-play pop-up is answered, so server
 * replies can arrive before they exist. Player actions send requests through `GlobalService`,
 * while `GameController` carries the chosen board, room name and passwords between steps and
 * screens. Answers return through `onReceiveRoomList`, `onCreateRoomDone`, `onChoseRoom` and
 * `showErrorMessage`. What differs between channels is read from `manner_`.
 */
#include "rooms/RoomListScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "handlers/LoginHandlers.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/HandlerFrame.h"
#include "net/GlobalService.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "rooms/CreateRoomDialog.h"
#include "rooms/InviteJoinRoomController.h"
#include "rooms/QuickPlayPopUp.h"
#include "rooms/RoomListView.h"
#include "rooms/RoomNotices.h"
#include "rooms/RoomScrollView.h"
#include "rooms/RoomText.h"
#include "rooms/RoomView.h"
#include "views/FeedbackView.h"
#include "views/TextControls.h"
#include "views/Toast.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr const char* kJoinKey = "choose-room";
constexpr const char* kMainSceneKey = "main-scene";
constexpr Color4B kFeedbackCaption{234, 206, 156, 255};

}  // namespace

// Clears the room name and password kept from an earlier room. `roomView_` and `filterState_` have
// to be set before `initPopupFirstTime`, which may build the controls on that view and request a
// list that is shown by that filter.
RoomListScreen::RoomListScreen(const Manner& manner) : manner_(manner) {
    GameController::setRoomName(std::string());
    GameController::setRoomPass(std::string());
    roomView_ = std::make_shared<RoomView>();
    addView(roomView_);
    filterState_ = true;
    initPopupFirstTime();
    hideBusy();
    roomList_.clear();
}

RoomListScreen::~RoomListScreen() = default;

// ---- entry and the list controls

void RoomListScreen::initPopupFirstTime() {
    // The answer may come while only the pop-up is up. `showRoom` then stores the rooms without
    // drawing them, and `touchChooseRoom` asks for a fresh list.
    if (manner_.requestsListAtOnce) refreshBoardListToShow();
    if (GameController::getGoToRoomByScreen() != 0) {
        initOtherThings();
        refreshBoardListToShow();
        return;
    }
    quickPlay_ = std::make_shared<QuickPlayPopUp>(*this, GameResources::textOf(manner_.titleKey), [this] { quickJoinRoom(); },
                                                  [this] { touchChooseRoom(); });
    addView(quickPlay_);
    views::Toast::bringAllToastToFront();  // a notice made on the way here (a battle refused) stays in sight
}

void RoomListScreen::touchChooseRoom() {
    initOtherThings();
    refreshBoardListToShow();
}

// Reached from the entry, the pop-up and a refused quick play; the early return keeps a second
// call from adding another set of views. `roomListView_` must exist before `initScrollView`, which
// uses it unchecked.
void RoomListScreen::initOtherThings() {
    if (listBuilt()) return;
    roomView_->initOtherThings();
    initMenu();
    roomListView_ = std::make_shared<RoomListView>();
    addView(roomListView_);
    views::Toast::bringAllToastToFront();
    initScrollView();
    initFeedBackButton();
    disconnectMsg_.clear();
    alreadyShowFeedback_ = false;
}

void RoomListScreen::initMenu() {
    roomView_->setTarget(*this);
    roomView_->setBackAction([this] { closeRoomScreen(); });
    roomView_->setMakeRoomAction([this] { createRoom(); });
    roomView_->setGotoRoomAction([this] { gotoRoom(); });
    roomView_->setPlayNowAction([this] { quickJoinRoom(); });
    // The refresh button also flips the filter, so each press switches between all rooms and those
    // not yet playing.
    roomView_->setRefreshRoomAction([this] { filterRoom(); });
}

void RoomListScreen::initScrollView() {
    roomListView_->roomScrollView()->setTarget(*this, [this] { selectRoomInfo(); });
}

void RoomListScreen::initFeedBackButton() {
    const Image normal = views::layoutPicture("ROOM_FEED_BACK");
    feedBackButton_ = make<Button>(Rect(GameController::getResourcePositionByKey("ROOM_SCREEN_FEEDBACK_POS"), normal.size()));
    feedBackButton_->setBackgroundImage(normal, Normal);
    feedBackButton_->setBackgroundImage(views::layoutPicture("ROOM_FEED_BACK_CLICK"), Highlighted);
    feedBackButton_->setAdjustsImageWhenHighlighted(false);
    feedBackButton_->addTarget(*this, TouchUpInside, [this](Control&) { feedbackTouched(); });
    // The caption over the whole button: the picture carries nothing of its own to keep clear.
    auto label = views::gameLabel(Rect(Point(), normal.size()), GameResources::textOf("FEEDBACK"), 9, kFeedbackCaption);
    feedBackButton_->addSubview(label);
    addView(feedBackButton_);
}

// ---- the list

void RoomListScreen::refreshBoardListToShow() { refreshBoardListWithShow(true); }

// Covers the room list alone, and does nothing before that list is built.
void RoomListScreen::disableAllTouch(bool disable) {
    if (roomListView_) roomListView_->setUserInteractionEnabled(!disable);
}

void RoomListScreen::refreshBoardListWithShow(bool show) {
    disableAllTouch(false);
    const auto overlay = LoginLoadingView::getInstance();
    if (show && !(overlay && overlay->getIsLoading())) {  // the busy overlay has a clock of its own
        if (!icon_) {
            icon_ = make<ActivityIndicator>(IndicatorStyle::WhiteLarge);
            icon_->setFrame(GameController::getResourceRectByKey("ROOM_SCREEN_ICON_LOADING"));
            addView(icon_);
        }
        icon_->startAnimating();
        icon_->setHidden(false);
    }
    // The wait begins before the request goes out, so that an answer finds it running;
    // `onReceiveRoomList` and `showErrorMessage` end it.
    listWait_.begin();
    GlobalService::getInstance().requestBoardListWithRoomId(GameController::getRoomID());
}

void RoomListScreen::onReceiveRoomList(const std::vector<RoomInfo>& rooms, int) {
    listWait_.end();
    if (icon_) {
        icon_->setHidden(true);
        icon_->stopAnimating();
    }
    roomList_ = rooms;
    showRoom(filterState_);
}

// Filtering erases the playing rooms from `roomList_` itself: 12 rooms with 5 in battle leave 7.
// They cannot be brought back from memory, which is why `filterRoom` requests the list again.
void RoomListScreen::showRoom(bool showAll) {
    if (!showAll)
        roomList_.erase(std::remove_if(roomList_.begin(), roomList_.end(), [](const RoomInfo& room) { return room.isPlaying(); }),
                        roomList_.end());
    if (roomListView_) roomListView_->addRooms(roomList_);
    hideBusy();
}

void RoomListScreen::filterRoom() {
    // The new state takes effect when the next list arrives, not on the rooms already shown.
    filterState_ = !filterState_;
    refreshBoardListToShow();
}

// ---- picking, going to and creating a room

CreateRoomDialog& RoomListScreen::dialog() {
    // One dialog, made at first need, serves the password prompt, going to a room and creating
    // one. Each caller therefore sets its own target before showing it, or the previous use's
    // action would run.
    if (!mCRDialog_) {
        mCRDialog_ = std::make_shared<CreateRoomDialog>();
        keepView(mCRDialog_);
    }
    return *mCRDialog_;
}

void RoomListScreen::selectRoomInfo() {
    const auto& room = roomListView_->roomScrollView()->activeRoom();
    if (!room) return;
    if (room->isPlaying()) {
        showErrorMessage(GameResources::textOf("PLAYING_ROOM"));
        return;
    }
    // Stored before the paths split, because both the password prompt and the delayed join read it
    // back in `doChoseRoomWithPass`. A room in battle has returned by now and leaves the stored
    // board as it was.
    GameController::setBoardID(room->roomID());
    if (room->checkPass()) {
        dialog().setTarget(*this, [this] { doGotoRoomWithPass(); });
        dialog().showPassOnly();
        return;
    }
    scheduleOnce(kJoinKey, [this](float) { doChoseRoom(); }, kJoinDelay);
}

void RoomListScreen::doChoseRoom() { doChoseRoomWithPass(std::string()); }

// Joins whatever board `GameController` holds, so the caller must have set the board ID first, as
// `selectRoomInfo`, `doGotoRoom` and `onCreateRoomDone` do.
void RoomListScreen::doChoseRoomWithPass(const std::string& password) {
    showBusy();
    GlobalService::getInstance().joinBoardWithRoomId(GameController::getRoomID(), GameController::getBoardID(), password);
    GameController::setOtherRoomPass(password);
}

void RoomListScreen::doGotoRoomWithPass() {
    // The prompt stays open: a refused password can be corrected and sent again.
    doChoseRoomWithPass(dialog().getPass());
}

void RoomListScreen::gotoRoom() {
    dialog().setTarget(*this, [this] { doGotoRoom(); });
    dialog().showGoToRoom();
}

void RoomListScreen::doGotoRoom() {
    // Marks the coming join as one into somebody else's room, so `onChoseRoom` does not send the
    // form's password as a new room's.
    isCreateRoom_ = false;
    CreateRoomDialog& form = dialog();
    if (form.nameField()->text().empty()) return;  // getName would give the default name
    showBusy();
    // The fields are read after closing, here as in `doCreateRoom` and `onChoseRoom`, so
    // `closeDialog` has to leave their contents in place.
    form.closeDialog();
    GameController::setBoardID(leadingInteger(form.getName()));
    doChoseRoomWithPass(form.getPass());
}

void RoomListScreen::createRoom() {
    dialog().setTarget(*this, [this] { doCreateRoom(); });
    dialog().showCreateRoom();
}

void RoomListScreen::doCreateRoom() {
    CreateRoomDialog& form = dialog();
    form.closeDialog();
    showBusy();
    const std::string name = form.getName();
    const std::string password = form.getPass();
    GlobalService::getInstance().createRoomWithRoomId(GameController::getRoomID(), name, password);
    GameController::setRoomName(name);
    GameController::setRoomPass(password);
    // Remembered until the room is entered, when `onChoseRoom` may have to send the password
    // again; a refusal or another way of joining clears it.
    isCreateRoom_ = true;
}

void RoomListScreen::onCreateRoomDone(int boardId) {
    // A board ID of -1 is the refusal: the stored board ID stays untouched and no join follows.
    if (boardId == -1) {
        showErrorMessage(kCreateRefused);
        isCreateRoom_ = false;
        return;
    }
    GameController::setBoardID(boardId);
    if (manner_.joinsCreatedRoom) doChoseRoom();
}

void RoomListScreen::quickJoinRoom() {
    showBusy();
    isCreateRoom_ = false;
    GlobalService::getInstance().quickJoinRoomWithRoomId(GameController::getRoomID());
}

void RoomListScreen::onChoseRoom() {
    // The password is sent again only for a room created from this screen and only if one was
    // typed. This has to come before the screen switch below, which takes the dialog along with
    // this screen.
    if (manner_.resendsCreatePassword && isCreateRoom_ && mCRDialog_ && !mCRDialog_->getPass().empty()) {
        const std::string password = mCRDialog_->getPass();
        GlobalService::getInstance().setRoomPassword(GameController::getRoomID(), GameController::getBoardID(), password);
        GameController::setRoomPass(password);
    }
    GameController::setShowWinnerScreen(false);
    if (mCRDialog_) mCRDialog_->closeDialog();
    GameController::setBackTypeInWaiting(0);
    GameResources::addSpriteForWaitingScr();
    GameController::openScreen(manner_.waitingRoom);  // this screen goes with its scene: nothing after
}

// ---- errors, disconnects, feedback, invitations

void RoomListScreen::showErrorMessage(const std::string& text) {
    listWait_.end();  // the server has spoken
    hideBusy();
    toast(text, kToastSeconds);
    // A quick play chosen from the entry pop-up and refused would leave the backdrop alone,
    // without a single button: the list comes instead.
    if (!listBuilt() && !(quickPlay_ && quickPlay_->superview())) touchChooseRoom();
}

void RoomListScreen::onDisconnectOnRoomWithMessage(const std::string& text) {
    // With the feedback form open the alert is held back, but the text is kept either way, and
    // `closeFeedBack` shows it once the form is gone.
    if (!alreadyShowFeedback_) showDialog(text);
    disconnectMsg_ = text;
}

void RoomListScreen::showDialog(const std::string& text) {
    hideBusy();  // the alert must take the player's touch
    HandlerFrame::showDialog(text);
}

void RoomListScreen::feedbackTouched() {
    alreadyShowFeedback_ = true;
    if (!feedBackView_) {
        feedBackView_ = std::make_shared<views::FeedbackView>();
        feedBackView_->setCloseTarget(*this, [this] { closeFeedBack(); });
        keepView(feedBackView_);
    }
    feedBackView_->addToOpenGLView();
}

void RoomListScreen::closeFeedBack() {
    alreadyShowFeedback_ = false;
    if (!disconnectMsg_.empty()) showDialog(disconnectMsg_);
}

void RoomListScreen::onReceiveInviteJoinRoomByPlayer(const std::string& playerName, int roomId, int boardId,
                                                     const std::string& roomName, int roomLevel, int type) {
    // Made for the first invitation and kept, so later ones go through the same controller.
    if (!inviteJoinRoomController_) inviteJoinRoomController_ = std::make_unique<InviteJoinRoomController>(*this);
    inviteJoinRoomController_->showInvitePlayer(playerName, roomId, boardId, roomName, roomLevel, type);
}

// ---- back to the main menu

void RoomListScreen::closeRoomScreen() {
    // Taking the list away first means no room can be picked during the short wait before the
    // switch.
    if (roomListView_) roomListView_->removeFromSuperview();
    showBusy();
    if (!manner_.leavesLobbyWithSwitch) GlobalService::getInstance().leaveLobby();
    comeToMainScreen();
}

void RoomListScreen::comeToMainScreen() {
    // A frame later, once the busy overlay shows.
    scheduleOnce(kMainSceneKey, [this](float) { updateMainScene(); }, kSwitchDelay);
}

void RoomListScreen::updateMainScene() {
    unschedule(kMainSceneKey);
    // The counterpart of the test in `closeRoomScreen`: the two conditions are opposites, so
    // leaving sends one leave-lobby request, either at once or here. It must precede `openScreen`,
    // after which this screen may be gone.
    if (manner_.leavesLobbyWithSwitch) GlobalService::getInstance().leaveLobby();
    GameController::openScreen(ScreenScenes::Kind::MainScreen);  // this screen goes with its scene
}

}  // namespace tavix::rooms
