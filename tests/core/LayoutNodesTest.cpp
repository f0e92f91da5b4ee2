/*
 * Checks how GameResources turns entries of a property list into sprites, button frames and label
 * layouts, and how GameController takes tagged views off the game view. The fixture writes two
 * pictures and a list into a bundle folder, points Paths at it and then resets GameResources. Most
 * expected numbers come from one entry: 100 x 60 pixels are shown as 50 x 30 points, either
 * centred on (240, 160) or with their top left corner there. The last test needs none of these
 * entries and works on the shared Window instead.
 */
#include "CoreTestSupport.h"

#include "core/GameResources.h"
#include "platform/engine/Director.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"


namespace tavix {
namespace {

using platform::Point;
using platform::Rect;

// Writes a plain 24-bit BMP picture of the given pixel size.
void writeBmp(const std::filesystem::path& path, int width, int height) {
    // BMP rows are padded to a multiple of four bytes. Adding 3 and clearing the two low bits
    // rounds up: 100 pixels need 300 bytes and stay at 300, while 101 would need 303 and get 304.
    const int rowBytes = (width * 3 + 3) & ~3;
    const int dataBytes = rowBytes * height;
    // The 54 bytes are the 14-byte file header and the 40-byte picture header. Starting from zeros
    // leaves each field not put below at 0, among them the compression field, where 0 means plain
    // pixels.
    std::string file(54 + dataBytes, '\0');
    // BMP numbers are little-endian, so the lowest byte goes first: a width of 100 is stored as 64
    // 00 00 00 in hex.
    auto put = [&](int at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, 54 + dataBytes, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, dataBytes, 4);
    // The same value in each colour byte gives one even grey, so neither the order of the rows nor
    // that of the channels matters.
    for (int i = 54; i < 54 + dataBytes; ++i) file[i] = static_cast<char>(0x80);
    std::ofstream(path, std::ios::binary) << file;
}

// A bundle with the worked example: an entry at (240, 160) whose image is 100 x 60 pixels.
class LayoutNodesTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // A failed ASSERT here leaves SetUp at once, and googletest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(platform::Director::instance().start({.headless = true}));
        bundle_ = root_ / "bundle";
        std::filesystem::create_directories(bundle_);
        writeBmp(bundle_ / "play.bmp", 100, 60);
        writeBmp(bundle_ / "play_click.bmp", 100, 60);
        // The temporary stream closes at the end of this statement, so the list is complete on
        // disk before GameResources is reset. The two font entries lie inside FORM, which is why
        // resetUI is given two names, while BTN_PLAY stands at the top level.
        std::ofstream(bundle_ / "ResourcesList.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>BTN_PLAY</key><dict><key>Image</key><string>play.bmp</string><key>ImageClick</key><string>play_click.bmp</string>
    <key>iPhonePosition</key><dict><key>x</key><integer>240</integer><key>y</key><integer>160</integer></dict></dict>
  <key>FORM</key><dict>
    <key>ONLY_FONT</key><dict><key>iPhonePosition</key><dict><key>f</key><integer>14</integer></dict></dict>
    <key>NO_FONT</key><dict><key>iPhonePosition</key><dict><key>x</key><integer>5</integer><key>y</key><integer>6</integer>
      <key>w</key><integer>70</integer><key>h</key><integer>20</integer><key>f</key><integer>0</integer></dict></dict></dict>
</dict></plist>)";
        // The bundle is switched first, so that a list read during or after the reset comes from
        // this folder.
        platform::Paths::setBundle(bundle_);
        GameResources::reset();
    }
    void TearDown() override {
        GameResources::reset();
        CoreFixture::TearDown();
    }
    std::filesystem::path bundle_;
};

TEST_F(LayoutNodesTest, SpriteShowsHalfItsPixelsCentredOnTheEntryPosition) {
    auto sprite = GameResources::createSprite("BTN_PLAY");
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getPosition(), Point(240, 160));
    // The picture covers the texture rectangle in the sprite's own space.
    const auto toParent = sprite->nodeToParentTransform();
    // The sprite is scaled by one half about its centre: the corner (0, 0) lies 50 x 30 pixels
    // from the centre, so it lands at 240 - 25 = 215 and 160 - 15 = 145. The opposite corner lands
    // at (265, 175) in the same way.
    EXPECT_EQ(toParent.apply({0, 0}), Point(215, 145));
    EXPECT_EQ(toParent.apply({100, 60}), Point(265, 175));

    auto flipped = GameResources::createSpriteFlipX(true, "BTN_PLAY");
    EXPECT_TRUE(flipped->isFlipX());
    EXPECT_EQ(flipped->getPosition(), Point(0, 0)) << "the flip variants set no position";
    EXPECT_EQ(GameResources::createSprite("ABSENT")->getTexture(), nullptr) << "no entry: no image";
}

TEST_F(LayoutNodesTest, ButtonFramesFromTheEntry) {
    platform::ui::Button centred;
    int taps = 0;
    GameResources::setButtonPropertiesWithResource("BTN_PLAY", GameResources::kMainTable, {},
                                                   [&](platform::ui::Control&) { ++taps; }, centred);
    EXPECT_EQ(centred.frame(), Rect(215, 145, 50, 30));
    EXPECT_FALSE(centred.backgroundImageForState(platform::ui::Highlighted).empty());
    // The event is sent directly, without a touch, and the handler has run by the time the call
    // returns.
    centred.sendActionsForControlEvents(platform::ui::TouchUpInside);
    EXPECT_EQ(taps, 1);

    platform::ui::Button topLeft;
    // The same entry is read differently here: its position is the top left corner, not the
    // centre, so the frame starts at (240, 160) itself.
    GameResources::setButtonWithResource("BTN_PLAY", GameResources::kMainTable, {}, nullptr, topLeft);
    EXPECT_EQ(topLeft.frame(), Rect(240, 160, 50, 30));

    platform::ui::Button absent;
    GameResources::setButtonWithResource("ABSENT", GameResources::kMainTable, {}, nullptr, absent);
    EXPECT_EQ(absent.frame(), Rect());
}

TEST_F(LayoutNodesTest, ResetUIKeepsTheFrameOfAnEntryWithOnlyAFontSize) {
    // Four different values that are not in the list, so a frame that was overwritten or zeroed
    // would show.
    platform::ui::Label label(Rect(1, 2, 3, 4));
    GameResources::resetUI(label, "FORM", "ONLY_FONT");
    EXPECT_EQ(label.frame(), Rect(1, 2, 3, 4));
    EXPECT_EQ(label.font().name, "Windsor");
    EXPECT_FLOAT_EQ(label.font().size, 14);

    const auto before = label.font().size;
    GameResources::resetUI(label, "FORM", "NO_FONT");
    EXPECT_EQ(label.frame(), Rect(5, 6, 70, 20));
    EXPECT_FLOAT_EQ(label.font().size, before) << "f 0 keeps the font";

    platform::ui::ImageView image(Rect(0, 0, 10, 10));
    GameResources::setFont(image, 20);  // not a text view: nothing happens
    EXPECT_EQ(image.frame(), Rect(0, 0, 10, 10));
}

TEST_F(LayoutNodesTest, TradeViewsAreRemovedByTheirTags) {
    auto& root = platform::ui::Window::shared().engineView();  // the game view they are laid on
    // The caller's shared pointer keeps the view alive after it is removed, so its superview can
    // still be asked for.
    auto make = [&](int tag) {
        auto view = std::make_shared<platform::ui::View>(Rect(0, 0, 10, 10));
        view->setTag(tag);
        root.addSubview(view);
        return view;
    };
    // The two tags alternate, so removing both popups means passing over a trade view that lies
    // between them.
    auto popup1 = make(-997);
    auto trade1 = make(-999);
    auto popup2 = make(-997);
    auto trade2 = make(-999);
    struct TradeScreen : Screen {} screen;
    GameController::setTransactionScreen(&screen);

    GameController::removeInviteTransactionPopup();
    EXPECT_EQ(popup1->superview(), nullptr);
    EXPECT_EQ(popup2->superview(), nullptr);
    GameController::removeTransactionScreen();
    EXPECT_EQ(trade1->superview(), nullptr);
    EXPECT_NE(trade2->superview(), nullptr) << "only the first trade view goes";
    // The screen object is still alive here, so it was the removal that emptied the slot, not the
    // screen's destruction.
    EXPECT_EQ(GameController::getTransactionScreen(), nullptr);
    // The window is shared by the whole process, so the view left over is taken off by hand.
    trade2->removeFromSuperview();
}

}  // namespace
}  // namespace tavix
