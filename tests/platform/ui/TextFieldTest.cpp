/*
 * Drives a text field through the director's touch, text and key entry points, then checks what
 * the field holds, whom it notifies and when the keyboard shows. Each test starts with a new field
 * in the engine view; typed text reaches it only while it is first responder, which a tap or a
 * direct call makes it. Lengths and ranges count UTF-8 characters, so accented letters are used to
 * tell characters from bytes. The delegate logs its callbacks as strings in one list, which lets a
 * single comparison check arguments and order together.
 */
#include "UiFixture.h"

#include "platform/engine/Overlay.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf8.h"

#include <string>
#include <vector>

namespace tavix::platform::ui::test {

namespace {

// Caps the text at `limit` characters, the way the forms cap names and amounts.
struct CappingDelegate : TextFieldDelegate {
    std::size_t limit = 6;
    std::vector<std::string> calls;
    bool shouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) override {
        // Logged before the decision, so refused edits show up too. "5+0:xyz" is an insertion at
        // character 5, and "5+1:" deletes the one character there.
        calls.push_back(std::to_string(range.location) + "+" + std::to_string(range.length) + ":" + replacement);
        // The length the text would have after the edit: with five characters held, "xyz" gives 5
        // - 0 + 3 = 8 and is refused, while "g" gives 6 and just fits.
        return utf8::length(field.text()) - range.length + utf8::length(replacement) <= limit;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("began"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("ended"); }
    bool textFieldShouldReturn(TextField& field) override {
        calls.push_back("return");
        // Resigning from inside the callback is what puts "ended" after "return" in the log.
        field.resignFirstResponder();
        return true;
    }
};

}  // namespace

class TextFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Covers x 100 to 300 and y 100 to 130, so a tap at (150, 110) lands on it.
        field = make<TextField>(Rect{100, 100, 200, 30});
        gl().addSubview(field);
    }
    // Text and keys go to the director, not to the field, so the tests also cover how input finds
    // the first responder.
    static void type(std::string_view text) { Director::instance().textInput(text); }
    static void key(int k) { Director::instance().keyDown(k); }
    std::shared_ptr<TextField> field;
};

TEST_F(TextFieldTest, TapStartsEditingAndTypedTextArrives) {
    int changed = 0;
    field->addAction(EditingChanged, [&](Control&) { ++changed; });
    type("ignored");
    EXPECT_EQ(field->text(), "") << "no text before it is the first responder";
    tap({150, 110});
    ASSERT_TRUE(field->isFirstResponder());
    // The field took the tap, so the engine layer under the overlay must not see it.
    EXPECT_EQ(layer->began, 0);
    // Eight characters in nine bytes; the two backspaces remove "o" and then both bytes of the
    // accented letter.
    type("Xin ch\xC3\xA0o");
    key(KeyBackspace);
    key(KeyBackspace);
    EXPECT_EQ(field->text(), "Xin ch") << "one character at a time, however many bytes";
    // One change for the whole typed string and one for each backspace.
    EXPECT_EQ(changed, 3);
    key(KeyLeft);
    key(KeyLeft);
    // Two steps left from the end of six characters put the caret at 4, between the space and
    // "ch".
    type("-");
    EXPECT_EQ(field->text(), "Xin -ch");
}

TEST_F(TextFieldTest, DelegateCapsTheLengthWithReplacementRanges) {
    CappingDelegate capper;
    field->setDelegate(&capper);
    field->becomeFirstResponder();
    type("abc");
    type("\xC4\x91\xC3\xA1");  // two accented letters, four bytes: counted as two characters
    type("xyz");               // would make eight: refused whole
    type("g");
    type("h");                 // the seventh: refused
    EXPECT_EQ(field->text(), "abc\xC4\x91\xC3\xA1g");
    key(KeyBackspace);
    EXPECT_EQ(field->text(), "abc\xC4\x91\xC3\xA1");
    key(KeyReturn);
    EXPECT_FALSE(field->isFirstResponder());
    // Locations count characters: 3 after "abc", then 5 after two accented letters of four bytes.
    // "xyz" and "g" both come at 5 because a refused edit leaves text and caret alone.
    const std::vector<std::string> expected = {"began",   "0+0:abc",  "3+0:\xC4\x91\xC3\xA1", "5+0:xyz", "5+0:g",
                                               "6+0:h",   "5+1:",     "return",               "ended"};
    EXPECT_EQ(capper.calls, expected);
}

TEST_F(TextFieldTest, SecureEntryShowsADotPerCharacter) {
    field->setSecureTextEntry(true);
    field->becomeFirstResponder();
    type("p\xC3\xA1ss");
    EXPECT_EQ(field->text(), "p\xC3\xA1ss");
    // Four bullets for five bytes of text; only the shown text is masked, and text() keeps what
    // was typed.
    EXPECT_EQ(field->shownText(), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
}

TEST_F(TextFieldTest, NumberPadTakesDigitsOnly) {
    struct Case {
        const char* typed;
        const char* text;
    };
    // Unwanted characters are dropped one by one and the rest is kept, so "-7.5" becomes "75"
    // instead of being refused whole. The last case is a character outside ASCII.
    const Case cases[] = {{"123", "123"}, {"4a5", "45"}, {"abc", ""}, {"-7.5", "75"}, {"\xD9\xA3", ""}};
    field->setKeyboardType(KeyboardType::NumberPad);
    field->becomeFirstResponder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this the digits of one case would stay in front of the next one's.
        field->setText("");
        type(c.typed);
        EXPECT_EQ(field->text(), c.text);
    }
}

TEST_F(TextFieldTest, CompositionShowsUntilCommitted) {
    field->becomeFirstResponder();
    type("a");
    Director::instance().textEditing("\xE1\xBA\xA1", 1);
    EXPECT_EQ(field->text(), "a");
    // Text still being composed is held apart from the field's text; the commit below adds it once
    // and clears the marked text.
    EXPECT_EQ(field->markedText(), "\xE1\xBA\xA1");
    type("\xE1\xBA\xA1");
    EXPECT_EQ(field->text(), "a\xE1\xBA\xA1");
    EXPECT_EQ(field->markedText(), "");
}

TEST_F(TextFieldTest, KeyboardNotificationsFollowTheFirstResponder) {
    std::vector<std::string> seen;
    std::vector<Rect> frames;
    // Both registrations are declared after the vectors their callbacks write to, so they are
    // destroyed before them.
    NotificationCenter::Registration show(kKeyboardWillShowNotification, [&](const Notification& n) {
        seen.push_back(n.name);
        // The cast throws if the notification carries anything but a KeyboardInfo.
        frames.push_back(std::any_cast<KeyboardInfo>(n.object).frame);
    });
    NotificationCenter::Registration hide(kKeyboardWillHideNotification,
                                          [&](const Notification& n) { seen.push_back(n.name); });
    auto second = make<TextField>(Rect{100, 200, 200, 30});
    gl().addSubview(second);

    field->becomeFirstResponder();
    second->becomeFirstResponder();  // the keyboard stays up between fields
    EXPECT_TRUE(window().isKeyboardShown());
    key(KeyEscape);                  // the player puts the keyboard away
    EXPECT_FALSE(second->isFirstResponder());
    field->becomeFirstResponder();
    field->removeFromSuperview();    // a field that leaves the screen gives the keyboard up
    // Show for the first field, hide on escape, show again, hide on removal. The move from the
    // first field to the second adds no entry.
    const std::vector<std::string> expected = {kKeyboardWillShowNotification, kKeyboardWillHideNotification,
                                               kKeyboardWillShowNotification, kKeyboardWillHideNotification};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(window().firstResponder(), nullptr);
    // The desktop's keyboard takes no room on the screen: nothing needs to lift above it. A phone's
    // covers the bottom of the screen.
    EXPECT_EQ(frames, (std::vector<Rect>{{0, 320, 480, 0}, {0, 320, 480, 0}}));
    EXPECT_EQ(Window::keyboardLift(100), 0);
    Window::setKeyboardHeight(162);
    second->becomeFirstResponder();
    // On a screen 320 high, a keyboard of 162 has its top at 320 - 162 = 158.
    EXPECT_EQ(frames.back(), (Rect{0, 158, 480, 162}));
    EXPECT_EQ(Window::keyboardLift(100), 100);
}

TEST_F(TextFieldTest, ClearButtonEmptiesTheText) {
    field->setClearButtonMode(FieldViewMode::Always);
    field->setText("something");
    Rect clear = field->clearButtonRect();
    ASSERT_FALSE(clear.empty());
    // The button's rectangle is in the field's own coordinates, while taps are given in the
    // window's.
    Point p = field->convertToWindow({clear.midX(), clear.midY()});
    tap(p);
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFieldTest, GoneDelegateIsNotCalled) {
    auto capper = std::make_unique<CappingDelegate>();
    field->setDelegate(capper.get());
    field->becomeFirstResponder();
    // The field was given a plain pointer, so it has to notice by itself that the delegate is
    // gone.
    capper.reset();
    // Twelve characters, twice the delegate's limit: they would be refused if it were still asked.
    type("no limit now");
    key(KeyReturn);
    EXPECT_EQ(field->text(), "no limit now");
    EXPECT_EQ(field->delegate(), nullptr);
}

}  // namespace tavix::platform::ui::test
