// The shop's and the bag's own views: the type tabs, the buy or sell dialog, the magic stone
// amount dialog, and the item panel with its gear, stone and player panels.

#include "ShopFixture.h"

#include "platform/engine/Overlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "shop/BuyOrSellItemView.h"
#include "shop/GearInfoView.h"
#include "shop/MagicItemBuyView.h"
#include "shop/MarketItemInfo.h"
#include "shop/MarketSelectType.h"
#include "shop/ShopUserInfoView.h"
#include "shop/StoneInfoView.h"

namespace tavix::shop::test {
namespace {

using namespace platform;
using namespace platform::ui;

// A view that was never made counts as not shown, so the tests can ask about views that exist only
// after first use.
bool shown(const View* view) { return view && !view->isHidden(); }

// ---- the type tabs

class TypeTabsTest : public ShopTest {
protected:
    // Each callback notes its own name and the type read at that moment. A tab wired to the wrong
    // action, or an action run before the type has changed, would give a different string.
    void SetUp() override {
        ShopTest::SetUp();
        tabs.setTarget(
            guard, [this] { sent.push_back("hat " + std::to_string(tabs.showType())); },
            [this] { sent.push_back("clothes " + std::to_string(tabs.showType())); },
            [this] { sent.push_back("staff " + std::to_string(tabs.showType())); },
            [this] { sent.push_back("hair " + std::to_string(tabs.showType())); },
            [this] { sent.push_back("stone " + std::to_string(tabs.showType())); });
    }
    MarketSelectType tabs;
    // Stands for the owner of the tabs. Resetting it is how a test lets the owner go while the
    // callbacks are still set.
    std::shared_ptr<View> guard = make<View>();
    std::vector<std::string> sent;
};

TEST_F(TypeTabsTest, EachTabIsItsItemTypeAndStandsAtItsCornerInTwoRows) {
    MarketSelectType fresh;
    // -1 is needed for "nothing chosen", because 0 is already the staff's type.
    EXPECT_EQ(fresh.showType(), -1) << "nothing is selected before the first choice";
    EXPECT_EQ(fresh.frame().origin, (Point{346, 252}));
    const struct {
        std::int32_t type;
        const char* action;
        Point corner;  // in the owner's view
    } cases[] = {{ItemInfo::kHat, "hat 2", {346, 252}},        {ItemInfo::kClothes, "clothes 1", {389, 252}},
                 {ItemInfo::kStaff, "staff 0", {430, 252}},     {ItemInfo::kHair, "hair 3", {346, 285}},
                 {ItemInfo::kMagicStone, "stone 4", {389, 285}}};
    for (const auto& c : cases) {
        Button* tab = tabs.tabOfType(c.type);
        ASSERT_NE(tab, nullptr);
        // A null target view gives the corner in outer coordinates, so the tabs' own position is
        // included: the hat tab stands at the tabs' origin, and the second row is 33 points below.
        EXPECT_EQ(tab->convertPoint({0, 0}, nullptr), c.corner) << c.action;
        // Despite its name this call also runs the action, as long as the type really changes.
        // Each row picks a different tab, so each one sends.
        tabs.setDefaultType(c.type);
        EXPECT_EQ(sent.back(), c.action) << "the action runs after showType has changed";
        for (const auto& other : cases) EXPECT_EQ(tabs.tabOfType(other.type)->isSelected(), other.type == c.type);
    }
    // Tab 0 is the rightmost of the first row and tab 3 stands in the second, so their edges give
    // the full width and height. Tabs reaching outside the frame could miss touches.
    EXPECT_EQ(tabs.frame().size, (Size{tabs.tabOfType(0)->frame().maxX(), tabs.tabOfType(3)->frame().maxY()}));
}

TEST_F(TypeTabsTest, OnlyAChangeOfTabIsSent) {
    tabs.setDefaultType(ItemInfo::kStaff);
    tabs.wardTouched();               // the selected tab again
    tabs.setDefaultType(0);           // and once more
    // Valid types run from 0 to 4. Both 5 and -1 must leave the selection alone instead of
    // clearing it.
    tabs.setDefaultType(5);           // no such tab
    tabs.setDefaultType(-1);
    EXPECT_EQ(sent, std::vector<std::string>{"staff 0"});
    EXPECT_EQ(tabs.showType(), 0);
    EXPECT_TRUE(tabs.tabOfType(0)->isSelected());

    guard.reset();  // the owner has gone: the selection still moves, nothing is called
    tabs.hairTouched();
    EXPECT_EQ(tabs.showType(), 3);
    EXPECT_EQ(sent.size(), 1u);
    // Without any target set, a touch must still move the selection and call nothing.
    MarketSelectType untargeted;
    untargeted.magicTouched();
    EXPECT_EQ(untargeted.showType(), 4);
}

// ---- the buy or sell dialog

TEST_F(ShopTest, TheBuyDialogShowsThePricesTheItemHasAndOnlyOkRunsTheOwnersAction) {
    int oks = 0;
    auto owner = make<View>();
    auto shownDialog = make<BuyOrSellItemView>(owner, [&oks] { ++oks; });
    BuyOrSellItemView& dialog = *shownDialog;
    // The gold row needs a price of at least 1. The stone row shows when its price is set, or when
    // there is no gold row, so the dialog always has one price. For -5 and 20, gold drops out and
    // 20 stones remain.
    const struct {
        std::int32_t gold, stone;
        bool goldShown, stoneShown;
        const char* goldText;
        const char* stoneText;
    } cases[] = {
        {0, 0, false, true, "", "0"},      // no price at all: the stone price 0
        {50, 0, true, false, "50", ""},
        {0, 300, false, true, "", "300"},
        {50, 300, true, true, "50", "300"},
        {-5, 20, false, true, "", "20"},   // below 1 counts as no gold price
    };
    for (const auto& c : cases) {
        auto staff = item(81, ItemInfo::kStaff);
        staff->setItemGoldCost(c.gold);
        staff->setItemCost(c.stone);
        // One dialog serves all the rows, so a price hidden by one item has to be shown again for
        // the next that has it.
        dialog.showWithItemInfo(*staff, "Buy it?");
        const std::string what = std::to_string(c.gold) + "/" + std::to_string(c.stone);
        EXPECT_EQ(shown(dialog.goldImageView()), c.goldShown) << what;
        EXPECT_EQ(shown(dialog.goldAmount()), c.goldShown) << what;
        EXPECT_EQ(shown(dialog.stoneImageView()), c.stoneShown) << what;
        if (c.goldShown) {
            EXPECT_EQ(dialog.goldAmount()->text(), c.goldText) << what;
        }
        if (c.stoneShown) {
            EXPECT_EQ(dialog.stoneAmount()->text(), c.stoneText) << what;
        }
        if (c.goldShown && c.stoneShown) {
            EXPECT_LT(dialog.stoneImageView()->frame().minY(), dialog.goldImageView()->frame().minY())
                << "the stone row above the gold row";
            EXPECT_EQ(dialog.stoneImageView()->frame().minX(), dialog.goldImageView()->frame().minX());
        }
    }
    EXPECT_EQ(dialog.informText()->text(), "Buy it?");
    EXPECT_EQ(dialog.itemName()->text(), "item 81");

    tap(*dialog.okButton());
    tap(*dialog.okButton());
    EXPECT_EQ(oks, 2) << "each OK runs the action";
    EXPECT_TRUE(dialog.isShow()) << "the dialog does not close by itself";

    // Return leaves the question (its OK is a yes).
    platform::Director::instance().keyDown(platform::KeyReturn);
    EXPECT_EQ(oks, 2);
    EXPECT_TRUE(dialog.isShow());

    // A result is a notice with its own OK, which Return presses: it closes the notice and runs
    // nothing else. Escape does the same.
    dialog.showTextOnly("Purchase complete.");
    // The notice hides the item part as a whole, and the next showing with an item has to reverse
    // that, which is checked further down.
    EXPECT_FALSE(shown(dialog.showItemView())) << "the item, its prices and OK go";
    EXPECT_TRUE(shown(dialog.textOnlyLabel()));
    EXPECT_EQ(dialog.textOnlyLabel()->text(), "Purchase complete.");
    ASSERT_NE(dialog.textOnlyOkButton(), nullptr);
    EXPECT_TRUE(shown(dialog.textOnlyOkButton())) << "a notice has its OK";
    EXPECT_EQ(dialog.textOnlyOkButton()->currentTitle(), GameResources::textOf("OK"));
    platform::Director::instance().keyDown(platform::KeyReturn);
    EXPECT_FALSE(dialog.isShow());
    EXPECT_EQ(oks, 2);
    dialog.showTextOnly("Sold.");
    platform::Director::instance().keyDown(platform::KeyEscape);
    EXPECT_FALSE(dialog.isShow());
    // The same dialog returns from notice to question: both notice views must go, or two OK
    // buttons would be offered.
    dialog.showWithItemInfo(*item(82, ItemInfo::kHat), "Buy it?");
    EXPECT_TRUE(shown(dialog.showItemView()));
    EXPECT_FALSE(shown(dialog.textOnlyLabel()));
    EXPECT_FALSE(shown(dialog.textOnlyOkButton()));
    // The dialog outlives its owner here. Its OK must see that the owner has gone before running
    // the action, which may use the owner's data.
    owner.reset();
    tap(*dialog.okButton());
    EXPECT_EQ(oks, 2) << "nothing runs once the owner has gone";
}

// ---- the magic stone amount dialog

class StoneDialogTest : public ShopTest {
protected:
    // Keys come before text, so a row can delete first and then type. The field has to take the
    // focus before it accepts either. Text goes in at the end: the "1" already there and a typed
    // "2" make "12".
    void type(std::initializer_list<int> keys, const std::string& text) {
        TextField& field = *keep->inputAmount();
        ASSERT_TRUE(field.becomeFirstResponder());
        for (int key : keys) field.keyDown(key);
        if (!text.empty()) field.insertText(text);
    }
    void SetUp() override {
        ShopTest::SetUp();
        keep = make<MagicItemBuyView>(owner, [this] { ++oks; });
    }
    // Created before SetUp runs, so the dialog can be tied to it. It stays alive through the test,
    // which keeps OK working.
    std::shared_ptr<View> owner = make<View>();
    int oks = 0;
    std::shared_ptr<MagicItemBuyView> keep;
};

TEST_F(StoneDialogTest, EveryShowingStartsAtOneAndEveryEditRecomputesAmountAndTotalsFromTheFieldsText) {
    auto stone = item(199, ItemInfo::kMagicStone);
    stone->setItemCost(50);
    // The stone costs 50, so 12 of them are 600. The limit of four digits cuts the field's text
    // itself: "56789" becomes "5678", and 5678 x 50 is 283900. "2345" typed after the "1" gives
    // "12345", cut to "1234". The second backspace meets an empty field and changes nothing.
    const struct {
        std::initializer_list<int> keys;
        const char* typed;
        const char* field;
        std::int32_t amount;
        const char* total;
    } cases[] = {
        {{}, "", "1", 1, "50"},                                 // as shown
        {{}, "2", "12", 12, "600"},
        {{KeyBackspace, KeyBackspace}, "", "", 0, "0"},        // an empty field
        {{KeyBackspace, KeyBackspace}, "56789", "5678", 5678, "283900"},  // cut back to four digits
        {{}, "2345", "1234", 1234, "61700"},                   // typing on past four digits
    };
    for (const auto& c : cases) {
        // Every round starts from "1" again whatever the last one left, so the rows do not depend
        // on each other.
        keep->showWithItemInfo(*stone, "How many?");
        type(c.keys, c.typed);
        EXPECT_EQ(keep->inputAmount()->text(), c.field) << c.typed;
        EXPECT_EQ(keep->itemAmount(), c.amount) << c.typed;
        EXPECT_EQ(keep->stoneAmount()->text(), c.total) << c.typed;
        EXPECT_FALSE(shown(keep->goldAmount()));
        // Ends the editing, so that the next round takes the focus afresh.
        keep->hideKeyBoard();
    }
    // The last row left 1234 in the field, so text and amount are both seen to go back to 1.
    keep->showWithItemInfo(*stone, "How many?");
    EXPECT_EQ(keep->inputAmount()->text(), "1");
    EXPECT_EQ(keep->itemAmount(), 1);
}

// A total past the price rule shows "-": it is no price the shop asks.
TEST_F(StoneDialogTest, BothPricesShowOnTwoRowsAndBigTotalsStayWholeWithinThePriceRule) {
    auto stone = item(223, ItemInfo::kMagicStone);
    // The single price still fits in 32 bits but its product does not, so the multiplication has
    // to be done in 64.
    stone->setItemGoldCost(2'000'000'000);
    stone->setItemCost(3);
    keep->showWithItemInfo(*stone, "How many?");
    EXPECT_TRUE(shown(keep->goldAmount()) && shown(keep->stoneAmount()));
    EXPECT_LT(keep->stoneImageView()->frame().minY(), keep->goldImageView()->frame().minY()) << "one row each";
    // The "1" is removed first, so that the four nines fit within the four digits. The stone total
    // is 9999 x 3, or 29997.
    type({KeyBackspace}, "9999");
    EXPECT_EQ(keep->goldAmount()->text(), "-") << "9999 x 2,000,000,000, in 64 bits, is past the rule";
    EXPECT_EQ(keep->stoneAmount()->text(), "29997");
    // The label gives up the number but the total keeps it whole: the price rule limits what is
    // shown, not what is computed.
    EXPECT_EQ(keep->goldTotal(), 19'998'000'000'000);

    // Without a stone price only the gold row is left, and the dialog reports gold as the
    // currency.
    auto goldOnly = item(241, ItemInfo::kMagicStone);
    goldOnly->setItemGoldCost(7);
    keep->hideKeyBoard();
    keep->showWithItemInfo(*goldOnly, "How many?");
    EXPECT_TRUE(shown(keep->goldAmount()));
    EXPECT_FALSE(shown(keep->stoneAmount()));
    EXPECT_TRUE(keep->useGold());
    // Typed after the "1" this makes 13, and 13 x 7 is 91.
    type({}, "3");
    EXPECT_EQ(keep->goldAmount()->text(), "91");
}

TEST_F(StoneDialogTest, ATouchWhileTheAmountIsEditedOnlyEndsTheEditing) {
    platform::ui::Window::setKeyboardHeight(162);  // a phone's keyboard, which the dialog rises above
    keep->showWithItemInfo(*item(199, ItemInfo::kMagicStone), "How many?");
    // The showing has to finish moving before positions are read, and so does each later rise and
    // fall.
    settle();
    // No keys and no text: this only puts the field into editing.
    type({}, "");
    EXPECT_TRUE(keep->showKeyboard());
    settle();
    EXPECT_EQ(keep->frame().origin.y, -MagicItemBuyView::kKeyboardLift) << "the dialog stands higher while editing";
    const ViewTouch outside{1, {5, 5}, {5, 5}, {5, 5}};
    keep->touchesBegan(outside);
    settle();
    EXPECT_FALSE(keep->showKeyboard());
    EXPECT_FALSE(keep->inputAmount()->isEditing());
    EXPECT_TRUE(keep->isShow()) << "the first touch only ends the editing";
    EXPECT_EQ(keep->frame().origin.y, 0);
    // The same touch now finds no editing to end, so it closes the dialog.
    keep->touchesBegan(outside);
    EXPECT_FALSE(keep->isShow());
    tap(*keep->okButton());
    EXPECT_EQ(oks, 1);
}

// ---- the item panel

TEST_F(ShopTest, GearPanelWritesStatsWithTheirExtrasAndBothPrices) {
    GearInfoView panel(true, {217, 0}, {0, 0});
    auto hat = item(61, ItemInfo::kHat);
    // The number after the plus is the extra in percent: 12 with 5 reads "12+5%". An extra of 0 is
    // still written, and just -1 leaves it out, so the stat of -4 stands alone. Stats never set
    // read "0+0%".
    hat->setItemName("Wizard hat");
    hat->setAttack(12);
    hat->setExtraAttack(5);
    hat->setDefend(3);                 // extra 0: still written
    hat->setHp(-4);
    hat->setExtraHp(-1);               // -1: the percentage is left out
    hat->setStrength(2);
    hat->setExtraStrength(7);
    hat->setItemGoldCost(0);
    hat->setItemCost(200);
    panel.resetItemInfo(hat.get());
    EXPECT_TRUE(shown(&panel));
    EXPECT_EQ(panel.itemNameLabel()->text(), "Wizard hat");
    const struct {
        GearInfoView::Line line;
        const char* text;
    } lines[] = {{GearInfoView::kAttack, "12+5%"}, {GearInfoView::kDefend, "3+0%"},    {GearInfoView::kHp, "-4"},
                 {GearInfoView::kStrength, "2+7%"}, {GearInfoView::kAccuracy, "0+0%"}, {GearInfoView::kEvade, "0+0%"},
                 {GearInfoView::kStone, "200"},     {GearInfoView::kGold, "0"}};
    for (const auto& l : lines) EXPECT_EQ(panel.line(l.line)->text(), l.text);
    EXPECT_EQ(panel.line(GearInfoView::kAttack)->frame().origin, (Point{16, 25}));
    // One digit is 7 points wide here, so the frame follows the text and not a fixed column.
    EXPECT_EQ(panel.line(GearInfoView::kGold)->frame().size.width, 7.0f) << "a price is sized to its number";

    panel.resetItemInfo(nullptr);
    EXPECT_FALSE(shown(&panel)) << "no item: the whole panel, name plate included, is hidden";
}

TEST_F(ShopTest, TheSummaryRowLaysOutLevelStrengthenAndMagicAndShowsThemAgainAfterAnItemWithout) {
    // The width of 124 decides the centred case below: half of it is 62, and half of the 28 points
    // of text is 14, so the level starts at 48.
    ItemInfoView row(0, 11, 124);
    // For both values -1 means that the item has none, while a strengthen of 0 is still shown. The
    // order matters: magic, none, magic again makes views that were hidden come back. A levelX of
    // -1 only tells the loop not to check the position.
    const struct {
        const char* what;
        std::int32_t strengthen, magicLevel;
        bool strengthenShown, magicShown;
        const char* magicText;
        float levelX;
    } cases[] = {
        {"magic", 3, 2, true, true, "2(10%+5%)", 5},
        {"neither", -1, -1, false, false, "", 62 - 14},    // "Lv 7" (28 points) centred
        {"strengthen only", 0, -1, true, false, "", -1},   // 0 still shows the icon and the 0
        {"magic again", 1, 4, true, true, "4(10%+5%)", 5},
    };
    for (const auto& c : cases) {
        // The 10 and the 5 are the two percentages in the magic text, so level 2 reads
        // "2(10%+5%)". With magic beside it the level moves to the left edge at 5.
        row.resetWithLevel(7, c.strengthen, c.magicLevel, 10, 5, 102);
        EXPECT_EQ(row.itemLevelLabel()->text(), "Lv 7") << c.what;
        EXPECT_EQ(shown(row.inscreaseStat()), c.strengthenShown) << c.what;
        EXPECT_EQ(shown(row.itemIncreaseStat()), c.strengthenShown) << c.what;
        EXPECT_EQ(shown(row.magicImageView()), c.magicShown) << c.what;
        EXPECT_EQ(shown(row.itemMagicStat()), c.magicShown) << c.what;
        if (c.magicShown) {
            EXPECT_EQ(row.itemMagicStat()->text(), c.magicText) << c.what;
        }
        if (c.levelX >= 0) {
            EXPECT_EQ(row.itemLevelLabel()->frame().minX(), c.levelX) << c.what;
        }
    }
}

TEST_F(ShopTest, StonePanelShowsNameDescriptionAndBothPricesOrNothing) {
    StoneInfoView panel(Rect(0, 0, 128, 215));
    auto stone = item(223, ItemInfo::kMagicStone);
    stone->setItemName("Boss passport");
    stone->setItemDescription("Opens the gate.");
    stone->setItemCost(100);
    panel.resetItemInfo(stone.get());
    EXPECT_EQ(panel.itemNameLabel()->text(), "Boss passport");
    EXPECT_EQ(panel.itemDescriptionLabel()->text(), "Opens the gate.");
    EXPECT_EQ(panel.stoneItem()->text(), "100");
    // Unlike the buy dialog, this panel lists both currencies even when one was never set.
    EXPECT_EQ(panel.goldItem()->text(), "0") << "a gold price of 0 is still a line";
    EXPECT_TRUE(shown(panel.goldView()) && shown(panel.stoneView()));
    // No item empties the texts and hides the price lines with their icons, so nothing of the last
    // stone is left to read.
    panel.resetItemInfo(nullptr);
    EXPECT_EQ(panel.itemNameLabel()->text(), "");
    EXPECT_EQ(panel.itemDescriptionLabel()->text(), "");
    EXPECT_FALSE(shown(panel.goldItem()) || shown(panel.stoneItem()) || shown(panel.goldView()) || shown(panel.stoneView()));
}

TEST_F(ShopTest, PlayerPanelShowsWholeBalancesAndEveryExtra) {
    // The origin is the second point seen from the first: 217 - 217 is 0 and 103 - 0 is 103. The
    // panel is placed inside a parent that itself stands at 217.
    ShopUserInfoView panel({217, 0}, {217, 103});
    EXPECT_EQ(panel.frame().origin, (Point{0, 103}));
    Player player;
    player.setAttack(40);
    player.setStreng(100);
    player.setExtraSrength(15);
    // Five thousand million does not fit in 32 bits, so the balance has to stay 64 bits wide all
    // the way to the label.
    player.setGameMoney(5'000'000'000LL);
    // A negative balance is written as it is, not raised to 0.
    player.setGold(-3);
    panel.resetPlayerInfo(player);
    EXPECT_EQ(panel.line(ShopUserInfoView::kAttack)->text(), "40+0%");
    EXPECT_EQ(panel.line(ShopUserInfoView::kStrength)->text(), "100+15%");
    EXPECT_EQ(panel.stonePlayer()->text(), "5000000000");
    EXPECT_EQ(panel.goldPlayer()->text(), "-3");
    EXPECT_EQ(panel.statLbl()->text(), GameResources::textOf("STAT"));
}

TEST_F(ShopTest, TheItemPanelTurnsToStonesByItselfAndBackOnlyWhenTheOwnerSays) {
    auto panel = make<MarketItemInfo>(false);
    gl().addSubview(panel);
    EXPECT_EQ(panel->frame().origin, (Point{217, 0}));
    Player player;
    player.setGameMoney(77);
    auto staff = item(81, ItemInfo::kStaff);
    auto stone = item(199, ItemInfo::kMagicStone);
    // The steps build on one another, as each starts in the mode the last one left. Only a stone
    // turns the panel to stones; gear or no item keeps the current mode.
    const struct {
        const char* what;
        std::shared_ptr<ItemInfo> item;
        bool ownerSaysGear;
        bool stoneMode;
    } steps[] = {
        {"gear", staff, false, false},
        {"no item keeps gear", nullptr, false, false},
        {"a stone turns it", stone, false, true},
        {"gear stays in the stone panel", staff, false, true},
        {"no item keeps stones", nullptr, false, true},
        {"the owner turns it back", staff, true, false},
    };
    for (const auto& step : steps) {
        // The owner has to clear the flag before passing gear. Gear alone, as the fourth step
        // shows, would be put into a panel that is not in view.
        if (step.ownerSaysGear) panel->setLastItemIsMagic(false);
        panel->resetItemInfo(step.item.get(), player);
        EXPECT_EQ(panel->lastItemIsMagic(), step.stoneMode) << step.what;
        EXPECT_EQ(shown(panel->stoneInfoView()), step.stoneMode) << step.what;
        EXPECT_EQ(shown(panel->shopUserInfoView()), !step.stoneMode) << step.what;
        // The balance is written in stone mode too, so it is up to date the moment the player
        // panel returns.
        EXPECT_EQ(panel->shopUserInfoView()->stonePlayer()->text(), "77") << "filled while hidden too";
    }
    // A touch on the panel reaches nothing behind it.
    views::test::ViewsTest::tap(Point{300, 150});
    EXPECT_EQ(layer->began, 0);
}

}  // namespace
}  // namespace tavix::shop::test
