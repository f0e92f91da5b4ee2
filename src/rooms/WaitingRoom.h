#pragma once
// What the two waiting rooms (the game channel's WaitingScreen and the boss channel's
// WaitingBossScreen) share, operation for operation: the table's four seats with the players'
// dressed figures and their name, level and money plates; seating after the server's team
// information; ready and start; joins, departures, the change of owner, being kicked and leaving;
// the start of the battle; and the tools: the map shown behind the table and the owner's map
// chooser, the room settings, the bet plates, the player menu on a figure (kick, player card,
// friends, trade), the room chat with its speech bubbles, the level-up reward, the bag, and the
// return after a battle or the bag. A small Manner tells the boss room apart: no teams (the
// owner may start alone, newcomers fill the first free seat), no bet, its own seats and
// background, and the losers of a boss battle go back to the town.
//
// The room is an engine layer: the figures are engine nodes on it; everything else is overlay
// views over the game view (the button bar, the ready button, the name view with the plates, the
// dialogs), which the room owns and takes with it. It opens while the table's player list is
// empty (a fresh join, whose answer and the first team information fill the seats) or filled (a
// return after a battle or the bag: it rebuilds itself from the lists). Every change is a
// request; the server's answers come back through the callbacks below. After a battle the result
// board is read first: the level-up reward and the bubbles of the lines said meanwhile wait until
// it closes; a bubble always lies with the table's own views, under every board, dialog and panel.
// Main thread.

#include "core/ScreenLayer.h"
#include "core/social/ChatController.h"
#include "core/social/SocialRecords.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/RoomCallbacks.h"
#include "handlers/SocialCallbacks.h"
#include "rooms/WaitingRules.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix {
class Map;
class Player;
}
namespace tavix::platform {
class Sprite;
}
namespace tavix::platform::ui {
class View;
}
namespace tavix::views {
class AddFriendView;
class AvatarCharacter;
class AvatarSubmenu;
class CharacterInfo;
class UnFriendConfirmDialog;
}  // namespace tavix::views

namespace tavix::rooms {

class BetView;
class ChoseMapScreen;
class ConfirmKickDialog;
class InviteButtonView;
class InvitePlayerView;
class ResultScreen;
class RoomSettingView;
class WaitingReadyButton;
class WaitingView;

class WaitingRoom : public ScreenLayer,
                    public RoomChatScreen,
                    public OnJoinBoardSuccess,
                    public OnSomeOneJoinBoard,
                    public OnSOLeaveBoard,
                    public OnReady,
                    public OnTeamInfo,
                    public OnGetMapList,
                    public OnChoseMap,
                    public OnKickBySO,
                    public OnSetMaxRoomPlayer,
                    public OnReceivePlayerListToInvite,
                    public OnUpdateBetMoney,
                    public OnStartGame,
                    public OnChat,
                    public OnUserInfomation,
                    public OnReceiveGiftsList,
                    public ShowErrorMessage,
                    public SubViewHost {
public:
    static constexpr const char* kTable = "ResourceWaiting.plist";
    static constexpr const char* kCardPicture = "i_khung_info.png";  // the player card's size
    static constexpr const char* kMusic = "nhacnen.mp3";
    static constexpr int kBubbleTag = 12;
    static constexpr int kFigureDepth = 2;
    static constexpr int kMapDepth = -1;
    static constexpr int kMapTagOffset = 5;  // a map background's tag: its map id + 5
    static constexpr int kChooserDepth = 100;
    static constexpr double kSwitchDelay = 0.016;   // a screen change waits a frame for the busy overlay
    static constexpr double kTouchesDelay = 0.1;    // touches come back this long after the result board
    static constexpr float kMapFadeSeconds = 0.5f;
    static constexpr int kToastSeconds = 4;
    static constexpr float kTouchRate = 0.15f;
    static constexpr float kBossTouchRate = 0.2f;

    ~WaitingRoom() override;

    // ---- the server's answers
    void onJoinBoardSuccess() override;
    void onSomeOneJoinBoardWithId(int playerId) override;
    void onTeamInfo() override;
    void onReady(int playerId, bool ready) override;
    void onSOLeaveBoard(int playerId) override;
    void onKickBySO(int playerId) override;
    void onStartGame() override;
    void showErrorMessage(const std::string& text) override;
    // A trade view over a normal room: the figures and halves take no touches until it closes,
    // then the room takes the current-screen slot back. The boss room is left as it is.
    void enterSubView() override;
    void exitFromSubView() override;
    void onGetMapList() override;
    void onChoseMap() override;
    void onSetMaxRoomPlayer(int result) override;
    void onUpdateBetMoney() override;
    void onReceivePlayerListToInvite(const std::vector<std::shared_ptr<FriendPlayer>>& players) override;
    void onChat(int userId, const std::string& text) override;
    void onUserInfomation(const std::shared_ptr<Player>& player) override;
    void onReceiveGiftsList(const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType) override;

    // ---- the player's actions
    void touchesBegan(const platform::TouchSet& touches) override;
    void clickReady();
    void leaveBoard();
    void bagtouched();
    void chat_touched();
    void choseMap();
    void closeChoseMapScreen();
    void changeRoomSetting();
    void betMoney();
    void acceptBet();                // the bet dialog's OK
    void requestPlayerListInvite();  // an invite icon over an empty seat
    void touchOnAvatar(views::AvatarCharacter& figure);
    void kickPLayerBySubMenu();
    void doKick();
    void showUserInfo();
    void addFriendAction();
    void unFriendAction();
    void doUnFriend();
    void tradeAction();
    void sendChatMessage();
    void closeWinner();  // the battle's result is put away: the room as the lists now say

    // ---- the room's own operations
    bool canTouchReady(bool showMessages);
    void setMineReady(bool ready);
    void showOnwerScreen(bool owner);
    // The owner left and `newOwner` took the room over: its key shows and its ready mark goes;
    // for the signed-in player the owner's controls come and the own ready flag clears.
    void actionWhenOwnerHasJustLeave(views::AvatarCharacter& newOwner);
    void enableAllTouched(bool enabled);
    void enableAllTouches();  // the result board's delayed step: touches on again
    views::AvatarCharacter* getAvatarWithPlayerId(std::int32_t playerId) const;
    // Where a touch finds `figure`: its box pulled in by `clearRate` (see waiting::touchBox).
    platform::Rect getRectFromAvatarCharacter(const views::AvatarCharacter& figure, float clearRate) const;
    // The half of the table a touch asks a team change from; empty without an own figure.
    platform::Rect getRectOfOtherSide() const;
    void setUserReady(bool ready);  // the own figure's ready mark
    // A speech bubble's top-left corner beside `figure`.
    platform::Point getPosChatByAvatarCharacter(const views::AvatarCharacter& figure) const;
    void showChat();     // the chat window on its room tab, then the history
    void showHistory();  // this table's lines into the room tab, which sends to this room
    void showUserInfoWithPlayerId(std::int32_t playerId);  // asks for a player's card

    // ---- what the room shows (tests)
    platform::Sprite* mapBackground(std::int32_t mapId) const;

protected:
    struct Manner {
        bool boss = false;
    };
    explicit WaitingRoom(const Manner& manner);

    void onExit() override;

private:
    // creation
    void initBackground();
    void initNameAndLevelView();
    void initAllButton();
    void initInviteButtons();
    void initReadyButton();
    void checkToRequestMapList();  // the normal maps (kind 0)
    void checkToGetMapList();      // the boss maps (kind 1)
    void checkMapList(std::int32_t kind);  // the list held, else its request
    void initLayoutByBattleScreen();
    void showWinnerScreen();
    // seating
    std::vector<waiting::TablePlayer> tablePlayers() const;
    void addAvatar(views::AvatarCharacter& figure);
    void addAvatar(views::AvatarCharacter& figure, int slot, const Player& player);
    void showAvatarInfo(views::AvatarCharacter& figure, const Player& player);
    void addNameViews(views::AvatarCharacter& figure);
    void removeUnusedAvatarCharacter();
    void updateAvatarList();
    void changeTeam();
    // leaving
    void updateLeaveBoardWithLoading();
    void backToOldScreen();
    void moveToShopScreen();
    bool moveToMainScreenIfLose();  // true when the player goes to the town
    void comeToMainScreen();
    void removeItemOnView();
    void addItemOnView();
    void removeAllTexture();
    // map
    const std::vector<std::shared_ptr<Map>>& mapList() const;
    std::vector<std::int32_t> mapIds() const;
    std::shared_ptr<platform::Sprite> makeMapBackground(std::int32_t mapId);
    void showChoseMapScreen();
    void changeMapWithAction();
    void doChoseMap();
    void reloadNewMap();
    void restoreMapAfterRefusal();
    // player menu, card, chat
    void showSubMenuWithKick(bool kick, platform::Point position, std::int32_t playerId);
    void resetSubmenuWithAvatarPosition(platform::Point position, std::int32_t playerId);
    platform::Rect getRectUserInfo(std::int32_t playerId) const;
    void removeUserInfoDialogWithUserId(std::int32_t playerId);
    void showChatView(const std::string& text, views::AvatarCharacter& figure);
    void showPendingBubbles();  // the lines said while the result board showed
    void resetChatShowViewPosition();
    void removeBubbles();
    float barFoot() const;  // the button bar's lower edge: no bubble goes above it
    void onCloseGiftScreen();

    std::shared_ptr<Player> playerWithId(std::int32_t playerId) const;
    bool isOwner() const;
    std::int32_t myId() const;

    Manner manner_;
    std::shared_ptr<WaitingView> buttons_;
    std::shared_ptr<InviteButtonView> inviteButtons_;
    std::shared_ptr<WaitingReadyButton> readyBtn_;
    std::shared_ptr<platform::ui::View> nameAndLevelView_;
    waiting::Seats seat_ = waiting::kNoSeats;
    bool isReady_ = false;
    bool changingTeam_ = false;
    bool enaleTouches_ = false;
    bool isShowWinnerScreen_ = false;
    bool hasMoveToRoomScreen_ = false;
    ChatLog chatHistory_;
    std::vector<std::pair<std::int32_t, std::string>> pendingBubbles_;  // speaker and line, while the board shows
    // map
    std::int32_t nowMapID_ = 0;
    std::int32_t shownMapID_ = 0;  // the background faded out for a choice the server has not answered
    std::optional<std::size_t> mapIndex_;
    std::optional<std::size_t> oldMapIndex_;
    bool allowChangeMap_ = true;
    bool isShowChoseMapScreen_ = false;
    std::shared_ptr<ChoseMapScreen> choseMapScreen_;
    // bet
    bool firstTouchBet_ = true;
    // dialogs made on first use
    std::shared_ptr<BetView> betView_;
    std::shared_ptr<InvitePlayerView> invitePlayerView_;
    std::shared_ptr<RoomSettingView> roomSetting_;
    std::shared_ptr<views::AvatarSubmenu> avatarSubmenu_;
    std::shared_ptr<ConfirmKickDialog> confirmKick_;
    std::shared_ptr<views::CharacterInfo> mCharInfo_;
    std::shared_ptr<views::AddFriendView> addFriendView_;
    std::shared_ptr<views::UnFriendConfirmDialog> unFriendConfirm_;

public:
    // The part of this class's interface that only the tests use.
    bool isBoss() const { return manner_.boss; }
    const waiting::Seats& seats() const { return seat_; }
    bool isReady() const { return isReady_; }
    bool changingTeam() const { return changingTeam_; }
    bool touchesOn() const;
    bool allowChangeMap() const { return allowChangeMap_; }
    std::int32_t nowMapID() const { return nowMapID_; }
    const ChatLog& chatHistory() const { return chatHistory_; }
    WaitingView* buttonBar() const { return buttons_.get(); }
    InviteButtonView* inviteButtons() const { return inviteButtons_.get(); }
    BetView* betView() const { return betView_.get(); }
    InvitePlayerView* invitePlayerView() const { return invitePlayerView_.get(); }
    ResultScreen* resultBoard() const;  // while it shows
    bool isShowWinnerScreen() const { return isShowWinnerScreen_; }
    WaitingReadyButton* readyButton() const { return readyBtn_.get(); }
    platform::ui::View* nameView() const { return nameAndLevelView_.get(); }
    ChoseMapScreen* choseMapScreen() const { return choseMapScreen_.get(); }
    RoomSettingView* roomSetting() const { return roomSetting_.get(); }
    views::AvatarSubmenu* avatarSubmenu() const { return avatarSubmenu_.get(); }
    ConfirmKickDialog* confirmKick() const { return confirmKick_.get(); }
    views::CharacterInfo* playerCard() const { return mCharInfo_.get(); }
    views::AddFriendView* addFriendView() const { return addFriendView_.get(); }
    views::UnFriendConfirmDialog* unFriendConfirm() const { return unFriendConfirm_.get(); }

    // The rest of this class's interface, which the game does not use.
    // Whether the first seat of `team` in `seats` is held by a player still at the table (the
    // seating itself asks waiting::firstSeatHeld).
    bool findSeat(const waiting::Seats& seats, int team) const;
};

}  // namespace tavix::rooms
