// The add-friend and unfriend dialogs: the request text's 160 UTF-16 units (never half a
// character), Return, sending, showing again for another player; the unfriend question, its host
// operation and CANCEL.

#include "ViewsFixture.h"

#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "core/social/TypedText.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "support/RecordingClient.h"
#include "views/FriendDialogs.h"

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// Drives both dialogs without a server: requests sent through GlobalService land in the recording
// client's sent list, where a test reads them back. The player list holds one player, id 20 named
// ann, so a name can be found for 20 and none for 99. Session and list are global, and the session
// points at a member of this fixture, so TearDown has to unset both before the fixture is
// destroyed.
class FriendDialogsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        GlobalService::getInstance().setSession(&client);
        auto ann = std::make_shared<Player>();
        ann->setIDDB(20);
        ann->setUsername("ann");
        ObjectRegistry::getInstance().playerList() = {ann};
    }
    void TearDown() override {
        ObjectRegistry::getInstance().playerList().clear();
        GlobalService::getInstance().setSession(nullptr);
        ViewsTest::TearDown();
    }
    tavix::testing::RecordingClient client;
};

TEST_F(FriendDialogsTest, TheRequestTextKeeps160UnitsAndCutsALongChangeToFit) {
    auto dialog = std::make_shared<AddFriendView>(20);
    auto* text = dialog->message();
    // Returns the dialog's answer with the text it led to. On true the dialog leaves the edit to
    // the field, so no text is compared; on false the text is what the dialog itself put there.
    const auto change = [&](const std::string& before, TextRange range, const std::string& replacement) {
        text->setText(before);
        const bool accepted = dialog->shouldChangeTextInRange(*text, range, replacement);
        return std::pair{accepted, accepted ? std::string() : text->text()};
    };
    const std::string a150(150, 'a'), a159(159, 'a'), a160(160, 'a');
    // Accepted as typed up to 159 units; the 160th comes through the rebuild.
    EXPECT_EQ(change(a150, {150, 0}, "b"), (std::pair{true, std::string()}));
    EXPECT_EQ(change(a159, {159, 0}, "b"), (std::pair{false, a159 + "b"}));
    EXPECT_EQ(change(a160, {160, 0}, "b"), (std::pair{false, a160}));
    EXPECT_EQ(change(a150, {150, 0}, std::string(50, 'c')), (std::pair{false, a150 + std::string(10, 'c')}));
    // Replacing 5 of the 150 units leaves 145 and room for 15: of the 20 new units 15 go in at
    // index 10, and the 135 behind the range stay, 10 + 15 + 135 = 160.
    EXPECT_EQ(change(a150, {10, 5}, std::string(20, 'c')),
              (std::pair{false, std::string(10, 'a') + std::string(15, 'c') + std::string(135, 'a')}));
    // A character beyond the first plane is two units: never cut in half.
    const std::string clef = "\xF0\x9D\x84\x9E";
    // One unit is free and the clef needs two, so it is dropped whole and the length stays 159.
    EXPECT_EQ(change(a159, {159, 0}, clef), (std::pair{false, a159}));
    EXPECT_EQ(utf16Length(text->text()), 159u);
}

TEST_F(FriendDialogsTest, OkSendsTheRequestOnlyWithATextAndEveryShowingStartsAnew) {
    auto dialog = std::make_shared<AddFriendView>(20);
    dialog->addToOpenGLView();
    EXPECT_EQ(dialog->friendName()->text(), "ann") << "the player at the table";
    EXPECT_EQ(dialog->message()->text(), GameResources::textOf("ADD_FRIEND_MESSAGE"));

    EXPECT_FALSE(dialog->shouldChangeTextInRange(*dialog->message(), {0, 0}, "\n")) << "Return breaks no line";
    dialog->message()->setText("");
    dialog->okTouch();
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(dialog->isShow()) << "an empty text keeps the dialog open";

    dialog->message()->setText("friends?");
    dialog->okTouch();
    ASSERT_EQ(client.sent.size(), 1u);
    // The reads must follow the order of the fields in the message: a byte, the id, the text.
    Message request = client.sent[0];
    EXPECT_EQ(request.commandId(), 121);
    EXPECT_EQ(request.readByte(), 3);
    EXPECT_EQ(request.readInt(), 20);
    EXPECT_EQ(request.readUTF(), "friends?");
    EXPECT_FALSE(dialog->isShow());

    // The same dialog is shown again: the sent text and the name ann would still stand there if
    // showing did not reset them.
    dialog->showWithFriendId(99);
    dialog->addToOpenGLView();
    EXPECT_TRUE(dialog->friendName()->text().empty()) << "nobody of that id at the table";
    EXPECT_EQ(dialog->message()->text(), GameResources::textOf("ADD_FRIEND_MESSAGE"));
    EXPECT_EQ(dialog->friendId(), 99);
}

TEST_F(FriendDialogsTest, TheUnfriendQuestionNamesTheFriendAndOnlyOkRunsTheHost) {
    int removed = 0;
    auto host = std::make_shared<int>(0);
    auto dialog = std::make_shared<UnFriendConfirmDialog>(host, [&] { ++removed; });
    dialog->showWithPlayerName("ann", 20);
    EXPECT_TRUE(dialog->isShow());
    EXPECT_EQ(dialog->mainText()->text(), "Remove ann from your friends?");
    EXPECT_EQ(dialog->bgImage()->frame(), UnFriendConfirmDialog::kBackgroundFrame);
    dialog->cancelButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(removed, 0);
    EXPECT_FALSE(dialog->isShow());

    dialog->showWithPlayerName("%@ %d bob", 21);  // a name is only ever put in
    EXPECT_EQ(dialog->mainText()->text(), "Remove %@ %d bob from your friends?");
    dialog->okButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(dialog->getPlayerId(), 21);
    EXPECT_FALSE(dialog->isShow());

    // Drops the only strong reference the test holds. The count stays at the 1 from the OK before,
    // which needs a dialog that does not keep the host alive itself.
    host.reset();  // the host went: OK only closes
    dialog->showWithPlayerName("cid", 30);
    dialog->okButton()->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(removed, 1);
}

}  // namespace
}  // namespace tavix::views::test
