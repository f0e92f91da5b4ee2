#pragma once
// The social screen: friends and friend requests, four player rankings, the player search and
// the inbox, one tab each. The engine layer holds only the background and the turning shadow
// under a shown player's avatar (and the avatars); everything else is overlay views on the game
// view: the back button, the four tab buttons with their two number badges, one panel per tab.
//
// The screen keeps no friend data of its own: it draws the friends store, which the handlers
// fill before they call it. Each row holds its own entry (taken from the store when the list is
// rebuilt), so an answer that changes the store before the next rebuild never makes a row act
// on another player. Friend rows offer a message, joining the friend's room and removing the
// friend; request rows accepting and refusing; ranking rows joining the player's room; every
// shown avatar a trade, and a touch on it the player card.
//
// It is the social screen of its slot from construction until it leaves or joins a room; the
// ranking, search, card, join and error answers reach it there. Main thread.

#include "core/ScreenLayer.h"
#include "handlers/LoginCallbacks.h"
#include "handlers/MarketCallbacks.h"
#include "handlers/RoomCallbacks.h"
#include "handlers/SocialCallbacks.h"
#include "platform/ui/TextField.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {
class Node;
class Scene;
class Sprite;
}  // namespace tavix::platform
namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextView;
class View;
}  // namespace tavix::platform::ui
namespace tavix::views {
class AddFriendView;
class AvatarCharacter;
class CharacterInfo;
class UnFriendConfirmDialog;
}  // namespace tavix::views

namespace tavix::social {

class FriendRow;
class MailView;
class RankingRow;
class RoomPasswordDialog;

// The tabs; the value is the tab button's tag.
enum SocialTab : int { SocialTabFriends = 0, SocialTabTop = 1, SocialTabSearch = 2, SocialTabMail = 3 };
// The rankings; the value goes on the wire and tags the sub-tab button. There is no kind 1.
enum RankingKind : std::int8_t {
    RankingKindLevel = 0,
    RankingKindWinRate = 2,
    RankingKindStone = 3,
    RankingKindGold = 4,
};

class SocialScreen final : public ScreenLayer,
                           public ResponseGetFriendsListSuccess,
                           public OnMsgInbox,
                           public OnReadMsgWithId,
                           public OnDeleteMail,
                           public ResponseGetHistorySuccessWithFriendId,
                           public ResponseGetMessageSuccessFromFriend,
                           public OnReadAllMessageOfPlayerId,
                           public SocialShowUserInfo,
                           public SocialShowUserInfoFail,
                           public OnPlayerInfoWithName,
                           public GetListTopUserLevel,
                           public GetListTopUserPercent,
                           public GetListTopStone,
                           public GetListTopGold,
                           public OnChoseRoom,
                           public ShowAlertViewWithTextField,
                           public SocialShowErrorJoinRoom,
                           public SubViewHost {
public:
    static constexpr platform::Color4B kCream{255, 227, 177, 255};
    static constexpr platform::Color4B kTeal{0, 175, 157, 255};
    static constexpr platform::Color4B kDarkTeal{38, 73, 78, 255};
    static constexpr int kContentTag = 1000;  // a friend row's level and message
    static constexpr int kNameTag = 1001;     // a friend row's name
    static constexpr std::size_t kSearchLimit = 15;  // UTF-16 units of a searched name
    static constexpr double kBackDelay = 0.016;
    // The busy overlay's longest wait for a join the server answered without one. A silent
    // server ends the connection sooner (the overlay's own wait, 15 s).
    static constexpr double kJoinSeconds = 20;
    static constexpr float kAvatarScale = 1.2f;
    static constexpr const char* kHighlight = "i_khung_dai_click.png";
    static constexpr int kPasswordTag = 9;       // the questions' tags: the room's password
    static constexpr int kRemoveFriendTag = 11;  // and the removal of a friend
    static constexpr std::int32_t kStoneMoney = 0, kGoldMoney = 1;  // the money a ranking row shows

    SocialScreen();
    ~SocialScreen() override;
    static std::shared_ptr<platform::Scene> scene();

    // ---- frame and tabs
    void actionBtnTouched(platform::ui::Button& tab);
    int selectedTab() const;
    void backTouchedDown();
    void actionBtnBack();
    void enterSubView() override;    // a trade view lies over the screen: its touches stop
    void exitFromSubView() override;  // they come back and the screen is current again
    void onExit() override;

    // ---- the friends tab and the inbox
    void responseGetFriendsListSuccess() override;
    void updateNewMailNum();
    void onMsgInbox() override;
    void onReadMsgWithId(std::int32_t msgId) override;
    void onDeleteMail(std::int32_t msgId) override;
    void responseGetHistorySuccessWithFriendId(std::int32_t partnerId) override;
    void responseGetMessageSuccessFromFriend(std::int32_t partnerId) override;
    void onReadAllMessageOfPlayerId(std::int32_t partnerId) override;

    // ---- friend and request actions, joining a player's room
    void friendSelected(FriendRow& row);
    void friendRequestSelected(FriendRow& row);
    void sendMailClick();
    void joinRoomClick();
    void deleteFriendClick();
    void acceptClick();
    void denyClick();
    void actionSendMessage();
    void actionAddFriend();
    void actionGiaodich();
    void actionPlayWithPlayer();
    void actionJoinRoom();
    void joinRoomWithPlayer(std::int32_t playerId);
    void showAlertViewWithTextField(const std::string& text, const RoomToJoin& room) override;
    void onChoseRoom() override;
    void socialShowErrorJoinRoom(const std::string& text) override;
    // The answer to the question of `tag`: OK (any button but 0) removes the friend asked about,
    // or joins the table with the typed password.
    void alertView(int tag, int buttonIndex, const std::string& password = {});

    // ---- rankings
    void actionTopTab(platform::ui::Button& subTab);
    void getListTopUserLevel(const RankingRows& listTopUser) override;
    void getListTopUserPercent(const RankingRows& listTopUser) override;
    void getListTopStone(const RankingRows& listTopUser) override;
    void getListTopGold(const RankingRows& listTopUser) override;
    void actionBtnUser(RankingRow& row);
    void drawAvatar(std::int32_t playerId, const std::string& avatarString);
    static std::string cupImage(int index);

    // ---- search and the player card
    void goToTabSearch();
    void actionBtnSearchPlayer();
    void clearSearchTxt();
    void onPlayerInfoWithName(const std::shared_ptr<Player>& player) override;
    void showUserInfo();
    void hideUserInfo();
    void killUserInfo();
    void socialShowUserInfo(const std::shared_ptr<Player>& player) override;
    void socialShowUserInfoFail() override;
    // The search field: at most 15 UTF-16 units (a longer change is refused whole); Return only
    // dismisses the keyboard.
    bool shouldChangeCharactersInRange(platform::ui::TextField& field, platform::ui::TextRange range,
                                       const std::string& replacement);
    bool textFieldShouldReturn(platform::ui::TextField& field);

    // The layer's touches: the avatar area shows or hides the player card.
    void touchesBegan(const platform::TouchSet& touches) override;
    void ccTouchesBegan(const platform::TouchSet& touches);

    // ---- what tests read
    platform::ui::ScrollView* rankingList(RankingKind kind) const;

private:
    // frame
    void initBackgroud();
    void initShadow();
    void initMenu();
    void initBackButton();
    std::shared_ptr<platform::ui::Button> makeTab(const char* entry, int tag);
    std::shared_ptr<platform::ui::ImageView> makeBadge(std::shared_ptr<platform::ui::Label>& number);
    void showView(int tab);
    void hideView(int tab);
    void pulse(platform::ui::View& badge);
    void setTouches(bool on);
    void changeScene();

    // friends tab
    void showFriendsView();
    void hideFriendsView();
    void buildFriendList();
    void createIconOnline(platform::ui::View& row, bool online);
    void createInfo(platform::ui::View& row, const FriendPlayer& entry);
    void showMailView();
    void addMailView();
    void hideMailView();
    std::shared_ptr<platform::ui::ImageView> titlePlate(const char* textKey);

    // actions
    void clearSelection();  // the selected row loses its highlight
    void createMenuFriendSelectedAt(const platform::Rect& rect, bool online);
    void createMenuFriendRequestSelectedAt(const FriendPlayer& entry);
    void hideRequestPanel();
    void sendMessageWith(const std::shared_ptr<FriendPlayer>& entry);
    std::shared_ptr<FriendPlayer> entryOf(std::int32_t playerId) const;  // in the rows' list
    void confirmRemoval(std::int32_t playerId, const std::string& name);
    void joinWaitOver();

    // rankings
    void showAllRanking();
    void hideAllRanking();
    void removeAllTexture();  // teardown: the lists and panels taken off the views they lie in
    void removeAllText();  // teardown: the level and win-rate tabs' captions taken off
    void hideScrollCurrent();
    void hideAllScrollView();  // the four rankings' lists
    void fillRanking(RankingKind kind, const RankingRows& rows);
    void createCup(platform::ui::View& row, int index, float height);
    void createNameUser(platform::ui::View& row, const std::string& name);
    // A row's value label, one builder per kind of ranking (the list's fill chooses).
    void createLevel(platform::ui::View& row, std::int32_t level);
    void createMoney(platform::ui::View& row, std::int64_t money, std::int32_t type);  // kStoneMoney, kGoldMoney
    void createPercent(platform::ui::View& row, float percent);
    void addRankingValue(platform::ui::View& row, const std::string& text);  // the label the three builders share
    void createBtnJoinRoomAt(const platform::Rect& frame);
    void removeJoinButton();
    // The sub-tab, the list, the rows and the first row of a ranking kind.
    std::shared_ptr<platform::ui::Button>& rankingTabOf(RankingKind kind);
    std::shared_ptr<platform::ui::ScrollView>& rankingListOf(RankingKind kind);
    RankingRows& rankingRowsOf(RankingKind kind);
    platform::ui::WeakRef<platform::ui::Button>& firstRowOf(RankingKind kind);
    float rankingPitch() const;

    // search and card
    void showSearchView();
    void hideAllSearch();
    void buildSearchPanel();
    std::shared_ptr<platform::ui::Button>& searchButtonRef(int index);  // as searchButton
    void enableMenuSearchWithFriend(bool isFriend);
    void disableMenuSearch();
    void initSearchAvatar(const std::string& avatarString, std::int32_t playerId);
    void showAvatar(views::AvatarCharacter* avatar);
    bool isMe(std::int32_t playerId) const;

    // frame
    std::shared_ptr<platform::Node> nodeShadow_;
    std::shared_ptr<platform::ui::Button> btnBack_;
    std::shared_ptr<platform::Sprite> background_left_, background_right_;
    std::shared_ptr<platform::ui::Button> btnFriends_, btnTop_, btnSearch_, btnMail_;
    platform::ui::Button* btnCurrentSelected_ = nullptr;
    std::shared_ptr<platform::ui::ImageView> notificationRequest_, notificationMail_;
    std::shared_ptr<platform::ui::Label> requestNum_, newMailNum_;
    bool disableTouches_ = false;
    bool touchesOn_ = false;

    // friends tab
    std::shared_ptr<platform::ui::View> viewFriends_;
    std::shared_ptr<platform::ui::ImageView> friendTitle_, mailTitle_;
    std::shared_ptr<platform::ui::ScrollView> scrollViewFriends_;
    std::shared_ptr<platform::ui::ImageView> scrollLine_, scrollBar_, separator_;
    std::shared_ptr<platform::ui::ImageView> noFriendImageView_;
    std::shared_ptr<platform::ui::Button> btnSearchFriend_;
    std::vector<std::shared_ptr<FriendPlayer>> arrayFriends_;  // the entries the rows were built from
    platform::ui::WeakRef<platform::ui::Button> currentBtn_;   // a friend, request or ranking row
    std::shared_ptr<MailView> mailView_;

    // friend menu and request panel
    std::shared_ptr<platform::ui::View> friendSelectedView_;
    std::shared_ptr<platform::ui::Button> btnJoinRoom_;
    std::shared_ptr<platform::ui::View> friendRequestSelectedView_;
    std::shared_ptr<platform::ui::Label> lbName_;
    std::shared_ptr<platform::ui::TextView> tvMessage_;
    std::shared_ptr<views::AddFriendView> addFriend_;
    std::shared_ptr<views::UnFriendConfirmDialog> unfriend_;
    std::shared_ptr<RoomPasswordDialog> textFieldAlert_;
    std::optional<RoomToJoin> dictBoardRoom_;  // the table the password dialog joins
    bool waitingForJoin_ = false;

    // rankings
    std::shared_ptr<platform::ui::View> viewTop_;
    std::shared_ptr<platform::ui::Button> btnTopLevel_, btnTopWinRate_, btnTopStone_, btnTopGold_;  // the sub-tabs
    std::shared_ptr<platform::ui::ScrollView> scrollViewLevel_, scrollViewPercent_, scrollViewStone_, scrollViewGold_;
    RankingRows arrTopLevel_, arrTopPercent_, arrTopStone_, arrTopGold_;  // the rows of each kind's last answer
    platform::ui::WeakRef<platform::ui::Button> btnFirstLevel_, btnFirstPercent_, btnFirstStone_, btnFirstGold_;
    RankingKind currentRanking_ = RankingKindWinRate;
    platform::ui::Button* tabTopCurrent_ = nullptr;
    std::shared_ptr<platform::ui::Button> btnJoin_;
    std::shared_ptr<platform::ui::Button> btnTrade_;
    std::map<std::int32_t, std::shared_ptr<views::AvatarCharacter>> avatars_;  // by player id, for reuse

    // search and card
    std::shared_ptr<platform::ui::View> viewSearch_;
    std::shared_ptr<platform::ui::TextField> searchPlayer_;
    std::shared_ptr<platform::ui::TextFieldDelegate> searchDelegate_;  // passes the field's questions on
    std::shared_ptr<platform::ui::Button> btnSearchPlayer_, btnGiaoDich_, btnPlay_, btnSendMessage_, btnAddFriend_,
        btnDeleteFriend_;
    std::shared_ptr<platform::ui::Label> lbAddFriend_, lbDeleteFriend_;  // the add and remove buttons' captions
    std::string oldName_;
    std::vector<std::shared_ptr<views::AvatarCharacter>> searchAvatars_;
    views::AvatarCharacter* currentAvatar_ = nullptr;
    std::shared_ptr<views::CharacterInfo> currentUserInfo_;
    bool isShowUserInfo_ = false;
    std::int32_t playerCurrentID_ = 0;
    std::string playerCurrentName_;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Button* tabButton(int tab) const;
    platform::ui::Button* backButton() const { return btnBack_.get(); }
    platform::ui::ImageView* requestBadge() const { return notificationRequest_.get(); }
    platform::ui::Label* requestNum() const { return requestNum_.get(); }
    platform::ui::ImageView* mailBadge() const { return notificationMail_.get(); }
    platform::ui::Label* newMailNum() const { return newMailNum_.get(); }
    platform::ui::View* friendsPanel() const { return viewFriends_.get(); }
    platform::ui::ScrollView* friendList() const { return scrollViewFriends_.get(); }
    std::vector<FriendRow*> friendRows() const;
    platform::ui::ImageView* separator() const { return separator_.get(); }
    platform::ui::ImageView* noFriendNotice() const { return noFriendImageView_.get(); }
    platform::ui::Button* searchFriendButton() const { return btnSearchFriend_.get(); }
    platform::ui::Button* currentRow() const { return currentBtn_.get(); }
    platform::ui::View* friendMenu() const { return friendSelectedView_.get(); }
    platform::ui::Button* menuJoinRoom() const { return btnJoinRoom_.get(); }
    platform::ui::View* requestPanel() const { return friendRequestSelectedView_.get(); }
    platform::ui::Label* requestName() const { return lbName_.get(); }
    platform::ui::TextView* requestMessage() const { return tvMessage_.get(); }
    MailView* mailView() const { return mailView_.get(); }
    platform::ui::Button* rankingTab(RankingKind kind) const;
    std::vector<RankingRow*> rankingRows(RankingKind kind) const;
    platform::ui::Button* joinButton() const { return btnJoin_.get(); }
    platform::ui::Button* tradeButton() const { return btnTrade_.get(); }
    platform::ui::TextField* searchField() const { return searchPlayer_.get(); }
    platform::ui::Button* searchButton(int index) const;  // 0 search, 1 trade, 2 play, 3 message, 4 add, 5 remove
    views::AvatarCharacter* currentAvatar() const { return currentAvatar_; }
    views::CharacterInfo* playerCard() const { return currentUserInfo_.get(); }
    bool isShowUserInfo() const { return isShowUserInfo_; }
    std::int32_t playerCurrentID() const { return playerCurrentID_; }
    views::AddFriendView* addFriendPopup() const { return addFriend_.get(); }
    views::UnFriendConfirmDialog* unfriendDialog() const { return unfriend_.get(); }
    RoomPasswordDialog* passwordDialog() const { return textFieldAlert_.get(); }
    bool touchesOn() const { return touchesOn_; }

    // The rest of this class's interface, which the game does not use.
    platform::ui::View* rankingsPanel() const { return viewTop_.get(); }
    platform::ui::View* searchPanel() const { return viewSearch_.get(); }
    platform::Node* shadow() const { return nodeShadow_.get(); }
    const std::string& playerCurrnetName() const { return playerCurrentName_; }
    void scrollViewDidScroll(platform::ui::ScrollView&) {}  // its lists scroll without a thumb of their own: nothing to move
    platform::ui::TextField* searchPlayer() const { return searchPlayer_.get(); }  // as searchField
    void setSearchPlayer(std::shared_ptr<platform::ui::TextField> field) { searchPlayer_ = std::move(field); }
    const std::string& oldName() const { return oldName_; }
    void setOldName(std::string name) { oldName_ = std::move(name); }
};

}  // namespace tavix::social
