// The gallery: every common view drawn once through the real renderer, headless, and its
// screenshot probed for the view's key elements. The screenshots are kept as artefacts.

#include "ViewsFixture.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "core/model/Player.h"
#include "core/resources/ResourceCache.h"
#include "platform/engine/Layer.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Touch.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/LayoutShots.h"
#include "support/Pump.h"
#include "support/ResourceFolder.h"
#include "support/ScreenProbe.h"
#include "views/AlertDialog.h"
#include "views/AvaMoney.h"
#include "views/AvatarCharacter.h"
#include "views/AvatarSubmenu.h"
#include "views/CharacterInfo.h"
#include "views/ConfirmDialog.h"
#include "views/ChatShowView.h"
#include "views/CustomUIButton.h"
#include "views/DialogView.h"
#include "views/FriendDialogs.h"
#include "views/InfoView.h"
#include "views/NPCDialogView.h"
#include "views/PopupView.h"
#include "views/ScrollBar.h"
#include "views/StyledText.h"
#include "views/TextFormat.h"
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

using tavix::testing::parchment;
// These three test a colour by ranges, since smoothed text edges and shaded pictures seldom give
// one exact value. Gold holds blue under 140, so white text does not pass for it.
bool darkInk(Color4B c) { return c.r < 130 && c.g < 110 && c.b < 90; }
bool gold(Color4B c) { return c.r > 190 && c.g > 160 && c.b < 140; }
// Each channel must differ by less than the tolerance, and alpha is not compared. With the default
// 40, (120, 58, 160) is near (90, 58, 160), as red is 30 off, while (130, 58, 160) is not: a
// difference of exactly 40 fails.
bool near(Color4B c, Color4B wanted, int by = 40) {
    return std::abs(c.r - wanted.r) < by && std::abs(c.g - wanted.g) < by && std::abs(c.b - wanted.b) < by;
}
using tavix::testing::placeholder;
// Takes the English and the Vietnamese wording of a text. A probe below has to hold for either, so
// it looks for a colour inside an area and not for the shape of a letter.
const auto said = tavix::testing::inTestLanguage;

// Each test follows one path: build the views, attach them to gl() or to the engine's layer, let
// frames run, take the screenshot, then ask regionHas() or pixelAt() for colours at places known
// from the layout. Rectangles are in screen units with y counted from the top. A probe proves only
// that some matching pixel lies in its area, so areas and colour limits are chosen together:
// widening either can let a neighbouring view answer for the one meant.
class GalleryTest : public ViewsTest {
protected:
    // The screenshot, kept among the artefacts with its layout checked.
    MutableTexture::Ptr shot(const std::string& name) { return capture(name); }
    // True when some pixel of the rectangle passes the test.
    static bool regionHas(const MutableTexture& picture, const Rect& r, const std::function<bool(Color4B)>& wanted) {
        // Scans row by row and stops at the first match. The far edges are excluded: {0, 0, 20,
        // 320} covers x 0..19 and y 0..319. Fractions are cut off, and an empty rectangle gives
        // false. Nothing here clips to the picture, so callers keep their rectangles inside it.
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x)
                if (wanted(picture.pixelAt(x, y))) return true;
        return false;
    }
};

TEST_F(GalleryTest, TheDialogFrameWithItsTitleAndButton) {
    auto dialog = std::make_shared<DialogView>();
    dialog->setTitle(said("Gallery", "Trưng bày"));
    auto button = make<Button>();
    // The rectangle fixes where the button probes below look: {186, 244, 20, 20} lies four units
    // inside its upper left corner for the dark ground, and {200, 245, 80, 20} lies over the
    // middle for the title.
    dialog->setButtonPropertiesWithText(said("Close", "Đóng"), Rect{182, 240, 115, 30}, [] {}, *button);
    dialog->addSubview(button);
    dialog->addToOpenGLView();
    settle();
    auto picture = shot("dialog.png");
    // A missing picture has to end the test here, since the probes below dereference it.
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
    // A picture of one flat colour keeps that colour inside its edges even when it is drawn
    // scaled, so the probe below can compare a single pixel exactly.
    notice->setNPCWithImg(solidPicture(200, 360, {60, 140, 200, 255}));
    notice->setContent(said("The workshop is closed until you reach level 5.", "Xưởng chế tạo chỉ mở khi bạn đạt cấp 5."));
    // The owner is a local that lives to the end of the test, so the notice's target is still
    // there while the notice is drawn.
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
    auto prompt = PopupView::initHasTextField(true);
    prompt->setTitle(said("Room", "Phòng"), "", false, false, {}, [] {});
    prompt->roomField()->setText("1204");
    gl().addSubview(prompt);
    settle();
    auto picture = shot("prompt.png");
    ASSERT_TRUE(picture);
    // The area comes from the same layout key as the field, so the probe moves along when the
    // layout is changed.
    const Rect room = GameController::getResourceRectByKey("POPUP_TEXT_ROOM");
    EXPECT_TRUE(regionHas(*picture, room, [](Color4B c) { return c.r < 70 && c.g < 55 && c.b < 45; }))
        << "the field's dark frame";
    EXPECT_TRUE(regionHas(*picture, GameController::getResourceRectByKey("POPUP_OK_RECT"), gold)) << "the OK title";
    // The same area is probed twice, for gold and for brown: the title alone or the button alone
    // would fail one of the two.
    EXPECT_TRUE(regionHas(*picture, GameController::getResourceRectByKey("POPUP_OK_RECT"),
                          [](Color4B c) { return c.r < 110 && c.g < 80 && c.b < 60; }))
        << "on its brown button";
    // The prompt has to go before the second dialog is drawn, or it would stand in that screenshot
    // too.
    prompt->removeFromSuperview();

    auto titled = std::make_shared<TitleDialogView>();
    titled->setTitle(said("Friends", "Bạn bè"));
    titled->addToOpenGLView();
    settle();
    picture = shot("title_dialog.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(regionHas(*picture, {60, 100, 360, 150}, parchment)) << "the chat background";
    EXPECT_TRUE(regionHas(*picture, {190, 28, 100, 25}, gold)) << "the title";
}

// Many small controls share one screenshot, each in a place of its own, so the rectangles given
// here and those probed below belong together: moving a control means moving its probe.
TEST_F(GalleryTest, NoticesAndTextControls) {
    gl().setBackgroundColor(Color4B{30, 30, 40, 255});
    Toast::makeText(said("Saved", "Đã lưu"), 4);
    Toast::makeGlobalMessText(said("bob: hello everyone", "bob: chào mọi người"));

    auto wrapped = make<VKLabel>(Rect{10, 10, 120, 60});
    wrapped->setNumberOfLines(0);
    wrapped->setLineHeight(14);
    wrapped->setFont({"Windsor", 12});
    wrapped->setTextColor({255, 255, 255, 255});
    wrapped->setText(said("Rooms for four players in two teams", "Phòng cho bốn người chơi chia hai đội"));
    gl().addSubview(wrapped);

    // The field is given no text, so what the probe finds in it is the placeholder, drawn in the
    // text colour (250, 200, 60).
    auto hint = make<PlaceHolderTextField>(Rect{140, 10, 150, 24});
    hint->setTextColor({250, 200, 60, 255});
    hint->setFont({"Windsor", 13});
    hint->setPlaceholder(said("Card serial", "Số sê-ri thẻ"));
    gl().addSubview(hint);

    auto serial = make<LongTextField>(Rect{140, 40, 80, 24});
    serial->setTextColor({255, 255, 255, 255});
    serial->setMFullText("123456789012345678");
    gl().addSubview(serial);
    // Taking and giving back the focus takes the field through the start and the end of editing
    // before the screenshot. Afterwards its text must be as long as mNowText, the copy it shows.
    serial->becomeFirstResponder();
    serial->resignFirstResponder();

    auto plate = make<NameLabel>(said("Workshop", "Xưởng"), Point{300, 14});
    gl().addSubview(plate);

    auto styled = make<KSLabel>(Rect{300, 40, 170, 40}, said("Victory", "Thắng"));
    styled->setFont({"Windsor", 30});
    // This red is not what the outline and gradient drawing puts on the screen: the probes look
    // for white and blue. It is set so that the check on textColor() can show that drawing leaves
    // it unchanged.
    styled->setTextColor({200, 40, 40, 255});
    styled->setDrawOutline(true);
    styled->setDrawGradient(true);
    gl().addSubview(styled);

    auto panel = make<InfoView>(Rect{10, 80, 150, 150});
    ItemInfo hat;
    hat.setItemName(said("Straw hat", "Mũ rơm"));
    hat.setItemLevelRequire(3);
    hat.setDefend(12);
    hat.setExtraDefend(4);
    hat.setHp(50);
    panel->updateInfoWithItemInfo(hat);
    panel->setBackgroundColor(Color4B{240, 230, 200, 255});
    gl().addSubview(panel);

    struct Cells : SUISCrollViewDelegate {
        std::int32_t itemCount() override { return 12; }
        // Red tells the items apart: id 0 gives 40 and id 11 gives 40 + 165 = 205, still within a
        // byte. An id of 15 would give 265 and wrap round.
        void setItemInfo(const ItemInfo& item, View& cell) override {
            cell.setBackgroundColor(Color4B{std::uint8_t(40 + item.itemId() * 15), 160, 90, 255});
        }
    } cells;
    // Six views serve twelve items. In steps of 40 the grid's 120 by 80 frame has room for 3 by 2
    // cells, as many as the pool holds. At 36 units a view does not fill its step, which leaves
    // ground visible between the cells.
    std::vector<std::shared_ptr<View>> pool;
    for (int i = 0; i < 6; ++i) pool.push_back(make<View>(Rect{0, 0, 36, 36}));
    auto grid = make<SUIScrollView>(Rect{180, 90, 120, 80}, 40, 3, pool, &cells);
    std::vector<ItemInfo> items(12);
    // Ids have to be set by hand, since the cell colours are worked out from them.
    for (int i = 0; i < 12; ++i) items[std::size_t(i)].setItemId(i);
    grid->setItemList(std::move(items));
    gl().addSubview(grid);
    frames(1);

    auto picture = shot("controls.png");
    ASSERT_TRUE(picture);
    // Toasts: a dark box with a cyan edge near the bottom, the banner above them.
    EXPECT_TRUE(regionHas(*picture, {150, 230, 180, 60}, [](Color4B c) { return c.g > 100 && c.b > 100 && c.r < 90; }))
        << "the toasts' cyan edges";
    EXPECT_TRUE(regionHas(*picture, {150, 240, 180, 25}, gold)) << "the toast's text";
    // Rows 283..299 lie clear of the toast's 240..264, so neither text can answer for the other.
    EXPECT_TRUE(regionHas(*picture, {150, 283, 180, 17}, gold)) << "the banner's text";
    // The label starts at y 10 with a line height of 14, so its second line starts at 24. White
    // there shows that the text has wrapped.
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
    // The two bands ask for blue above 190 and then for blue between 141 and 189. No single flat
    // colour meets both, so passing them takes a gradient.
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

TEST_F(GalleryTest, DressedAvatarsAtTheirSeatsWithTheirViewsAndABubble) {
    // The folder is filled before the avatars are made, so their item pictures can be found when
    // they ask for them.
    tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item"});
    // A light sand, like the ground the seats stand on: the names are dark.
    layer->addChild(LayerColor::create({200, 176, 136, 255}), -10);
    // A man in a fire robe, wizard hat and oak staff at the left; a woman in a rose dress and beret.
    auto left = AvatarCharacter::initWithAvataString("1_0_81_1_37_2_61_3_15", 7, "Bob", 12, 5'000'000'000, 340);
    auto right = AvatarCharacter::initWithAvataString("0_3_14_1_34_2_64", 9, "Mia", 3, 20, 1);
    // An avatar comes in two parts: the node belongs to the engine's layer, its native views to
    // gl(). With only one of them added, part of the avatar would be missing from the screenshot.
    for (const auto& avatar : {left, right}) {
        layer->addChild(avatar);
        for (const auto& view : avatar->nativeViews()) gl().addSubview(view);
    }
    left->appearAtSlot(0);
    right->appearAtSlot(2);
    left->showOwnerKey(true);
    left->showMoney(true);
    right->ready(true);
    gl().addSubview(ChatShowView::initFlip(false, said("Ready when you are!", "Sẵn sàng rồi đây!"), {150, 60}, 9));
    // The pictures arrive from another thread, so a fixed number of frames would not be enough.
    // The wait ends the test if they do not come, and one more frame then draws what has arrived.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown()) << "the item pictures are read off the main thread";
    frames(1);
    auto picture = shot("avatars.png");
    ASSERT_TRUE(picture);
    // The left figure faces right over x 0..120 and screen y 165..285; the right one from x 250.
    EXPECT_FALSE(regionHas(*picture, {0, 160, 400, 130}, placeholder)) << "every layer's picture was found";
    // The hat is looked for in rows 160..209 and the robe in 210..279, one above the other, so
    // each piece has to be at its own height and not just somewhere on the figure.
    EXPECT_TRUE(regionHas(*picture, {20, 160, 90, 50}, [](Color4B c) { return near(c, {90, 58, 160}); }))
        << "the purple wizard hat";
    EXPECT_TRUE(regionHas(*picture, {20, 210, 90, 70}, [](Color4B c) { return near(c, {200, 58, 32}); }))
        << "the fire robe";
    EXPECT_TRUE(regionHas(*picture, {250, 200, 120, 80}, [](Color4B c) { return near(c, {192, 64, 112}); }))
        << "the rose dress";
    EXPECT_TRUE(regionHas(*picture, {250, 160, 120, 60}, [](Color4B c) { return near(c, {192, 48, 64}); }))
        << "the red beret";
    EXPECT_TRUE(regionHas(*picture, {20, 286, 90, 12}, [](Color4B c) { return near(c, {63, 46, 23}, 30); }))
        << "the name under the figure";
    EXPECT_TRUE(regionHas(*picture, {20, 299, 90, 14}, [](Color4B c) { return near(c, {197, 152, 83}, 30); }))
        << "the level on its plate";
    EXPECT_TRUE(regionHas(*picture, {35, 180, 80, 34}, [](Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }))
        << "the money plate's white amounts";
    EXPECT_TRUE(regionHas(*picture, {150, 60, 110, 44}, [](Color4B c) { return c.r > 235 && c.g > 225 && c.b > 180; }))
        << "the bubble's paper";
    // This area is narrower than the paper's, x 158..252 against 150..259, which keeps the
    // bubble's side edges out of the search for dark text.
    EXPECT_TRUE(regionHas(*picture, {158, 60, 95, 44}, [](Color4B c) { return c.r < 60 && c.g < 60 && c.b < 60; }))
        << "its text";
}

TEST_F(GalleryTest, ThePlayerCardAndTheAvatarMenu) {
    gl().setBackgroundColor(Color4B{40, 50, 60, 255});
    auto player = std::make_shared<Player>();
    player->setUsername("Mia");
    player->setAttack(120);
    player->setExtraAttack(15);
    player->setWinRate(57.5f);
    auto card = std::make_shared<CharacterInfo>(Rect{0, 0, 180, 128});
    // The rectangle handed over starts at y 320, the first row below a screen of 320 rows, while
    // the probes look for the card in rows 200..309. Thirty frames run between the two.
    card->showWithPlayer(player, {20, 320, 180, 128});
    auto menu = AvatarSubmenu::initWithPostion({260, 60});
    gl().addSubview(menu);
    menu->setPlayerId(8);
    // The kick button is asked for here, because its colour is probed below along with the other
    // three.
    menu->showWithKickButton(true);
    frames(30);
    auto picture = shot("card_and_menu.png");
    ASSERT_TRUE(picture);
    // The wanted colours are the card's own constants, so a new colour there needs no change here;
    // the areas still have to match the layout.
    EXPECT_TRUE(regionHas(*picture, {40, 200, 140, 16}, [](Color4B c) { return near(c, CharacterInfo::kNameColour, 30); }))
        << "the gold name on its dark plate";
    EXPECT_TRUE(regionHas(*picture, {20, 220, 180, 13}, [](Color4B c) { return near(c, CharacterInfo::kLevelColour, 40); }))
        << "the red level";
    EXPECT_TRUE(regionHas(*picture, {58, 235, 56, 14}, [](Color4B c) { return near(c, CharacterInfo::kStatColour, 30); }))
        << "the attack line";
    EXPECT_TRUE(regionHas(*picture, {44, 236, 12, 12}, [](Color4B c) { return c.r > 150 && c.g > 150 && c.b > 170; }))
        << "the sword beside it, drawn on the card";
    EXPECT_TRUE(regionHas(*picture, {78, 295, 64, 15}, [](Color4B c) { return near(c, CharacterInfo::kNameColour, 30); }))
        << "the win rate";
    EXPECT_TRUE(regionHas(*picture, {20, 200, 180, 110}, parchment)) << "on parchment";
    const auto inButton = [&](Button* button, const std::function<bool(Color4B)>& wanted) {
        // A button's frame is relative to the view that holds it, so only its size is used. The
        // corner comes from converting the button's own origin to window coordinates, which are
        // those of the screenshot.
        return regionHas(*picture, Rect(button->convertToWindow({0, 0}), button->frame().size), wanted);
    };
    EXPECT_TRUE(inButton(menu->kickButton(), [](Color4B c) { return c.r > 160 && c.g < 90 && c.b < 90; })) << "kick";
    EXPECT_TRUE(inButton(menu->addFriendButton(), [](Color4B c) { return c.g > 130 && c.r < 110 && c.b < 110; }))
        << "add friend";
    EXPECT_TRUE(inButton(menu->showInfoButton(), [](Color4B c) { return c.b > 150 && c.r < 110; })) << "information";
    // Green between 91 and 189 sets trade's orange apart from kick's red, which must have green
    // under 90: no pixel can pass as both.
    EXPECT_TRUE(inButton(menu->tradeButton(), [](Color4B c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 80; }))
        << "trade";
    EXPECT_TRUE(regionHas(*picture, {340, 140, 14, 14}, gold)) << "the ring's rim between them";
}

TEST_F(GalleryTest, ItemSlotsWithTheirDownloadedPictures) {
    tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item", "magic", "boost"});
    // An opaque item picture shows where the rounded corners clip it.
    const std::string link = "http://127.0.0.1/res/demo/990.png";
    // Beginning with a clear and ending at once fills the whole 100 by 100 texture with one opaque
    // colour, so a pixel of another colour in the slot can only come from the clipping or the
    // frame.
    auto opaque = RenderTexture::create(100, 100);
    opaque->beginWithClear({40, 200, 220, 255});
    opaque->end();
    // The file takes the name the cache derives from the link and is written before
    // setResourceFolderContents() runs, so the picture is already in the folder by then.
    ASSERT_TRUE(opaque->saveToFile((ResourceCache::getResourceFolder() / ResourceCache::cacheName(link)).string()));
    ResourceCache::appendResourceLink("ITEM", "http://127.0.0.1/res/", {link});
    ResourceCache::setResourceFolderContents();

    gl().setBackgroundColor(Color4B{30, 30, 40, 255});
    ItemInfo hat;
    hat.setItemType(ItemInfo::kHat);
    hat.setItemIdForImage(61);
    ItemInfo stones;
    stones.setItemType(ItemInfo::kMagicStone);
    stones.setItemIdForImage(203);
    stones.setCount(12);
    ItemInfo plain;
    // The id matches the file name 990 made above, which ties this item to the opaque picture.
    plain.setItemIdForImage(990);
    ItemInfo spell;
    spell.setItemIdForImage(1);
    auto hatSlot = CustomUIButton::initWithFrame({20, 20, 64, 64}, hat, true, {});
    auto stoneSlot = CustomUIButton::initWithFrame({100, 20, 64, 64}, stones, true, {});
    auto plainSlot = CustomUIButton::initWithFrame({180, 20, 64, 64}, plain, true, {});
    // The same hat as in the first slot: the two differ only in the checked state set further
    // down.
    auto checkedSlot = CustomUIButton::initWithFrame({260, 20, 64, 64}, hat, true, {});
    auto covered = CustomUIButton::initWithBoostItem(spell, {20, 100, 64, 64}, {});
    auto uncovered = CustomUIButton::initWithBoostItem(spell, {100, 100, 64, 64}, {});
    // Both boost slots hold the same spell, and taking the cover off this one is their only
    // difference. That lets the brightness check below compare them directly.
    uncovered->addDisableImage(false);
    for (const auto& slot : {hatSlot, stoneSlot, plainSlot, checkedSlot, covered, uncovered}) gl().addSubview(slot);
    // Waits for the four item slots only; the two boost slots are not part of the condition. The
    // checked state is set afterwards, on a slot that already has its picture.
    ASSERT_TRUE(tavix::testing::pumpUntil([&] {
        return hatSlot->isLoaded() && stoneSlot->isLoaded() && plainSlot->isLoaded() && checkedSlot->isLoaded();
    }));
    checkedSlot->setCheckedState(true);
    settle();
    auto picture = shot("slots.png");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(regionHas(*picture, {20, 20, 320, 150}, placeholder));
    EXPECT_TRUE(regionHas(*picture, {27, 27, 50, 50}, [](Color4B c) { return near(c, {90, 58, 160}); })) << "the hat";
    EXPECT_TRUE(regionHas(*picture, {20, 20, 64, 64}, [](Color4B c) { return c.r > 90 && c.g > 50 && c.b < 60 && c.r > c.b + 40; }))
        << "in its wooden frame";
    // The stones' slot ends at 100 + 64 = 164 and 20 + 64 = 84, so this area is exactly its lower
    // right corner.
    EXPECT_TRUE(regionHas(*picture, {140, 70, 24, 14}, [](Color4B c) { return c.r > 230 && c.g > 230 && c.b > 230; }))
        << "the stones' count in the corner";
    // The slot starts at (180, 20) and is 64 wide, so its middle is (212, 52). The next two points
    // lie 7 units inside the slot: (187, 27) at the corner, where the rounding takes the colour
    // away, and (212, 27) in the middle of the top edge, where it must remain. Square corners
    // would fail the first, and a larger inset the second.
    EXPECT_EQ(picture->pixelAt(212, 52), (Color4B{40, 200, 220, 255})) << "the opaque picture's middle";
    EXPECT_NE(picture->pixelAt(187, 27), (Color4B{40, 200, 220, 255})) << "its corner is rounded off";
    EXPECT_EQ(picture->pixelAt(212, 27), (Color4B{40, 200, 220, 255})) << "its edge is not";
    EXPECT_TRUE(regionHas(*picture, {266, 26, 3, 52}, [](Color4B c) { return near(c, CustomUIButton::kCheckedColour, 25); }))
        << "the checked border";
    // Both points are the middle of their slot, 20 + 32 and 100 + 32 across and 100 + 32 down. The
    // same picture lies under each, so a smaller sum of channels can only come from the cover.
    const Color4B dim = picture->pixelAt(52, 132), lit = picture->pixelAt(132, 132);
    EXPECT_LT(dim.r + dim.g + dim.b, lit.r + lit.g + lit.b) << "the cover darkens the spell it covers";
}

TEST_F(GalleryTest, TheStatsPanelsIconsAndTheScrollBars) {
    auto panel = make<InfoView>(Rect{10, 20, 150, 150});
    ItemInfo staff;
    staff.setItemName(said("Ember staff", "Gậy than hồng"));
    staff.setMagicType(101);
    staff.setMagicLevel(2);
    staff.setAttack(30);
    panel->updateInfoWithItemInfo(staff);
    gl().addSubview(panel);
    auto horizontal = std::make_shared<ScrollBar>();
    // The distance comes first, since the position is measured against it: 300 of 600 is half.
    horizontal->setMapDistance(600);
    horizontal->setBar(300);
    auto vertical = std::make_shared<VerticalScrollBar>();
    vertical->setPosition(420, 160);
    layer->addChild(LayerColor::create({240, 230, 200, 255}), -10);
    layer->addChild(horizontal);
    layer->addChild(vertical);
    frames(1);
    auto picture = shot("stats_and_scroll_bars.png");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(regionHas(*picture, {0, 0, 480, 320}, placeholder)) << "every icon and bar piece is in the bundle";
    // The layout positions are relative to the panel, so the panel's origin (10, 20) is added to
    // get screen coordinates. It has to change along with the panel's rectangle above.
    const auto at = [](const char* key) {
        const Point p = GameController::getResourcePositionByKey(key);
        return Rect(10 + p.x, 20 + p.y, 14, 14);
    };
    EXPECT_TRUE(regionHas(*picture, at("UPGRADE_RESET_HP_POS"), [](Color4B c) { return c.r > 180 && c.g < 90 && c.b < 90; }))
        << "the heart";
    EXPECT_TRUE(regionHas(*picture, at("UPGRADE_RESET_STRENGTH_POS"), [](Color4B c) { return c.r > 200 && c.g > 160 && c.b < 90; }))
        << "the lightning";
    EXPECT_TRUE(regionHas(*picture, at("UPGRADE_RESET_MAGIC_ICON_POS"), [](Color4B c) { return c.r > 170 && c.g < 100 && c.b < 80; }))
        << "the fire stone's badge";
    // The horizontal track spans x 120..360 at screen y 277..285, its knob half way along it.
    EXPECT_TRUE(regionHas(*picture, {125, 279, 10, 4}, [](Color4B c) { return c.r < 100 && c.g < 70 && c.b < 50; }))
        << "the track's groove";
    const float knob = horizontal->bar()->getPosition().x;
    // Half the distance must put the knob at 123 + 96 = 219. The gold is then looked for round the
    // knob's real position, x 213..224, so a wrong place fails here and a missing picture fails
    // there.
    EXPECT_FLOAT_EQ(knob, 123 + 96);
    EXPECT_TRUE(regionHas(*picture, {knob - 6, 277, 12, 8}, gold)) << "the gold knob";
    EXPECT_TRUE(regionHas(*picture, {416, 100, 8, 50}, [](Color4B c) { return c.r < 100 && c.g < 70 && c.b < 50; }))
        << "the vertical groove";
    // The area is centred on (420, 160), where the bar was placed. As 160 is half of 320, it is
    // the same height counted from the top or from the bottom.
    EXPECT_TRUE(regionHas(*picture, {414, 150, 12, 20}, gold)) << "its knob";
}

// Every question the common dialogs ask in the game, each in its dialog, in the test's language:
// the layout check finds a question its dialog cuts or lets run out.
TEST_F(GalleryTest, EveryQuestionFitsItsDialog) {
    const auto text = [](const char* key) { return GameResources::textOf(key); };
    const std::string name = said("Eleanor", "Thảo Nguyên");
    struct Alert {
        const char* shot;
        std::string title, message;
        std::vector<std::string> buttons;
    };
    // In each row the first button is the one that declines, which the loop below relies on.
    // Placeholders are filled with long values so that the text is tried at its widest: 2147483647
    // is the largest signed 32-bit number, and the amount beside it is a hundred times that.
    const std::vector<Alert> alerts{
        {"question-boy.png", "", text("SEX_CONFIRM_MALE"), {text("NO"), text("YES")}},
        {"question-girl.png", "", text("SEX_CONFIRM_FEMALE"), {text("NO"), text("YES")}},
        {"question-sign-out.png", "", text("SIGNOUT_CONFIRM"), {text("CANCEL"), text("OK")}},
        {"question-market-buy.png", text("CHO_TROI_CONFIRM_TITLE"),
         text("CHO_TROI_CONFIRM_BUY") + "\n" + text("CHO_TROI_CONFIRM_BUY_FEMALE"), {text("CANCEL"), text("OK")}},
        {"question-market-sell.png", text("CHO_TROI_CONFIRM_TITLE"), formatText(text("CHO_TROI_CONFIRM_SELL"), {"99999", "99999"}),
         {text("CANCEL"), text("OK")}},
        {"question-sms.png", "", formatText(text("SEND_SMS_CONFIRM"), {"50000", "8785", "TAVIX GOLD50"}),
         {text("CANCEL"), text("OK")}},
        {"question-card.png", "", formatText(text("CARD_CONFIRM"), {"heron", "36254178904", "1234********5678"}),
         {text("CANCEL"), text("OK")}},
        {"question-exchange.png", "", formatText(text("EXCHANGE_CONFIRM"), {"2147483647", "214748364700"}),
         {text("CANCEL"), text("OK")}},
    };
    for (const auto& alert : alerts) {
        auto dialog = AlertDialog::show(alert.title, alert.message, alert.buttons, nullptr);
        settle();
        // A failed screenshot is reported with its file name and the loop goes on, so one run
        // shows the questions that fail and not just the first.
        EXPECT_TRUE(shot(alert.shot)) << alert.shot;
        // Button 0 is NO or CANCEL. The dialog is pressed away and settled before the next is
        // shown, so that two questions do not end up in one screenshot.
        dialog->press(0);
        settle();
    }

    auto confirm = std::make_shared<ConfirmDialog>(LifeGuard{}, [] {});
    // One dialog asks both questions, which also shows that it can be opened again after closing.
    // Both pairs must have the same type, a literal and a std::string, or the braced list does not
    // compile.
    for (const auto& [file, question] : {std::pair{"question-kick.png", formatText(text("KICK_CONFIRM"), {name})},
                                         std::pair{"question-leave.png", text("LEAVEGAME_CONFIRM")}}) {
        confirm->showWithText(question);
        settle();
        EXPECT_TRUE(shot(file)) << file;
        confirm->closeDialog();
        settle();
    }
    // This owner also serves the notices and the workshop popups below, so it has to outlive them
    // all.
    auto owner = std::make_shared<int>(0);
    auto unfriend = std::make_shared<UnFriendConfirmDialog>(owner, [] {});
    unfriend->showWithPlayerName(name, 2005);
    settle();
    EXPECT_TRUE(shot("question-unfriend.png"));
    unfriend->closeDialog();
    settle();

    // The keepers' questions and offers, the longest the game asks on the notice frame.
    for (const auto& [file, key] : {std::pair{"question-flea.png", "ASK_FLEA"}, std::pair{"question-gold.png", "SHOP_NOT_ENOUGH_GOLD"},
                                    std::pair{"question-stone-gold.png", "UPGRADE_NOT_ENOUGH_STONE_GOLD"},
                                    std::pair{"question-tutorial.png", "ASK_GOTO_TUTORIAL"}}) {
        // Each question gets a new notice, with a picture of the same size as in the notice's own
        // test, so the text has the same room beside it.
        auto notice = std::make_shared<NPCWithTextDialog>();
        notice->setNPCWithImg(solidPicture(200, 360, {60, 140, 200, 255}));
        notice->setContent(text(key));
        notice->setTarget(owner, [] {});
        notice->addToOpenGLView();
        settle();
        EXPECT_TRUE(shot(file)) << file;
        notice->closeDialog();
        settle();
    }

    // The workshop's confirmation in four modes (the reset's, which waits for its preview, is the
    // workshop gallery's), the names as long as names come.
    PopupView::Confirmation row;
    row.myItemPicture = "i_icon_vang.png";
    row.myItemName = said("Flame orb staff", "Gậy cầu lửa");
    row.gold = 20;
    row.stone = 600;
    const auto confirmation = [&](const char* file, const char* title, const char* message, const auto& mode) {
        // Works on a copy, so what one mode fills in does not turn up in the next screenshot. The
        // mode runs last and can add to or replace the common values.
        PopupView::Confirmation r = row;
        r.title = text(title);
        r.text = text(message);
        mode(r);
        auto popup = PopupView::workshopConfirmation();
        gl().addSubview(popup);
        popup->setTitle(r, owner, [](Button&) {});
        settle();
        EXPECT_TRUE(shot(file)) << file;
        popup->removeFromSuperview();
    };
    confirmation("question-workshop-look.png", "UPGRADE_TRANSFORM_CLOTHES_TITLE", "UPGRADE_TEXT_TRANSFORM_ITEM",
                 [&](PopupView::Confirmation& r) {
                     r.transformItemPicture = "i_icon_vang.png";
                     r.transformItemName = said("Queen's crown", "Vương miện hoàng hậu");
                 });
    confirmation("question-workshop-level.png", "UPGRADE_TRANSFORM_LEVEL_TITLE", "UPGRADE_TEXT_TRANSFORM_ITEM",
                 [](PopupView::Confirmation& r) { r.transforItemLevel = 12; });
    // Adds nothing to the common row: this mode is shown with just the item, its name and the two
    // prices.
    confirmation("question-workshop-strengthen.png", "UPGRADE_CUONGHOA_TITLE", "UPGRADE_TEXT_CUONGHOA_ITEM",
                 [](PopupView::Confirmation&) {});
    confirmation("question-workshop-magic.png", "UPGRADE_KHAMNAM_TITLE", "UPGRADE_TEXT_KHAMNAM_ITEM",
                 [&](PopupView::Confirmation& r) {
                     r.khamNamInfo = text("UPGRADE_MAGIC_INFO_WITH_TYPE_101");
                     r.magicImage = layoutPicture("UPGRADE_INFO_MAGIC_ITEM_ICON_101");
                 });
}

TEST_F(GalleryTest, TheBusyOverlayOverEverything) {
    // The toast is put up before the overlay, so that there is something for the overlay to cover.
    Toast::makeText("Waiting", 4);
    auto& overlay = views::LoginLoadingView::getInstance();
    overlay.changeText(said("Loading your character", "Đang tải nhân vật"));
    frames(10);
    auto picture = shot("busy.png");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(regionHas(*picture, {210, 130, 60, 60}, [](Color4B c) { return c.r < 150 && c.g > 200 && c.b > 230; }))
        << "the clock's cyan hand";
    EXPECT_TRUE(regionHas(*picture, {140, 196, 200, 20}, [](Color4B c) {
        return std::abs(c.r - 114) < 30 && std::abs(c.g - 149) < 30 && std::abs(c.b - 174) < 30;
    })) << "the caption";
    // The last subview is drawn on top, so the overlay must be last even with the toast present.
    // The cast makes both sides plain View pointers for the comparison.
    EXPECT_EQ(gl().subviews().back().get(), static_cast<View*>(&overlay));
    // Rows 200..264 take in the place where the toast's gold text shows in the controls
    // screenshot. The caption crosses the same area, but its blue of about 174 is too high to
    // count as gold.
    EXPECT_FALSE(regionHas(*picture, {150, 200, 180, 65}, gold)) << "the toast lies under the night sky";
    EXPECT_TRUE(regionHas(*picture, {0, 0, 40, 40}, [](Color4B c) { return c.b > c.r && c.b < 120 && c.g < 80; }))
        << "the overlay's sky, over all the screen";
}

}  // namespace
}  // namespace tavix::views::test
