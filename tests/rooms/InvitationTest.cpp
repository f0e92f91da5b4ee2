// Invitations into a room as a room list receives them: which are dropped, what the player is
// asked, and how accepting joins the table (its password first when it has one, the prompt
// saying that the table is locked and that the inviter knows its password).

#include "rooms/RoomsFixture.h"

#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "rooms/InviteDialogs.h"
#include "rooms/InviteJoinRoomController.h"
#include "rooms/RoomBossScreen.h"
#include "rooms/RoomScreen.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"

namespace tavix::rooms::test {
namespace {

using testing::Msg;
using Lines = std::vector<std::string>;

// The server's invitation: inviter, channel, table, room name, room level, type (1: a password).
Msg invitation(const std::string& who, int channel, int board, int level, int type) {
    return Msg(104).byte(44).utf(who).i32(channel).i32(board).utf("Moon Court").i32(level).byte(std::int8_t(type));
}

class InvitationTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        GlobalLogicHandler::install();
        screen_ = open<RoomScreen>();
        sent();
    }
    InviteAlertDialog* prompt() const {
        return screen_->inviteController() ? screen_->inviteController()->showInvite() : nullptr;
    }
    InviteAlertPassDialog* passwordPrompt() const {
        return screen_->inviteController() ? screen_->inviteController()->showPassInvite() : nullptr;
    }
    bool promptShown() const { return prompt() && prompt()->isShow(); }

    RoomListScreen* screen_ = nullptr;
};

TEST_F(InvitationTest, TheInvitationNamesTheInviterTheTableAndTheLevelButNotTheRoomName) {
    testing::deliver(invitation("Mira", kGameChannel, 7, 12, 0));
    ASSERT_TRUE(promptShown());
    EXPECT_EQ(prompt()->mainText()->text(), "Mira invites you to table 7 (level 12). Join now?");
    EXPECT_TRUE(sent().empty());

    // A name that looks like a format stays a name.
    prompt()->closeDialog();
    testing::deliver(invitation("%d%@%n", kGameChannel, 7, 12, 0));
    EXPECT_EQ(prompt()->mainText()->text(), "%d%@%n invites you to table 7 (level 12). Join now?");
}

TEST_F(InvitationTest, InvitationsAreDroppedWhenTurnedOffForAnotherChannelOrWhileOneIsAsked) {
    GameController::setAcceptInvitation(false);
    testing::deliver(invitation("Mira", kGameChannel, 7, 12, 0));
    EXPECT_FALSE(promptShown());
    GameController::setAcceptInvitation(true);

    testing::deliver(invitation("Mira", kBossChannel, 7, 12, 0));
    EXPECT_FALSE(promptShown()) << "a boss table while in the game channel's list";

    testing::deliver(invitation("Mira", kGameChannel, 7, 12, 0));
    testing::deliver(invitation("Bao", kGameChannel, 8, 3, 0));
    EXPECT_EQ(prompt()->mainText()->text(), "Mira invites you to table 7 (level 12). Join now?") << "not queued";
    prompt()->closeDialog();
    testing::deliver(invitation("Bao", kGameChannel, 8, 3, 0));
    EXPECT_EQ(prompt()->mainText()->text(), "Bao invites you to table 8 (level 3). Join now?");

    // In the boss list it is the other way round.
    prompt()->closeDialog();
    GameController::setRoomID(kBossChannel);
    screen_ = open<RoomBossScreen>();
    testing::deliver(invitation("Mira", kGameChannel, 7, 12, 0));
    EXPECT_FALSE(promptShown());
    testing::deliver(invitation("Mira", kBossChannel, 7, 12, 0));
    EXPECT_TRUE(promptShown());
}

TEST_F(InvitationTest, AcceptingJoinsAtOnceWithoutPasswordAndCancelSendsNothing) {
    testing::deliver(invitation("Mira", kGameChannel, 7, 12, 0));
    prompt()->cancelButton()->sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_FALSE(promptShown());
    EXPECT_TRUE(sent().empty());

    testing::deliver(invitation("Mira", kGameChannel, 7, 12, 0));
    prompt()->okTouched();
    EXPECT_FALSE(promptShown());
    EXPECT_EQ(sent(), Lines{"join 3 7 ''"});
    EXPECT_EQ(passwordPrompt(), nullptr);
}

TEST_F(InvitationTest, APasswordInvitationAsksForThePasswordAndJoinsOnlyWithOne) {
    testing::deliver(invitation("Mira", kGameChannel, 9, 12, 1));
    prompt()->okTouched();
    EXPECT_FALSE(promptShown());
    ASSERT_NE(passwordPrompt(), nullptr);
    EXPECT_TRUE(passwordPrompt()->isShow());
    EXPECT_EQ(passwordPrompt()->caption()->text(), "Table 9 is locked. Mira invited you and knows its password:");
    EXPECT_TRUE(sent().empty());

    // Invitations wait while the password is asked.
    testing::deliver(invitation("Bao", kGameChannel, 8, 3, 0));
    EXPECT_FALSE(promptShown());

    auto& field = *passwordPrompt()->passText();
    passwordPrompt()->okTouched();
    EXPECT_TRUE(passwordPrompt()->isShow()) << "OK does nothing while the field is empty";
    field.becomeFirstResponder();
    field.keyDown(platform::KeyReturn);  // Return in the field is OK: nothing yet
    EXPECT_TRUE(passwordPrompt()->isShow());
    EXPECT_TRUE(sent().empty());
    field.becomeFirstResponder();
    for (char c : std::string("moonlit")) field.insertText(std::string(1, c));
    EXPECT_EQ(field.text(), "moonli") << "six characters at most";
    field.keyDown(platform::KeyBackspace);
    field.keyDown(platform::KeyReturn);
    EXPECT_FALSE(field.isFirstResponder());
    EXPECT_EQ(sent(), Lines{"join 3 9 'moonl'"}) << "Return in the password is OK";
    EXPECT_FALSE(passwordPrompt()->isShow());

    // The next password invitation does not offer this room's password again.
    testing::deliver(invitation("Bao", kGameChannel, 4, 3, 1));
    prompt()->okTouched();
    EXPECT_EQ(passwordPrompt()->passText()->text(), "");
    EXPECT_EQ(passwordPrompt()->boardCanJoin(), 4);
    EXPECT_EQ(passwordPrompt()->caption()->text(), "Table 4 is locked. Bao invited you and knows its password:");
}

TEST_F(InvitationTest, ThePasswordPromptOpensReadyForTypingAndOneEscapeClosesItSendingNothing) {
    testing::deliver(invitation("Mira", kGameChannel, 9, 12, 1));
    prompt()->okTouched();
    ASSERT_NE(passwordPrompt(), nullptr);
    settle();  // its pop-in: a tap reaches the field
    frames(1);
    auto& field = *passwordPrompt()->passText();
    ASSERT_TRUE(field.isFirstResponder());
    platform::Director::instance().textInput("moon");
    platform::Director::instance().keyDown(platform::KeyEscape);
    EXPECT_FALSE(field.isFirstResponder());
    EXPECT_FALSE(passwordPrompt()->isShow()) << "one press";
    EXPECT_TRUE(sent().empty());
}

// The prompt's two lines (the table is locked, the inviter knows its password) stand above the
// field, in both languages, through the layout check.
TEST_F(InvitationTest, ThePasswordPromptIsDrawnWithTheLockedTablesWordsAboveItsField) {
    testing::deliver(invitation("Thunderclaw12", kGameChannel, 12, 12, 1));
    prompt()->okTouched();
    ASSERT_NE(passwordPrompt(), nullptr);
    settle();
    const auto drawn = capture("invite-password.png");
    ASSERT_TRUE(drawn);
    const auto ink = [](platform::Color4B c) { return c.r < 120 && c.g < 90 && c.b < 60; };
    EXPECT_TRUE(testing::regionHas(*drawn, 60, 62, 360, 20, ink)) << "the first line";
    EXPECT_TRUE(testing::regionHas(*drawn, 60, 84, 360, 20, ink)) << "the second line";
    const platform::Rect field = passwordPrompt()->passText()->frame();
    EXPECT_GE(field.minY(), passwordPrompt()->caption()->frame().maxY()) << "the words above the field";
}

}  // namespace
}  // namespace tavix::rooms::test
