// The layout check (support/LayoutCheck.h) on screens built with known faults: each is found by
// its rule and text (a text off the picture under it and one cut inside a scroll view among
// them), the readable texts pass, and the allow list takes out only what it names.

#include "ViewsFixture.h"

#include "platform/engine/Texture.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/LayoutCheck.h"
#include "support/UntranslatedText.h"

#include <algorithm>

namespace tavix::views::test {

using namespace platform;
using namespace platform::ui;
using tavix::testing::LayoutFault;

namespace {

std::shared_ptr<Label> checkedLabel(const Rect& frame, const std::string& text, Color4B colour, float size = 13) {
    auto label = make<Label>(frame, text);
    label->setFont({"Windsor", size});
    label->setTextColor(colour);
    label->setBackgroundColor(std::nullopt);
    return label;
}

// A plain picture at `frame`, under a name of its own as the game's pictures are named.
std::shared_ptr<ImageView> namedPicture(const std::string& name, const Rect& frame, Color4B colour) {
    auto picture = MutableTexture::create(int(frame.size.width * 2), int(frame.size.height * 2));
    for (int y = 0; y < picture->pixelHeight(); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x) picture->setPixelAt(x, y, colour);
    TextureCache::addTexture(name, picture->texture());
    auto view = make<ImageView>(frame);
    view->setImage(Image::named(name));
    return view;
}

bool faultOf(const std::vector<LayoutFault>& faults, const std::string& rule, const std::string& text) {
    return std::any_of(faults.begin(), faults.end(), [&](const LayoutFault& f) {
        return f.rule == rule && f.subject.find("\"" + text + "\"") != std::string::npos;
    });
}
bool anyFaultNaming(const std::vector<LayoutFault>& faults, const std::string& text) {
    return std::any_of(faults.begin(), faults.end(), [&](const LayoutFault& f) {
        return f.subject.find(text) != std::string::npos || f.other.find(text) != std::string::npos;
    });
}

}  // namespace

class LayoutCheckTest : public ViewsTest {
protected:
    std::filesystem::path recorded(const std::string& name) {
        const auto path = std::filesystem::path(::testing::TempDir()) / ("layout-check-" + name);
        auto& director = Director::instance();
        director.setLayoutRecords(true);
        director.drawFrame();
        EXPECT_TRUE(director.saveScreenshot(path.string()));
        director.setLayoutRecords(false);
        return path;
    }
};

TEST_F(LayoutCheckTest, EachFaultIsFoundByItsRuleAndTheReadableTextsPass) {
    auto backdrop = make<View>(Rect(0, 0, 480, 320));
    backdrop->setBackgroundColor(Color4B{40, 40, 40, 255});
    gl().addSubview(backdrop);
    // Readable: white on dark grey, inside its box.
    gl().addSubview(checkedLabel({20, 20, 200, 20}, "Readable", {255, 255, 255, 255}));
    // Dark grey on dark grey.
    gl().addSubview(checkedLabel({20, 50, 200, 20}, "Faint", {70, 70, 70, 255}));
    // Two texts over each other.
    gl().addSubview(checkedLabel({20, 90, 200, 20}, "Upper text", {255, 255, 255, 255}));
    gl().addSubview(checkedLabel({24, 92, 200, 20}, "Lower text", {255, 255, 255, 255}));
    // A text running out of its small panel.
    auto panel = make<View>(Rect(20, 130, 60, 30));
    panel->setBackgroundColor(Color4B{20, 20, 60, 255});
    panel->addSubview(checkedLabel({0, 5, 200, 20}, "Far too long for the panel", {255, 255, 255, 255}));
    gl().addSubview(panel);
    // Past the right edge of the screen.
    gl().addSubview(checkedLabel({440, 180, 200, 20}, "Offscreen", {255, 255, 255, 255}));
    // Too small to read.
    gl().addSubview(checkedLabel({20, 210, 200, 10}, "Tiny", {255, 255, 255, 255}, 6));
    // A switched-off control's dim caption stands back on purpose.
    auto off = make<Button>(Rect(300, 20, 120, 30));
    off->setBackgroundColor(Color4B{60, 60, 60, 255});
    off->setTitle("Switched off");
    off->setTitleColor({90, 90, 90, 255});
    off->setEnabled(false);
    gl().addSubview(off);
    // A dark text that runs off its light paper onto the dark backdrop: most of it reads, its tail
    // does not.
    auto paper = make<View>(Rect(20, 240, 150, 24));
    paper->setBackgroundColor(Color4B{245, 235, 205, 255});
    gl().addSubview(paper);
    gl().addSubview(checkedLabel({24, 244, 240, 16}, "Runs off the paper at its end", {60, 40, 20, 255}));
    // Two tabs side by side, the front one overlapping the other: its caption is on its own tab.
    auto backTab = make<Button>(Rect(300, 240, 80, 28));
    backTab->setBackgroundColor(Color4B{60, 40, 20, 255});
    gl().addSubview(backTab);
    auto frontTab = make<Button>(Rect(372, 240, 80, 28));
    frontTab->setBackgroundColor(Color4B{20, 60, 90, 255});
    frontTab->addSubview(checkedLabel({1, 6, 78, 16}, "Front tab", {255, 255, 255, 255}));
    gl().addSubview(frontTab);
    // A faint text wholly under a window opened later is not on this picture.
    gl().addSubview(checkedLabel({300, 100, 120, 20}, "Hidden", {250, 240, 210, 255}));
    auto later = make<View>(Rect(290, 90, 160, 50));
    later->setBackgroundColor(Color4B{245, 235, 205, 255});
    gl().addSubview(later);
    settle();

    const auto faults = tavix::testing::allLayoutFaults(recorded("faults.png"));
    std::string all;
    for (const auto& f : faults) all += f.describe() + "\n";
    EXPECT_TRUE(faultOf(faults, "contrast", "Faint")) << all;
    EXPECT_TRUE(faultOf(faults, "overlap", "Upper text") || faultOf(faults, "overlap", "Lower text")) << all;
    EXPECT_TRUE(faultOf(faults, "overflow", "Far too long for the panel")) << all;
    EXPECT_TRUE(faultOf(faults, "offscreen", "Offscreen")) << all;
    EXPECT_TRUE(faultOf(faults, "small", "Tiny")) << all;
    EXPECT_TRUE(faultOf(faults, "contrast", "Runs off the paper at its end")) << all;
    EXPECT_FALSE(anyFaultNaming(faults, "Front tab")) << all;
    EXPECT_FALSE(anyFaultNaming(faults, "Readable")) << all;
    EXPECT_FALSE(anyFaultNaming(faults, "Switched off")) << all;
    EXPECT_FALSE(anyFaultNaming(faults, "Hidden")) << all;
}

TEST_F(LayoutCheckTest, ATextOffThePictureUnderItCutInsideAScrollViewFaintOverArtOrUnderAnIconIsFound) {
    auto backdrop = make<View>(Rect(0, 0, 480, 320));
    backdrop->setBackgroundColor(Color4B{0, 0, 0, 255});
    gl().addSubview(backdrop);
    // Red reads on the white paper and on the black backdrop alike: only the paper's edge
    // tells that the text left it. The paper is a sibling of the text, not its parent.
    constexpr Color4B kRed{255, 0, 0, 255};
    gl().addSubview(namedPicture("check-paper.png", Rect(20, 20, 120, 30), {255, 255, 255, 255}));
    gl().addSubview(checkedLabel({26, 26, 220, 18}, "Leaves its paper behind", kRed));
    gl().addSubview(namedPicture("check-paper-2.png", Rect(20, 60, 200, 30), {255, 255, 255, 255}));
    gl().addSubview(checkedLabel({26, 66, 180, 18}, "Stays on its paper", kRed));

    // A clip the greeting crawls through, 2 points lower than the greeting: its descenders are
    // cut across the line, while its ends (crawling) and a row scrolled half away are not cuts.
    auto clip = make<ScrollView>(Rect(20, 110, 200, 31));
    clip->setScrollEnabled(false);
    clip->setClipsToBounds(true);
    clip->addSubview(checkedLabel({-40, 17, 320, 16}, "Greeting gone wrong, crawling on", kRed));
    gl().addSubview(clip);
    auto list = make<ScrollView>(Rect(260, 20, 200, 60));
    list->setClipsToBounds(true);
    list->setContentSize({200, 200});
    auto row = make<View>(Rect(0, 40, 200, 40));  // its lower half below the list's edge
    row->addSubview(checkedLabel({4, 14, 190, 16}, "Scrolled half away", kRed));
    list->addSubview(row);
    gl().addSubview(list);

    // Dark brown on light paper, except where a dark torch stands under its middle letters.
    gl().addSubview(namedPicture("check-shelf.png", Rect(20, 170, 240, 40), {245, 235, 205, 255}));
    gl().addSubview(namedPicture("check-torch.png", Rect(96, 172, 10, 36), {70, 45, 25, 255}));
    gl().addSubview(checkedLabel({30, 180, 220, 18}, "Over the torch it fades", {60, 40, 20, 255}));

    // An icon laid over the end of a caption hides its last letters.
    gl().addSubview(checkedLabel({280, 240, 180, 18}, "Its end under a bag", kRed));
    gl().addSubview(namedPicture("check-bag.png", Rect(370, 236, 24, 24), {30, 30, 30, 255}));
    settle();

    const auto faults = tavix::testing::allLayoutFaults(recorded("pictures.png"));
    std::string all;
    for (const auto& f : faults) all += f.describe() + "\n";
    EXPECT_TRUE(faultOf(faults, "overflow", "Leaves its paper behind")) << all;
    EXPECT_FALSE(anyFaultNaming(faults, "Stays on its paper")) << all;
    EXPECT_TRUE(faultOf(faults, "overflow", "Greeting gone wrong, crawling on")) << all;
    EXPECT_FALSE(anyFaultNaming(faults, "Scrolled half away")) << all;
    EXPECT_TRUE(faultOf(faults, "contrast", "Over the torch it fades")) << all;
    EXPECT_TRUE(faultOf(faults, "hidden", "Its end under a bag")) << all;
    EXPECT_EQ(faults.size(), 4u) << all;
}

// A plate with a dark field inside a light rim `rim` points wide (the map's name plate, a
// button's rounded frame), under a name of its own.
static std::shared_ptr<ImageView> rimmedPlate(const std::string& name, const Rect& frame, float rim) {
    auto picture = MutableTexture::create(int(frame.size.width * 2), int(frame.size.height * 2));
    const int edge = int(rim * 2);
    for (int y = 0; y < picture->pixelHeight(); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x) {
            const bool onRim = x < edge || y < edge || x >= picture->pixelWidth() - edge || y >= picture->pixelHeight() - edge;
            picture->setPixelAt(x, y, onRim ? Color4B{240, 220, 160, 255} : Color4B{20, 35, 60, 255});
        }
    TextureCache::addTexture(name, picture->texture());
    auto view = make<ImageView>(frame);
    view->setImage(Image::named(name));
    return view;
}

// The two rules of a caption's fit: a text on a plate whose end runs onto the plate's rim (or
// past it) is found, one inside the plate's field with an icon laid beside it is not; a button's
// caption that broke onto two lines is found, a paragraph on the screen that did is not.
TEST_F(LayoutCheckTest, ATextRunningOntoItsPlatesRimAndACaptionThatWrapsAreFound) {
    auto backdrop = make<View>(Rect(0, 0, 480, 320));
    backdrop->setBackgroundColor(Color4B{200, 200, 200, 255});
    gl().addSubview(backdrop);
    constexpr Color4B kOrange{237, 141, 45, 255};
    // Right-aligned to the plate's frame less a point: its last letter stands on the rim.
    gl().addSubview(rimmedPlate("check-plate-1.png", Rect(20, 20, 130, 30), 6));
    auto onRim = checkedLabel({30, 26, 119, 18}, "Frozen Peaks", kOrange);
    onRim->setTextAlignment(TextAlign::Right);
    gl().addSubview(onRim);
    // Inside the field, with a coin laid against its first letter: the coin is the sign's own.
    gl().addSubview(rimmedPlate("check-plate-2.png", Rect(20, 70, 130, 30), 6));
    auto inField = checkedLabel({62, 76, 70, 18}, "Desert", kOrange);
    inField->setTextAlignment(TextAlign::Left);
    gl().addSubview(inField);
    gl().addSubview(namedPicture("check-coin.png", Rect(48, 77, 14, 16), {250, 200, 40, 255}));

    // A button's caption that broke onto two lines, and a paragraph on the screen that did.
    auto button = make<Button>(Rect(220, 20, 70, 40));
    button->setBackgroundColor(Color4B{20, 60, 90, 255});
    auto caption = checkedLabel({0, 0, 70, 40}, "Gold or stone", {255, 255, 255, 255});
    caption->setNumberOfLines(0);
    caption->setLineBreakMode(LineBreak::WordWrap);
    button->addSubview(caption);
    gl().addSubview(button);
    auto paragraph = checkedLabel({220, 80, 70, 40}, "Gold or silver", {255, 255, 255, 255});
    paragraph->setNumberOfLines(0);
    paragraph->setLineBreakMode(LineBreak::WordWrap);
    gl().addSubview(paragraph);
    settle();

    const auto faults = tavix::testing::allLayoutFaults(recorded("fit.png"));
    std::string all;
    for (const auto& f : faults) all += f.describe() + "\n";
    EXPECT_TRUE(faultOf(faults, "plate", "Frozen Peaks")) << all;
    EXPECT_FALSE(anyFaultNaming(faults, "Desert")) << all;
    EXPECT_TRUE(faultOf(faults, "wrap", "Gold or stone")) << all;
    EXPECT_FALSE(faultOf(faults, "wrap", "Gold or silver")) << all;
}

TEST_F(LayoutCheckTest, AViewOnItsWayIsJudgedWhereItRestsNotOnItsWay) {
    // A button sliding up out of sight: halfway, half above the screen's top edge, nothing is
    // wrong; resting there, it is.
    auto sliding = make<Button>(Rect(40, 10, 100, 24));
    sliding->setBackgroundColor(Color4B{30, 30, 90, 255});
    sliding->setTitle("Sliding away");
    gl().addSubview(sliding);
    animate(1.0, [&] { sliding->setTransform(ViewTransform::translate(0, -40)); });
    Animator::update(0.5);
    auto faults = tavix::testing::allLayoutFaults(recorded("sliding.png"));
    EXPECT_FALSE(anyFaultNaming(faults, "Sliding away"));

    Animator::update(0.6);  // at its end: wholly out of sight, where nothing is judged
    sliding->setTransform(ViewTransform::translate(0, -20));
    faults = tavix::testing::allLayoutFaults(recorded("resting.png"));
    EXPECT_TRUE(faultOf(faults, "offscreen", "Sliding away"));
}

TEST_F(LayoutCheckTest, AVietnameseScreenShowingEnglishOrAKeyIsFoundAndNamesAndNumbersPass) {
    auto backdrop = make<View>(Rect(0, 0, 480, 320));
    backdrop->setBackgroundColor(Color4B{40, 40, 40, 255});
    gl().addSubview(backdrop);
    constexpr Color4B kWhite{255, 255, 255, 255};
    const std::vector<std::string> english{"YES", "v2.6... Updating game resources ... 50 %", "Welcome!",
                                           "SEX_CONFIRM_MALE", "CANCEL"};
    const std::vector<std::string> vietnamese{"Có", "Bạn muốn chọn nhân vật nam?", "eli", "Lv 12", "1204 / 5000",
                                              "Bao: Chúc may mắn, chơi vui nhé!", "Boss", "OK, Linh"};
    float y = 10;
    for (const auto& text : english) gl().addSubview(checkedLabel({20, y += 22, 300, 18}, text, kWhite));
    for (const auto& text : vietnamese) gl().addSubview(checkedLabel({20, y += 22, 300, 18}, text, kWhite));
    settle();

    const auto path = recorded("untranslated.png");
    const auto inVietnamese = tavix::testing::allLayoutFaults(path, tavix::testing::ShotLanguage::Vietnamese);
    std::string all;
    for (const auto& f : inVietnamese) all += f.describe() + "\n";
    for (const auto& text : english) EXPECT_TRUE(faultOf(inVietnamese, "untranslated", text)) << text << "\n" << all;
    for (const auto& text : vietnamese) EXPECT_FALSE(anyFaultNaming(inVietnamese, text)) << text << "\n" << all;
    // The English screen is English.
    for (const auto& f : tavix::testing::allLayoutFaults(path, tavix::testing::ShotLanguage::English))
        EXPECT_NE(f.rule, "untranslated") << f.describe();
    EXPECT_EQ(tavix::testing::untranslatedWords("Updating game resources"),
              (std::vector<std::string>{"Updating", "resources"}))
        << "a word Vietnamese shares (game) is no fault";
}

TEST_F(LayoutCheckTest, TheAllowListTakesOutOnlyWhatItNames) {
    // A toast (tag 110) over a button: allowed, the toast's place is given. The same text in a
    // plain label is not.
    auto button = make<Button>(Rect(190, 200, 100, 80));
    button->setBackgroundColor(Color4B{30, 30, 30, 255});
    gl().addSubview(button);
    auto toast = checkedLabel({150, 230, 180, 20}, "A toast over the button", {255, 255, 255, 255});
    toast->setBackgroundColor(Color4B{0, 0, 0, 255});
    toast->setTag(110);
    gl().addSubview(toast);
    auto plain = checkedLabel({150, 260, 180, 20}, "A label over the button", {255, 255, 255, 255});
    plain->setBackgroundColor(Color4B{0, 0, 0, 255});
    gl().addSubview(plain);
    settle();

    const auto path = recorded("allowed.png");
    const auto all = tavix::testing::allLayoutFaults(path);
    const auto left = tavix::testing::layoutFaults(path);
    EXPECT_TRUE(faultOf(all, "covers", "A toast over the button"));
    EXPECT_FALSE(faultOf(left, "covers", "A toast over the button"));
    EXPECT_TRUE(faultOf(left, "toast", "A toast over the button")) << "the toast rule's to report";
    EXPECT_TRUE(faultOf(left, "covers", "A label over the button"));
}

TEST_F(LayoutCheckTest, AToastOverAControlThatAnswersOrUnderADialogsDimIsFound) {
    const auto toastAt = [](const Rect& frame, const std::string& text) {
        auto toast = checkedLabel(frame, text, {255, 255, 255, 255});
        toast->setBackgroundColor(Color4B{0, 0, 0, 255});
        toast->setTag(110);
        return toast;
    };
    const auto buttonAt = [](const Rect& frame) {
        auto button = make<Button>(frame);
        button->setBackgroundColor(Color4B{30, 60, 30, 255});
        return button;
    };
    // An enabled button, a switched-off one, and an enabled one under a panel opened over it.
    gl().addSubview(buttonAt({20, 40, 100, 40}));
    auto off = buttonAt({180, 40, 100, 40});
    off->setEnabled(false);
    gl().addSubview(off);
    gl().addSubview(buttonAt({340, 40, 100, 40}));
    auto panel = make<View>(Rect(330, 30, 140, 60));
    panel->setBackgroundColor(Color4B{120, 90, 60, 255});
    gl().addSubview(panel);
    gl().addSubview(toastAt({10, 50, 120, 20}, "Over the button"));
    gl().addSubview(toastAt({170, 50, 120, 20}, "Over the button that is off"));
    gl().addSubview(toastAt({335, 50, 120, 20}, "Over the panel"));
    gl().addSubview(toastAt({150, 120, 180, 20}, "Beside the buttons"));
    settle();
    auto faults = tavix::testing::allLayoutFaults(recorded("toasts.png"));
    std::string all;
    for (const auto& f : faults) all += f.describe() + "\n";
    EXPECT_TRUE(faultOf(faults, "toast", "Over the button")) << all;
    EXPECT_FALSE(faultOf(faults, "toast", "Over the button that is off")) << all;
    EXPECT_FALSE(faultOf(faults, "toast", "Over the panel")) << all;
    EXPECT_FALSE(faultOf(faults, "toast", "Beside the buttons")) << all;

    // A dialog's dim laid over a toast shown before it.
    auto dim = make<View>(Rect(0, 0, 480, 320));
    dim->setBackgroundColor(Color4B{0, 0, 0, 128});
    gl().addSubview(dim);
    faults = tavix::testing::allLayoutFaults(recorded("toast-dimmed.png"));
    all.clear();
    for (const auto& f : faults) all += f.describe() + "\n";
    EXPECT_TRUE(faultOf(faults, "toast", "Beside the buttons")) << all;
}

// A control half under the panel beside it, and a picture drawn over a dialog's dim that is not
// the dialog's, are found; a control with its own picture laid on it, one wholly under a window,
// one whose corner a badge touches, a card a scroll view shows in part under its rim, and the
// dialog's own pictures over its dim are not.
TEST_F(LayoutCheckTest, AControlHalfUnderAPanelAndAPictureOverADimAreFound) {
    const auto buttonAt = [](const Rect& frame, int tag) {
        auto button = make<Button>(frame);
        button->setBackgroundColor(Color4B{30, 60, 30, 255});
        button->setTag(tag);
        gl().addSubview(button);
        return button;
    };
    const auto panelAt = [](const Rect& frame, View& in) {
        auto panel = make<View>(frame);
        panel->setBackgroundColor(Color4B{120, 90, 60, 255});
        in.addSubview(panel);
    };
    buttonAt({20, 40, 60, 40}, 701);
    panelAt({50, 10, 150, 100}, gl());  // over the right half of 701
    auto laidOn = buttonAt({300, 40, 60, 40}, 702);
    laidOn->addSubview(namedPicture("layout-check-item.png", {6, 6, 48, 28}, {200, 180, 40, 255}));
    gl().addSubview(namedPicture("layout-check-ring.png", {298, 38, 64, 44}, {90, 160, 220, 255}));  // over 702, in its frame
    buttonAt({300, 130, 60, 40}, 703);
    panelAt({290, 120, 100, 70}, gl());  // a window wholly over 703
    buttonAt({20, 130, 60, 40}, 704);
    gl().addSubview(namedPicture("layout-check-badge.png", {70, 122, 16, 16}, {220, 60, 40, 255}));  // on 704's corner
    // A row of cards that scrolls: the last one peeks out at its right edge, under the row's rim.
    auto row = make<ScrollView>(Rect(20, 200, 200, 60));
    auto peeking = make<Button>(Rect(180, 0, 60, 60));
    peeking->setBackgroundColor(Color4B{30, 60, 30, 255});
    peeking->setTag(705);
    row->addSubview(peeking);
    gl().addSubview(row);
    panelAt({208, 195, 30, 70}, gl());
    settle();
    std::vector<LayoutFault> faults;
    std::string all;
    const auto check = [&](const std::string& name) {
        faults = tavix::testing::allLayoutFaults(recorded(name));
        all.clear();
        for (const auto& f : faults) all += f.describe() + "\n";
    };
    check("obscured.png");
    const auto obscured = [&faults](const std::string& tag) {
        return std::any_of(faults.begin(), faults.end(), [&](const LayoutFault& f) {
            return f.rule == "obscured" && f.subject.find("ui::Button#" + tag) != std::string::npos;
        });
    };
    EXPECT_TRUE(obscured("701")) << all;
    EXPECT_FALSE(obscured("702")) << all;
    EXPECT_FALSE(obscured("703")) << all;
    EXPECT_FALSE(obscured("704")) << all;
    EXPECT_FALSE(obscured("705")) << all;

    // A dialog: its dim (a view at half opacity) and its paper; a panel of the screen behind put
    // in front of it afterwards; a reward's dark veil painted in a translucent colour, holding its
    // cards.
    auto dialog = make<View>(Rect(0, 0, 480, 320));
    auto dim = make<View>(Rect(0, 0, 480, 320));
    dim->setBackgroundColor(Color4B{0, 0, 0, 255});
    dim->setAlpha(0.5f);
    dialog->addSubview(dim);
    dialog->addSubview(namedPicture("layout-check-paper.png", {140, 80, 200, 160}, {240, 230, 200, 255}));
    gl().addSubview(dialog);
    gl().addSubview(namedPicture("layout-check-stray.png", {20, 250, 100, 40}, {120, 90, 60, 255}));
    check("dimmed.png");
    const auto undimmed = [&faults](const std::string& picture) {
        return std::any_of(faults.begin(), faults.end(), [&](const LayoutFault& f) {
            return f.rule == "undimmed" && f.detail.find(picture) != std::string::npos;
        });
    };
    EXPECT_TRUE(undimmed("layout-check-stray.png")) << all;
    EXPECT_FALSE(undimmed("layout-check-paper.png")) << all;

    dialog->removeFromSuperview();
    const auto shown = gl().subviews();
    for (const auto& view : shown) view->removeFromSuperview();
    auto veil = make<View>(Rect(0, 0, 480, 320));
    veil->setBackgroundColor(Color4B{29, 29, 29, 204});
    veil->addSubview(namedPicture("layout-check-card.png", {200, 100, 60, 80}, {40, 60, 160, 255}));
    gl().addSubview(veil);
    gl().addSubview(namedPicture("layout-check-stray.png", {20, 250, 100, 40}, {120, 90, 60, 255}));
    check("veiled.png");
    EXPECT_TRUE(undimmed("layout-check-stray.png")) << all;
    EXPECT_FALSE(undimmed("layout-check-card.png")) << all;
}

TEST_F(LayoutCheckTest, AScreenshotWithoutItsRecordIsAFault) {
    settle();
    const auto path = std::filesystem::path(::testing::TempDir()) / "layout-check-bare.png";
    std::filesystem::remove(path.string() + ".layout.json");
    ASSERT_TRUE(Director::instance().saveScreenshot(path.string()));
    const auto faults = tavix::testing::layoutFaults(path);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].rule, "record");
}

}  // namespace tavix::views::test
