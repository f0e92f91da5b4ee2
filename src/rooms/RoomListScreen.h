#pragma once
// What the two room lists (the game channel's RoomScreen and the boss channel's RoomBossScreen)
// share: the chrome and the card frame, the quick-play choice for a player who comes from the
// main menu, the filter that hides rooms in battle, picking a room (its password first when it
// has one), going to a room by its number, creating a room, quick play, the feedback button,
// the disconnect alert, invitations, and the way back to the main menu. Every change of state
// is a request; the answers come back through the callbacks below. While the list is asked
// for the player waits for it (an AnswerWait: a list that does not come in time ends the
// connection). A join the server accepts opens the channel's waiting room. Main thread.

#include "core/ScreenLayer.h"
#include "core/ScreenScenes.h"
#include "core/model/RoomRecords.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/RoomCallbacks.h"
#include "net/AnswerWait.h"

#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class ActivityIndicator;
class Button;
}  // namespace tavix::platform::ui
namespace tavix::views {
class FeedbackView;
}

namespace tavix::rooms {

class CreateRoomDialog;
class InviteJoinRoomController;
class QuickPlayPopUp;
class RoomListView;
class RoomView;

class RoomListScreen : public ScreenLayer,
                       public OnReceiveRoomList,
                       public OnChoseRoom,
                       public OnCreateRoomDone,
                       public OnGotoRoomDone,
                       public OnReceiveInviteJoinRoom,
                       public ShowErrorMessage,
                       public OnDisconnectOnRoomWithMessage {
public:
    static constexpr double kJoinDelay = 0.2;       // a picked open room is joined this much later
    static constexpr double kSwitchDelay = 0.016;   // the way back waits a frame for the busy overlay
    static constexpr int kToastSeconds = 4;
    static constexpr const char* kCreateRefused = "create room unsuccess";

    ~RoomListScreen() override;

    // ---- the callbacks
    void onReceiveRoomList(const std::vector<RoomInfo>& rooms, int roomCount) override;
    void onChoseRoom() override;
    void onGotoRoomDone(bool) override {}  // a table is entered on the join's answer (onChoseRoom)
    void onCreateRoomDone(int boardId) override;
    void onReceiveInviteJoinRoomByPlayer(const std::string& playerName, int roomId, int boardId,
                                         const std::string& roomName, int roomLevel, int type) override;
    void showErrorMessage(const std::string& text) override;
    void onDisconnectOnRoomWithMessage(const std::string& text) override;

    // ---- the buttons' actions and the dialogs' OKs
    void closeRoomScreen();
    void createRoom();
    void gotoRoom();
    void quickJoinRoom();
    void filterRoom();
    void touchChooseRoom();
    void selectRoomInfo();
    void doChoseRoom();
    void doChoseRoomWithPass(const std::string& password);
    void doGotoRoom();
    void doGotoRoomWithPass();
    void doCreateRoom();
    void feedbackTouched();
    void closeFeedBack();
    void showDialog(const std::string& text);  // the disconnect alert; its OK leads to the login

protected:
    // How one channel's list differs from the other's.
    struct Manner {
        ScreenScenes::Kind waitingRoom;   // what a join opens
        bool requestsListAtOnce;          // a list request at creation, whatever the player chooses
        bool joinsCreatedRoom;            // joins a room it created itself (else the server joins it)
        bool resendsCreatePassword;       // sends the created room's password again once joined
        bool leavesLobbyWithSwitch;       // the leave request goes with the switch, not with Back
        const char* titleKey;             // the text of the place, over the first choice
    };
    explicit RoomListScreen(const Manner& manner);

private:
    void initPopupFirstTime();
    void initOtherThings();
    void initMenu();
    void initScrollView();
    void initFeedBackButton();
    void refreshBoardListToShow();
    void refreshBoardListWithShow(bool show);  // `show`: the spinner turns while the list is asked for
    void disableAllTouch(bool disable);        // the card frame takes no touches while `disable`
    void showRoom(bool showAll);
    void comeToMainScreen();  // the switch to the main menu, scheduled
    void updateMainScene();
    CreateRoomDialog& dialog();
    bool listBuilt() const { return roomListView_ != nullptr; }

    Manner manner_;
    std::vector<RoomInfo> roomList_;
    bool filterState_ = true;
    bool isCreateRoom_ = false;
    std::shared_ptr<RoomView> roomView_;
    std::shared_ptr<RoomListView> roomListView_;
    std::shared_ptr<platform::ui::ActivityIndicator> icon_;
    AnswerWait listWait_;  // the table list asked for
    std::shared_ptr<QuickPlayPopUp> quickPlay_;
    std::shared_ptr<CreateRoomDialog> mCRDialog_;
    std::shared_ptr<platform::ui::Button> feedBackButton_;
    std::shared_ptr<views::FeedbackView> feedBackView_;
    bool alreadyShowFeedback_ = false;
    std::string disconnectMsg_;
    std::unique_ptr<InviteJoinRoomController> inviteJoinRoomController_;

public:
    // The part of this class's interface that only the tests use.
    bool filterState() const { return filterState_; }  // true: rooms in battle are shown too
    bool isCreateRoom() const { return isCreateRoom_; }
    RoomView* roomView() const { return roomView_.get(); }
    RoomListView* roomListView() const { return roomListView_.get(); }
    QuickPlayPopUp* quickPlay() const { return quickPlay_.get(); }
    CreateRoomDialog* createDialog() const { return mCRDialog_.get(); }
    InviteJoinRoomController* inviteController() const { return inviteJoinRoomController_.get(); }
    platform::ui::Button* feedBackButton() const { return feedBackButton_.get(); }
    views::FeedbackView* feedBackView() const { return feedBackView_.get(); }  // made on the first touch
    platform::ui::ActivityIndicator* icon() const { return icon_.get(); }
    bool waitsForList() const { return listWait_.waiting(); }

    // The rest of this class's interface, which the game does not use.
    const std::vector<RoomInfo>& roomList() const { return roomList_; }
};

}  // namespace tavix::rooms
