// The social screen: its frame and tabs, the friends list with requests and badges, the actions
// on a selected row, joining a player's room, the rankings, the player search and the card, and
// the inbox tab. Text metrics are fixed: 7 points a character, 17 a line.

#include "SocialFixture.h"

#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/ScreenScenes.h"
#include "platform/engine/Touch.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "social/FriendScroll.h"
#include "social/FriendChat.h"
#include "social/MailView.h"
#include "social/RoomPasswordDialog.h"
#include "social/SocialRows.h"
#include "social/SocialScreen.h"
#include "views/AvatarCharacter.h"
#include "views/CharacterInfo.h"
#include "views/FriendDialogs.h"
#include "views/LoginLoadingView.h"
#include "support/LayoutShots.h"

#include <limits>

namespace tavix::social::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Drives one live SocialScreen per test: button events and direct handler calls stand for the
// player, and the server's answers are fed in by calling the screen's response methods after the
// stores are filled. What the screen sends lands in the recording client, and requests() and
// takeSent() empty that recording, so an expectation covers just what went out since the last look
// and the order of the looks matters. Stores, overlay and controllers are singletons, which the
// fixture puts back around each test. The last test draws the screen and probes pixels instead of
// state. The chat window registered with the core services passes its release on to the chat
// controller.
class ChatRelease final : public tavix::ChatWindow {
public:
    void releaseView() override { ChatController::getInstance().releaseView(); }
};

// A screen that only shows where a kind leads.
class PlainScreen final : public ScreenLayer {};

// The level follows from the id as its remainder by 50: 20 gives 20, 100 gives 0, and -1, the id
// used for a player not found, stays -1. A test that needs a certain level sets it afterwards.
std::shared_ptr<Player> ranked(std::int32_t id, std::string name, float winRate, std::string avatar = "1_3_13") {
    auto player = std::make_shared<Player>();
    player->setIDDB(id);
    player->setUsername(std::move(name));
    player->setAvatar(std::move(avatar));
    player->setWinRate(winRate);
    player->level().setLv(id % 50);
    return player;
}

class SocialScreenTest : public SocialTest {
protected:
    // The base comes first, as it resets the controllers and connects the recording client. The
    // busy overlay is a singleton, so one left showing by an earlier test would make loading()
    // true before anything was asked.
    void SetUp() override {
        SocialTest::SetUp();
        CoreServices::setChatWindow(std::make_shared<ChatRelease>());
        views::LoginLoadingView::getInstance().hideLoading();
    }
    // The installed scene makers and the current screen are dropped while the session and the
    // stores still stand; the base then takes those away.
    void TearDown() override {
        ScreenScenes::reset();
        GameController::setScreen(nullptr);
        SocialTest::TearDown();
    }
    // Makes the social screen current and runs one frame before looking it up. The opening itself
    // sends a request, so tests that count later ones empty the recording first. Tests that leave
    // the screen ask GameController where they are afterwards and no longer go through this
    // reference.
    SocialScreen& open() {
        GameController::changeScreen(SocialScreen::scene());
        frames(1);
        auto* screen = dynamic_cast<SocialScreen*>(GameController::getSocialScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // The friend list answer as its handler gives it to the screen.
    static void friendsArrive(SocialScreen& screen, FriendController::FriendList list) {
        // The response method takes no list, so the store must hold the entries and be marked as
        // loaded before the screen is told. The loaded mark also decides whether a later opening
        // of the friends tab asks again.
        store().friendList() = std::move(list);
        store().setLoadFriendsList(true);
        screen.responseGetFriendsListSuccess();
    }
    // The requests sent, decoded: "command/sub-command" and the ints after it.
    std::vector<std::string> requests(int ints = 1) {
        // Reads the sub-command byte, then at most `ints` integers, stopping early when the
        // message is used up. A message 104/0 with 3, 8 and a text gives "104/0 3 8" for ints = 2.
        // Ask for no more than the leading integers, since a text after them would be read as a
        // number. The recording is emptied, so a second call straight after returns nothing.
        std::vector<std::string> out;
        for (auto& message : takeSent()) {
            std::string line = std::to_string(message.commandId()) + "/" + std::to_string(message.readByte());
            for (int i = 0; i < ints && message.available(); ++i) line += " " + std::to_string(message.readInt());
            out.push_back(line);
        }
        return out;
    }
    static bool loading() { return views::LoginLoadingView::getInstance().getIsLoading(); }
    // Hands the touch straight to the screen at x 370, y 320 - 130 = 190, so it is the screen's
    // own handler, not the director's routing, that decides whether the avatar was hit.
    static void touchAvatar(SocialScreen& screen) {
        screen.touchesBegan({std::make_shared<Touch>(1, Point{370, 320 - 130})});
    }
};

// ---- frame, tabs and the friends list

TEST_F(SocialScreenTest, OpeningAsksOnceForOnlineMarksAndLaterTabsRebuildFromTheStore) {
    auto& screen = open();
    // Taking the requests here empties the recording, so the emptiness checks further down speak
    // of the tab touches alone.
    EXPECT_EQ(requests(), (std::vector<std::string>{"121/13 0"}));
    EXPECT_EQ(GameController::getScreen(), &screen);
    EXPECT_TRUE(screen.tabButton(SocialTabFriends)->isSelected());
    EXPECT_EQ(screen.friendList(), nullptr) << "no list before the answer";

    // One request and two friends, one of them offline: the separator must fall between row 0 and
    // row 1, and bob keeps his row though he is not online.
    friendsArrive(screen, {entry(30, "cid", FriendTypeRequest, true, 12, "team up?"),
                           entry(20, "ann", FriendTypeFriend, true, 25), entry(21, "bob", FriendTypeFriend, false, 9)});
    auto rows = screen.friendRows();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_NE(screen.separator(), nullptr);
    EXPECT_LT(rows[0]->frame().minY(), screen.separator()->frame().minY()) << "the request above the separator";
    EXPECT_LT(screen.separator()->frame().minY(), rows[1]->frame().minY());
    EXPECT_EQ(rows[1]->entry()->name(), "ann");
    EXPECT_EQ(rows[2]->entry()->name(), "bob");
    // Because the first row is a request, selecting it at once is also what brings up the request
    // panel with its name and greeting.
    EXPECT_EQ(screen.currentRow(), rows[0]) << "the first row is selected at once";
    ASSERT_NE(screen.requestPanel(), nullptr);
    EXPECT_FALSE(screen.requestPanel()->isHidden());
    EXPECT_EQ(screen.requestName()->text(), "cid");
    EXPECT_EQ(screen.requestMessage()->text(), "team up?");

    screen.actionBtnTouched(*screen.tabButton(SocialTabFriends));
    EXPECT_TRUE(requests().empty()) << "the selected tab again does nothing";
    // Leaving the tab must hide the request panel as well as the list; it is checked apart from
    // the friends panel because hiding one does not show that the other went.
    screen.actionBtnTouched(*screen.tabButton(SocialTabSearch));
    EXPECT_TRUE(screen.friendsPanel()->isHidden());
    EXPECT_TRUE(screen.requestPanel()->isHidden());
    // Nothing is sent here because friendsArrive marked the list as loaded. Without an answer the
    // tab asks again, as the search test sees when it returns to friends.
    screen.actionBtnTouched(*screen.tabButton(SocialTabFriends));
    EXPECT_TRUE(requests().empty()) << "answered once: later openings draw the store";
    EXPECT_EQ(screen.friendRows().size(), 3u);
}

TEST_F(SocialScreenTest, TheListShowsRequestsThenFriendsAndSaysSoWhenEmpty) {
    auto& screen = open();
    struct Case {
        const char* what;
        FriendController::FriendList list;
        std::size_t rows;
        bool separator, notice;
    };
    // The cases run one after another on the same screen, so each also checks that the rebuild
    // cleared what the case before left: the second must lose the first one's separator. The third
    // shows that the notice depends on the store being empty, not on there being no rows.
    const Case cases[] = {
        {"friends only: the separator first", {entry(20, "ann", FriendTypeFriend, true)}, 1, true, false},
        {"requests only: no separator", {entry(30, "cid", FriendTypeRequest, true)}, 1, false, false},
        {"chat partners only: no rows, no notice", {entry(40, "eve", FriendTypeStranger, true)}, 0, false, false},
        {"nobody: the notice and the way to the search", {}, 0, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        friendsArrive(screen, c.list);
        EXPECT_EQ(screen.friendRows().size(), c.rows);
        EXPECT_EQ(screen.separator() != nullptr, c.separator);
        if (c.separator) {
            EXPECT_LT(screen.separator()->frame().minY(), screen.friendRows()[0]->frame().minY());
        }
        EXPECT_EQ(!screen.noFriendNotice()->isHidden(), c.notice);
        EXPECT_EQ(!screen.searchFriendButton()->isHidden(), c.notice);
    }
    // The last case left nobody listed, so no player is selected and the avatar takes no touches.
    EXPECT_FALSE(screen.touchesOn());
    screen.searchFriendButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(screen.selectedTab(), SocialTabSearch);
}

TEST_F(SocialScreenTest, ARowShowsItsLevelAndAGreetingThatCrawls) {
    auto& screen = open();
    // A level of -1 stands for a level not known, and an empty message for no greeting. The first
    // four entries cover the combinations checked below; the fifth is there to take the selection
    // away from the first.
    friendsArrive(screen, {entry(30, "cid", FriendTypeRequest, true, -1, "hello there"),
                           entry(31, "dan", FriendTypeRequest, true, 12, "hi"), entry(32, "eli", FriendTypeRequest, true, 8),
                           entry(20, "ann", FriendTypeFriend, true, -1), entry(21, "bob", FriendTypeFriend, false, 9)});
    // Expected frames come from the same resource table by key, so a change of layout in the table
    // does not break the test, while a row using the wrong key does.
    const auto rect = [](const char* key) { return GameController::getResourceRectByKey(key); };
    // Collects the labels directly inside the row's content view, in the order they were added. A
    // row without that view gives an empty list, which is what a friend without level is expected
    // to yield.
    const auto labels = [](View* row) {
        std::vector<Label*> found;
        if (auto* content = row->viewWithTag(SocialScreen::kContentTag))
            for (const auto& view : content->subviews())
                if (auto* label = dynamic_cast<Label*>(view.get())) found.push_back(label);
        return found;
    };
    auto rows = screen.friendRows();
    ASSERT_EQ(rows.size(), 5u);
    screen.friendSelected(*rows[4]);  // so that the first row shows as it was built
    struct Case {
        const char* what;
        const char* nameRect;
        std::vector<std::string> texts;
    };
    // The name keeps its default place as long as a level or a greeting stands with it, and moves
    // to the centred place when there is neither.
    const Case cases[] = {
        {"a request without level, with a greeting", "SOCIAL_NAME_RECT_DEFAULT", {"hello there"}},
        {"a request with level and greeting", "SOCIAL_NAME_RECT_DEFAULT", {"Level : 12", "hi"}},
        {"a request with level only", "SOCIAL_NAME_RECT_DEFAULT", {"Level : 8"}},
        {"a friend without level", "SOCIAL_NAME_RECT_CENTER", {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(rows[i]->viewWithTag(SocialScreen::kNameTag)->frame(), rect(cases[i].nameRect));
        std::vector<std::string> texts;
        for (auto* label : labels(rows[i])) texts.push_back(label->text());
        EXPECT_EQ(texts, cases[i].texts);
    }
    // Row 1 has both texts, so its first label is the level and its second the greeting; the level
    // has to use the upper place only in such a row.
    EXPECT_EQ(labels(rows[1])[0]->frame(), rect("SOCIAL_LEVEL_RECT_TOP")) << "the level makes room for the greeting";
    auto* greeting = labels(rows[1])[1];
    // The presented centre follows a running animation, so comparing it before and after 60 frames
    // shows the movement itself.
    const float start = greeting->presentedCenter().x;
    frames(60);
    EXPECT_LT(greeting->presentedCenter().x, start) << "it crawls to the left";
}

TEST_F(SocialScreenTest, TheBadgesCountRequestsAndUnreadMail) {
    auto& screen = open();
    EXPECT_TRUE(screen.requestBadge()->isHidden());
    EXPECT_TRUE(screen.mailBadge()->isHidden());
    // Three requests and one friend: the badge must read 3, so the offline request counts and the
    // friend does not.
    friendsArrive(screen, {entry(30, "a", FriendTypeRequest, true), entry(31, "b", FriendTypeRequest, true),
                           entry(32, "c", FriendTypeRequest, false), entry(20, "d", FriendTypeFriend, true)});
    EXPECT_FALSE(screen.requestBadge()->isHidden());
    EXPECT_EQ(screen.requestNum()->text(), "3");
    frames(3);
    EXPECT_GT(screen.requestBadge()->presentedTransform().scaleX, 1) << "it pulses";
    auto row = std::make_shared<MailMessage>();
    row->setUnReadCount(1);
    store().mailList() = {row};
    screen.onReadMsgWithId(5);  // the inbox panel is not shown: the badge follows the store
    EXPECT_FALSE(screen.mailBadge()->isHidden());
    EXPECT_EQ(screen.newMailNum()->text(), "1");
    // The store holds this same row by shared pointer, so changing it here changes the inbox. The
    // badge follows at the next refresh, which the new friends answer brings.
    row->setUnReadCount(0);
    friendsArrive(screen, {entry(20, "d", FriendTypeFriend, true)});
    EXPECT_TRUE(screen.requestBadge()->isHidden());
    EXPECT_TRUE(screen.mailBadge()->isHidden());
}

// ---- actions on rows

TEST_F(SocialScreenTest, RowsActOnTheirOwnEntryWhateverTheStoreDidSince) {
    auto& screen = open();
    // Bob stands third in the list, behind two entries that are about to vanish from the store, so
    // a row and a store position no longer agree.
    auto bob = entry(21, "bob", FriendTypeFriend, true);
    bob->setAvatarString("1_3_13");
    friendsArrive(screen, {entry(30, "cid", FriendTypeRequest, true), entry(20, "ann", FriendTypeFriend, true), bob});
    takeSent();
    // The store loses its first two entries before the screen has redrawn.
    auto& list = store().friendList();
    // The store now holds bob alone at position 0 while his row is still number 2. Looking the
    // player up by row number would run past the end of the list; the row's own entry still gives
    // id 21.
    list.erase(list.begin(), list.begin() + 2);
    auto rows = screen.friendRows();
    screen.friendSelected(*rows[2]);
    EXPECT_EQ(screen.playerCurrentID(), 21);
    screen.deleteFriendClick();
    ASSERT_NE(screen.unfriendDialog(), nullptr);
    EXPECT_EQ(screen.unfriendDialog()->mainText()->text(), "Remove bob from your friends?");

    // A rebuild while the question shows selects the first row again; OK still removes bob.
    friendsArrive(screen, {entry(20, "ann", FriendTypeFriend, true), entry(21, "bob", FriendTypeFriend, true)});
    // The rebuild moved the selection to ann while the dialog still asks about bob, so from here
    // the current row and the player in question differ.
    EXPECT_EQ(dynamic_cast<FriendRow*>(screen.currentRow())->entry()->name(), "ann");
    screen.unfriendDialog()->cancelButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(requests().empty()) << "CANCEL sends nothing";
    // The rows are fetched anew because the rebuild replaced them; the pointers in `rows` belong
    // to the list before it.
    screen.friendSelected(*screen.friendRows()[1]);
    screen.deleteFriendClick();
    friendsArrive(screen, {entry(20, "ann", FriendTypeFriend, true), entry(21, "bob", FriendTypeFriend, true)});
    // Ann, id 20, is the selected row at this moment, yet 21 must be sent: the dialog answers for
    // the player it was opened for, not for the current selection.
    screen.unfriendDialog()->okButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(requests(), (std::vector<std::string>{"121/6 21"}));
}

TEST_F(SocialScreenTest, ARequestIsAcceptedOrRefusedByItsPlayer) {
    auto& screen = open();
    friendsArrive(screen, {entry(30, "cid", FriendTypeRequest, true), entry(31, "dan", FriendTypeRequest, true)});
    takeSent();
    // The second request is chosen because the first is selected by itself; acting on a default
    // selection would send 30 instead of 31.
    screen.friendRequestSelected(*screen.friendRows()[1]);
    EXPECT_EQ(screen.requestName()->text(), "dan");
    EXPECT_FALSE(screen.touchesOn()) << "a request shows no avatar";
    screen.acceptClick();
    // Decoded by hand, since requests() reads integers and would leave out the name that follows
    // the id in an accept.
    auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 121);
    EXPECT_EQ(sent[0].readByte(), 4);
    EXPECT_EQ(sent[0].readInt(), 31);
    EXPECT_EQ(sent[0].readUTF(), "dan");
    // Accepting does not take the row or its selection away before the server answers, so refusing
    // straight afterwards still goes to 31.
    screen.denyClick();
    EXPECT_EQ(requests(), (std::vector<std::string>{"121/5 31"}));
}

TEST_F(SocialScreenTest, MessagingAFriendAsksForTheHistoryOnceAndOpensTheChat) {
    auto& screen = open();
    friendsArrive(screen, {entry(20, "ann", FriendTypeFriend, true)});
    takeSent();
    // No row is touched first: the only friend was selected when the list arrived, and the button
    // acts on that selection.
    screen.sendMailClick();
    EXPECT_EQ(requests(), (std::vector<std::string>{"19/1 20"}));
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(window()->selectedTab(), ChatManagerView::Tab::Private);
    EXPECT_EQ(window()->mFriendChat()->mFriendScroll()->pId(), 20);
    // The history request was never answered here, so having asked is enough to stop a second one;
    // the chat must open all the same.
    chat().hideChat();
    screen.sendMailClick();
    EXPECT_TRUE(requests().empty()) << "asked for already";
    EXPECT_TRUE(window()->mShown());
}

// ---- joining a player's room

TEST_F(SocialScreenTest, JoiningAFriendsRoomAsksForItsPasswordAndWaitsNoLongerThanItShould) {
    auto& screen = open();
    friendsArrive(screen, {entry(20, "ann", FriendTypeFriend, true), entry(21, "bob", FriendTypeFriend, false)});
    takeSent();
    screen.friendSelected(*screen.friendRows()[1]);
    // The button is disabled and drawn at half strength for an offline friend. Going back to ann
    // right after shows that the state follows the selection both ways.
    EXPECT_FALSE(screen.menuJoinRoom()->isEnabled()) << "bob is offline";
    EXPECT_EQ(screen.menuJoinRoom()->alpha(), 0.5f);
    screen.friendSelected(*screen.friendRows()[0]);
    EXPECT_TRUE(screen.menuJoinRoom()->isEnabled());
    screen.menuJoinRoom()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(requests(), (std::vector<std::string>{"104/39 20"}));
    EXPECT_TRUE(loading());

    // The two numbers identify the room to the request and must go out in this order, 3 then 7,
    // between the sub-command 0 and the password.
    screen.showAlertViewWithTextField("nhap pass", RoomToJoin{3, 7});
    // The overlay blocks every touch, so if it stayed up the password dialog could be seen but not
    // used.
    EXPECT_FALSE(loading()) << "the player can answer";
    auto* password = screen.passwordDialog();
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(password->isShow());
    EXPECT_TRUE(password->field()->isSecureTextEntry());
    password->field()->setText("s3cret");
    password->okButton()->sendActionsForControlEvents(TouchUpInside);
    auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].commandId(), 104);
    EXPECT_EQ(sent[0].readByte(), 0);
    EXPECT_EQ(sent[0].readInt(), 3);
    EXPECT_EQ(sent[0].readInt(), 7);
    EXPECT_EQ(sent[0].readUTF(), "s3cret");
    EXPECT_TRUE(password->field()->text().empty()) << "the password stays nowhere";

    // The same dialog object serves every later showing, which is why `password` stays in use;
    // only the room changes, here to 8.
    screen.showAlertViewWithTextField("", RoomToJoin{3, 8});
    password->field()->setText("");
    password->field()->keyDown(KeyReturn);  // Done: as OK, an empty password too
    // Two integers are read so that the room is compared as well; the empty password after them is
    // left unread.
    EXPECT_EQ(requests(2), (std::vector<std::string>{"104/0 3 8"}));
    screen.showAlertViewWithTextField("", RoomToJoin{3, 9});
    password->cancelButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(requests().empty()) << "CANCEL sends nothing";
    // Its one field is ready for typing once it shows, and one Escape closes it: nothing goes.
    screen.showAlertViewWithTextField("", RoomToJoin{3, 10});
    // The field gets the focus only after the dialog has finished appearing, so the animation is
    // waited out and one more frame run before Escape is pressed.
    settle();
    frames(1);
    ASSERT_TRUE(password->field()->isFirstResponder());
    Director::instance().keyDown(KeyEscape);
    EXPECT_FALSE(password->isShow()) << "one press";
    EXPECT_TRUE(requests().empty());

    // An error answer has to end the waiting just as the password question does. The request sent
    // here stays in the recording for the check below.
    screen.joinRoomWithPlayer(20);
    screen.socialShowErrorJoinRoom("ann is not at a table");
    EXPECT_FALSE(loading());
    // One's own id, 7, leaves before the request and before the overlay; otherwise the overlay
    // would wait for an answer to nothing.
    screen.joinRoomWithPlayer(kMe);
    EXPECT_TRUE(requests(0) == std::vector<std::string>{"104/39"}) << "only the first: my own room is not asked for";
    EXPECT_FALSE(loading());

    // No answer at all: the busy overlay, which blocks every touch, goes by itself.
    screen.joinRoomWithPlayer(20);
    EXPECT_TRUE(loading());
    // Frames run at 60 a second, so this passes the full waiting time, with two frames more so
    // that the end does not fall exactly on the limit.
    frames(int(SocialScreen::kJoinSeconds * 60) + 2);
    EXPECT_FALSE(loading());
}

TEST_F(SocialScreenTest, AJoinedRoomReplacesTheScreenAndLeadsBackHere) {
    auto& screen = open();
    // No maker for the waiting screen is installed yet, so the change has nowhere to go; the
    // overlay must not stay up over a screen that remains.
    screen.onChoseRoom();  // no waiting room to open: the player stays
    EXPECT_EQ(GameController::getSocialScreen(), &screen);
    EXPECT_FALSE(loading());

    ScreenScenes::install(ScreenScenes::Kind::WaitingScreen, [] { return ScreenLayer::scene<PlainScreen>(); });
    // Both values start as the opposite of what is expected, so the checks prove that onChoseRoom
    // set them: 0 becomes 1 and true becomes false.
    GameController::setBackTypeInWaiting(0);
    GameController::setShowWinnerScreen(true);
    screen.onChoseRoom();
    frames(1);
    EXPECT_EQ(GameController::getSocialScreen(), nullptr);
    EXPECT_NE(dynamic_cast<PlainScreen*>(GameController::getScreen()), nullptr);
    EXPECT_EQ(GameController::getBackTypeInWaiting(), 1);
    EXPECT_FALSE(GameController::getShowWinnerScreen());
    views::LoginLoadingView::getInstance().hideLoading();
}

// ---- rankings

TEST_F(SocialScreenTest, RankingsOpenOnWinRateWithCupsAndSelectTheirFirstRow) {
    auto& screen = open();
    takeSent();
    screen.actionBtnTouched(*screen.tabButton(SocialTabTop));
    // The win rate and the level ranking both go out as 104/23; with 0 integers the comparison
    // stops at the sub-command.
    EXPECT_EQ(requests(0), (std::vector<std::string>{"104/23"}));
    EXPECT_TRUE(screen.rankingTab(RankingKindWinRate)->isSelected());

    RankingRows rows;
    // Ids run from 100 to 124 and win rates from 90 down to 66. At 70 points a row the list must
    // scroll over 25 * 70 = 1750.
    for (int i = 0; i < 25; ++i) rows.push_back(ranked(100 + i, "p" + std::to_string(i), 90.0f - float(i)));
    screen.getListTopUserPercent(rows);
    auto shown = screen.rankingRows(RankingKindWinRate);
    ASSERT_EQ(shown.size(), 25u);
    EXPECT_EQ(screen.rankingList(RankingKindWinRate)->contentSize().height, 25 * 70);
    // The first three places have a cup each and all from the fourth on share one; index 3 checks
    // the border and 24 the last row.
    for (const auto& [index, cup] : std::vector<std::pair<int, const char*>>{
             {0, "cup-vang.png"}, {1, "cup-bac.png"}, {2, "cup-dong.png"}, {3, "cup-da.png"}, {24, "cup-da.png"}})
        EXPECT_EQ(SocialScreen::cupImage(index), cup);
    EXPECT_EQ(screen.currentRow(), shown[0]);
    EXPECT_EQ(screen.playerCurrentID(), 100);
    ASSERT_NE(screen.currentAvatar(), nullptr);
    EXPECT_TRUE(screen.currentAvatar()->isVisible());
    EXPECT_FALSE(screen.tradeButton()->isHidden());
    ASSERT_NE(screen.joinButton(), nullptr);
    // The join button is a child of the ranking's list rather than of the row, so it scrolls along
    // with the rows and has to be taken out when the sub-tab changes.
    EXPECT_EQ(screen.joinButton()->superview(), screen.rankingList(RankingKindWinRate));

    screen.actionTopTab(*screen.rankingTab(RankingKindWinRate));
    EXPECT_TRUE(requests().empty()) << "the current sub-tab again sends nothing";
    screen.actionTopTab(*screen.rankingTab(RankingKindLevel));
    EXPECT_EQ(requests(0), (std::vector<std::string>{"104/23"}));
    EXPECT_TRUE(screen.rankingList(RankingKindWinRate)->isHidden()) << "hidden at once";
    EXPECT_EQ(screen.joinButton(), nullptr);
    // The level ranking is current by now, so this win rate answer may fill its own list but must
    // neither show it nor move the selection, which stays at 100 instead of going to 200.
    screen.getListTopUserPercent({ranked(200, "late", 1)});  // a late answer of the other ranking
    EXPECT_TRUE(screen.rankingList(RankingKindWinRate)->isHidden());
    EXPECT_EQ(screen.playerCurrentID(), 100) << "it selects nothing";

    // One's own row: avatar, no trade; the join button does nothing. The same player again
    // shows the avatar made before.
    screen.getListTopUserLevel({ranked(kMe, "me", 50), ranked(100, "p0", 40)});
    auto levelRows = screen.rankingRows(RankingKindLevel);
    EXPECT_TRUE(screen.tradeButton()->isHidden());
    screen.joinButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(requests().empty());
    // Kept as a pointer: getting the same object back after a visit to the other row proves that
    // the figure was reused and not built a second time.
    auto* mine = screen.currentAvatar();
    screen.actionBtnUser(*levelRows[1]);
    EXPECT_FALSE(screen.tradeButton()->isHidden());
    screen.actionBtnUser(*levelRows[0]);
    EXPECT_EQ(screen.currentAvatar(), mine);
    screen.joinButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(requests().empty());
    // The same button, silent on one's own row, now asks for player 100, so it reads the selection
    // at the touch and not when it was made.
    screen.actionBtnUser(*levelRows[1]);
    screen.joinButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(requests(), (std::vector<std::string>{"104/39 100"}));
    views::LoginLoadingView::getInstance().hideLoading();
}

// Each ranking's rows carry the value of their kind, printed in full, in the value label's place.
TEST_F(SocialScreenTest, RankedValuesPrintInFull) {
    // Taking the fixed metrics away affects this test alone, since the fixture sets them again for
    // the next one.
    views::setTextMeasure({});  // the real text metrics: the value's size is chosen by them
    auto& screen = open();
    screen.actionBtnTouched(*screen.tabButton(SocialTabTop));
    // Gives one player to the answer handler of the wanted ranking and returns the text of its
    // value label. The sub-tab is never switched, so the stone, gold and level rows must be built
    // even while their list is not the one showing.
    const auto valueOf = [&](RankingKind kind, float winRate) {
        auto player = ranked(1, "x", winRate);
        // Five thousand million is above 4294967295, the largest unsigned 32-bit value, so a cut
        // anywhere on the way to the label would change the digits. The stone ranking shows this
        // amount; gold and level get other numbers so that a mix-up shows.
        player->setGameMoney(5'000'000'000);
        player->setGold(7);
        player->level().setLv(33);
        switch (kind) {
            case RankingKindLevel: screen.getListTopUserLevel({player}); break;
            case RankingKindWinRate: screen.getListTopUserPercent({player}); break;
            case RankingKindStone: screen.getListTopStone({player}); break;
            case RankingKindGold: screen.getListTopGold({player}); break;
        }
        const auto rows = screen.rankingRows(kind);
        std::vector<Label*> labels;
        if (rows.size() == 1)
            for (const auto& view : rows[0]->subviews())
                if (auto* label = dynamic_cast<Label*>(view.get())) labels.push_back(label);
        // With anything but one row of two labels a marker text is returned, so the case fails in
        // the comparison instead of reading a label that is not there.
        if (labels.size() != 2) return std::string("<no value label>");  // the name, then the value
        // In its place, ending before the chosen row's pill, at a size its whole text fits in.
        const Rect place = GameController::getResourceRectByKey("SOCIAL_TOP_PERCENT_OR_LEVEL_LABEL_RECT");
        EXPECT_EQ(labels[1]->frame().origin, place.origin);
        // The value must end at least 4 points before the place of the join button, which lies on
        // the chosen row.
        EXPECT_LE(labels[1]->frame().maxX(), GameController::getResourceRectByKey("SOCIAL_TOP_BTN_JOIN_ROOM_WITH_RECT").minX() - 4);
        EXPECT_LE(views::measureText(labels[1]->text(), labels[1]->font()).width, labels[1]->frame().size.width);
        return labels[1]->text();
    };
    // Neither value is a number that can be printed with two decimals, so a dash is expected for
    // both, whereas a rate of 0 is a real one and prints as 0.00%.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        RankingKind kind;
        float winRate;
        const char* value;
    } cases[] = {
        {RankingKindWinRate, 56.25f, "Wins : 56.25%"}, {RankingKindStone, 56.25f, "Stones : 5000000000"},
        {RankingKindGold, 56.25f, "Gold : 7"},         {RankingKindLevel, 56.25f, "Level : 33"},
        {RankingKindWinRate, 0, "Wins : 0.00%"},       {RankingKindWinRate, nan, "Wins : -"},  // never nan% or inf%
        {RankingKindWinRate, inf, "Wins : -"},
    };
    for (const auto& c : cases) EXPECT_EQ(valueOf(c.kind, c.winRate), c.value) << int(c.kind) << " " << c.winRate;
}

// ---- search and the card

TEST_F(SocialScreenTest, TheSearchTakesFifteenUnitsAndAsksOncePerName) {
    auto& screen = open();
    screen.actionBtnTouched(*screen.tabButton(SocialTabSearch));
    auto* field = screen.searchField();
    takeSent();
    ASSERT_TRUE(field->becomeFirstResponder());
    // Twenty units into an empty field: were the text cut to the limit instead of refused, the
    // field would now hold 15.
    field->insertText(std::string(20, 'a'));
    EXPECT_TRUE(field->text().empty()) << "a paste that does not fit is refused whole";
    field->insertText(std::string(15, 'a'));
    field->insertText("b");
    EXPECT_EQ(field->text(), std::string(15, 'a')) << "the 16th is refused";
    field->keyDown(KeyReturn);
    auto sent = takeSent();
    ASSERT_EQ(sent.size(), 1u) << "Return in the name field is its search button";
    // The sub-command byte has to be read off first, or the name would be decoded one byte too
    // early.
    sent[0].readByte();
    EXPECT_EQ(sent[0].readUTF(), std::string(15, 'a'));
    EXPECT_FALSE(field->isFirstResponder());
    field->setText("");

    // Puts the name in, presses search and returns the names sent since the last look; an empty
    // result means that the screen held the search back.
    const auto search = [&](const std::string& name) {
        field->setText(name);
        screen.actionBtnSearchPlayer();
        std::vector<std::string> names;
        for (auto& message : takeSent()) {
            message.readByte();
            names.push_back(message.readUTF());
        }
        return names;
    };
    EXPECT_TRUE(search("").empty());
    EXPECT_EQ(search("ann"), (std::vector<std::string>{"ann"}));
    EXPECT_TRUE(search("ann").empty()) << "the same name again";
    EXPECT_EQ(search("anne"), (std::vector<std::string>{"anne"}));
    // Only the last name asked for is remembered: after "anne", "ann" counts as new and goes out
    // again.
    EXPECT_EQ(search("ann"), (std::vector<std::string>{"ann"}));
    // Leaving and reopening the tab clears both the field and the remembered name, which is why
    // the same "ann" is sent once more below.
    screen.actionBtnTouched(*screen.tabButton(SocialTabFriends));
    screen.actionBtnTouched(*screen.tabButton(SocialTabSearch));
    takeSent();  // the friends tab asked for the online marks again
    EXPECT_TRUE(field->text().empty());
    EXPECT_EQ(search("ann"), (std::vector<std::string>{"ann"})) << "after reopening, asked again";
}

TEST_F(SocialScreenTest, AFoundPlayerGetsTheActionsOfTheRelationAndTheCard) {
    auto& screen = open();
    // The store is filled without telling the screen, so there are no friend rows; the relation to
    // a found player must come from the store itself.
    store().friendList() = {entry(20, "ann", FriendTypeFriend, true), entry(30, "cid", FriendTypeRequest, true)};
    screen.actionBtnTouched(*screen.tabButton(SocialTabSearch));
    takeSent();
    // Button 0 is the search button and always there; the five after it act on a found player and
    // so stay hidden until there is one.
    for (int i = 1; i < 6; ++i) EXPECT_TRUE(screen.searchButton(i)->isHidden()) << i;

    struct Case {
        std::int32_t id;
        bool friendButtons, addShown, removeShown;
    };
    // A pending request (30) is not yet a friend, so adding is offered as it is to the unknown 50;
    // only the friend 20 can be removed. One's own entry gets none of the five.
    const Case cases[] = {{20, true, false, true}, {30, true, true, false}, {50, true, true, false}, {kMe, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Closes the card of the case before, so that finding the next player asks for a card
        // afresh.
        screen.hideUserInfo();
        screen.onPlayerInfoWithName(ranked(c.id, "someone", 50));
        EXPECT_EQ(screen.playerCurrentID(), c.id);
        for (int i : {1, 2, 3}) EXPECT_EQ(!screen.searchButton(i)->isHidden(), c.friendButtons) << i;
        EXPECT_EQ(!screen.searchButton(4)->isHidden(), c.addShown);
        EXPECT_EQ(!screen.searchButton(5)->isHidden(), c.removeShown);
        EXPECT_TRUE(screen.currentAvatar()->isVisible());
        EXPECT_EQ(requests(), (std::vector<std::string>{"104/38 " + std::to_string(c.id)})) << "the card is asked for";
        // The flag is already set while the card is only asked for; the answer on the next line
        // then brings the card itself.
        EXPECT_TRUE(screen.isShowUserInfo());
        screen.socialShowUserInfo(ranked(c.id, "someone", 50));
    }

    auto* shown = screen.currentAvatar();
    // An id of -1 is how a search without a result arrives. Avatar and selection stay with the
    // last case, one's own id 7.
    screen.onPlayerInfoWithName(ranked(-1, "", 0));
    EXPECT_EQ(screen.currentAvatar(), shown) << "not found: nothing changes";
    EXPECT_EQ(screen.playerCurrentID(), kMe);

    // The card: the answer shows it; a touch on the avatar hides it, another asks again.
    screen.socialShowUserInfo(ranked(kMe, "me", 50));
    ASSERT_NE(screen.playerCard(), nullptr);
    // The card hangs on the shared game view, not on the screen, so its order among that view's
    // children decides what covers it.
    EXPECT_EQ(screen.playerCard()->superview(), &views::glView());
    touchAvatar(screen);
    EXPECT_EQ(screen.playerCard(), nullptr);
    EXPECT_FALSE(screen.isShowUserInfo());
    touchAvatar(screen);
    EXPECT_EQ(requests(), (std::vector<std::string>{"104/38 7"}));
    // Without the flag being reset by the refusal, the next touch would count as hiding a card
    // that never came and would send nothing.
    screen.socialShowUserInfoFail();
    EXPECT_FALSE(screen.isShowUserInfo()) << "a refused card can be asked for again";
    touchAvatar(screen);
    EXPECT_EQ(requests(), (std::vector<std::string>{"104/38 7"}));

    screen.enterSubView();  // a trade view over the screen
    // While the sub-view is open the touch must not get through to the avatar underneath, so no
    // card is asked for.
    touchAvatar(screen);
    EXPECT_TRUE(requests().empty());
    screen.exitFromSubView();
    EXPECT_EQ(GameController::getScreen(), &screen);

    screen.onPlayerInfoWithName(ranked(50, "dora", 50));
    takeSent();
    // Opening the add-friend dialog sends nothing by itself: the recording read after the trade
    // button holds the trade request alone.
    screen.searchButton(4)->sendActionsForControlEvents(TouchUpInside);  // add as a friend
    ASSERT_NE(screen.addFriendPopup(), nullptr);
    EXPECT_EQ(screen.addFriendPopup()->friendId(), 50);
    screen.searchButton(1)->sendActionsForControlEvents(TouchUpInside);  // trade
    EXPECT_EQ(requests(), (std::vector<std::string>{"126/60 50"}));
}

// The add-friend dialog stays over the player card: shown again after a newer card came, and
// when the card's answer comes while the dialog is open.
TEST_F(SocialScreenTest, TheAddFriendDialogStaysOverThePlayerCard) {
    auto& screen = open();
    screen.actionBtnTouched(*screen.tabButton(SocialTabSearch));
    // A view's position among the game view's children; a later child is drawn over an earlier
    // one, so a greater index means in front.
    const auto index = [](const View* view) {
        const auto& views = views::glView().subviews();
        return std::find_if(views.begin(), views.end(), [&](const auto& v) { return v.get() == view; }) - views.begin();
    };
    // Brings up a player's card and waits until it has slid in, since its frame is used for
    // comparison only at rest.
    const auto showCard = [&](std::int32_t id, const char* name) {
        screen.hideUserInfo();
        screen.onPlayerInfoWithName(ranked(id, name, 50));
        screen.socialShowUserInfo(ranked(id, name, 50));
        ASSERT_NE(screen.playerCard(), nullptr);
        ASSERT_TRUE(framesUntil([&] { return !screen.playerCard()->isAnimating(); })) << "the card slides in";
    };
    // A fatal check inside the lambda ends just the lambda, so this wrapper is needed to stop the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(showCard(50, "dora"));
    screen.searchButton(4)->sendActionsForControlEvents(TouchUpInside);  // add as a friend
    auto* dialog = screen.addFriendPopup();
    ASSERT_NE(dialog, nullptr);
    EXPECT_GT(index(dialog), index(screen.playerCard()));
    // Closing hides the dialog but the object stays and is shown again below, so it must be
    // brought to the front anew: the card of eli is added after it.
    dialog->closeDialog();

    ASSERT_NO_FATAL_FAILURE(showCard(60, "eli"));  // a newer card, over the hidden dialog
    screen.searchButton(4)->sendActionsForControlEvents(TouchUpInside);
    ASSERT_TRUE(framesUntil([&] { return !dialog->isAnimating(); })) << "the dialog pops up";
    EXPECT_EQ(dialog->friendId(), 60);
    EXPECT_GT(index(dialog), index(screen.playerCard())) << "shown again, in front";
    const auto picture = shot("social_add_friend_over_card.png");
    ASSERT_TRUE(picture);
    // Where the card lies under the dialog's paper, none of its red lettering (its level, its
    // win rate) shows: the paper covers it.
    const Rect paper = dialog->bgImage()->frame();
    const Rect card = screen.playerCard()->frame();  // the game view lies on the window
    // The overlap of paper and card: the greater of the two starts and the smaller of the two
    // ends, in both directions.
    const int left = int(std::max(paper.minX(), card.minX())), right = int(std::min(paper.maxX(), card.maxX()));
    const int top = int(std::max(paper.minY(), card.minY())), bottom = int(std::min(paper.maxY(), card.maxY()));
    // A search for red in an empty or tiny overlap would find nothing and pass, so a real area is
    // demanded first, over 100 by 80.
    ASSERT_GT(right - left, 100);
    ASSERT_GT(bottom - top, 80);
    EXPECT_FALSE(testing::regionHas(*picture, left, top, right - left, bottom - top, red)) << "the card shows over the dialog";

    // The card's answer coming while the dialog is open slides it in under the dialog.
    screen.socialShowUserInfo(ranked(60, "eli", 50));
    EXPECT_LT(index(screen.playerCard()), index(dialog));
}

// ---- the inbox tab and the way back

TEST_F(SocialScreenTest, TheInboxIsAskedForOnceAndShownWhenItComes) {
    auto& screen = open();
    takeSent();
    // The inbox request carries the store's offset, so it is fixed here for the expected "19/5 0".
    store().setOffsetInbox(0);
    screen.actionBtnTouched(*screen.tabButton(SocialTabMail));
    EXPECT_EQ(requests(), (std::vector<std::string>{"19/5 0"}));
    EXPECT_EQ(screen.mailView(), nullptr);
    screen.actionBtnTouched(*screen.tabButton(SocialTabTop));
    takeSent();
    // Marked as loaded before the screen is told, as with the friends; this mark is also why the
    // mail tab sends nothing when it is opened again.
    store().setLoadMailList(true);
    screen.onMsgInbox();  // the answer, after the player moved on
    ASSERT_NE(screen.mailView(), nullptr);
    EXPECT_TRUE(screen.mailView()->isShow()) << "shown wherever the player is";
    // The panel came up while the rankings were open; choosing its own tab must neither ask again
    // nor, as the next step shows, keep it from being hidden later.
    screen.actionBtnTouched(*screen.tabButton(SocialTabMail));
    EXPECT_TRUE(requests().empty());
    screen.actionBtnTouched(*screen.tabButton(SocialTabFriends));
    EXPECT_FALSE(screen.mailView()->isShow());
}

TEST_F(SocialScreenTest, BackShowsTheBusyOverlayAndOpensTheMainMenuOnTheNextTick) {
    ScreenScenes::install(ScreenScenes::Kind::MainScreen, [] { return ScreenLayer::scene<PlainScreen>(); });
    auto& screen = open();
    screen.backButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(loading());
    // Still the social screen directly after the touch: the change waits for the next tick, so
    // code run in between must not assume that the menu is there.
    EXPECT_EQ(GameController::getScreen(), &screen);
    frames(2);
    EXPECT_NE(dynamic_cast<PlainScreen*>(GameController::getScreen()), nullptr);
    EXPECT_EQ(GameController::getSocialScreen(), nullptr);
    for (const auto& view : views::glView().subviews())
        EXPECT_EQ(dynamic_cast<MailView*>(view.get()), nullptr) << "nothing of the screen is left";
    views::LoginLoadingView::getInstance().hideLoading();
}

// The screen drawn through the real renderer, one tab after another, and each screenshot probed
// for its tab's key parts: no picture missing, the request panel with Accept and Refuse, the
// chosen friend's menu and the trade button, the rankings' trophy and join button, the search
// buttons and the player card. The screenshots are kept as artefacts.
bool gold(Color4B c) { return c.r > 190 && c.g > 150 && c.b < 100; }
// These colour tests are wide because a single matching pixel inside a view is enough for
// viewShows.
bool green(Color4B c) { return c.g > 140 && c.r < 150 && c.b < 120; }
// The range meets gold at its edge: a pixel of 210, 160, 50 passes both tests.
bool orange(Color4B c) { return c.r > 200 && c.g > 80 && c.g < 170 && c.b < 90; }
bool blue(Color4B c) { return c.b > 180 && c.r < 130; }

TEST_F(SocialScreenTest, Gallery) {
    // The pictures need the real text widths; the fixed ones would place and cut texts differently
    // from what a player sees.
    views::setTextMeasure({});
    store().friendList() = {entry(30, "cid", FriendTypeRequest, true, 12, tavix::testing::inTestLanguage("let us team up for the boss gate", "cùng lập đội đi cổng boss nhé")),
                            entry(20, "ann", FriendTypeFriend, true, 25), entry(21, "bob", FriendTypeFriend, false, 9)};
    store().friendList()[1]->setAvatarString("0_3_16_1_34_2_66_0_83");
    auto& screen = open();
    // The list is passed by value, so it is copied before the store's own list is assigned from
    // it.
    friendsArrive(screen, store().friendList());
    frames(2);
    auto friends = shot("social-friends.png");
    ASSERT_TRUE(friends);
    // The placeholder colour stands where a picture is missing, so not one such pixel may appear
    // on the whole 480 by 320 screen.
    EXPECT_FALSE(testing::regionHas(*friends, 0, 0, 480, 320, placeholder));
    ASSERT_FALSE(screen.requestPanel()->isHidden()) << "the request comes first and is chosen";
    EXPECT_TRUE(viewShows(*friends, *screen.requestPanel(), parchment)) << "the request's panel";
    EXPECT_TRUE(viewShows(*friends, *screen.requestPanel(), green)) << "Accept";
    EXPECT_TRUE(viewShows(*friends, *screen.requestPanel(), red)) << "Refuse";
    EXPECT_TRUE(viewShows(*friends, *screen.requestBadge(), gold)) << "the requests' count badge";
    // The chosen request's row: its greeting, crawling in on the third line, lies inside the
    // row's gold ring, its descenders too; no letter reaches the ring at the row's foot.
    {
        const auto& row = *screen.friendRows()[0];
        const Point origin = row.convertToWindow({0, 0});
        // Twenty points are left out at both ends, so the rounded sides of the ring stay outside
        // the searched strip.
        const int left = int(origin.x) + 20, right = int(origin.x + row.bounds().size.width) - 20;
        const int bottom = int(origin.y + row.bounds().size.height) - 1, middle = (left + right) / 2;
        const auto ring = [](Color4B c) { return c.r > 100 && c.r > c.b + 40; };
        // Climbs from the row's foot to the ring and then through it to its uppermost line. With a
        // foot at 100 and a ring on 94 to 97, the loops stop at 97 and at 94, and the search
        // covers 93 to 100. If no ring is met, the climb ends at the row's top and nearly the
        // whole row is searched.
        int top = bottom;  // the ring's first row from above, under the row's middle
        while (top > origin.y && !ring(friends->pixelAt(middle, top))) --top;
        while (top > origin.y && ring(friends->pixelAt(middle, top - 1))) --top;
        const auto teal = [](Color4B c) { return c.g > c.r + 40 && c.b > c.r + 30; };
        EXPECT_FALSE(testing::regionHas(*friends, left, top - 1, right - left, bottom - top + 2, teal))
            << "the greeting runs onto the ring from row " << top;
    }

    // Row 1 is ann, who is online; for the offline bob the join button would be disabled and drawn
    // at half strength.
    screen.friendSelected(*screen.friendRows()[1]);
    frames(2);
    auto selected = shot("social-friend-selected.png");
    ASSERT_TRUE(selected);
    EXPECT_FALSE(testing::regionHas(*selected, 0, 0, 480, 320, placeholder));
    ASSERT_TRUE(screen.friendMenu() != nullptr && screen.tradeButton() != nullptr);
    EXPECT_TRUE(viewShows(*selected, *screen.friendMenu(), green)) << "Play together in the friend's row";
    EXPECT_TRUE(viewShows(*selected, *screen.tradeButton(), orange)) << "the trade button beside the figure";

    screen.actionBtnTouched(*screen.tabButton(SocialTabTop));
    RankingRows rows;
    // Win rates fall by 7 from 80.5 to 52.5, so the rows come in ranking order and row 0 is the
    // one selected.
    for (int i = 0; i < 5; ++i) rows.push_back(ranked(100 + i, tavix::testing::inTestLanguage("player ", "người chơi ") + std::to_string(i), 80.5f - 7 * float(i), "0_3_16_1_34"));
    screen.getListTopUserPercent(rows);
    frames(2);
    auto rankings = shot("social-rankings.png");
    ASSERT_TRUE(rankings);
    EXPECT_FALSE(testing::regionHas(*rankings, 0, 0, 480, 320, placeholder));
    const auto rankRows = screen.rankingRows(RankingKindWinRate);
    // Rows 0 and 1 are both probed below, the first for what it must show and the second for what
    // it must not.
    ASSERT_GE(rankRows.size(), 2u);
    EXPECT_TRUE(viewShows(*rankings, *rankRows[0], gold)) << "the first row's gold cup";
    EXPECT_TRUE(viewShows(*rankings, *screen.joinButton(), green)) << "Play together on the chosen row";
    EXPECT_FALSE(viewShows(*rankings, *rankRows[1], green)) << "only the chosen row offers to play";

    screen.actionBtnTouched(*screen.tabButton(SocialTabSearch));
    screen.searchField()->setText("ann");
    screen.onPlayerInfoWithName(ranked(20, "ann", 61.5f, "0_3_16_1_34_2_66_0_83"));
    auto card = ranked(20, "ann", 61.5f);
    screen.socialShowUserInfo(card);
    // Half a second at 60 frames a second gives the card time to slide in before the screenshot.
    frames(30);
    auto search = shot("social-search.png");
    ASSERT_TRUE(search);
    EXPECT_FALSE(testing::regionHas(*search, 0, 0, 480, 320, placeholder));
    EXPECT_TRUE(viewShows(*search, *screen.searchButton(0), blue)) << "the search button";
    EXPECT_TRUE(viewShows(*search, *screen.searchButton(1), orange)) << "Trade with the player found";
    ASSERT_NE(screen.playerCard(), nullptr);
    EXPECT_TRUE(viewShows(*search, *screen.playerCard(), parchment)) << "the player's card";
    EXPECT_TRUE(viewShows(*search, *screen.playerCard(), red)) << "the card's level line";
}

}  // namespace
}  // namespace tavix::social::test
