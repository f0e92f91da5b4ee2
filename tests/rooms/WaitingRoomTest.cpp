// The waiting rooms without a server: a table joined through the real handlers, its seats and
// figures, ready and start, team changes, departures, the change of owner, kicks, leaving, the
// battle's start, and the boss table's differences. Requests are checked as short lines.

#include "rooms/WaitingFixture.h"

#include "core/GameResources.h"
#include "handlers/MarketCallbacks.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "rooms/ConfirmKickDialog.h"
#include "rooms/ResultScreen.h"
#include "rooms/WaitingReadyButton.h"
#include "rooms/WaitingView.h"
#include "views/AvaMoney.h"
#include "views/AvatarSubmenu.h"
#include "views/CharacterInfo.h"
#include "core/social/FriendController.h"
#include "views/FriendDialogs.h"

namespace tavix::rooms::test {
namespace {

using Kind = ScreenScenes::Kind;
using platform::Point;

// View coordinates inside a normal table's seat (a figure's touch box), and on each half.
constexpr Point kSeatTap[4] = {{60, 200}, {150, 200}, {310, 200}, {400, 200}};
// Both ground points stay at y 120, away from the seats' y 200, so a tap here means the half of
// the table and not a figure. A tap on Mira would open her menu and never ask for a change of
// team.
constexpr Point kLeftHalf{40, 120};
constexpr Point kRightHalf{440, 120};

// Both helpers join, deliver the map list and then drop the requests made so far, so the first
// sentLines() of a test holds only what the test itself caused.
class WaitingRoomTest : public WaitingTest {
protected:
    // A guest at Mira's table: Mira owns it and sits in team 0, the player in team 1.
    WaitingRoom* guestAtMirasTable(bool miraReady = true) {
        // The avatar string "0" starts with '0', so seated() puts 0 in the field before it; mine()
        // starts with '1' and gives 1. Without team entries join() would send no team information
        // and nobody would be seated.
        auto* room = join(kGameChannel, 9, {seated(9, "Mira", miraReady, "0"), mine()}, {{9, 0}, {kMe, 1}});
        testing::deliver(table::mapList(0, normalMaps()));
        // Called for its side effect: it empties client_.sent, which by now holds the "map list 0"
        // and "ready 3 4 no" of the room's creation.
        sentLines();
        return room;
    }
    // The player's own table, with Bao (team 1) and Linh (team 0) as guests.
    WaitingRoom* ownTable(bool baoReady, bool linhReady) {
        // Teams decide the seats: the player takes seat 0, Linh seat 1 as the second of team 0,
        // and Bao seat 2 as the first of team 1. That is why the tests reach Linh through
        // kSeatTap[1] and Bao through kSeatTap[2], although Bao is listed first.
        auto* room = join(kGameChannel, kMe, {mine(), seated(9001, "Bao", baoReady), seated(9002, "Linh", linhReady, "0")},
                          {{kMe, 0}, {9001, 1}, {9002, 0}});
        testing::deliver(table::mapList(0, normalMaps()));
        sentLines();
        return room;
    }
};

TEST_F(WaitingRoomTest, AGuestSeesHisTableSeatedDressedAndNamedAndTellsTheServerHeIsNotReady) {
    // The third and fourth values of a team entry are the stone and gold balances; 1500 comes back
    // below as the text of the player's stone label.
    auto* room = join(kGameChannel, 9, {seated(9, "Mira", true, "0_1_38_2_62"), mine()}, {{9, 0, 2000, 30}, {kMe, 1, 1500, 5}});
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->isBoss());
    // Every creation of a room says "not ready"; an empty map list is asked for.
    EXPECT_EQ(sentLines(), (Lines{"map list 0", "ready 3 4 no"}));
    // Seats 0 and 1 belong to team 0, seats 2 and 3 to team 1, and -1 marks a free one. Mira in
    // team 0 takes seat 0; the player in team 1 takes seat 2, not the next free seat.
    EXPECT_EQ(room->seats(), (waiting::Seats{9, -1, kMe, -1}));

    auto* mira = room->getAvatarWithPlayerId(9);
    auto* alice = room->getAvatarWithPlayerId(kMe);
    ASSERT_TRUE(mira && alice);
    EXPECT_EQ(mira->getParent(), room);
    EXPECT_TRUE(mira->isVisible() && alice->isVisible());
    EXPECT_EQ(mira->getPosition(), Point(0, 35));
    EXPECT_TRUE(mira->isFlip()) << "team 0 faces the middle";
    EXPECT_EQ(alice->getPosition(), Point(250, 35));
    EXPECT_FALSE(alice->isFlip());
    EXPECT_TRUE(mira->ownerKey()->isVisible());
    // Mira joined with her ready flag true, so the hidden mark comes from her being the owner and
    // not from a missing flag.
    EXPECT_FALSE(mira->readyMark()->isVisible()) << "the owner's own flag is never shown";
    EXPECT_FALSE(alice->ownerKey()->isVisible());
    // Names, levels and money plates lie in the room's name view, coloured by team.
    EXPECT_EQ(mira->pNameLabel()->superview(), room->nameView());
    EXPECT_EQ(alice->avaMoney()->superview(), room->nameView());
    EXPECT_EQ(mira->pNameLabel()->textColor(), (platform::Color4B{255, 243, 206, 255}));
    EXPECT_EQ(alice->pNameLabel()->textColor(), (platform::Color4B{74, 52, 13, 255}));
    EXPECT_EQ(alice->avaMoney()->stoneLbl()->text(), "1500");
    // A guest's bar: the table's number, no settings, a map name that takes no touch.
    EXPECT_EQ(room->buttonBar()->roomIdLabel()->text(), "4");
    // For a guest the button does not exist at all, so code that reaches for it must test for
    // null; the map name button exists for everybody and is only switched off.
    EXPECT_EQ(room->buttonBar()->roomSettingButton(), nullptr);
    EXPECT_FALSE(room->buttonBar()->mapNameButton()->isUserInteractionEnabled());
    EXPECT_EQ(room->readyButton()->wordView()->image(), views::picture("i_button_ready.png"));
    EXPECT_EQ(room->readyButton()->frame().origin, Point(190, 190));
    EXPECT_TRUE(room->readyButton()->glowing()) << "a guest who is not ready is asked to get ready";

    // The map list arrives: the table's map lies behind it, named on the bar.
    testing::deliver(table::mapList(0, normalMaps()));
    // The map's picture, read for the screen's place off the main thread, covers the screen.
    ASSERT_NE(room->mapBackground(1), nullptr);
    // The texture may still be missing until the pump has run, so the texture and scale checks
    // have to come after it.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    ASSERT_NE(room->mapBackground(1)->getTexture(), nullptr);
    // Width and height are scaled apart, so the picture fills 480 by 320 whatever its own
    // proportions: one 960 wide would get 0.5 across, and its height would not change that.
    EXPECT_EQ(room->mapBackground(1)->getScaleX(), 480 / room->mapBackground(1)->getContentSize().width);
    EXPECT_EQ(room->mapBackground(1)->getScaleY(), 320 / room->mapBackground(1)->getContentSize().height);
    EXPECT_EQ(room->buttonBar()->mapNameButton()->currentTitle(), "Green Valley");
}

// Two states are kept apart here: the player's own flag, which turns at the click and drives the
// glow, and the mark on his figure, which turns only when the server's ready message arrives.
TEST_F(WaitingRoomTest, AGuestTogglesReadyAndHisMarkFollowsTheServer) {
    auto* room = guestAtMirasTable();
    room->clickReady();
    EXPECT_EQ(sentLines(), Lines{"ready 3 4 yes"});
    // No answer has been delivered yet, so the flag and the glow follow the click itself.
    EXPECT_TRUE(room->isReady());
    EXPECT_FALSE(room->readyButton()->glowing());
    auto* alice = room->getAvatarWithPlayerId(kMe);
    EXPECT_FALSE(alice->readyMark()->isVisible()) << "the mark waits for the server";
    testing::deliver(table::ready(kMe, true));
    EXPECT_TRUE(alice->readyMark()->isVisible());
    // The same call sends the opposite of the current flag, so a second click takes the ready
    // back.
    room->clickReady();
    EXPECT_EQ(sentLines(), Lines{"ready 3 4 no"});
    testing::deliver(table::ready(kMe, false));
    EXPECT_FALSE(alice->readyMark()->isVisible());
    EXPECT_TRUE(room->readyButton()->glowing());
}

TEST_F(WaitingRoomTest, TheOwnerStartsOnlyWithEveryoneReadyAndEqualTeams) {
    // Bao is ready and Linh is not, with two players in team 0 against one in team 1, so both
    // conditions for a start fail at first.
    auto* room = ownTable(true, false);
    EXPECT_EQ(room->readyButton()->wordView()->image(), views::picture("i_button_start.png"));
    ASSERT_NE(room->buttonBar()->roomSettingButton(), nullptr);
    EXPECT_FALSE(room->readyButton()->glowing());

    // Linh is not ready.
    room->clickReady();
    EXPECT_TRUE(sentLines().empty());
    // The teams are uneven as well at this point, yet the notice speaks of readiness: that check
    // comes before the count of the teams.
    EXPECT_EQ(notices_->toasts.back(), "Not every player is ready yet./4");
    // Linh gets ready: two against one.
    testing::deliver(table::ready(9002, true));
    EXPECT_TRUE(room->getAvatarWithPlayerId(9002)->readyMark()->isVisible());
    // Everyone is ready now, so the click gets past the first check and is stopped by two against
    // one.
    room->clickReady();
    EXPECT_TRUE(sentLines().empty());
    EXPECT_EQ(notices_->toasts.back(), "Both teams need the same number of players./4");
    // Linh leaves: one against one, and the start glows.
    testing::deliver(table::someoneLeft(9002, kMe));
    // The departure alone has already taken Linh out; the team information then confirms who
    // remains, and the two players keep seats 0 and 2.
    testing::deliver(table::teamInfo(kGameChannel, kBoard, {{kMe, 0}, {9001, 1}}));
    EXPECT_EQ(room->seats(), (waiting::Seats{kMe, -1, 9001, -1}));
    EXPECT_TRUE(room->readyButton()->glowing());
    EXPECT_EQ(sentLines(), Lines{"ready 3 4 no"}) << "the owner's ready again after a departure";
    // Cleared so that the overlay found shown after the click was raised by this start and not by
    // something earlier.
    overlay_->shown = false;
    room->clickReady();
    EXPECT_EQ(sentLines(), Lines{"start 3 4"});
    EXPECT_TRUE(overlay_->shown);

    // The battle starts: its screen opens, the caches are emptied, the table's lists stay.
    GameResources::setIsLoadSpellCharacter(true);
    testing::deliver(table::start(kGameChannel, kBoard, kMe));
    frames(1);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::BatleScreen});
    // The flag was set to true just before the start message, so finding it false proves that the
    // message emptied the caches.
    EXPECT_FALSE(GameResources::isLoadSpellCharacter());
    // Two, not three: Linh left both lists with her departure, while the player and Bao stay in
    // them for the battle.
    EXPECT_EQ(ObjectRegistry::getInstance().playerList().size(), 2u);
    EXPECT_EQ(ObjectRegistry::getInstance().playerAvataList().size(), 2u);
}

TEST_F(WaitingRoomTest, TappingTheOtherHalfAsksOnceForAChangeOfTeam) {
    auto* room = guestAtMirasTable();
    tap(kRightHalf);  // the player's own half
    EXPECT_TRUE(sentLines().empty());
    tap(kLeftHalf);
    // The first tap sets changingTeam(), and while it is set further taps on the other half send
    // nothing, so two taps give one request.
    tap(kLeftHalf);
    EXPECT_EQ(sentLines(), Lines{"change team 3 4"});
    EXPECT_TRUE(room->changingTeam());
    // The answer seats him in team 0, beside Mira; a refusal would free the taps as well.
    testing::deliver(table::teamInfo(kGameChannel, kBoard, {{9, 0}, {kMe, 0}}));
    EXPECT_FALSE(room->changingTeam());
    // Mira keeps seat 0 and the player moves from seat 2 to seat 1, the free place of team 0,
    // which lies at x 90.
    EXPECT_EQ(room->seats(), (waiting::Seats{9, kMe, -1, -1}));
    EXPECT_EQ(room->getAvatarWithPlayerId(kMe)->getPosition(), Point(90, 35));
    // He sits in team 0 now, so the right half has become the other one; the same tap was ignored
    // at the start of the test.
    tap(kRightHalf);
    EXPECT_EQ(sentLines(), Lines{"change team 3 4"});
    // An error has to clear the waiting state too. Otherwise one refusal would block every later
    // change of team in this room.
    testing::deliver(table::error("Team 1 is full."));
    EXPECT_FALSE(room->changingTeam());
}

TEST_F(WaitingRoomTest, WhenTheOwnerLeavesTheNextOwnerGetsTheOwnersControls) {
    auto* room = guestAtMirasTable();
    // The second argument is the id of the new owner. No team information follows, so everything
    // checked below comes from this one message.
    testing::deliver(table::someoneLeft(9, kMe));
    EXPECT_EQ(room->getAvatarWithPlayerId(9), nullptr);
    EXPECT_EQ(ObjectRegistry::getInstance().playerAvataList().size(), 1u);
    // The player keeps seat 2 and the seats left of him stay empty: a departure does not move the
    // others up.
    EXPECT_EQ(room->seats(), (waiting::Seats{-1, -1, kMe, -1}));
    EXPECT_EQ(sentLines(), Lines{"ready 3 4 no"});
    // A guest's bar has no such button, so the change of owner must create it while the room is
    // open, along with the start picture and the touchable map name.
    EXPECT_NE(room->buttonBar()->roomSettingButton(), nullptr);
    EXPECT_TRUE(room->buttonBar()->mapNameButton()->isUserInteractionEnabled());
    EXPECT_EQ(room->readyButton()->wordView()->image(), views::picture("i_button_start.png"));
    EXPECT_TRUE(room->getAvatarWithPlayerId(kMe)->ownerKey()->isVisible());
}

TEST_F(WaitingRoomTest, BackLeavesTheTableAFrameLaterForTheChannelsListWithoutItsPopUp) {
    for (const auto& [channel, list] : {std::pair{kGameChannel, Kind::RoomScreen}, std::pair{kBossChannel, Kind::RoomBossScreen}}) {
        // Both rounds share one fixture, so the opened screens and the way-back value are reset;
        // the 1 checked below then belongs to this round's leaving.
        opened_.clear();
        GameController::setGoToRoomByScreen(0);
        auto* room = join(channel, 9, {seated(9, "Mira"), mine()}, {{9, 0}, {kMe, 1}});
        sentLines();
        room->buttonBar()->backButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
        EXPECT_TRUE(overlay_->shown);
        EXPECT_TRUE(sentLines().empty()) << "the busy overlay is drawn first";
        // The leave request waits for a later frame so that the overlay can be drawn before the
        // work begins; checked straight after the touch, the list of requests is still empty.
        frames(2);
        EXPECT_EQ(sentLines(), Lines{"leave board " + std::to_string(channel) + " 4"});
        EXPECT_EQ(GameController::getGoToRoomByScreen(), 1);
        EXPECT_EQ(opened_, std::vector<Kind>{list});
        // Leaving clears the players and their figures, unlike the visit to the bag, which keeps
        // both so that the room can be built again.
        EXPECT_TRUE(ObjectRegistry::getInstance().playerList().empty());
        EXPECT_TRUE(ObjectRegistry::getInstance().playerAvataList().empty());
    }
}

TEST_F(WaitingRoomTest, ATableJoinedFromTheSocialScreenLeadsBackThere) {
    auto* room = guestAtMirasTable();
    // With 1 here leaving opens the social screen instead of the channel's list; the request to
    // the server stays the same.
    GameController::setBackTypeInWaiting(1);
    room->leaveBoard();
    frames(2);
    EXPECT_EQ(sentLines(), Lines{"leave board " + std::to_string(kGameChannel) + " 4"});
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::SocialScreen});
    // The value is held through GameController and not by the room, so the test puts it back to 0
    // for whatever runs next.
    GameController::setBackTypeInWaiting(0);
}

TEST_F(WaitingRoomTest, AKickForSomeoneElseChangesNothingAKickForThePlayerSendsHimBack) {
    auto* room = guestAtMirasTable();
    // The message carries the id of the removed player. Here it is Mira's and not the player's
    // own, so the room only ignores it.
    testing::deliver(table::kick(kGameChannel, kBoard, 9));
    EXPECT_EQ(GameController::getScreen(), room);
    EXPECT_TRUE(opened_.empty());
    testing::deliver(table::kick(kGameChannel, kBoard, kMe));
    // No frame is run in between: a kick opens the list while its message is handled, whereas the
    // back button waits for its overlay to be drawn.
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::RoomScreen});
    EXPECT_TRUE(sentLines().empty()) << "no leave request";
    EXPECT_EQ(notices_->toasts.back(), "You were removed from the room./4");
    EXPECT_TRUE(ObjectRegistry::getInstance().playerList().empty());
}

TEST_F(WaitingRoomTest, TheOwnerKicksFromThePlayerMenuAfterAskingUnlessThePlayerHasGone) {
    auto* room = ownTable(false, false);
    tap(kSeatTap[2]);  // Bao
    auto* menu = room->avatarSubmenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isHidden());
    EXPECT_FALSE(menu->kickButton()->isHidden()) << "the owner may kick";
    EXPECT_EQ(menu->frame().origin, Point(250, 70));
    EXPECT_EQ(menu->getPlayerId(), 9001);
    // The kick button only opens the question; the request goes out when OK is touched.
    menu->kickButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    auto* dialog = room->confirmKick();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->mainText()->text(), "Remove Bao from the room?");
    dialog->okButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(sentLines(), Lines{"kick 3 4 9001"});
    EXPECT_FALSE(dialog->isShow());

    // Linh: asked, but she leaves before OK; the question goes with her and nothing is sent.
    settle();
    // Linh sits in seat 1. The dialog of the first question is used again and now holds her id,
    // which is why the old pointer still serves below.
    tap(kSeatTap[1]);
    room->avatarSubmenu()->kickButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(dialog->getPlayerId(), 9002);
    testing::deliver(table::someoneLeft(9002, kMe));
    EXPECT_FALSE(dialog->isShow());
    // This is called directly because the dialog has closed. The kick must look for the player at
    // the table again and send nothing when she has gone.
    room->doKick();
    EXPECT_EQ(sentLines(), Lines{"ready 3 4 no"}) << "only the owner's ready again after a departure";
}

TEST_F(WaitingRoomTest, TheSameFigureTwiceOpensAndClosesItsMenuTheOwnFigureAsksForTheOwnCard) {
    auto* room = guestAtMirasTable();
    tap(kSeatTap[0]);
    auto* menu = room->avatarSubmenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->kickButton()->isHidden()) << "a guest may not kick";
    EXPECT_EQ(menu->frame().origin, Point(8, 70));
    settle();
    // The menu remembers whose it is, so a second touch on the same figure closes it; the id then
    // falls back to -1.
    tap(kSeatTap[0]);
    settle();
    EXPECT_TRUE(menu->isHidden());
    EXPECT_EQ(menu->getPlayerId(), -1);
    // The own figure opens no menu and asks for the player's data at once; the card appears only
    // when the answer arrives.
    tap(kSeatTap[2]);  // his own figure
    EXPECT_EQ(sentLines(), Lines{"user info 77"});
    testing::deliver(table::userInfo({kMe, "alice", 1, 6, 5000000000, 1500, 120, 80, 900, 100, 70, 30, 5, 3, 0, 62.5f, 15}));
    auto* card = room->playerCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isShow());
    EXPECT_EQ(card->superview(), &gl());
    EXPECT_EQ(card->mName()->text(), "alice");
    // The label joins two values of the answer: the attack of 120 and the last value, 15, as a
    // percentage.
    EXPECT_EQ(card->mAttack()->text(), "120+15%");
    settle();
    // The card spans x 220 to 400 and ends at 192 + 128 = 320, the bottom edge of the 480 by 320
    // screen. The frame is read after settle() because the card is still rising before that.
    EXPECT_EQ(card->frame(), platform::Rect(220, 192, 180, 128)) << "centred left of the figure, risen from the bottom";
}

TEST_F(WaitingRoomTest, UnderATradeViewTheFiguresTakeNoTouchesAndTheRoomTakesItsSlotBackWhenItCloses) {
    auto* room = guestAtMirasTable();
    auto* host = dynamic_cast<SubViewHost*>(room);
    ASSERT_NE(host, nullptr) << "the trade views ask the room";
    host->enterSubView();
    tap(kSeatTap[0]);
    // The room makes its menu on first use, so after a touch that had no effect it may be null as
    // well as hidden.
    EXPECT_TRUE(room->avatarSubmenu() == nullptr || room->avatarSubmenu()->isHidden()) << "no menu under the trade view";
    // The slot is emptied on purpose, so that finding the room in it afterwards proves that
    // exitFromSubView() put it back.
    GameController::setScreen(nullptr);
    host->exitFromSubView();
    EXPECT_EQ(GameController::getScreen(), room);
    tap(kSeatTap[0]);
    ASSERT_NE(room->avatarSubmenu(), nullptr);
    EXPECT_FALSE(room->avatarSubmenu()->isHidden());

    // The boss room is left as it is: it keeps its touches and takes no slot.
    auto* boss = join(kBossChannel, kMe, {mine()}, {{kMe, 0}});
    ASSERT_NE(boss, nullptr);
    // The boss room answers the same two calls but does nothing: touches stay on here, and the
    // emptied slot stays empty below.
    dynamic_cast<SubViewHost*>(boss)->enterSubView();
    EXPECT_TRUE(boss->touchesOn());
    GameController::setScreen(nullptr);
    dynamic_cast<SubViewHost*>(boss)->exitFromSubView();
    EXPECT_EQ(GameController::getScreen(), nullptr);
}

TEST_F(WaitingRoomTest, MoneyPlatesShowSixtyFourBitBalancesWhileTheBetButtonSaysSo) {
    // 5,000,000,000 and 7,000,000,000 lie above 4,294,967,295, the largest unsigned 32-bit number,
    // so a narrower type anywhere between the message and the label would change the digits.
    auto* room = join(kGameChannel, 9, {seated(9, "Mira"), mine()}, {{9, 0, 5'000'000'000, 7'000'000'000}, {kMe, 1, 12, 0}});
    auto* mira = room->getAvatarWithPlayerId(9);
    EXPECT_TRUE(mira->avaMoney()->isHidden());
    room->buttonBar()->betButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_FALSE(mira->avaMoney()->isHidden());
    EXPECT_EQ(mira->avaMoney()->stoneLbl()->text(), "5000000000");
    EXPECT_EQ(mira->avaMoney()->goldLbl()->text(), "7000000000");
    EXPECT_FALSE(room->buttonBar()->betHint()->isHidden());
    // The same button switches the plates and the hint off again, so both follow one state.
    room->buttonBar()->betButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_TRUE(mira->avaMoney()->isHidden());
    EXPECT_TRUE(room->buttonBar()->betHint()->isHidden());
}

TEST_F(WaitingRoomTest, TheBagSaysNotReadyFirstAndOpensAFrameLaterWithItsWayBack) {
    auto* room = guestAtMirasTable();
    // The player is made ready first, so the "no" sent by the bag button takes back a real ready;
    // the "yes" is dropped by the next line.
    room->clickReady();
    sentLines();
    room->buttonBar()->bagButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(sentLines(), Lines{"ready 3 4 no"});
    frames(2);
    EXPECT_EQ(opened_, std::vector<Kind>{Kind::BagScreen});
    EXPECT_EQ(GameController::getGoToBagByScreen(), 1);
    EXPECT_FALSE(ObjectRegistry::getInstance().playerList().empty()) << "the table is kept";

    // Back from the bag: the room is built again from the kept lists, the same seats.
    GameController::backToWaitingScreen();
    frames(1);
    // The room is looked up again because it is a new object; the earlier pointer belongs to the
    // screen that was replaced and must not be used.
    auto* again = dynamic_cast<WaitingRoom*>(GameController::getScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->seats(), (waiting::Seats{9, -1, kMe, -1}));
    // The figures must hang in the new room and their names in its own name view, not in those of
    // the room left behind.
    EXPECT_EQ(again->getAvatarWithPlayerId(9)->getParent(), again);
    EXPECT_EQ(again->getAvatarWithPlayerId(9)->pNameLabel()->superview(), again->nameView());
    EXPECT_EQ(sentLines(), (Lines{"ready 3 4 no"}));
}

TEST_F(WaitingRoomTest, ThePlayerMenuOpensTheFriendDialogsOverTheRoomAndAsksForATrade) {
    // The friend list is filled before the room opens, because it decides whether a player's menu
    // offers adding or removing: Bao is in it, Linh is not.
    auto friendEntry = std::make_shared<FriendPlayer>();
    friendEntry->setIDDB(9001);
    friendEntry->setName("Bao");
    friendEntry->setFriendType(FriendTypeFriend);
    FriendController::getInstance().friendList().push_back(friendEntry);
    auto* room = ownTable(false, false);

    // Linh, a stranger: the add-friend dialog, which sends the request itself.
    tap(kSeatTap[1]);
    room->avatarSubmenu()->addFriendButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    auto* add = room->addFriendView();
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(add->isShow());
    EXPECT_EQ(add->friendId(), 9002);
    EXPECT_EQ(add->friendName()->text(), "Linh");
    // The dialog sends the request itself, without passing through the room; the removal below
    // goes through the room's question instead.
    add->okTouch();
    EXPECT_EQ(sentLines(), Lines{"friend request 3 9002"});
    settle();

    // Bao, a friend: the removal question; OK sends the removal while he sits at the table.
    tap(kSeatTap[2]);
    EXPECT_TRUE(room->avatarSubmenu()->addFriendButton()->isHidden());
    room->avatarSubmenu()->unFriendButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    auto* question = room->unFriendConfirm();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->isShow());
    EXPECT_EQ(question->getPlayerId(), 9001);
    question->okButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(sentLines(), Lines{"friend request 6 9001"});
    settle();
    tap(kSeatTap[2]);
    room->avatarSubmenu()->tradeButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(sentLines(), Lines{"market request 60 9001"});
    // Bao leaves before the question is answered: nothing goes out.
    settle();
    tap(kSeatTap[2]);
    room->avatarSubmenu()->unFriendButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    testing::deliver(table::someoneLeft(9001, kMe));
    // Bao's departure made the owner send his "ready 3 4 no" again; it is dropped so that the last
    // check sees only what doUnFriend() sends.
    sentLines();
    // Called directly, as OK would do it. The removal is sent only while the player still sits at
    // the table, so a late answer has no effect.
    room->doUnFriend();
    EXPECT_TRUE(sentLines().empty());
}

TEST_F(WaitingRoomTest, ThePlayerCardOfAPlayerWhoLeavesGoesWithHim) {
    auto* room = guestAtMirasTable();
    room->touchOnAvatar(*room->getAvatarWithPlayerId(9));
    room->avatarSubmenu()->showInfoButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(sentLines(), Lines{"user info 9"});
    testing::deliver(table::userInfo({9, "Mira", 0, 12}));
    ASSERT_NE(room->playerCard(), nullptr);
    EXPECT_EQ(room->playerCard()->superview(), &gl());
    testing::deliver(table::someoneLeft(9, kMe));
    // The room still holds the card, so playerCard() is not null; the card is only taken out of
    // the view it was shown in.
    EXPECT_EQ(room->playerCard()->superview(), nullptr);
}

// ---- the boss table

TEST_F(WaitingRoomTest, ABossOwnerStartsAloneAndNewcomersFillTheFirstGap) {
    // At a boss table everyone belongs to team 0, so the rule of equal teams does not apply and an
    // owner alone may start.
    auto* room = join(kBossChannel, kMe, {mine()}, {{kMe, 0}});
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->isBoss());
    // The boss channel asks for map list 1, a normal table for list 0.
    EXPECT_EQ(sentLines(), (Lines{"map list 1", "ready 5 4 no"}));
    EXPECT_EQ(room->buttonBar()->betButton(), nullptr);
    EXPECT_EQ(room->readyButton()->frame().origin, Point(370, 190));
    EXPECT_TRUE(room->readyButton()->glowing());
    room->clickReady();
    EXPECT_EQ(sentLines(), Lines{"start 5 4"});

    for (int id : {9001, 9002}) testing::deliver(table::someoneJoined(-1, seated(id, "guest")));
    testing::deliver(table::teamInfo(kBossChannel, kBoard, {{kMe, 0}, {9001, 0}, {9002, 0}}));
    // All four seats serve the one team here, so newcomers fill them from the left: 9001 takes
    // seat 1 and 9002 seat 2, which at this table lies at x 180 and not 250.
    EXPECT_EQ(room->seats(), (waiting::Seats{kMe, 9001, 9002, -1}));
    EXPECT_EQ(room->getAvatarWithPlayerId(9002)->getPosition(), Point(180, 35));
    EXPECT_TRUE(room->getAvatarWithPlayerId(9002)->isFlip());
    testing::deliver(table::someoneLeft(9001, kMe));
    testing::deliver(table::someoneJoined(-1, seated(9003, "late")));
    testing::deliver(table::teamInfo(kBossChannel, kBoard, {{kMe, 0}, {9002, 0}, {9003, 0}}));
    // 9003 takes seat 1, freed by 9001, and 9002 stays in seat 2 even though the team information
    // lists 9002 first. Seats are kept, not dealt out again from the list.
    EXPECT_EQ(room->seats(), (waiting::Seats{kMe, 9003, 9002, -1}));
    // Only the departure makes the owner send his ready again; the three arrivals add no request.
    EXPECT_EQ(sentLines(), Lines{"ready 5 4 no"});
    // A guest who is not ready stops the start; empty ground is no team change.
    room->clickReady();
    EXPECT_TRUE(sentLines().empty());
    EXPECT_EQ(notices_->toasts.back(), "Not every player is ready yet./4");
    tap(kRightHalf);
    EXPECT_TRUE(sentLines().empty());
    // The table's new map is one of the boss maps.
    testing::deliver(table::mapList(1, {{7, "Dragon Gate", 5}, {8, "Bone Pit", 7}}));
    testing::deliver(table::chosenMap(kBossChannel, kBoard, {8, "Bone Pit", 7}));
    EXPECT_NE(room->mapBackground(8), nullptr);
    EXPECT_EQ(room->buttonBar()->mapNameButton()->currentTitle(), "Bone Pit");
}

TEST_F(WaitingRoomTest, BossLosersGoBackToTheTownWithTheTableForgottenWinnersStay) {
    const struct {
        bool lost;
    } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        opened_.clear();
        join(kBossChannel, 9, {seated(9, "Mira"), mine()}, {{9, 0}, {kMe, 0}});
        testing::deliver(table::mapList(1, {{7, "Dragon Gate", 5}}));
        sentLines();
        auto row = std::make_shared<Player>();
        row->setIDDB(kMe);
        // A room coming back from battle decides by this list: with the player's own id in it he
        // has lost, and an empty list counts as a win.
        ObjectRegistry::getInstance().playerLoseList() = c.lost ? ObjectRegistry::PlayerList{row} : ObjectRegistry::PlayerList{};
        // Back from the battle with its result: the board shows for its 3 s first.
        GameController::setShowWinnerScreen(true);
        GameController::backToWaitingScreen();
        frames(1);
        auto* board = dynamic_cast<WaitingRoom*>(GameController::getScreen())->resultBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(opened_.empty()) << "nobody leaves while the board shows";
        // At 60 frames a second the board's 3 s make 180 frames; the 3 extra let it close and the
        // room act on the result.
        frames(int(ResultScreen::kShowSeconds * 60) + 3);
        if (c.lost) {
            // A loser leaves with "leave lobby" and not with "leave board". The ready before it
            // comes from the room being built after the battle, which the winner sends too.
            EXPECT_EQ(sentLines(), (Lines{"ready 5 4 no", "leave lobby"}));
            EXPECT_EQ(opened_, std::vector<Kind>{Kind::MainScreen});
            EXPECT_TRUE(ObjectRegistry::getInstance().playerList().empty()) << "no ghost figures at the next table";
            EXPECT_TRUE(ObjectRegistry::getInstance().playerAvataList().empty());
        } else {
            EXPECT_EQ(sentLines(), (Lines{"ready 5 4 no"}));
            EXPECT_TRUE(opened_.empty());
            auto* room = dynamic_cast<WaitingRoom*>(GameController::getScreen());
            ASSERT_NE(room, nullptr);
            EXPECT_EQ(room->seats(), (waiting::Seats{9, kMe, -1, -1}));
            EXPECT_TRUE(room->getAvatarWithPlayerId(9)->isVisible());
        }
        // In both cases the flag has to be used up, or the next return to a waiting room would
        // show the old result again.
        EXPECT_FALSE(GameController::getShowWinnerScreen());
    }
}

}  // namespace
}  // namespace tavix::rooms::test
