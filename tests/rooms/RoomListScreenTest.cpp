// The room lists of the game and boss channels without a server: what each choice sends, what
// the server's answers do, and what opens next.

#include "rooms/RoomsFixture.h"

#include "core/ClientLog.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "rooms/CreateRoomDialog.h"
#include "rooms/QuickPlayPopUp.h"
#include "rooms/RoomBossScreen.h"
#include "rooms/RoomButton.h"
#include "rooms/RoomListView.h"
#include "rooms/RoomScreen.h"
#include "rooms/RoomScrollView.h"
#include "rooms/RoomView.h"
#include "support/ScriptedGameServer.h"
#include "views/FeedbackView.h"
#include "views/TextControls.h"
#include "views/Toast.h"

#include <fstream>
#include <sstream>

namespace tavix::rooms::test {
namespace {

using Kind = ScreenScenes::Kind;
using testing::Msg;
using Lines = std::vector<std::string>;

// The board list message of a channel: number, players, password, owner level, map, battle,
// name, seats, bet type, bet.
Msg boardList(int channel, const std::vector<RoomInfo>& rooms) {
    // Command 7 is also what describe() renders as "board list" when the client sends it, so the
    // request and its answer share one number. An empty vector gives a count of 0 and nothing
    // after it.
    Msg message(7);
    message.i32(channel).i32(int(rooms.size()));
    // The fields carry no names, so the order of these calls is the message format. The bet type
    // goes out as one signed byte, which makes it the one number here that is narrowed.
    for (const auto& r : rooms)
        message.i32(r.roomID()).i32(r.countPlayer()).boolean(r.checkPass()).i32(r.ownerLevel()).i32(r.mapID())
            .boolean(r.isPlaying()).utf(r.roomName()).i32(r.limitPlayer()).byte(std::int8_t(r.betType())).i32(r.betMoney());
    return message;
}

// Four players fill the four seats that room() gives by default, so this table is full as well as
// in battle.
RoomInfo inBattle(int number) {
    auto info = room(number, 4);
    info.setIsPlaying(true);
    return info;
}

// Sets the flag the list carries and nothing more: the record holds no password, so a test types
// its own and checks what the client sends.
RoomInfo locked(int number) {
    auto info = room(number);
    info.setCheckPass(true);
    return info;
}

// Adds the real message handlers to the recorders of the base fixture. A test can then act from
// either side: as the server, through receive() or testing::deliver(), or as the player, through
// pick(), typeInto() and the screen's own methods.
class RoomListScreenTest : public RoomsTest {
protected:
    // The base goes first, so the session, overlay and notices are in place before the handlers
    // are installed.
    void SetUp() override {
        RoomsTest::SetUp();
        GlobalLogicHandler::install();
    }

    // The list as the server sends it, through the handlers.
    void receive(int channel, const std::vector<RoomInfo>& rooms) { testing::deliver(boardList(channel, rooms)); }
    // Room numbers in the order of the cards, which lets a test check filtering and order
    // together. The list must already be open: roomListView() is null while the quick-play pop-up
    // shows, and it is not checked here.
    static std::vector<int> shownRooms(RoomListScreen& screen) {
        std::vector<int> numbers;
        for (auto* card : screen.roomListView()->roomScrollView()->cards()) numbers.push_back(card->roomInfo().roomID());
        return numbers;
    }
    // The index is the card's place in the row, not the room's number: with rooms 1, 2 and 3
    // shown, index 2 picks room 3. The touch goes straight to the row's handler, and at() throws
    // if there is no such card.
    static void pick(RoomListScreen& screen, int index) {
        auto* row = screen.roomListView()->roomScrollView();
        row->button_touched(*row->cards().at(index));
    }
    // Clears the field first, because a form may open with text in it such as the default room
    // name. The text is then inserted while the field has the focus, as typing would do, and not
    // set directly.
    static void typeInto(platform::ui::TextField& field, const std::string& text) {
        field.setText("");
        field.becomeFirstResponder();
        field.insertText(text);
        field.resignFirstResponder();
    }
    // Unlike sent(), reading the toasts does not empty them, so later checks in a test see the
    // earlier ones too.
    std::vector<std::string> toastTexts() const { return notices_->toasts; }
};

// Runs the same checks for both ways out of the pop-up, each on a newly opened screen.
TEST_F(RoomListScreenTest, FromTheMainMenuTheGameListAsksForNothingUntilTheRoomsAreChosen) {
    // Choosing a room and the pop-up's Back (here by Escape) both lead to the list.
    for (bool byBack : {false, true}) {
        // Replaces the 1 set by the fixture, with which the list opens at once and no pop-up
        // stands before it.
        GameController::setGoToRoomByScreen(0);
        auto* screen = open<RoomScreen>();
        ASSERT_NE(screen->quickPlay(), nullptr);
        EXPECT_EQ(screen->quickPlay()->superview(), &gl());
        EXPECT_EQ(screen->roomListView(), nullptr);
        // This call also empties the record, so the request found at the end of the loop must come
        // from leaving the pop-up.
        EXPECT_TRUE(sent().empty());

        // Escape goes through the director, so this way also shows that the key reaches the
        // pop-up. The other way calls the pop-up's method directly.
        if (byBack)
            platform::Director::instance().keyDown(platform::KeyEscape);
        else
            screen->quickPlay()->touchChooseRoom();
        EXPECT_EQ(screen->quickPlay()->superview(), nullptr) << "the pop-up removes itself";
        ASSERT_NE(screen->roomListView(), nullptr);
        EXPECT_TRUE(screen->roomView()->hasOtherThings());
        EXPECT_EQ(sent(), Lines{"board list 3"});
    }
}

// A battle refused for its unreadable map says so on its way back to the list: the list and its
// quick-play choice open over the game view, and the notice stays in front of them.
TEST_F(RoomListScreenTest, ANoticeMadeOnTheWayToTheListStaysInFrontOfTheQuickPlayChoice) {
    // Made before the screen opens, so the pop-up is added to a window that already holds the
    // notice. It uses the real toast because the recording notices put nothing in the window.
    views::Toast::makeText("This battle's map could not be read.", 2);
    GameController::setGoToRoomByScreen(0);
    auto* screen = open<RoomScreen>();
    ASSERT_NE(screen->quickPlay(), nullptr);
    // The last subview is drawn in front, so the toast has to be at the back of this vector.
    EXPECT_EQ(gl().subviews().back()->tag(), views::Toast::kTag);
}

// Differs from the game list, which sends nothing while its pop-up shows. The list answered during
// the pop-up fills no row, so choosing the rooms has to ask again.
TEST_F(RoomListScreenTest, TheBossListAsksAtOnceAndAgainWhenTheRoomsAreChosen) {
    GameController::setRoomID(kBossChannel);
    GameController::setGoToRoomByScreen(0);
    auto* screen = open<RoomBossScreen>();
    EXPECT_EQ(sent(), Lines{"board list 5"});
    receive(kBossChannel, {room(1)});
    EXPECT_EQ(screen->roomListView(), nullptr) << "nothing to fill while the pop-up shows";
    screen->quickPlay()->touchChooseRoom();
    EXPECT_EQ(sent(), Lines{"board list 5"});

    // Back from a waiting room: the list at once, asked for twice.
    GameController::setGoToRoomByScreen(1);
    open<RoomBossScreen>();
    // Both requests come from a single opening. The game list opened the same way below sends one.
    EXPECT_EQ(sent(), (Lines{"board list 5", "board list 5"}));
    GameController::setRoomID(kGameChannel);
    open<RoomScreen>();
    EXPECT_EQ(sent(), Lines{"board list 3"});
}

// Each press of refresh flips the filter and asks the server again, and the filter is applied when
// the answer arrives. Rooms 1, 2 and 3 with room 2 in battle therefore become 1 and 3 after the
// first press.
TEST_F(RoomListScreenTest, TheListShowsWhatArrivesAndRefreshTakesTurnsHidingRoomsInBattle) {
    auto* screen = open<RoomScreen>();
    // Drops the request made by opening the list, so the checks below count the refreshes alone.
    sent();
    // Raised by hand, so that finding it hidden afterwards proves the arriving list took it down.
    overlay_->shown = true;
    receive(kGameChannel, {room(1), inBattle(2), locked(3)});
    EXPECT_EQ(shownRooms(*screen), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(overlay_->shown);
    receive(kBossChannel, {room(8)});
    EXPECT_EQ(shownRooms(*screen), (std::vector<int>{1, 2, 3})) << "another channel's list is dropped";

    screen->roomView()->refreshRoomTouched();  // the first press hides rooms in battle
    EXPECT_FALSE(screen->filterState());
    EXPECT_EQ(sent(), Lines{"board list 3"});
    EXPECT_TRUE(screen->waitsForList()) << "the player waits for the list";
    ASSERT_NE(screen->icon(), nullptr);
    EXPECT_FALSE(screen->icon()->isHidden()) << "the list's own spinner while it waits";
    receive(kGameChannel, {room(1), inBattle(2), locked(3)});
    EXPECT_FALSE(screen->waitsForList());
    EXPECT_EQ(shownRooms(*screen), (std::vector<int>{1, 3}));
    // With each room in battle the filter leaves nothing, and the row is emptied instead of
    // keeping the cards it had.
    receive(kGameChannel, {inBattle(2), inBattle(4)});
    EXPECT_TRUE(shownRooms(*screen).empty());

    // The second press turns the filter back, so rooms 2 and 4 show although both are in battle.
    // With the overlay already up, the list's own spinner stays hidden.
    overlay_->shown = true;
    screen->roomView()->refreshRoomTouched();
    EXPECT_EQ(sent(), Lines{"board list 3"});
    EXPECT_TRUE(screen->icon()->isHidden()) << "no spinner under the busy overlay's clock";
    receive(kGameChannel, {inBattle(2), inBattle(4)});
    EXPECT_EQ(shownRooms(*screen), (std::vector<int>{2, 4}));
}

// The cards are picked by index: 1 is the room in battle, 2 the locked one and 0 the open one.
TEST_F(RoomListScreenTest, PickingARoomJoinsItAfterAMomentOrAsksForItsPasswordAndARoomInBattleCannotBePicked) {
    auto* screen = open<RoomScreen>();
    receive(kGameChannel, {room(1), inBattle(2), locked(3)});
    sent();

    pick(*screen, 1);
    // The "/4" is the toast's duration in seconds, appended by the recording notices.
    EXPECT_EQ(toastTexts(), Lines{"A battle is under way at this table./4"});
    EXPECT_TRUE(sent().empty());

    pick(*screen, 2);
    auto* form = screen->createDialog();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isShow());
    EXPECT_TRUE(form->nameField()->isHidden()) << "the password alone";
    // Well past the 0.2 s after which an open room is joined, so a join started by the touch
    // itself would show up here.
    frames(30);
    EXPECT_TRUE(sent().empty()) << "nothing until OK";
    typeInto(*form->passField(), "moon");
    form->okTouched();
    EXPECT_EQ(sent(), Lines{"join 3 3 'moon'"});
    EXPECT_TRUE(overlay_->shown);
    EXPECT_TRUE(form->isShow()) << "a wrong password can be corrected";
    EXPECT_EQ(GameController::getOtherRoomPass(), "moon");

    // Takes the overlay down as a refusal would, so the next room can be picked on the same
    // screen.
    screen->showErrorMessage("Wrong password");
    EXPECT_FALSE(overlay_->shown);
    pick(*screen, 0);
    // The delay ends between these 6 frames and the 16 reached below, so one check falls before
    // the request and one after it.
    frames(6);
    EXPECT_TRUE(sent().empty()) << "an open room is joined 0.2 s after the touch";
    frames(10);
    // The password is empty although "moon" was typed for room 3 just before: an open room does
    // not inherit it.
    EXPECT_EQ(sent(), Lines{"join 3 1 ''"});
    EXPECT_EQ(GameController::getBoardID(), 1);

    // The password is never written to the client log.
    std::ifstream log(ClientLog::path());
    std::stringstream text;
    text << log.rdbuf();
    // Finding the join in the log comes first, because the missing password would prove nothing if
    // the log were empty or unreadable.
    EXPECT_NE(text.str().find("CS_JOIN_BOARD"), std::string::npos);
    EXPECT_EQ(text.str().find("moon"), std::string::npos);
}

// Leading spaces are skipped and reading stops at the first character that is no digit, so "12x"
// asks for room 12. Text without a leading number becomes 0 and is still sent.
TEST_F(RoomListScreenTest, GoingToARoomReadsItsNumberTheLenientWay) {
    auto* screen = open<RoomScreen>();
    sent();
    const struct {
        const char* typed;
        const char* request;
    } cases[] = {{"12x", "join 3 12 'pw'"}, {"abc", "join 3 0 'pw'"}, {"  7", "join 3 7 'pw'"}};
    for (const auto& c : cases) {
        screen->roomView()->gotoRoomTouched();
        auto* form = screen->createDialog();
        EXPECT_EQ(form->lblTitle()->text(), "Go to room");
        typeInto(*form->nameField(), c.typed);
        typeInto(*form->passField(), "pw");
        form->okTouched();
        EXPECT_EQ(sent(), Lines{c.request}) << c.typed;
        // Here OK closes the form at once, unlike the password form of a locked room, which stays
        // open for a correction.
        EXPECT_FALSE(form->isShow());
    }
    screen->roomView()->gotoRoomTouched();
    screen->createDialog()->nameField()->setText("");
    screen->createDialog()->okTouched();
    EXPECT_TRUE(sent().empty()) << "an empty number sends nothing";
    EXPECT_TRUE(screen->createDialog()->isShow());
    // Make room and Go to room share one dialog, and this flag tells them apart. It must stay
    // false here, or OK would be taken for a creation.
    EXPECT_FALSE(screen->isCreateRoom());
}

// The test plays the server by calling the callbacks itself, in the order they must come:
// onCreateRoomDone() with the new number, then onChoseRoom() once the room is joined. The password
// typed in the form has to be kept from the first step to the last.
TEST_F(RoomListScreenTest, ACreatedRoomGetsItsPasswordAgainOnceJoinedBeforeTheWaitingRoomOpens) {
    auto* screen = open<RoomScreen>();
    sent();
    screen->roomView()->makeRoomTouched();
    auto* form = screen->createDialog();
    EXPECT_EQ(form->lblTitle()->text(), "Make room");
    typeInto(*form->nameField(), "Dragons");
    typeInto(*form->passField(), "moon");
    form->okTouched();
    EXPECT_EQ(sent(), Lines{"create 3 'Dragons' 'moon'"});
    EXPECT_FALSE(form->isShow());
    EXPECT_TRUE(overlay_->shown);
    EXPECT_EQ(GameController::getRoomName(), "Dragons");
    EXPECT_EQ(GameController::getRoomPass(), "moon");

    screen->onCreateRoomDone(17);
    EXPECT_EQ(GameController::getBoardID(), 17);
    EXPECT_TRUE(sent().empty()) << "the server joins the new room";
    screen->onChoseRoom();
    EXPECT_EQ(sent(), Lines{"password 3 17 'moon'"});
    // The next screen opens through the frame loop, so opened_ is read after frames have run.
    frames(2);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::WaitingScreen});
    EXPECT_EQ(GameController::getBackTypeInWaiting(), 0);
}

// Two endings of a creation that must leave no password to send: none was typed, or the server
// refused the room.
TEST_F(RoomListScreenTest, ARoomCreatedWithoutPasswordOrRefusedSendsNoPasswordAfterwards) {
    auto* screen = open<RoomScreen>();
    receive(kGameChannel, {room(1)});
    sent();
    screen->roomView()->makeRoomTouched();
    screen->createDialog()->okTouched();  // nothing typed: the default name, no password
    EXPECT_EQ(sent(), Lines{"create 3 'Velkor' ''"});
    screen->onChoseRoom();
    EXPECT_TRUE(sent().empty());

    // A new screen replaces the first, whose pointer must not be used again. It gets its own list,
    // so there is a card to pick after the refusal.
    screen = open<RoomScreen>();
    receive(kGameChannel, {room(1)});
    sent();
    screen->roomView()->makeRoomTouched();
    typeInto(*screen->createDialog()->passField(), "moon");
    screen->createDialog()->okTouched();
    sent();
    // A negative number is the refusal. It has to end the creation, since onChoseRoom() below runs
    // for a different room and would otherwise send "moon" for it.
    screen->onCreateRoomDone(-1);
    EXPECT_EQ(toastTexts().back(), "create room unsuccess/4");
    EXPECT_FALSE(screen->isCreateRoom());
    pick(*screen, 0);
    frames(20);
    EXPECT_EQ(sent(), Lines{"join 3 1 ''"});
    screen->onChoseRoom();
    EXPECT_TRUE(sent().empty()) << "the refused room's password is not sent for another";
}

// Here the client joins the room it made, where the game list leaves that to the server. No
// password request follows the join, although one was typed.
TEST_F(RoomListScreenTest, TheBossListJoinsTheRoomItCreatedAndOpensTheBossWaitingRoom) {
    GameController::setRoomID(kBossChannel);
    auto* screen = open<RoomBossScreen>();
    sent();
    screen->roomView()->makeRoomTouched();
    typeInto(*screen->createDialog()->passField(), "moon");
    screen->createDialog()->okTouched();
    EXPECT_EQ(sent(), Lines{"create 5 'Velkor' 'moon'"});
    screen->onCreateRoomDone(17);
    EXPECT_EQ(sent(), Lines{"join 5 17 ''"});
    screen->onChoseRoom();
    EXPECT_TRUE(sent().empty());
    frames(2);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::WaitingBossScreen});
}

TEST_F(RoomListScreenTest, AQuickPlayRefusedFromThePopUpLeavesThePlayerAtTheList) {
    GameController::setGoToRoomByScreen(0);
    auto* screen = open<RoomScreen>();
    // The pop-up goes away as soon as the request is sent, before the server has answered. A
    // refusal must therefore bring up the list, or the player would be left without buttons.
    screen->quickPlay()->touchQuickPlay();
    EXPECT_EQ(sent(), Lines{"quick 3"});
    EXPECT_TRUE(overlay_->shown);
    EXPECT_EQ(screen->quickPlay()->superview(), nullptr);

    testing::deliver(Msg(10).utf("No free table: make one!"));
    EXPECT_FALSE(overlay_->shown);
    EXPECT_EQ(toastTexts(), Lines{"No free table: make one!/4"});
    ASSERT_NE(screen->roomListView(), nullptr) << "the list and its buttons, with Back";
    EXPECT_NE(screen->roomView()->backButton(), nullptr);
    // The record was emptied after the quick-play request, so this one was sent because of the
    // refusal.
    EXPECT_EQ(sent(), Lines{"board list 3"});
}

TEST_F(RoomListScreenTest, AJoinTheServerAcceptsOpensTheWaitingRoomOfTheChannel) {
    auto* screen = open<RoomScreen>();
    // Both values are set to the opposite of what the join must leave, so the checks below cannot
    // pass on defaults.
    GameController::setShowWinnerScreen(true);
    GameController::setBackTypeInWaiting(1);
    // Sub-command 0 of command 104, the one the client uses to ask for a join. The numbers right
    // after it are the channel, 3, and the board, 4, which getBoardID() must return below.
    testing::deliver(Msg(104).byte(0).i32(kGameChannel).i32(4).i32(77).i32(2).utf("Gold Rush").utf("").i32(4).i32(1)
                         .i32(500).i32(77).utf("Bao").i64(900).byte(1).utf("1").i32(6).boolean(false));
    EXPECT_FALSE(GameController::getShowWinnerScreen());
    EXPECT_EQ(GameController::getBackTypeInWaiting(), 0);
    EXPECT_EQ(GameController::getBoardID(), 4);
    frames(2);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::WaitingScreen});
    // Compares the pointers without following the old one, as the screen has been replaced by
    // then.
    EXPECT_NE(GameController::getScreen(), screen);
}

// The two lists differ in when they leave the lobby: the game list sends the request on the touch,
// the boss list once the screen switches.
TEST_F(RoomListScreenTest, BackLeavesTheLobbyAndOpensTheMainMenuAFrameLater) {
    auto* screen = open<RoomScreen>();
    sent();
    screen->roomView()->backTouched();
    EXPECT_EQ(sent(), Lines{"leave lobby"});
    EXPECT_TRUE(overlay_->shown);
    EXPECT_EQ(screen->roomListView()->superview(), nullptr);
    frames(3);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::MainScreen});

    // opened_ grows through the whole test, so the main menu opened by the first half must be
    // cleared.
    opened_.clear();
    GameController::setRoomID(kBossChannel);
    auto* boss = open<RoomBossScreen>();
    sent();
    boss->roomView()->backTouched();
    EXPECT_TRUE(sent().empty()) << "the boss list leaves with the switch";
    frames(3);
    EXPECT_EQ(sent(), Lines{"leave lobby"});
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::MainScreen});
}

// An alert must not cover the support pop-up, so the message is held while it is open and shown
// when it closes.
TEST_F(RoomListScreenTest, ADisconnectWaitsForTheSupportPopUpToCloseAndItsAlertLeadsToTheLogin) {
    auto* screen = open<RoomScreen>();
    tap(screen->feedBackButton()->convertToWindow({10, 10}));
    ASSERT_NE(screen->feedBackView(), nullptr);
    EXPECT_TRUE(screen->feedBackView()->isShow());

    overlay_->shown = true;
    screen->onDisconnectOnRoomWithMessage("The server is closing.");
    // Checked before closing, so the alert that follows can come from nothing but closeDialog().
    EXPECT_TRUE(notices_->alerts.empty());
    screen->feedBackView()->closeDialog();
    ASSERT_EQ(notices_->alerts.size(), 1u);
    EXPECT_EQ(notices_->alerts[0].message, "The server is closing.");
    EXPECT_EQ(notices_->alerts[0].tag, 11);
    EXPECT_FALSE(overlay_->shown) << "the alert takes the touch";
    // The recording notices store an alert without showing it, so the test presses its button by
    // calling the callback.
    notices_->alerts[0].onButton(0);
    frames(2);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::LoginScreen});

    // With the pop-up closed, the alert shows at once.
    screen = open<RoomScreen>();
    screen->onDisconnectOnRoomWithMessage("Lost.");
    // The count includes the alert from the first half, so 2 means one new alert, with no pop-up
    // to wait for.
    EXPECT_EQ(notices_->alerts.size(), 2u);
}

}  // namespace
}  // namespace tavix::rooms::test
