// The room lists' small form: its three modes, the length limits counted in characters before
// each insertion, the default name, texts kept from one showing to the next, and Escape.

#include "rooms/RoomsFixture.h"

#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "rooms/CreateRoomDialog.h"
#include "views/TextControls.h"

namespace tavix::rooms::test {
namespace {

// Each test gets a fresh form that has not been shown yet, so the test picks the mode itself and
// can also ask the form for its values before any showing.
class CreateRoomDialogTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        dialog_ = std::make_shared<CreateRoomDialog>();
    }
    void TearDown() override {
        // The form is detached and released before the base fixture goes, so it does not stay in
        // the view tree past its test.
        dialog_->removeFromSuperview();
        dialog_.reset();
        RoomsTest::TearDown();
    }
    // Focuses the field, then hands over the whole text as one insertion. The limit is looked at
    // once per insertion, so typing key by key needs one call per character, while a longer string
    // acts as a paste.
    static void type(platform::ui::TextField& field, const std::string& text) {
        field.becomeFirstResponder();
        field.insertText(text);
    }
    std::shared_ptr<CreateRoomDialog> dialog_;
};

TEST_F(CreateRoomDialogTest, FieldsStopAtTheirLimitsButDeletingAlwaysWorksAndAPasteBelowTheLimitIsTakenWhole) {
    dialog_->showCreateRoom();
    auto& name = *dialog_->nameField();
    auto& pass = *dialog_->passField();
    // Sixteen insertions: "a" to "o" each find fewer than 15 characters and go in, "p" finds 15
    // and is turned away.
    for (char c : std::string("abcdefghijklmnop")) type(name, std::string(1, c));
    EXPECT_EQ(name.text(), "abcdefghijklmno") << "the sixteenth character is refused";
    // A full field must still let a deletion through, or the player could not correct a name at
    // the limit.
    name.keyDown(platform::KeyBackspace);
    // The field is back at 14 characters, so one more fits. "Đ" takes two bytes in UTF-8, which
    // makes 15 characters in 16 bytes.
    type(name, "Đ");
    EXPECT_EQ(name.text(), "abcdefghijklmnĐ") << "one deleted, one more taken, counted as a character";

    for (char c : std::string("1234567")) type(pass, std::string(1, c));
    EXPECT_EQ(pass.text(), "123456");
    EXPECT_TRUE(pass.isSecureTextEntry());

    name.setText("abcdefghijklmn");  // 14 characters, then five pasted at once
    // 14 is below 15, so the insertion passes and the field holds 14 + 5 = 19 characters;
    // getName() then returns only the first 15.
    type(name, "VWXYZ");
    EXPECT_EQ(name.text(), "abcdefghijklmnVWXYZ");
    EXPECT_EQ(dialog_->getName(), "abcdefghijklmnV") << "sent cut to 15";
    pass.setText("12345");
    // Same overshoot with the limit of 6: 5 + 4 = 9 characters, and getPass() returns all nine.
    type(pass, "6789");
    EXPECT_EQ(dialog_->getPass(), "123456789") << "the password goes whole";
}

TEST_F(CreateRoomDialogTest, AnEmptyNameIsTheDefaultRoomName) {
    EXPECT_EQ(dialog_->getName(), "Velkor");
    EXPECT_EQ(dialog_->getPass(), "");
}

TEST_F(CreateRoomDialogTest, ThePasswordOnlyModeHidesTheNameAndTheOtherModesBringItBack) {
    dialog_->showPassOnly();
    EXPECT_TRUE(dialog_->isShow());
    EXPECT_TRUE(dialog_->nameField()->isHidden());
    EXPECT_TRUE(dialog_->nameBar()->isHidden());
    // Alone, the password sits halfway between the two rows of the other modes: (110 + 160) / 2 =
    // 135.
    EXPECT_EQ(dialog_->passField()->frame().origin.y, 135);
    EXPECT_EQ(dialog_->passBar()->frame().maxY(), dialog_->passField()->frame().maxY()) << "the bar follows its field";
    EXPECT_EQ(dialog_->lblTitle()->text(), "Enter the password");

    dialog_->closeDialog();
    // The same form is reused, so this mode has to undo what the password-only one hid and moved.
    dialog_->showGoToRoom();
    EXPECT_FALSE(dialog_->nameField()->isHidden());
    EXPECT_EQ(dialog_->nameField()->frame().origin.y, 110);
    EXPECT_EQ(dialog_->passField()->frame().origin.y, 160);
    EXPECT_EQ(dialog_->lblTitle()->text(), "Go to room");
}

TEST_F(CreateRoomDialogTest, WhatWasTypedStaysForTheNextShowingAndOkOnlyCallsTheOwner) {
    dialog_->showCreateRoom();
    type(*dialog_->nameField(), "Dragons");
    type(*dialog_->passField(), "moon");
    dialog_->okTouched();  // no owner yet: nothing, and the form stays
    EXPECT_TRUE(dialog_->isShow());
    dialog_->closeDialog();
    EXPECT_FALSE(dialog_->passField()->isFirstResponder()) << "closing ends the typing";

    int oks = 0;
    dialog_->setTarget(layer, [&] { ++oks; });
    dialog_->showGoToRoom();
    EXPECT_EQ(dialog_->nameField()->text(), "Dragons");
    EXPECT_EQ(dialog_->passField()->text(), "moon");
    settle();  // a sliding form takes no touch
    // The point lies 10 points inside the button and is converted because tap() takes window
    // coordinates. Unlike okTouched() above, this goes through the touch path.
    tap(dialog_->okButton()->convertToWindow({10, 10}));
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(dialog_->isShow()) << "the owner closes it when it goes ahead";
}

TEST_F(CreateRoomDialogTest, ReturnMovesOnToThePasswordThenLowersTheFormAndPressesOk) {
    // The target only has to be a shared object; this one lives through both passes.
    auto owner = std::make_shared<int>(0);
    int oks = 0;
    dialog_->setTarget(owner, [&] { ++oks; });
    for (const float keyboard : {162.0f, 0.0f}) {  // a phone's keyboard, then the desktop's
        SCOPED_TRACE(keyboard);
        // The height is shared by all windows, so each pass sets it before a field takes the
        // focus.
        platform::ui::Window::setKeyboardHeight(keyboard);
        oks = 0;
        dialog_->showCreateRoom();
        settle();
        dialog_->nameField()->becomeFirstResponder();
        settle();
        EXPECT_EQ(dialog_->frame().origin.y, keyboard > 0 ? -90 : 0) << "above the keyboard only";
        dialog_->nameField()->keyDown(platform::KeyReturn);
        EXPECT_TRUE(dialog_->passField()->isFirstResponder());
        EXPECT_EQ(oks, 0) << "the name is not the last field";
        dialog_->passField()->keyDown(platform::KeyReturn);
        settle();
        EXPECT_FALSE(dialog_->passField()->isFirstResponder());
        EXPECT_EQ(dialog_->frame().origin.y, 0);
        EXPECT_EQ(oks, 1) << "the password is: OK";
        // The callback only counts, so the form is still open and must be closed for the next pass
        // to start from a new showing.
        dialog_->closeDialog();
    }
}

TEST_F(CreateRoomDialogTest, TheLockedRoomsPasswordOpensReadyForTypingAndOneEscapeClosesIt) {
    // Escape enters at the director, not at a field, so the test also covers who gets the key
    // first.
    const auto escape = [] { platform::Director::instance().keyDown(platform::KeyEscape); };
    // The password alone: its field has the keyboard once the form shows, and one Escape closes
    // the form as a touch outside would.
    dialog_->showPassOnly();
    settle();    // its pop-in: a tap reaches the field
    frames(1);
    ASSERT_TRUE(dialog_->passField()->isFirstResponder());
    escape();
    EXPECT_FALSE(dialog_->passField()->isFirstResponder());
    EXPECT_FALSE(dialog_->isShow()) << "one press";

    // Name and password: the player picked the field, and Escape first ends its typing.
    dialog_->showCreateRoom();
    settle();
    // The same wait as for the password-only form, so a focus given late would be caught here too.
    frames(1);
    EXPECT_FALSE(dialog_->nameField()->isFirstResponder()) << "two fields: the player picks one";
    dialog_->nameField()->becomeFirstResponder();
    escape();
    EXPECT_FALSE(dialog_->nameField()->isFirstResponder());
    EXPECT_TRUE(dialog_->isShow());
    // With no field being typed in, Escape now reaches the form itself.
    escape();
    EXPECT_FALSE(dialog_->isShow());
}

}  // namespace
}  // namespace tavix::rooms::test
