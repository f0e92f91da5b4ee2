// The workshop's confirmation pop-up: the layout each mode's arguments choose, the buttons that
// carry the action (OK, or the two choices with their tags and captions), the price it shows,
// and the reset's preview asked for and filled in.

#include "ViewsFixture.h"

#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "core/resources/ResourceCache.h"
#include "net/GlobalService.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/Pump.h"
#include "support/RecordingClient.h"
#include "support/ResourceFolder.h"
#include "views/InfoView.h"
#include "views/PopupView.h"

namespace tavix::views::test {
namespace {

using namespace platform;
using namespace platform::ui;
using Confirmation = PopupView::Confirmation;

// Takes the expected rectangle from the layout table by key, so these checks name the place a view
// should take and need no change when the table's numbers do.
Rect rectOf(const char* key) { return GameController::getResourceRectByKey(key); }

// Puts a recording client in the place of the network session, so that a test can read what a
// pop-up sends, and collects the tags of the buttons that reached the action.
class WorkshopConfirmationTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        GlobalService::getInstance().setSession(&client);
    }
    void TearDown() override {
        // The session points to a member of this fixture while the service is a singleton that
        // outlives it. It is taken away first, so nothing in the base tear-down can reach the
        // client through it.
        GlobalService::getInstance().setSession(nullptr);
        ViewsTest::TearDown();
    }
    // The least a pop-up needs: the player's own item and both prices. As it stands it chooses the
    // stat increase; a test adds a target, a level, a magic text or an item to choose another
    // layout.
    static Confirmation row() {
        Confirmation r;
        r.title = "Title";
        r.text = "Go on?";
        r.myItemPicture = "i_icon_vang.png";
        r.myItemName = "Oak staff";
        r.gold = 20;
        r.stone = 600;
        return r;
    }
    // The pop-up set up with `r`, recording which button reached the action.
    std::shared_ptr<PopupView> setUp(const Confirmation& r) {
        auto popup = PopupView::workshopConfirmation();
        gl().addSubview(popup);
        // `pressed` belongs to the fixture and gathers the tags from every pop-up set up in a
        // test, in the order pressed. A test that wants one pop-up's presses alone clears it
        // first.
        popup->setTitle(r, owner, [this](Button& button) { pressed.push_back(button.tag()); });
        return popup;
    }
    // Compares the textures themselves, which relies on asking twice for one picture by name
    // giving the same texture.
    static bool portrayedBy(const PopupView& popup, const char* picture) {
        return popup.npcView()->image().texture() == views::picture(picture).texture();
    }

    tavix::testing::RecordingClient client;
    // Goes along with each action handed to a pop-up. As a fixture member it lives through the
    // whole test.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<int> pressed;
};

// Starts with a pop-up that has had no set-up, then sets up one for each mode and checks every
// part that a mode may show or hide, so that a part left over from another layout is caught as
// well.
TEST_F(WorkshopConfirmationTest, EachModeLaysOutWhatItsArgumentsChoose) {
    auto popup = PopupView::workshopConfirmation();
    EXPECT_FALSE(popup->confirmButton(0)->isHidden()) << "both choices show until a set-up";
    EXPECT_TRUE(popup->infoView()->isHidden());
    EXPECT_EQ(popup->subviews().back().get(), popup->okButton()) << "OK in front";
    EXPECT_EQ(popup->confirmButton(0)->frame().origin.y, 250);

    Confirmation clothes = row();
    clothes.transformItemPicture = "i_icon_da.png";
    clothes.transformItemName = "Witch hat";
    Confirmation level = row();
    level.transforItemLevel = 3;
    // With both a level and a target picture given, the level layout must be chosen: the table
    // below expects the target item hidden and the level line shown.
    level.transformItemPicture = "i_icon_da.png";  // the level wins
    Confirmation magic = row();
    magic.khamNamInfo = "Fire magic";
    Confirmation reset = row();
    reset.itemInfo = std::make_shared<ItemInfo>();
    reset.itemInfo->setInventoryItemId(900);
    const Confirmation stats = row();

    // The flags say what shows, so the loop negates them for isHidden. In each row exactly one of
    // `ok` and `choices` is true: the action hangs either on OK or on the two choices.
    const struct {
        const char* what;
        Confirmation row;
        bool ok, choices, target, levelLine, temp, magicLine, infoView, prices;
        const char* meRect;
        const char* portrait;
        float portraitX;
    } modes[] = {
        {"transfer clothes", clothes, true, false, true, false, true, false, false, true,
         "UPGRADE_TRANSFER_CLOTHES_ME_RECT", "npc_chuyen_hinh_dang.png", 5},
        {"transfer level", level, false, true, false, true, true, false, false, true, "UPGRADE_TRANSFER_CLOTHES_ME_RECT",
         "npc_chuyen_lv.png", 5},
        {"add magic without a card", magic, true, false, false, false, false, true, false, true,
         "UPGRADE_ADD_MAGIC_ME_RECT", "npc_kham_nam.png", -13},
        {"reset", reset, true, false, false, false, false, false, true, false, "UPGRADE_RESET_ME_RECT", "NPC_reset.png", 15},
        {"increase stats", stats, true, false, false, false, false, false, false, true, "UPGRADE_INCREASE_ME_RECT",
         "npc_cuong_hoa.png", 5},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.what);
        // Each pass adds a pop-up of its own and leaves the earlier ones in the view. The checks
        // read this pass's pop-up directly, so the others do not disturb them.
        auto shown = setUp(m.row);
        EXPECT_EQ(shown->textLabel()->text(), "Go on?");
        EXPECT_EQ(shown->okButton()->isHidden(), !m.ok);
        EXPECT_EQ(shown->confirmButton(0)->isHidden(), !m.choices);
        EXPECT_EQ(shown->confirmButton(1)->isHidden(), !m.choices);
        EXPECT_EQ(shown->transformItemView()->isHidden(), !m.target);
        EXPECT_EQ(shown->transformName()->isHidden(), !m.target);
        EXPECT_EQ(shown->transformLevel()->isHidden(), !m.levelLine);
        EXPECT_EQ(shown->tempLabel()->isHidden(), !m.temp);
        EXPECT_EQ(shown->magicItemInfo()->isHidden(), !m.magicLine);
        EXPECT_EQ(shown->infoView()->isHidden(), !m.infoView);
        EXPECT_EQ(shown->goldLabel()->isHidden(), !m.prices);
        EXPECT_EQ(shown->stoneIcon()->isHidden(), !m.prices);
        // No row gives a magicImage, so the card stays hidden in every mode here, the one with the
        // magic text included.
        EXPECT_TRUE(shown->magicIcon()->isHidden());
        EXPECT_EQ(shown->myItemView()->frame(), rectOf(m.meRect));
        EXPECT_TRUE(portrayedBy(*shown, m.portrait));
        EXPECT_EQ(shown->npcView()->frame().origin.x, m.portraitX);
        // The portraits may differ in height, so the bottom edge is checked and not the top.
        EXPECT_EQ(shown->npcView()->frame().maxY(), 320) << "standing on the pop-up's bottom";
    }
}

TEST_F(WorkshopConfirmationTest, TheChoicesCarryTheActionWithTheirTagsAndSayHowTheyPay) {
    Confirmation level = row();
    level.transforItemLevel = 3;
    auto popup = setUp(level);
    EXPECT_EQ(popup->transformLevel()->text(), "Level 3");
    EXPECT_EQ(popup->stoneLabel()->frame(), rectOf("UPGRADE_TRANSFER_LEVEL_STONE_VALUE_RECT"));
    EXPECT_EQ(popup->stoneLabel()->text(), "600");
    EXPECT_EQ(popup->goldLabel()->text(), "20");
    EXPECT_EQ(popup->confirmCaption(0)->text(), "Pay in stone");
    EXPECT_EQ(popup->confirmCaption(1)->text(), "Pay in gold");
    popup->confirmButton(1)->sendActionsForControlEvents(TouchUpInside);
    popup->confirmButton(0)->sendActionsForControlEvents(TouchUpInside);
    // sendActionsForControlEvents is called on the button itself, so being hidden is no
    // protection: the recorded tags stay clean because a set-up with two choices leaves OK without
    // an action.
    popup->okButton()->sendActionsForControlEvents(TouchUpInside);  // hidden, and not wired
    // The second choice was pressed first, so the order 1, 0 shows that each button passes its own
    // tag, and the missing third entry that OK passed nothing.
    EXPECT_EQ(pressed, (std::vector<int>{1, 0}));

    // No gold price: it reads "-" and its choice is off.
    level.gold = std::nullopt;
    // The same level row with its gold emptied. An empty optional is a missing price, unlike a
    // price of 0, and the stone choice stays open.
    auto noGold = setUp(level);
    EXPECT_EQ(noGold->goldLabel()->text(), "-");
    EXPECT_FALSE(noGold->confirmButton(1)->isEnabled());
    EXPECT_TRUE(noGold->confirmButton(0)->isEnabled());

    // An inlay with the element's card: pay the price (0) or use the card (1), the card beside.
    pressed.clear();
    // The magic text alone gives the layout with OK. Adding the card's picture turns it into the
    // one with two choices, with captions of its own.
    Confirmation card = row();
    card.khamNamInfo = "Fire magic";
    card.magicImage = layoutPicture("UPGRADE_INFO_MAGIC_ITEM_ICON_101");
    auto withCard = setUp(card);
    EXPECT_TRUE(withCard->okButton()->isHidden());
    EXPECT_EQ(withCard->confirmCaption(0)->text(), "Pay the price");
    EXPECT_EQ(withCard->confirmCaption(1)->text(), "Use the card");
    EXPECT_FALSE(withCard->magicIcon()->isHidden());
    EXPECT_EQ(withCard->magicIcon()->frame().size, (Size{28, 28})) << "the card at its full size";
    EXPECT_EQ(withCard->stoneLabel()->frame(), rectOf("UPGRADE_ADD_MAGIC_STONE_VALUE_RECT"));
    withCard->confirmButton(1)->sendActionsForControlEvents(TouchUpInside);
    // One entry after the clearing above: the tag of the card's choice, without the presses on the
    // level pop-up.
    EXPECT_EQ(pressed, (std::vector<int>{1}));

    // A second set-up wires its own action in place of the first.
    std::vector<std::string> log;
    auto again = PopupView::workshopConfirmation();
    again->setTitle(row(), owner, [&](Button&) { log.push_back("first"); });
    again->setTitle(row(), owner, [&](Button&) { log.push_back("second"); });
    again->okButton()->sendActionsForControlEvents(TouchUpInside);
    // One press gives one entry, so the second set-up replaced the first action; had it been added
    // beside it, "first" would stand here too.
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
}

// The confirmation has no Cancel: Escape takes it away as a touch outside does, and Return
// never pays, with OK alone (a strengthening) or with the two ways to pay.
TEST_F(WorkshopConfirmationTest, EscapeTakesItAwayAsATouchOutsideAndReturnNeverPays) {
    // The level row gives the two choices and the plain row OK alone, so the loop below covers
    // both ways of wiring the action.
    Confirmation level = row();
    level.transforItemLevel = 3;
    for (const Confirmation& r : {row(), level}) {
        SCOPED_TRACE(r.transforItemLevel == -1 ? "OK alone" : "two ways to pay");
        // Holding the pop-up here keeps it alive once it has left the view, so that its superview
        // can still be asked for after Escape.
        auto popup = setUp(r);
        int dismissed = 0;
        popup->setDismissAction(owner, [&] { ++dismissed; });
        // Lets the opening animation finish, so that the keys meet a pop-up at rest. The second
        // settle does the same for anything Return might have started, before the check that the
        // pop-up is still there.
        settle();
        platform::Director::instance().keyDown(KeyReturn);
        settle();
        EXPECT_NE(popup->superview(), nullptr);
        platform::Director::instance().keyDown(KeyEscape);
        // Checked without settling first: Escape takes the pop-up out of the view at once, not at
        // the end of an animation.
        EXPECT_EQ(popup->superview(), nullptr);
        EXPECT_EQ(dismissed, 1);
        EXPECT_TRUE(pressed.empty());
    }
}

// Follows one reset from its request to the answer: the set-up sends for the preview, the panel
// stays empty meanwhile, and updateWithItemInfo fills it in, as the arriving answer would.
TEST_F(WorkshopConfirmationTest, AResetAsksForItsPreviewAndShowsItWhenItComes) {
    Confirmation reset = row();
    reset.itemInfo = std::make_shared<ItemInfo>();
    reset.itemInfo->setInventoryItemId(900);
    auto popup = setUp(reset);
    // Setting the pop-up up is enough to send the request, and it goes out once.
    ASSERT_EQ(client.sent.size(), 1u);
    // A copy, since reading moves through the message. The fields have to be read in the order
    // they were written: the byte, then the item's inventory id, after which nothing may be left.
    Message request = client.sent[0];
    EXPECT_EQ(request.commandId(), 46);
    EXPECT_EQ(request.readByte(), 23);
    EXPECT_EQ(request.readInt(), 900);
    EXPECT_FALSE(request.available());
    // The reset has no rectangle of its own for OK but shifts the clothes transfer's: 16 to the
    // left, 12 down and 4 smaller each way. From 100, 200, 60, 30 it would become 84, 212, 56, 26.
    const Rect ok = rectOf("UPGRADE_TRANSFER_CLOTHES_OK_RECT");
    EXPECT_EQ(popup->okButton()->frame(),
              (Rect{ok.origin.x - 16, ok.origin.y + 12, ok.size.width - 4, ok.size.height - 4}));
    EXPECT_EQ(popup->infoView()->lbItemName()->text(), "") << "empty until the preview";

    // Item pictures are read off the main thread; compared before they are in place, the view
    // would not yet show the one expected.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    const auto ownPicture = tavix::testing::pictureReadFor("i_icon_vang.png", kItemPicturePixels);
    ASSERT_NE(ownPicture, nullptr);
    EXPECT_EQ(popup->myItemView()->image().texture(), ownPicture) << "the item's own picture";

    // The reset takes the item back to another look: the preview shows that one, by name, stats
    // and picture.
    tavix::testing::cacheResourceFolder(tavix::testing::standinResourceFolder(), {"item"});
    auto after = std::make_shared<ItemInfo>();
    after->setItemName("Wizard hat");
    // The picture expected further down is looked up by this same id, so the two must change
    // together.
    after->setItemIdForImage(61);
    after->setItemLevelRequire(1);
    after->setAttack(10);
    popup->updateWithItemInfo(after);
    EXPECT_EQ(popup->infoView()->lbItemName()->text(), "Wizard hat");
    EXPECT_EQ(popup->infoView()->statLine(0)->text(), "10 + 0%");
    const std::string yielded = GameResources::getItemObject(61);
    // Without this check a missing picture would turn the comparison below into one of the
    // fallback with itself, which says nothing about the item.
    ASSERT_NE(yielded, ResourceCache::kFallback) << "the stand-in's picture is among the downloads";
    // The update asks for another picture, so the wait has to be repeated; the first one covered
    // the item's own picture alone.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    const auto yieldedPicture = tavix::testing::pictureReadFor(yielded, kItemPicturePixels);
    ASSERT_NE(yieldedPicture, nullptr);
    EXPECT_EQ(popup->myItemView()->image().texture(), yieldedPicture) << "the yielded item's picture";

    // A notification has no panel and lets the preview pass.
    auto notice = PopupView::initPopupWith_NPCImageResource("UPGRADE_NPC_RESET_ITEMS");
    // This kind of pop-up has a null infoView, so the update must get by without a panel to fill.
    notice->updateWithItemInfo(after);
    EXPECT_EQ(notice->infoView(), nullptr);
    // The other set-ups ask for nothing.
    client.sent.clear();
    setUp(row());
    // The reset's own request was cleared just above, so whatever stood here would have come from
    // this set-up, which has no itemInfo.
    EXPECT_TRUE(client.sent.empty());
}

}  // namespace
}  // namespace tavix::views::test
