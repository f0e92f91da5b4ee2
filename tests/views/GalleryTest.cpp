// The gallery: every common view drawn once through the real renderer, headless, and its
// screenshot probed for the view's key elements. The screenshots are kept as artefacts.

#include "ViewsFixture.h"

#include "core/model/ItemInfo.h"
#include "platform/engine/Touch.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/DialogView.h"
#include "views/InfoView.h"
#include "views/NPCDialogView.h"
#include "views/PopupView.h"
#include "views/StyledText.h"
#include "views/SUIScrollView.h"
#include "views/TextControls.h"
#include "views/TitleDialogView.h"
#include "views/Toast.h"

#include <functional>

namespace tavix::views::test {
namespace {

// Both touch kinds in one file with both namespaces open: the engine's layers get Touch, the
// views ViewTouch.
using namespace platform;
using namespace platform::ui;
static_assert(!std::is_same_v<Touch, ViewTouch>);

bool parchment(Color4B c) { return c.r > 200 && c.g > 180 && c.b > 130; }
bool darkInk(Color4B c) { return c.r < 130 && c.g < 110 && c.b < 90; }
bool gold(Color4B c) { return c.r > 190 && c.g > 160 && c.b < 140; }

class GalleryTest : public ViewsTest {
protected:
    // The screenshot, kept among the artefacts.
    MutableTexture::Ptr shot(const std::string& name) {
        std::filesystem::create_directories(TAVIX_ARTEFACT_DIR);
        const auto path = std::filesystem::path(TAVIX_ARTEFACT_DIR) / name;
        Director::instance().drawFrame();
        if (!Director::instance().saveScreenshot(path.string())) return nullptr;
        return MutableTexture::createFromImage(path.string());
    }
    // True when some pixel of the rectangle passes the test.
    static bool regionHas(const MutableTexture& picture, const Rect& r, const std::function<bool(Color4B)>& wanted) {
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x)
                if (wanted(picture.pixelAt(x, y))) return true;
        return false;
    }
};

TEST_F(GalleryTest, TheDialogFrameWithItsTitleAndButton) {
    auto dialog = std::make_shared<DialogView>();
    dialog->setTitle("Gallery");
    auto button = make<Button>();
    dialog->setButtonPropertiesWithText("Close", Rect{182, 240, 115, 30}, [] {}, *button);
    dialog->addSubview(button);
    dialog->addToOpenGLView();
    settle();
    auto picture = shot("dialog.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(regionHas(*picture, {100, 100, 40, 40}, parchment)) << "the paper";
    EXPECT_TRUE(regionHas(*picture, {125, 42, 20, 30}, [](Color4B c) { return c.r > 120 && c.g < 60 && c.b < 60; }))
        << "the red title plate";
    EXPECT_TRUE(regionHas(*picture, {190, 45, 100, 25}, gold)) << "the gold title on the plate";
    EXPECT_TRUE(regionHas(*picture, {186, 244, 20, 20}, [](Color4B c) { return c.r < 110 && c.g < 80; }))
        << "the dark dialog button";
    EXPECT_TRUE(regionHas(*picture, {200, 245, 80, 20}, gold)) << "its gold title";
    EXPECT_TRUE(regionHas(*picture, {0, 0, 20, 320}, [](Color4B c) { return c.r < 40 && c.g < 40 && c.b < 40; }))
        << "the backdrop darkens the game beside the paper";
}

TEST_F(GalleryTest, TheNoticeWithItsCharacterAndOkButton) {
    auto notice = std::make_shared<NPCWithTextDialog>();
    notice->setNPCWithImg(solidPicture(200, 360, {60, 140, 200, 255}));
    notice->setContent("The workshop is closed until you reach level 5.");
    auto owner = std::make_shared<int>(0);
    notice->setTarget(owner, [] {});
    notice->addToOpenGLView();
    settle();
    auto picture = shot("notice.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelAt(50, 300), (Color4B{60, 140, 200, 255})) << "the character at the left edge";
    EXPECT_TRUE(regionHas(*picture, {190, 60, 245, 180}, darkInk)) << "the body text";
    EXPECT_TRUE(regionHas(*picture, {255, 244, 115, 26}, gold)) << "the OK title under the body";
}

TEST_F(GalleryTest, ThePromptWithItsFieldsAndTheTitleLessFrame) {
    auto prompt = PopupView::withTextField(true);
    prompt->setTitle("Room", "", false, false, {}, [] {});
    prompt->roomField()->setText("1204");
    gl().addSubview(prompt);
    settle();
    auto picture = shot("prompt.png");
    ASSERT_TRUE(picture);
    const Rect room = GameController::getResourceRectByKey("POPUP_TEXT_ROOM");
    EXPECT_TRUE(regionHas(*picture, room, [](Color4B c) { return c.r < 70 && c.g < 55 && c.b < 45; }))
        << "the field's dark frame";
    EXPECT_TRUE(regionHas(*picture, GameController::getResourceRectByKey("POPUP_OK_RECT"), gold)) << "the OK title";
    EXPECT_TRUE(regionHas(*picture, GameController::getResourceRectByKey("POPUP_OK_RECT"),
                          [](Color4B c) { return c.r < 110 && c.g < 80 && c.b < 60; }))
        << "on its brown button";
    prompt->removeFromSuperview();

    auto titled = std::make_shared<TitleDialogView>();
    titled->setTitle("Friends");
    titled->addToOpenGLView();
    settle();
    picture = shot("title_dialog.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(regionHas(*picture, {60, 100, 360, 150}, parchment)) << "the chat background";
    EXPECT_TRUE(regionHas(*picture, {190, 28, 100, 25}, gold)) << "the title";
}

TEST_F(GalleryTest, NoticesAndTextControls) {
    gl().setBackgroundColor(Color4B{30, 30, 40, 255});
    Toast::makeText("Saved", 4);
    Toast::makeGlobalMessText("bob: hello everyone");

    auto wrapped = make<VKLabel>(Rect{10, 10, 120, 60});
    wrapped->setNumberOfLines(0);
    wrapped->setLineHeight(14);
    wrapped->setFont({"Windsor", 12});
    wrapped->setTextColor({255, 255, 255, 255});
    wrapped->setText("Rooms for four players in two teams");
    gl().addSubview(wrapped);

    auto hint = make<PlaceHolderTextField>(Rect{140, 10, 150, 24});
    hint->setTextColor({250, 200, 60, 255});
    hint->setFont({"Windsor", 13});
    hint->setPlaceholder("Card serial");
    gl().addSubview(hint);

    auto serial = make<LongTextField>(Rect{140, 40, 80, 24});
    serial->setTextColor({255, 255, 255, 255});
    serial->setMFullText("123456789012345678");
    gl().addSubview(serial);
    serial->becomeFirstResponder();
    serial->resignFirstResponder();

    auto plate = make<NameLabel>("Workshop", Point{300, 14});
    gl().addSubview(plate);

    auto styled = make<KSLabel>(Rect{300, 40, 170, 40}, "Victory");
    styled->setFont({"Windsor", 30});
    styled->setTextColor({200, 40, 40, 255});
    styled->setDrawOutline(true);
    styled->setDrawGradient(true);
    gl().addSubview(styled);

    auto panel = make<InfoView>(Rect{10, 80, 150, 150});
    ItemInfo hat;
    hat.setItemName("Straw hat");
    hat.setItemLevelRequire(3);
    hat.setDefend(12);
    hat.setExtraDefend(4);
    hat.setHp(50);
    panel->updateInfoWithItemInfo(hat);
    panel->setBackgroundColor(Color4B{240, 230, 200, 255});
    gl().addSubview(panel);

    struct Cells : SUISCrollViewDelegate {
        int itemCount() override { return 12; }
        void setItemInfo(int item, View& cell) override {
            cell.setBackgroundColor(Color4B{std::uint8_t(40 + item * 15), 160, 90, 255});
        }
    } cells;
    std::vector<std::shared_ptr<View>> pool;
    for (int i = 0; i < 6; ++i) pool.push_back(make<View>(Rect{0, 0, 36, 36}));
    auto grid = make<SUIScrollView>(Rect{180, 90, 120, 80}, 40, 3, pool, &cells);
    grid->setItemList(12);
    gl().addSubview(grid);
    frames(1);

    auto picture = shot("controls.png");
    ASSERT_TRUE(picture);
    // Toasts: a dark box with a cyan edge near the bottom, the banner above them.
    EXPECT_TRUE(regionHas(*picture, {150, 230, 180, 60}, [](Color4B c) { return c.g > 100 && c.b > 100 && c.r < 90; }))
        << "the toasts' cyan edges";
    EXPECT_TRUE(regionHas(*picture, {150, 240, 180, 25}, gold)) << "the toast's text";
    EXPECT_TRUE(regionHas(*picture, {150, 283, 180, 17}, gold)) << "the banner's text";
    EXPECT_TRUE(regionHas(*picture, {10, 24, 120, 14}, [](Color4B c) { return c.r > 200 && c.g > 200; }))
        << "the wrapped label's second line";
    EXPECT_TRUE(regionHas(*picture, {140, 10, 150, 24}, [](Color4B c) { return c.r > 200 && c.g > 150 && c.b < 100; }))
        << "the placeholder in the field's text colour";
    EXPECT_TRUE(regionHas(*picture, {140, 40, 80, 24}, [](Color4B c) { return c.r > 200 && c.g > 200 && c.b > 200; }))
        << "the serial's shortened copy";
    EXPECT_EQ(serial->text().size(), serial->mNowText().size());
    EXPECT_TRUE(regionHas(*picture, {300, 14, 60, 12}, [](Color4B c) { return c.r > 200 && c.g > 200 && c.b > 200; }))
        << "the name plate's white text";
    EXPECT_TRUE(regionHas(*picture, {300, 14, 56, 17}, [](Color4B c) { return c.r < 90 && c.g < 80 && c.b < 60; }))
        << "on its dark plate";
    // The styled label: a white outline round blue text, lighter at the top.
    EXPECT_TRUE(regionHas(*picture, {300, 40, 170, 40}, [](Color4B c) { return c.r > 235 && c.g > 235 && c.b > 235; }));
    EXPECT_TRUE(regionHas(*picture, {300, 45, 170, 15}, [](Color4B c) { return c.b > 190 && c.r < 110 && c.g > 130; }));
    EXPECT_TRUE(regionHas(*picture, {300, 62, 170, 15}, [](Color4B c) { return c.b > 140 && c.b < 190 && c.r < 60; }));
    EXPECT_EQ(styled->textColor(), (Color4B{200, 40, 40, 255})) << "the outline leaves the label's colour alone";
    // The stats panel: red name, green stat lines.
    EXPECT_TRUE(regionHas(*picture, {10, 80, 150, 24}, [](Color4B c) { return c.r > 200 && c.g < 90 && c.b < 90; }));
    EXPECT_TRUE(regionHas(*picture, {32, 140, 124, 90}, [](Color4B c) { return c.g > 130 && c.r < 110 && c.b > 110; }));
    // The grid: coloured cells on its grey ground.
    EXPECT_EQ(picture->pixelAt(180 + 20, 90 + 20), (Color4B{40, 160, 90, 255}));
    EXPECT_EQ(picture->pixelAt(180 + 1, 90 + 1), (Color4B{128, 128, 128, 255}));
}

TEST_F(GalleryTest, TheBusyOverlayOverEverything) {
    Toast::makeText("Waiting", 4);
    auto& overlay = views::LoginLoadingView::getInstance();
    overlay.changeText("Loading your character");
    frames(10);
    auto picture = shot("busy.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(regionHas(*picture, {210, 130, 60, 60}, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }))
        << "the clock's cyan hand";
    EXPECT_TRUE(regionHas(*picture, {140, 196, 200, 20}, [](Color4B c) {
        return std::abs(c.r - 114) < 30 && std::abs(c.g - 149) < 30 && std::abs(c.b - 174) < 30;
    })) << "the caption";
    EXPECT_EQ(gl().subviews().back().get(), &overlay.view());
    EXPECT_FALSE(regionHas(*picture, {150, 230, 180, 35}, gold)) << "the toast lies under the night sky";
    EXPECT_TRUE(regionHas(*picture, {0, 0, 40, 40}, [](Color4B c) { return c.b > c.r && c.b < 120 && c.g < 80; }))
        << "the overlay's sky, over all the screen";
}

}  // namespace
}  // namespace tavix::views::test
