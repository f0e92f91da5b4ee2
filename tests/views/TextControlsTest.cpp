// The text controls with fixed text metrics (7 points a character, 17 a line): the word-wrapping
// label, the long text field, the name plate, the styled fields.

#include "ViewsFixture.h"

#include "platform/engine/Overlay.h"
#include "platform/ui/ImageView.h"
#include "views/StyledText.h"
#include "views/TextControls.h"

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;

// The fixed measure goes in after the base set-up. ViewsTest::TearDown hands setTextMeasure an
// empty function again, so this fixture needs no tear-down of its own to keep its metrics out of
// other tests.
class TextControlsTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        fixedMetrics();
    }
};

// Each expected list follows from 7 points a character, counted with the blank after a word. At
// width 35, "aaaa " takes 5 x 7 = 35 and fills a line. With a limit of two, the second line
// becomes "b...", which with its blank is again 35 points. The lines past the limit still come
// back in the list, and so does "cdefg" after the single line allowed at width 21, where "ab"
// gives way to three dots of 21 points.
TEST_F(TextControlsTest, TheLabelWrapsWordByWord) {
    struct Case {
        const char* what;
        const char* text;
        float width;
        int lines;  // the label's number of lines (0: any)
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // "ab cd " is 42 points: the blank after the last word must fit too.
        {"two words just fitting", "ab cd", 42, 0, {"ab cd"}},
        {"one point narrower", "ab cd", 41, 0, {"ab", "cd"}},
        {"a word wider than the label", "abcdefghij", 30, 0, {"abcdefghij"}},
        {"the empty text", "", 50, 0, {""}},
        {"two blanks make an empty word", "ab  cd", 28, 0, {"ab", "cd"}},
        {"line breaks stay inside words", "ab\ncd ef", 42, 0, {"ab\ncd", "ef"}},
        {"limited to two of four lines", "aaaa bbbb cccc dddd", 35, 2, {"aaaa", "b...", "cccc", "dddd"}},
        {"a visible last line shorter than the ellipsis", "ab cdefg", 21, 1, {"...", "cdefg"}},
    };
    for (const auto& c : cases) {
        VKLabel label(Rect{0, 0, c.width, 60});
        label.setNumberOfLines(c.lines);
        EXPECT_EQ(label.stringsFromText(c.text), c.expected) << c.what;
    }
}

// At width 35 "aa bbbb c" breaks into three lines: "aa bbbb " would need 56 points and "bbbb c "
// 49. Every position below is worked out from these three.
TEST_F(TextControlsTest, TheLabelPlacesItsLinesAtItsLineHeight) {
    VKLabel label(Rect{0, 0, 35, 40});
    label.setNumberOfLines(0);
    const std::vector<std::string> lines = label.stringsFromText("aa bbbb c");
    ASSERT_EQ(lines.size(), 3u);
    // The line height is the label's own value, not the 17 points the fixed measure reports, and
    // it is the step between the tops expected next.
    EXPECT_EQ(label.lineHeight(), 10);
    // Three lines of 10 points fill 30 of the label's 40. Anchored at the bottom, the spare 10
    // points go above the text, so each top moves down by 10.
    const std::pair<bool, std::vector<float>> cases[] = {{false, {0, 10, 20}}, {true, {10, 20, 30}}};
    for (const auto& [anchored, tops] : cases) {
        label.setAnchorBottom(anchored);
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(label.lineOrigin(i, lines).y, tops[i]) << anchored << i;
    }
    label.setAnchorBottom(false);
    label.setTextAlignment(TextAlign::Center);
    EXPECT_EQ(label.lineOrigin(0, lines).x, 10) << "(35 - 14) / 2, rounded down";
    label.setTextAlignment(TextAlign::Right);
    // "c" is 7 points wide, so its right edge meets the label's at 28 + 7 = 35.
    EXPECT_EQ(label.lineOrigin(2, lines).x, 28);
}

// The field holds two texts: the full one, and the one that shows. The steps run in one sequence
// on one field, each relying on the state the last one left, so their order matters.
TEST_F(TextControlsTest, TheLongFieldShowsAShortenedCopyUntilItIsEdited) {
    auto field = make<LongTextField>(Rect{10, 10, 70, 30});  // ten characters wide
    gl().addSubview(field);
    field->setMFullText("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(field->text(), "") << "setting the full text leaves what shows";

    // Taking the focus is what brings the full text into view; it also has to be there for the
    // backspaces further down to work on all 16 characters.
    field->becomeFirstResponder();
    EXPECT_EQ(field->text(), "ABCDEFGHIJKLMNOP") << "focused: the full text";
    field->resignFirstResponder();
    // Ten characters of 7 points fill the 70 points of the field; the other six are cut from what
    // shows, without an ellipsis.
    EXPECT_EQ(field->text(), "ABCDEFGHIJ");
    EXPECT_EQ(field->mFullText(), "ABCDEFGHIJKLMNOP") << "no edit: the full text stays";

    // An edit that happens to leave exactly the shortened copy is still the player's text.
    field->becomeFirstResponder();
    // Six backspaces take the 16 characters down to 10, the same string the field showed
    // unfocused. Comparing the text with the shortened copy could therefore not tell an edit from
    // none.
    for (int i = 0; i < 6; ++i) field->keyDown(platform::KeyBackspace);
    EXPECT_EQ(field->text(), "ABCDEFGHIJ");
    field->resignFirstResponder();
    EXPECT_EQ(field->mFullText(), "ABCDEFGHIJ");
    EXPECT_EQ(field->text(), "ABCDEFGHIJ");

    field->becomeFirstResponder();
    while (!field->text().empty()) field->keyDown(platform::KeyBackspace);
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "") << "an emptied field shows nothing";
    // Deleting everything counts as an edit too: the old full text must not come back once the
    // focus is gone.
    EXPECT_EQ(field->mFullText(), "");
}

TEST_F(TextControlsTest, TheNamePlateGrowsToTheRightWithItsTextAndReachesBeyondIt) {
    NameLabel plate("Shop", {100, 50});
    EXPECT_EQ(plate.frame(), (Rect{100, 50, 36, 21})) << "the text's 28 x 17 and a margin of 4 x 2 all round";
    EXPECT_EQ(plate.mBody()->frame(), (Rect{0, 0, 36, 21}));
    EXPECT_EQ(plate.mName()->frame(), (Rect{4, 2, 28, 17}));
    EXPECT_EQ(plate.mName()->font().size, 10);
    EXPECT_EQ(plate.mName()->textColor(), (Color4B{255, 255, 255, 255}));
    plate.resetText("Workshop");
    // "Workshop" is 8 x 7 = 56 points, and 4 on either side make 64. The origin stays at 100, 50,
    // so the plate grows to the right and nothing to its left is covered.
    EXPECT_EQ(plate.frame(), (Rect{100, 50, 64, 21}));
    EXPECT_EQ(plate.mName()->frame(), (Rect{4, 2, 56, 17}));
}

TEST_F(TextControlsTest, StyledFieldsTakeTheirPlaceMarginAndSecrecy) {
    CustomTextField placed("CHAT_BACKGROUND", "Name");
    EXPECT_EQ(placed.frame(), (Rect{240, 160, 0, 0})) << "at the layout position, sized by its owner";
    EXPECT_EQ(placed.placeholder(), "Name");
    EXPECT_EQ(placed.font().size, 14) << "the font size of \"LOGIN_TEXT\"";
    EXPECT_EQ(placed.resourceName(), "CHAT_BACKGROUND");
    // A key the layout does not know leaves the field at the origin instead of failing.
    CustomTextField nowhere("NO_SUCH_KEY", "");
    EXPECT_EQ(nowhere.frame(), (Rect{0, 0, 0, 0}));
    placed.setIsPassTextField(true);
    EXPECT_TRUE(placed.isSecureTextEntry()) << "a password field hides what is typed";

    CustomUITextField inset(Rect{0, 0, 200, 40});
    TextField plain(Rect{0, 0, 200, 40});
    // Compared with a plain field rather than with fixed numbers, so that a change to the plain
    // field's own text area does not break this check.
    EXPECT_EQ(inset.textRect(), plain.textRect()) << "without padding: a plain field";
    inset.setHorizontalPadding(6);
    inset.setVerticalPadding(4);
    // The padding counts on both sides: 200 - 2 x 6 = 188 wide and 40 - 2 x 4 = 32 high.
    EXPECT_EQ(inset.textRect(), (Rect{6, 4, 188, 32}));

    SReadOnlyTextView readOnly(Rect{0, 0, 100, 100});
    EXPECT_FALSE(readOnly.canBecomeFirstResponder());
}

// An empty field being edited shows its caret where its text will begin: before its placeholder
// (the hint stays whole), whatever the field's alignment, drawn by the platform's field or by the
// field that draws its placeholder in its own text colour.
class EditedFieldTest : public ViewsTest {};  // the real text metrics

// Judges the drawn pixels: the frame is saved, read back and scanned for the caret's colour and
// the placeholder's. White text and a white hint let one letter test serve both kinds of field.
TEST_F(EditedFieldTest, TheCaretOfAnEmptyFieldStandsBeforeItsPlaceholderNeverInsideIt) {
    struct Case {
        const char* what;
        bool ownColours;
        TextAlign alignment;
    };
    const Case cases[] = {{"centred", false, TextAlign::Center},
                          {"right-aligned", false, TextAlign::Right},
                          {"left-aligned", false, TextAlign::Left},
                          {"centred, in its text colour", true, TextAlign::Center},
                          {"right-aligned, in its text colour", true, TextAlign::Right}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto field = c.ownColours ? make<PlaceHolderTextField>(Rect{100, 100, 240, 30}) : make<TextField>(Rect{100, 100, 240, 30});
        field->setFont({"Windsor", 15});
        field->setTextColor({255, 255, 255, 255});
        field->setPlaceholderColor({255, 255, 255, 255});
        field->setTextAlignment(c.alignment);
        // A hex escape runs on for as long as hex digits follow. Here each one ends at a backslash
        // or at "t" or "u", so the literal needs no splitting; another letter in those places
        // might.
        field->setPlaceholder("M\xE1\xBA\xADt kh\xE1\xBA\xA9u");  // "Mật khẩu"
        gl().addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        platform::Director::instance().drawFrame();
        const auto path = std::filesystem::path(::testing::TempDir()) / "edited-field.png";
        ASSERT_TRUE(platform::Director::instance().saveScreenshot(path.string()));
        const auto shot = platform::MutableTexture::createFromImage(path.string());
        ASSERT_TRUE(shot);
        // The two tests cannot both hold for one pixel, since the caret needs red below 110 and a
        // letter red above 150. Blended edge pixels between the two count for neither.
        const auto caret = [](Color4B p) { return p.b > 200 && p.r < 110 && p.g < 150; };
        const auto letter = [](Color4B p) { return p.r > 150 && p.g > 150 && p.b > 150; };
        const int scale = shot->pixelWidth() / 480;  // pixels a point
        // The starting values lie outside the scanned columns, so a colour that is not found
        // leaves them as they are, and the assertions after the loop can tell.
        int caretLeft = 10000, caretRight = -1, inkLeft = 10000;
        for (int y = 100 * scale; y < 130 * scale; ++y)
            for (int x = 100 * scale; x < 340 * scale; ++x) {
                const Color4B p = shot->pixelAt(x, y);
                if (caret(p)) caretLeft = std::min(caretLeft, x), caretRight = std::max(caretRight, x);
                if (letter(p)) inkLeft = std::min(inkLeft, x);
            }
        ASSERT_GE(caretRight, 0) << "the caret shows";
        ASSERT_LT(inkLeft, 10000) << "the placeholder shows";
        // At most a point of the first letter's bearing under it, as with typed text.
        EXPECT_LT(caretRight, inkLeft + 2 * scale) << "caret " << caretLeft << "-" << caretRight << ", hint from " << inkLeft;
        // The next case uses the same rectangle in the same view; a field left behind would mix
        // its caret and hint into that case's pixels.
        field->resignFirstResponder();
        field->removeFromSuperview();
    }
}

}  // namespace
}  // namespace tavix::views::test
