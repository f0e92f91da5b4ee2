// The owner's bet and invitations at a waiting room without a server: the bet dialog's opening
// check, its one-currency fields and keyboard lift, what OK sends or refuses and the bar after
// the server's answer; the invite icons over the free seats of both tables, the list they ask
// for and the invite dialog's rows, friends filter, invitations, refresh and scroll thumb.
// Requests are checked as short lines.

#include "rooms/WaitingFixture.h"

#include "core/ConfigController.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "rooms/BetView.h"
#include "rooms/InviteButtonView.h"
#include "rooms/InvitePlayerView.h"
#include "rooms/WaitingView.h"
#include "views/AvaMoney.h"
#include "views/AvatarCharacter.h"
#include "views/AvatarSubmenu.h"
#include "views/ChatShowView.h"
#include "support/ScreenProbe.h"

#include <filesystem>

namespace tavix::rooms::test {
namespace {

namespace fs = std::filesystem;
using platform::Color4B;
using platform::Point;
using platform::Rect;
using platform::ui::TouchUpInside;

void press(platform::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    button->sendActionsForControlEvents(TouchUpInside);
}

std::vector<std::string> rowNames(const InvitePlayerScrollView& list) {
    std::vector<std::string> names;
    for (const auto& row : list.rows())
        if (!row->isHidden()) names.push_back(row->nameLabel()->text() + "@" + std::to_string(int(row->frame().minY())));
    return names;
}

class BetsAndInvitesTest : public WaitingTest {
protected:
    void SetUp() override {
        WaitingTest::SetUp();
        auto& config = ConfigController::getInstance();
        config.setLvlJoinBet(5);
        config.setMinBetGold(10);
        config.setMinBetStone(100);
    }
    // The player's table with Bao as his guest in the other team; the player at level 6 with
    // 500 gold and five billion stone.
    WaitingRoom* ownTable() {
        auto* room = join(kGameChannel, kMe, {mine(), seated(9001, "Bao", true)},
                          {{kMe, 0, 5'000'000'000, 500}, {9001, 1}});
        testing::deliver(table::mapList(0, normalMaps()));
        sentLines();
        me()->level().setLv(6);
        me()->setGold(500);
        me()->setGameMoney(5'000'000'000);
        return room;
    }
    // Two taps of the bet button: the plates, then (for the owner) the dialog.
    BetView* openBet(WaitingRoom& room) {
        press(room.buttonBar()->betButton());
        press(room.buttonBar()->betButton());
        return room.betView();
    }
    static std::vector<float> shownSeats(const InviteButtonView& bar) {
        std::vector<float> xs;
        for (int seat = 0; seat < 4; ++seat)
            if (auto* view = bar.emptySlot(seat); view && !view->isHidden()) xs.push_back(view->frame().minX());
        return xs;
    }
};

// ---- the bet

TEST_F(BetsAndInvitesTest, TheSecondTapOpensTheOwnersBetDialogWithTheTablesBetInItsCurrency) {
    GameController::setBetType(0);
    GameController::setBetMoney(0);
    auto* room = ownTable();
    press(room->buttonBar()->betButton());
    EXPECT_EQ(room->betView(), nullptr) << "the first tap only shows the plates";
    EXPECT_FALSE(room->getAvatarWithPlayerId(9001)->avaMoney()->isHidden());
    press(room->buttonBar()->betButton());
    auto* bet = room->betView();
    ASSERT_NE(bet, nullptr);
    EXPECT_TRUE(bet->isShow());
    EXPECT_EQ(bet->superview(), &gl());
    EXPECT_EQ(bet->lblTitle()->text(), "Betting");
    EXPECT_EQ(bet->message()->text(), GameResources::textOf("POPUP_BET_CONTENT"));
    EXPECT_EQ(bet->stoneInput()->text(), "0") << "no bet in stone: 0 in the stone field";
    EXPECT_EQ(bet->goldInput()->text(), "");
    EXPECT_FALSE(bet->okButton()->isHidden());
    EXPECT_TRUE(room->getAvatarWithPlayerId(9001)->avaMoney()->isHidden()) << "the plates go as the dialog comes";
    EXPECT_NE(bet->npcView(), nullptr);
    EXPECT_EQ(bet->goldInput()->keyboardType(), platform::ui::KeyboardType::NumberPad);

    // A gold bet on the table fills the gold field; a guest's second tap opens nothing.
    bet->closeDialog();
    GameController::setBetType(1);
    GameController::setBetMoney(70);
    openBet(*room);
    EXPECT_EQ(bet->goldInput()->text(), "70");
    EXPECT_EQ(bet->stoneInput()->text(), "");
    bet->closeDialog();

    auto* guestRoom = join(kGameChannel, 9, {seated(9, "Mira"), mine()}, {{9, 0}, {kMe, 1}});
    EXPECT_EQ(openBet(*guestRoom), nullptr);
}

TEST_F(BetsAndInvitesTest, BelowTheBetLevelTheDialogSaysSoAndOffersNoField) {
    auto* room = ownTable();
    me()->level().setLv(4);
    auto* bet = openBet(*room);
    ASSERT_NE(bet, nullptr);
    EXPECT_EQ(bet->message()->text(), "Bets open at level 5.");
    for (platform::ui::View* view : {static_cast<platform::ui::View*>(bet->goldInput()),
                                     static_cast<platform::ui::View*>(bet->stoneInput()),
                                     static_cast<platform::ui::View*>(bet->okButton())})
        EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(sentLines().empty());
}

TEST_F(BetsAndInvitesTest, OneCurrencyAtATimeAndTheDialogRisesAboveTheKeyboard) {
    platform::ui::Window::setKeyboardHeight(162);  // a phone's keyboard
    auto* bet = openBet(*ownTable());
    settle();
    bet->goldInput()->becomeFirstResponder();
    bet->goldInput()->insertText("25");
    settle();
    EXPECT_TRUE(bet->showKeyboard());
    EXPECT_EQ(bet->frame().minY(), -BetView::kKeyboardLift);
    bet->stoneInput()->becomeFirstResponder();
    EXPECT_EQ(bet->goldInput()->text(), "") << "the gold typed before is gone";
    bet->stoneInput()->insertText("300");
    bet->goldInput()->becomeFirstResponder();
    EXPECT_EQ(bet->stoneInput()->text(), "");

    // A touch on the lifted dialog only lowers it; the next one closes it.
    tap({240, 100});
    settle();
    EXPECT_TRUE(bet->isShow());
    EXPECT_FALSE(bet->showKeyboard());
    EXPECT_EQ(bet->frame().minY(), 0);
    EXPECT_FALSE(bet->goldInput()->isFirstResponder());
    tap({240, 100});
    EXPECT_FALSE(bet->isShow());
}

TEST_F(BetsAndInvitesTest, OkSendsACheckedBetOrShowsWhyNotAndTheAnswerRedrawsTheBar) {
    auto* room = ownTable();
    auto* bet = openBet(*room);

    // Below the smallest gold bet: the reason alone, nothing sent, the dialog stays. (Return in
    // the gold field is OK, though the stone field follows it.)
    bet->goldInput()->becomeFirstResponder();
    bet->goldInput()->setText("5");
    bet->goldInput()->keyDown(platform::KeyReturn);
    EXPECT_TRUE(sentLines().empty());
    EXPECT_TRUE(bet->isShow());
    EXPECT_EQ(bet->message()->text(), "The smallest gold bet is 10.");
    EXPECT_TRUE(bet->okButton()->isHidden());

    // Opened again, the fields are back; the whole 64-bit stone balance covers a bet the wire
    // can carry, a larger one is refused.
    bet->closeDialog();
    openBet(*room);
    EXPECT_FALSE(bet->okButton()->isHidden());
    bet->stoneInput()->setText("2147483648");
    press(bet->okButton());
    EXPECT_TRUE(sentLines().empty());
    EXPECT_EQ(bet->message()->text(), "An amount can be at most 2147483647.");
    bet->closeDialog();
    openBet(*room);
    bet->stoneInput()->becomeFirstResponder();
    bet->stoneInput()->setText("2147483647");
    bet->stoneInput()->keyDown(platform::KeyReturn);  // and in the stone field
    EXPECT_EQ(sentLines(), Lines{"bet 3 4 stone 2147483647"});
    EXPECT_FALSE(bet->isShow());

    // The server takes a gold bet: its line as a toast, the bar shows the amount in gold.
    testing::deliver(table::betAnswer(true, "The bet is set.", 1, 40));
    EXPECT_EQ(notices_->toasts.back(), "The bet is set./2");
    EXPECT_EQ(room->buttonBar()->betMoneyLabel()->text(), "40");
    EXPECT_EQ(room->buttonBar()->betTypeIcon()->image().texture(), GameController::getResourceImage(WaitingView::kGoldIcon));
    // A refusal leaves the table's bet as it was.
    testing::deliver(table::betAnswer(false, "No bets now.", 0, 999));
    EXPECT_EQ(room->buttonBar()->betMoneyLabel()->text(), "40");
    // Both fields empty clear the bet in the table's currency.
    openBet(*room);
    bet->goldInput()->setText("");
    bet->stoneInput()->setText("");
    press(bet->okButton());
    EXPECT_EQ(sentLines(), Lines{"bet 3 4 gold 0"});
}

// ---- the invite icons

TEST_F(BetsAndInvitesTest, TheOwnerSeesAnInviteIconOverEachFreeSeatAndOnlyTheOwner) {
    auto* room = join(kGameChannel, kMe, {mine()}, {{kMe, 0}});
    auto* bar = room->inviteButtons();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->superview(), &gl());
    EXPECT_EQ(bar->frame(), InviteButtonView::kFrame);
    EXPECT_EQ(shownSeats(*bar), (std::vector<float>{120, 280, 370})) << "every seat but his own";
    auto* seat = bar->emptySlot(1);
    EXPECT_EQ(seat->frame(), Rect(120, 0, 50, 82)) << "the lamp 68 points under the icon's top";
    EXPECT_EQ(seat->icon()->frame(), Rect(5, 0, 40, 40));

    // Bao sits down (team 1) and the icon over his seat goes; he leaves and it comes back.
    testing::deliver(table::someoneJoined(-1, seated(9001, "Bao")));
    testing::deliver(table::teamInfo(kGameChannel, kBoard, {{kMe, 0}, {9001, 1}}));
    EXPECT_EQ(shownSeats(*bar), (std::vector<float>{120, 370}));
    testing::deliver(table::someoneLeft(9001, kMe));
    EXPECT_EQ(shownSeats(*bar), (std::vector<float>{120, 280, 370}));

    // A guest sees none, whatever is free.
    auto* guestRoom = join(kGameChannel, 9, {seated(9, "Mira"), mine()}, {{9, 0}, {kMe, 1}});
    EXPECT_TRUE(shownSeats(*guestRoom->inviteButtons()).empty());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(guestRoom->inviteButtons()->emptySlot(i), nullptr) << "nothing made";
}

TEST_F(BetsAndInvitesTest, ABossTablesIconsStandSideBySideInANarrowerBand) {
    auto* room = join(kBossChannel, kMe, {mine()}, {{kMe, 0}});
    auto* bar = room->inviteButtons();
    EXPECT_EQ(bar->frame(), Rect(0, 197, 400, 120));
    EXPECT_EQ(shownSeats(*bar), (std::vector<float>{120, 210, 300}));
    testing::deliver(table::someoneJoined(-1, seated(9001, "Bao")));
    testing::deliver(table::teamInfo(kBossChannel, kBoard, {{kMe, 0}, {9001, 0}}));
    EXPECT_EQ(shownSeats(*bar), (std::vector<float>{210, 300}));
    testing::deliver(table::someoneLeft(9001, kMe));
    EXPECT_EQ(shownSeats(*bar), (std::vector<float>{120, 210, 300}));
}

TEST_F(BetsAndInvitesTest, AnyIconAsksOnceForTheListAndTheBandLetsTheFiguresBeTouched) {
    auto* room = ownTable();
    // Bao's figure stands under the band: a tap on him opens his menu, not an invitation.
    tap({310, 260});
    ASSERT_NE(room->avatarSubmenu(), nullptr);
    EXPECT_EQ(room->avatarSubmenu()->getPlayerId(), 9001);
    EXPECT_TRUE(sentLines().empty());

    auto* bar = room->inviteButtons();
    tap({bar->emptySlot(3)->frame().midX(), 197 + 20});  // the icon over seat 4
    EXPECT_EQ(sentLines(), Lines{"online list"});
    EXPECT_FALSE(bar->isUserInteractionEnabled()) << "the icons wait for the answer";
    testing::deliver(table::invitablePlayers({}));
    EXPECT_TRUE(bar->isUserInteractionEnabled());
    EXPECT_EQ(notices_->toasts.back(), GameResources::textOf("NO_ONE_TO_INVITE") + "/4");
    EXPECT_EQ(room->invitePlayerView(), nullptr) << "an empty list opens no dialog";
}

// ---- the invite dialog

TEST_F(BetsAndInvitesTest, TheListShowsItsRowsNarrowsToFriendsAndInvitesOneAtATime) {
    auto* room = ownTable();
    room->requestPlayerListInvite();
    sentLines();
    // The handler sorts by level, highest first, then by name.
    testing::deliver(table::invitablePlayers(
        {{501, "Zed", 9, false}, {502, "Ann", 12, true}, {503, "Bob", 9, true}, {-1, "Ghost", 1, false}}));
    auto* dialog = room->invitePlayerView();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->lblTitle()->text(), "Invite players");
    auto& list = *dialog->scrollView();
    EXPECT_EQ(list.frame(), InvitePlayerScrollView::kFrame);
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Ann@0", "Bob@34", "Zed@68", "Ghost@102"}));
    const auto& ann = *list.rows()[0];
    EXPECT_EQ(ann.frame().size, platform::Size(345, 31));
    EXPECT_EQ(ann.levelLabel()->text(), "Lv 12");
    EXPECT_EQ(ann.levelLabel()->frame(), Rect(155, 0, 80, 31));
    EXPECT_EQ(ann.inviteButton()->frame().minX(), 230);
    EXPECT_EQ(ann.inviteButton()->tag(), 502);
    EXPECT_EQ(list.contentSize().height, 136) << "four rows: the list scrolls";

    // Friends only: the rows close up; inviting one sends and takes his row out at once.
    press(dialog->filterButton());
    EXPECT_TRUE(dialog->filterButton()->isSelected());
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Ann@0", "Bob@34"}));
    press(list.rows()[1]->inviteButton());
    EXPECT_EQ(sentLines(), Lines{"invite 503"});
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Ann@0"}));
    EXPECT_TRUE(dialog->isShow()) << "the dialog stays for the next invitation";
    press(dialog->filterButton());
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Ann@0", "Zed@34", "Ghost@68"}));
    // A row without a player invites nobody.
    press(list.rows()[2]->inviteButton());
    EXPECT_TRUE(sentLines().empty());

    // Refresh asks again; the answer replaces the rows (Bob is back) and keeps the filter.
    press(dialog->filterButton());
    press(dialog->refreshButton());
    EXPECT_EQ(sentLines(), Lines{"online list"});
    dialog->closeDialog();
    testing::deliver(table::invitablePlayers({{503, "Bob", 9, true}, {501, "Zed", 9, false}}));
    EXPECT_TRUE(dialog->isShow()) << "a new list shows the dialog again";
    EXPECT_TRUE(dialog->filterButton()->isSelected());
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Bob@0"}));
    // An empty answer to a refresh leaves the rows.
    testing::deliver(table::invitablePlayers({}));
    EXPECT_EQ(rowNames(list), (std::vector<std::string>{"Bob@0"}));
}

TEST_F(BetsAndInvitesTest, ARowsInviteButtonRunsItsTargetsActionWhileTheTargetLives) {
    auto target = std::make_unique<platform::Trackable>();
    std::vector<int> invited;
    auto row = platform::ui::make<InvitePlayerItemView>(34, 345, 31, *target, 502, true, "Ann", 12,
                                                        [&](platform::ui::Button& button) { invited.push_back(button.tag()); });
    EXPECT_EQ(row->frame(), Rect(0, 34, 345, 31));
    row->sendActionsForControlEvents(TouchUpInside);
    EXPECT_TRUE(invited.empty()) << "a touch on the row beside its button does nothing";
    press(row->inviteButton());
    EXPECT_EQ(invited, std::vector<int>{502}) << "the button, tagged with the player's id, runs the action";
    target.reset();
    press(row->inviteButton());
    EXPECT_EQ(invited, std::vector<int>{502}) << "nothing runs once the target has gone";
}

TEST_F(BetsAndInvitesTest, TheThumbTravelsTheVisibleListAsItScrolls) {
    auto* room = ownTable();
    std::vector<table::Invitable> players;
    for (int i = 0; i < 3; ++i) players.push_back({600 + i, "P" + std::to_string(i), 20 - i, false});
    testing::deliver(table::invitablePlayers(players));
    auto& list = *room->invitePlayerView()->scrollView();
    EXPECT_EQ(list.contentSize().height, 102) << "three rows fit without scrolling";
    EXPECT_EQ(list.scrollBar()->frame().minY(), 0);

    for (int i = 3; i < 6; ++i) players.push_back({600 + i, "P" + std::to_string(i), 20 - i, false});
    testing::deliver(table::invitablePlayers(players));
    EXPECT_EQ(list.contentSize().height, 204);
    const float bottom = 204 - 135;
    list.setContentOffset({0, bottom});
    EXPECT_EQ(list.scrollBar()->frame().minY(), bottom + 110) << "at its foot in the visible part";
    list.setContentOffset({0, bottom / 2});
    EXPECT_EQ(list.scrollBar()->frame().minY(), bottom / 2 + 55);
}

TEST_F(BetsAndInvitesTest, NoSpeechBubbleCoversTheOpenInviteList) {
    auto* room = ownTable();
    testing::deliver(table::invitablePlayers({{501, "Zed", 9, false}}));
    ASSERT_TRUE(room->invitePlayerView()->isShow());
    testing::deliver(table::chat(kGameChannel, kBoard, 9001, "hi"));
    const auto bubbles = [] {
        int count = 0;
        for (const auto& view : gl().subviews())
            if (dynamic_cast<views::ChatShowView*>(view.get())) ++count;
        return count;
    };
    EXPECT_EQ(bubbles(), 0);
    room->invitePlayerView()->closeDialog();
    testing::deliver(table::chat(kGameChannel, kBoard, 9001, "hi again"));
    EXPECT_EQ(bubbles(), 1);
}

// ---- the look

// The dearest stake the rule offers, 2,147,483,647 (a bet has no upper limit but the wire's),
// shows whole on the table's bar and in the owner's bet dialog (the layout check finds any cut).
TEST_F(BetsAndInvitesTest, TheDearestStakeShowsWholeOnTheBarAndInTheDialog) {
    auto* room = join(kGameChannel, kMe, {mine()}, {{kMe, 0}});
    testing::deliver(table::betAnswer(true, "The bet is set.", 1, 2'147'483'647));
    EXPECT_EQ(room->buttonBar()->betMoneyLabel()->text(), "2147483647");
    settle();
    EXPECT_TRUE(shot("bet-dearest-bar.png"));
    me()->level().setLv(6);
    openBet(*room);
    settle();
    EXPECT_TRUE(shot("bet-dearest-dialog.png"));
    EXPECT_EQ(room->betView()->goldInput()->text(), "2147483647");
}

TEST_F(BetsAndInvitesTest, TheIconsTheBetDialogAndTheInviteListAreDrawnInTheHouseStyle) {
    auto* room = join(kGameChannel, kMe, {mine()}, {{kMe, 0}});
    settle();
    auto icons = shot("invite-icons.png");
    ASSERT_TRUE(icons);
    const auto green = [](Color4B c) { return c.g > c.r + 30 && c.g > c.b; };
    EXPECT_TRUE(testing::regionHas(*icons, 290, 200, 30, 36, green)) << "the invite badge over seat 3";
    EXPECT_FALSE(testing::regionHas(*icons, 40, 200, 30, 36, green)) << "none over the player's own seat";

    me()->level().setLv(6);
    openBet(*room);
    settle();
    auto bet = shot("bet-dialog.png");
    ASSERT_TRUE(bet);
    const auto coin = [](Color4B c) { return c.r > 200 && c.g > 150 && c.b < 90; };
    EXPECT_TRUE(testing::regionHas(*bet, 270, 186, 24, 30, coin)) << "the gold field's coin";
    EXPECT_TRUE(testing::regionHas(*bet, 20, 120, 140, 180, [](Color4B c) { return c.r > 140 && c.g < 90 && c.b < 80; }))
        << "the speaking character's red coat";
    room->betView()->closeDialog();

    testing::deliver(table::invitablePlayers({{501, "Zed", 9, false}, {502, "Ann", 12, true}}));
    settle();
    auto list = shot("invite-list.png");
    ASSERT_TRUE(list);
    EXPECT_TRUE(testing::regionHas(*list, 80, 84, 100, 20, [](Color4B c) { return c.r > 220 && c.g > 200 && c.b < 150; }))
        << "the first name in gold";
}

}  // namespace
}  // namespace tavix::rooms::test
