// The workshop screen: what each mode asks on opening, the grid and its selection, each mode's
// list and confirmation and the request its OK sends, the answer's result and shortfall roads
// to the top-up view, items gone from the bag, and the way back to the menu.

#include "WorkshopFixture.h"

#include "core/ObjectRegistry.h"
#include "platform/engine/Overlay.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "shop/UpgradeInfo.h"
#include "shop/UpgradeMenuScreen.h"
#include "views/InfoView.h"

#include <limits>

namespace tavix::shop::test {
namespace {

using namespace platform;
using namespace platform::ui;
using namespace upgrade;
namespace shopmsg = tavix::testing::shop;

// The bag each test starts from. It lists the oak staff first, but the grid sorts staffs by level,
// so cell 0 is the ember staff (501, level 2), cell 1 the oak staff (500, level 4) and cell 2 the
// hat (502); the card gets no cell. The tests tap, deliver server answers and then read
// requests(), which hands out what was sent since it was last read. A bare requests() call
// therefore discards what a later check must not see, and openWorkshop leaves no opening request
// behind.
class UpgradeScreenTest : public WorkshopTest {
protected:
    void SetUp() override {
        WorkshopTest::SetUp();
        // The first number is the inventory id, which requests use to name the owned piece; the
        // second is the item id, which stands for its look. The two must not be mixed up: "46/14
        // 501 83" means piece 501 and look 83.
        staff_ = gear(500, 81, ItemInfo::kStaff, 4);
        staff_->setItemName("Oak staff");
        ember_ = gear(501, 82, ItemInfo::kStaff, 2);
        ember_->setItemName("Ember staff");
        hat_ = gear(502, 61, ItemInfo::kHat, 1);
        hat_->setItemName("Wizard hat");
        card_ = owned(503, 199, ItemInfo::kMagicStone);
        card_->setCount(1);
        me().itemList() = {staff_, ember_, hat_, card_};
    }
    // The answer to a request, as the server's item for it.
    static shopmsg::Owned answerItem(const ItemInfo& item, std::int32_t level, std::int32_t strengthen = 0) {
        // The identity is copied from the player's own record and the levels come from the test,
        // so an answer differs from the bag just in what the request was meant to change.
        shopmsg::Owned out;
        out.inventoryId = item.inventoryItemId();
        out.item.id = item.itemId();
        out.item.type = item.itemType();
        out.item.name = item.itemName();
        out.item.gender = static_cast<std::int8_t>(item.itemGenderRequire());
        out.item.level = level;
        out.strengthen = strengthen;
        return out;
    }
    // Reads the list behind the grid, not its cells, because cells exist just for the rows in
    // view.
    static std::vector<std::int32_t> gridIds(const UpgradeScreen& screen) {
        std::vector<std::int32_t> out;
        for (const auto& i : screen.myArrayItems()) out.push_back(i->inventoryItemId());
        return out;
    }

    ItemPtr staff_, ember_, hat_, card_;
};

TEST_F(UpgradeScreenTest, EachModeAsksForItsPricesAndHoldsTheWorkshopSlotWithTheCurrentScreenEmpty) {
    const struct {
        int mode;
        std::vector<std::string> asked;
        // Level transfer and reset fill the grid at once with the two staffs and the hat. The
        // other three modes show no cell until their prices have arrived.
        std::size_t cells;      // in the grid before any answer
        // A reset waits for no price and needs no target, so the first item, selected on opening,
        // is enough to switch the action on.
        bool actionOn;
        std::string rightTitle;
    } modes[] = {
        {kTransferClothes, {"46/18"}, 0, false, "New looks"},
        {kTransferLevel, {"46/19"}, 3, false, "Levels"},
        {kIncreaseStats, {"46/20"}, 0, false, "Strengthen"},
        {kAddMagic, {"46/21"}, 0, false, "Elements"},
        {kResetItem, {}, 3, true, ""},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        scene_ = UpgradeScreen::scene(m.mode);
        Director::instance().replaceScene(scene_);
        frames(2);
        // Reading also empties the list, so each mode is compared with its own requests and not
        // with those of the mode before.
        EXPECT_EQ(requests(), m.asked);
        auto& screen = workshop();
        EXPECT_EQ(screen.mode(), m.mode);
        EXPECT_EQ(GameController::getScreen(), nullptr) << "the answers come through the workshop slot";
        EXPECT_EQ(screen.itemCells().size(), m.cells);
        EXPECT_EQ(screen.actionEnabled(), m.actionOn);
        EXPECT_EQ(screen.rightTitle()->text(), m.rightTitle);
        EXPECT_EQ(screen.stoneLabel()->text(), "5000");
        EXPECT_EQ(screen.goldLabel()->text(), "300");
        // These three modes have a price as soon as an item is shown. A level's price depends on
        // the level touched and appears in the confirmation, and a reset has none.
        EXPECT_EQ(screen.stoneCostLabel() != nullptr, m.mode == kTransferClothes || m.mode == kIncreaseStats || m.mode == kAddMagic);
        EXPECT_FALSE(overlay_->shown);
        EXPECT_EQ(screen.waitsForCosts(), !m.asked.empty()) << "the player waits for the prices asked for";
    }
    // A number that is no mode: an empty scene, and nothing asked.
    EXPECT_TRUE(UpgradeScreen::scene(5)->getChildren().empty());
    EXPECT_TRUE(UpgradeScreen::scene(-1)->getChildren().empty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(UpgradeScreenTest, ATransferOfLevelListsItsLevelsAndSendsTheChosenPayment) {
    auto& screen = openWorkshop(kTransferLevel);
    EXPECT_EQ(gridIds(screen), (std::vector<std::int32_t>{501, 500, 502})) << "staffs by level, then the hat; no card";
    ASSERT_EQ(screen.selectedIndex(), 0u);
    EXPECT_EQ(screen.infoBoard()->lbName()->text(), "Ember staff");
    EXPECT_EQ(screen.levelButtons().size(), 0u) << "the levels come with the prices";
    EXPECT_TRUE(screen.waitsForCosts());
    // The pairs go by item type: the staffs use the first, with base 0, and the hat the third,
    // whose 60 returns in its price below. The last number is the highest level on offer and so
    // the count of rows; row 0 stands for level 1.
    deliver(ws::levelCost({{0, 0}, {0, 80}, {0, 60}, {0, 40}}, 3));
    EXPECT_FALSE(screen.waitsForCosts());
    ASSERT_EQ(screen.levelButtons().size(), 3u);
    EXPECT_FALSE(screen.actionEnabled()) << "a level must be touched first";

    // The ember staff's own level 2 is no transfer: its row stands back and takes no touch.
    EXPECT_FALSE(screen.levelButtons()[1]->isEnabled());
    EXPECT_LT(screen.levelButtons()[1]->alpha(), 1);
    // The touch is tried as well as the flag, because a row that took it would let the player pay
    // for the level the item already has.
    tap(*screen.levelButtons()[1]);
    EXPECT_FALSE(screen.levelButtons()[1]->isSelected());
    EXPECT_FALSE(screen.actionEnabled());
    EXPECT_TRUE(screen.levelButtons()[0]->isEnabled());
    EXPECT_TRUE(screen.levelButtons()[2]->isEnabled());

    tap(*screen.levelButtons()[0]);
    EXPECT_TRUE(screen.levelButtons()[0]->isSelected());
    ASSERT_TRUE(screen.actionEnabled());
    tapAction(screen);
    ASSERT_NE(screen.popup(), nullptr);
    EXPECT_EQ(screen.popup()->tag(), kTransferLevel);
    EXPECT_EQ(screen.popup()->stoneLabel()->text(), "200");  // base 0 + 200 x 1
    EXPECT_EQ(screen.popup()->goldLabel()->text(), "66");    // at 3 stones a gold
    EXPECT_EQ(screen.popup()->transformLevel()->text(), "Level 1");
    EXPECT_EQ(screen.popup()->confirmCaption(0)->text(), "Pay in stone");
    EXPECT_EQ(screen.popup()->confirmCaption(1)->text(), "Pay in gold");
    // There are two ways to pay, so the single OK gives way to the two choices.
    EXPECT_TRUE(screen.popup()->okButton()->isHidden());
    // Choice 1 is gold and choice 0 is stone, but the request ends in a flag that is 1 for stone.
    // Paying in gold therefore sends 0, and the stone payment further down sends 1.
    tapPopup(screen, 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/15 501 1 0"})) << "the level paid in gold";
    EXPECT_EQ(screen.popup(), nullptr);
    // Until its answer comes, the action is off and nothing more is asked.
    tap(*screen.levelButtons()[2]);
    EXPECT_FALSE(screen.actionEnabled());
    // Called directly, past the disabled button: the method itself has to refuse while an answer
    // is due, or a second request could leave before the first is settled.
    screen.transferSelected();
    EXPECT_EQ(screen.popup(), nullptr);
    // The refusal names action 15, the one waited for, and takes nothing. With 5000 stone and 300
    // gold the price is covered, so the server's own words are shown and the action is free again.
    deliver(ws::upgradeRefused(15, 0, 0, "Not now."));
    EXPECT_TRUE(requests().empty());
    tapPopup(screen);  // the refusal read

    tap(*screen.levelButtons()[2]);
    tapAction(screen);
    tapPopup(screen, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/15 501 3 1"})) << "the level paid in stone";
    deliver(ws::upgradeRefused(15, 0, 0, "Not now."));
    tapPopup(screen);

    // Another item of the same type: the levels stay, none is chosen, and its own level (4,
    // beyond the list) leaves every row offered.
    tap(*screen.levelButtons()[0]);
    tapCell(screen, 1);
    EXPECT_EQ(screen.levelButtons().size(), 3u);
    // 0 can stand for no choice because the rows begin at level 1.
    EXPECT_EQ(screen.selectedLevel(), 0);
    EXPECT_FALSE(screen.levelButtons()[0]->isSelected());
    EXPECT_FALSE(screen.actionEnabled());
    for (const auto& row : screen.levelButtons()) EXPECT_TRUE(row->isEnabled());
    // Without an exchange ratio gold cannot pay: its price reads "-" and its choice is off.
    ConfigController::getInstance().setGold_to_stone_ratio(0);
    tapCell(screen, 2);
    tap(*screen.levelButtons()[1]);  // the hat is at level 1 itself
    tapAction(screen);
    EXPECT_EQ(screen.popup()->goldLabel()->text(), "-");
    EXPECT_EQ(screen.popup()->stoneLabel()->text(), "460");  // the hat's base 60 + 200 x 2
    EXPECT_FALSE(screen.popup()->confirmButton(1)->isEnabled());
    // The handler is called past the disabled choice, so it has to check for itself that a gold
    // price exists before it sends anything.
    screen.okAlert(*screen.popup()->confirmButton(1));
    EXPECT_TRUE(requests().empty()) << "nothing divided by a missing ratio, nothing sent";
}

TEST_F(UpgradeScreenTest, TheAnswerKeepsTheItemSelectedWhereverItsNewLevelPutsIt) {
    auto& screen = openWorkshop(kTransferLevel);
    // Nine levels this time, so row 8 is level 9, high enough to move the ember staff behind the
    // oak staff at level 4.
    deliver(ws::levelCost({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 9));
    tap(*screen.levelButtons()[8]);
    tapAction(screen);
    tapPopup(screen, 0);
    requests();
    // The charge comes from the answer: 5000 - 2000 leaves 3000, although the price worked out
    // here for level 9 is 0 + 200 x 9 = 1800.
    deliver(ws::upgraded(15, 2000, 0, answerItem(*ember_, 9)));  // the ember staff now asks level 9
    EXPECT_EQ(gridIds(screen), (std::vector<std::int32_t>{500, 501, 502}));
    ASSERT_EQ(screen.selectedIndex(), 1u);
    // This compares the record itself, not only its id: the answer is written into the item the
    // player already owns, so whatever else holds that record sees the new level too.
    EXPECT_EQ(screen.shownItem(), ember_);
    EXPECT_TRUE(screen.itemCells()[1]->isSelecting());
    EXPECT_EQ(screen.infoBoard()->lbName()->text(), "Ember staff");
    EXPECT_EQ(screen.stoneLabel()->text(), "3000") << "the charge is shown";
    ASSERT_NE(screen.popup(), nullptr);
    EXPECT_EQ(screen.popup()->tag(), UpgradeScreen::kSuccessRole);
    EXPECT_EQ(popupText(screen), "The item has been transformed.");
    // The chosen level is dropped once it has been applied, so another transfer needs a new touch.
    EXPECT_EQ(screen.selectedLevel(), 0);
    tapPopup(screen);
    EXPECT_EQ(screen.popup(), nullptr);
}

TEST_F(UpgradeScreenTest, ARefusalIsWeighedAgainstTheBalancesShownBeforeItAndTheRequestsOwnPrice) {
    struct Case {
        const char* what;
        std::int64_t stone, gold;
        int payWith;         // the choice's tag: 0 stone, 1 gold
        std::int32_t taken;  // stone the refusal takes
        int role;
        std::string text;
        std::optional<int> tab;  // the tab its OK opens the top-up view on
    };
    // Level 2 costs 400 stone or, at 3 stones a gold, 133 gold. In the third row 132 gold is one
    // short, and the 300 stone plays no part because gold was chosen. In the last row the refusal
    // takes 300 of 400 stone; weighing the remaining 100 would blame a shortfall that did not
    // exist when the request was sent, and would hide the server's reason.
    const Case cases[] = {
        {"stone short, exactly 100 gold", 300, 100, 0, 0, UpgradeScreen::kShortfallRole,
         "You do not have enough stone, and your gold is running low too. Would you like to get more?",
         PurchaseScreen::kTopUpTab},
        {"stone short, 101 gold", 300, 101, 0, 0, UpgradeScreen::kShortfallRole,
         "You do not have enough stone. Would you like to get more?", PurchaseScreen::kExchangeTab},
        {"gold short, one under", 300, 132, 1, 0, UpgradeScreen::kShortfallRole,
         "You do not have enough gold to transfer this level. Would you like to top up?", PurchaseScreen::kGoldTopUpTab},
        {"both enough before the refusal took stone", 400, 133, 0, 300, UpgradeScreen::kRefusalRole, "Not today.",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        me().setGameMoney(c.stone);
        me().setGold(c.gold);
        auto& screen = openWorkshop(kTransferLevel);
        deliver(ws::levelCost({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 3));
        tapCell(screen, 1);              // the oak staff, at level 4
        tap(*screen.levelButtons()[1]);  // 400 stone or 133 gold
        tapAction(screen);
        tapPopup(screen, c.payWith);
        // Selecting another item clears the chosen level. A price worked out when the answer
        // arrives would have no level to go by, so the price has to be kept with the request.
        tapCell(screen, 2);  // another item before the answer: the request's price still counts
        requests();
        deliver(ws::upgradeRefused(15, c.taken, 0, "Not today."));
        ASSERT_NE(screen.popup(), nullptr);
        EXPECT_EQ(screen.popup()->tag(), c.role);
        EXPECT_EQ(popupText(screen), c.text);
        // A question about a shortfall has no title, while a notice has one. The title label may
        // be missing altogether, and that counts as an empty text.
        EXPECT_EQ(screen.popup()->lblTitle() ? screen.popup()->lblTitle()->text() : "",
                  c.tab ? "" : "Notice");
        // The label shows the balance after the refusal, 400 - 300 = 100 in the last row, although
        // the weighing used the 400 from before.
        EXPECT_EQ(screen.stoneLabel()->text(), std::to_string(c.stone - c.taken));
        // The cases share one fixture, so a view opened in an earlier round would otherwise be
        // counted in this one.
        topUps_.clear();
        // Return presses a notice's OK, never the OK of a question ("Would you like to top up?").
        platform::Director::instance().keyDown(platform::KeyReturn);
        // The top-up view opens in a later step, not within the key press. Without this wait the
        // list would be empty simply because nothing had had time to open.
        later();
        EXPECT_TRUE(topUps_.empty());
        EXPECT_EQ(screen.popup() != nullptr, c.tab.has_value()) << "the question stays, the notice went";
        if (c.tab) tapPopup(screen);
        later();
        if (c.tab) {
            ASSERT_EQ(topUps_.size(), 1u);
            EXPECT_EQ(topUps_[0]->tab, *c.tab);
            EXPECT_FALSE(overlay_->shown) << "the view can be closed even if its payment options never come";
            EXPECT_FALSE(screen.itemsScrollView()->isUserInteractionEnabled());
            EXPECT_FALSE(screen.allButton()->isEnabled());
            // The balance changes while the view is open and the screen is not told. The label can
            // show 9999 afterwards only if the way back reads the balance again.
            me().setGameMoney(9999);
            topUps_[0]->back();
            EXPECT_TRUE(screen.itemsScrollView()->isUserInteractionEnabled());
            EXPECT_TRUE(screen.allButton()->isEnabled());
            EXPECT_EQ(screen.stoneLabel()->text(), "9999");
        } else {
            EXPECT_TRUE(topUps_.empty());
        }
        EXPECT_EQ(screen.popup(), nullptr);
    }
}

// The question "Would you like to top up?" has OK alone: Escape takes it away without opening the
// top-up, as a touch outside does.
TEST_F(UpgradeScreenTest, EscapeClosesTheTopUpQuestionWithoutTheTopUp) {
    me().setGameMoney(300);
    // Level 2 costs 133 gold and the player has 10, so the refusal turns into the question and not
    // into a notice with the server's words.
    me().setGold(10);
    auto& screen = openWorkshop(kTransferLevel);
    deliver(ws::levelCost({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 3));
    tapCell(screen, 1);
    tap(*screen.levelButtons()[1]);
    tapAction(screen);
    tapPopup(screen, 1);  // gold
    deliver(ws::upgradeRefused(15, 0, 0, "Not today."));
    ASSERT_NE(screen.popup(), nullptr);
    EXPECT_EQ(screen.popup()->tag(), UpgradeScreen::kShortfallRole);
    platform::Director::instance().keyDown(platform::KeyEscape);
    later();
    // A closed popup may be gone or may still be held without a parent view. Both count as closed.
    EXPECT_EQ(screen.popup() ? screen.popup()->superview() : nullptr, nullptr);
    EXPECT_TRUE(topUps_.empty());
}

TEST_F(UpgradeScreenTest, TheTopUpViewGetsThePaymentAndExchangeAnswersAndWithoutOneTheWorkshopStaysUsable) {
    auto& screen = openWorkshop(kResetItem);
    screen.onSysPaymentData(0, "", "[]");
    screen.exchangeSuccess();  // no view yet: nothing
    screen.sendPurchaseScreenOnBoard();
    later();
    ASSERT_EQ(topUps_.size(), 1u);
    screen.onSysPaymentData(1, "", "{\"data\":[]}");
    screen.exchangeSuccess();
    // The list starts with the second payment answer: the two calls made before the view existed
    // were dropped, not kept and passed on later.
    EXPECT_EQ(topUps_[0]->calls, (std::vector<std::string>{"payment 1 {\"data\":[]}", "exchange"}));
    topUps_[0]->back();
    // The next shortfall makes a view anew, on the tab it asks for, whatever tab the last one
    // was left on; the one left goes.
    screen.sendGetGoldScreenOnBoard();
    later();
    ASSERT_EQ(topUps_.size(), 2u);
    EXPECT_EQ(topUps_[1]->tab, PurchaseScreen::kGoldTopUpTab);
    EXPECT_TRUE(topUps_[1]->isDescendantOf(&gl()));
    // The old view has left its parent, so two top-up views never lie over the workshop together.
    EXPECT_EQ(topUps_[0]->superview(), nullptr);
    topUps_[1]->back();

    // With nothing to open, no view will ever call back to unlock the workshop. The list and the
    // button must therefore be usable without that call.
    PurchaseScreen::install({});  // no payment screens
    screen.sendGetStoneScreenOnBoard();
    later();
    EXPECT_FALSE(overlay_->shown);
    EXPECT_TRUE(screen.allButton()->isEnabled());
    EXPECT_TRUE(screen.itemsScrollView()->isUserInteractionEnabled());

    screen.showErrorMessage("The server is busy.");
    EXPECT_EQ(notices_->toasts.back(), "The server is busy./4");
}

TEST_F(UpgradeScreenTest, ARefusalInsteadOfTheCostTableEndsThePlayersWait) {
    auto& screen = openWorkshop(kAddMagic);
    ASSERT_TRUE(screen.waitsForCosts());
    deliver(ws::levelCost({{0, 0}, {0, 80}, {0, 60}, {0, 40}}, 3));  // another mode's table ends nothing
    EXPECT_TRUE(screen.waitsForCosts());
    // An error message may be all the server sends in place of the table. If it did not end the
    // wait, the screen would go on waiting for prices that are not coming.
    screen.showErrorMessage("The server is busy.");
    EXPECT_FALSE(screen.waitsForCosts()) << "the server has spoken";
    EXPECT_EQ(notices_->toasts.back(), "The server is busy./4");
}

TEST_F(UpgradeScreenTest, ALookTransferListsTheLooksOfTheShownItemsTypeOnly) {
    auto& screen = openWorkshop(kTransferClothes);
    deliver(ws::clothesCost(300, 5));
    EXPECT_EQ(screen.stoneCostLabel()->text(), "300");
    EXPECT_EQ(screen.goldCostLabel()->text(), "5");
    // The catalogue is asked for once the price has built the grid, because the first item shown
    // decides which type is needed.
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/1 0 0 100"})) << "the staffs' catalogue for the ember staff";
    // A late answer of another type is kept, not listed.
    deliver(catalogue(2, {item(61, ItemInfo::kHat), item(62, ItemInfo::kHat)}));
    EXPECT_TRUE(screen.arrayTransferItems().empty());
    deliver(catalogue(0, {item(81, ItemInfo::kStaff), item(82, ItemInfo::kStaff), item(83, ItemInfo::kStaff)}));
    std::vector<std::int32_t> looks;
    for (const auto& look : screen.arrayTransferItems()) looks.push_back(look->itemId());
    EXPECT_EQ(looks, (std::vector<std::int32_t>{81, 83})) << "not its own look";
    EXPECT_FALSE(screen.actionEnabled());
    // The ember staff wears 82, so the list is 81 and 83 and cell 1 is look 83. The request then
    // carries the inventory id 501 and the item id of the look.
    tap(*screen.transferCells()[1]);
    ASSERT_TRUE(screen.actionEnabled());
    tapAction(screen);
    EXPECT_EQ(screen.popup()->transformName()->text(), "item 83");
    EXPECT_FALSE(screen.popup()->transformItemView()->isHidden());
    EXPECT_EQ(screen.popup()->stoneLabel()->text(), "300");
    tapPopup(screen);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/14 501 83"}));

    // The hat: its type was kept from the late answer, so nothing is asked.
    tapCell(screen, 2);
    EXPECT_TRUE(requests().empty());
    looks.clear();
    for (const auto& look : screen.arrayTransferItems()) looks.push_back(look->itemId());
    // The hat wears 61 itself, which leaves 62 out of the two hats kept earlier.
    EXPECT_EQ(looks, (std::vector<std::int32_t>{62}));
    // Back to a staff: cached too.
    tapCell(screen, 0);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(screen.arrayTransferItems().size(), 2u);
}

TEST_F(UpgradeScreenTest, ATransformedItemsFirstLookIsOfferedWithItsOriginalId) {
    // The hat now wears look 64 and began as 61. The catalogue delivered below holds 63 and 64:
    // the worn 64 drops out, 63 stays, and 61, which the catalogue lacks, is added behind it.
    hat_->setItemId(64);
    hat_->setItemIdForImage(64);
    hat_->setItemOriginalID(61);
    hat_->setItemGenderRequire(1);  // the player's own gender
    auto& screen = openWorkshop(kTransferClothes);
    deliver(ws::clothesCost(300, 5));
    tapCell(screen, 2);
    requests();
    deliver(catalogue(2, {item(63, ItemInfo::kHat, 1), item(64, ItemInfo::kHat, 1)}));
    ASSERT_EQ(screen.arrayTransferItems().size(), 2u);
    EXPECT_EQ(screen.arrayTransferItems()[1]->itemId(), 61) << "the first look, last";
    // The added look is chosen like the others, and the request has to name it by the original id
    // 61, not by the 64 worn now.
    tap(*screen.transferCells()[1]);
    tapAction(screen);
    tapPopup(screen);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/14 502 61"}));
}

TEST_F(UpgradeScreenTest, StrengtheningIsPricedByTheItemsStrengthenLevel) {
    ember_->setIncreaseStatsLevel(3);
    auto& screen = openWorkshop(kIncreaseStats);
    EXPECT_FALSE(screen.actionEnabled());
    // The entries stand in order of strengthen level, starting at 0, so the fourth one, 1600 and
    // 40, belongs to the ember staff at level 3.
    deliver(ws::increaseStatsCost(5, {{400, 10}, {800, 20}, {1200, 30}, {1600, 40}}));
    EXPECT_EQ(screen.stoneCostLabel()->text(), "1600") << "level 3's entry, not entry 0's";
    EXPECT_EQ(screen.goldCostLabel()->text(), "40");
    EXPECT_TRUE(screen.actionEnabled());
    tapCell(screen, 1);  // the oak staff at level 0
    EXPECT_EQ(screen.stoneCostLabel()->text(), "400");
    staff_->setIncreaseStatsLevel(9);  // a level the table lacks
    // The level was changed on the record without telling the screen, so the grid is drawn again
    // to have the price looked up anew. Index 1 keeps the oak staff selected.
    screen.drawAllMyItems(1);
    EXPECT_EQ(screen.stoneCostLabel()->text(), "0");
    // A price of 0 and 0 lies within the price rule, so the action stays on and the confirmation
    // opens.
    tapAction(screen);
    EXPECT_EQ(screen.popup()->tag(), kIncreaseStats);
    EXPECT_TRUE(screen.popup()->transformItemView()->isHidden());
    EXPECT_FALSE(screen.popup()->okButton()->isHidden());
    // Strengthening takes stone and gold together, so there is no way of paying to choose and the
    // single OK sends the request.
    tapPopup(screen);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/16 500"}));
    // While it waits the action button shows it, dimmed.
    EXPECT_FALSE(screen.actionEnabled());
    EXPECT_EQ(screen.actionButton()->getColor(), UpgradeScreen::kWaitingTint);
    // The answer ends the wait: the tint goes back to white, and the same record stays selected
    // because its level 4 leaves the order of the grid as it was.
    deliver(ws::upgraded(16, 0, 0, answerItem(*staff_, 4, 10)));
    EXPECT_EQ(popupText(screen), "The item is stronger now.");
    EXPECT_EQ(screen.shownItem(), staff_);
    EXPECT_EQ(screen.actionButton()->getColor(), (platform::Color3B{255, 255, 255}));
}

// Sixty pieces of gear: cells (and shelves) for the rows in view only, passed on as the list
// scrolls; the selection goes with its item.
TEST_F(UpgradeScreenTest, AGridOfManyItemsHasCellsForTheRowsInViewOnly) {
    // The pieces share type and level, so the sort keeps their order and piece i stands at index i
    // with id 2000 + i. The item ids repeat after three pieces, which is why the checks go by
    // inventory id.
    std::vector<ItemPtr> items;
    for (int i = 0; i < 60; ++i) items.push_back(gear(2000 + i, 81 + i % 3, ItemInfo::kStaff, 1));
    me().itemList() = items;
    auto& screen = openWorkshop(kIncreaseStats);
    deliver(ws::increaseStatsCost(5, {{400, 10}, {800, 20}, {1200, 30}, {1600, 40}}));
    ASSERT_EQ(screen.myArrayItems().size(), 60u);
    const std::size_t inView = screen.itemCells().size();
    EXPECT_LT(inView, 12u) << "a few rows' worth";
    // Hidden pictures are left out of the count, so a shelf that is kept but not shown does not
    // disturb it.
    const auto shelves = [&screen] {
        std::size_t count = 0;
        for (const auto& view : screen.itemsScrollView()->subviews())
            count += dynamic_cast<platform::ui::ImageView*>(view.get()) && !view->isHidden() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(shelves(), inView / 2) << "a shelf under each row";
    EXPECT_EQ(screen.selectedIndex(), std::optional<std::size_t>(0));
    EXPECT_TRUE(screen.itemCells()[0]->isSelecting());

    const float rowHeight = screen.itemCells()[0]->frame().size.height;
    // Two cells make a row, so 20 rows down the first item is 20 x 2 = 40, with id 2040. The
    // number of cells stays the same, and their frames lie in the coordinates of the scrolled
    // content, which puts the first one at 20 row heights and not at 0.
    screen.itemsScrollView()->setContentOffset({0, 20 * rowHeight});  // rows 20 on: items 40 on
    auto cells = screen.itemCells();
    ASSERT_EQ(cells.size(), inView);
    EXPECT_EQ(cells[0]->itemInfo().inventoryItemId(), 2040);
    EXPECT_EQ(cells[0]->frame().origin.y, 20 * rowHeight);
    for (const auto& cell : cells) EXPECT_FALSE(cell->isSelecting()) << "the selected item is not in view";
    // The second cell on screen is item 41. A tap that took the place of the cell for the index
    // would select item 1 instead.
    tap(*cells[1]);
    EXPECT_EQ(screen.selectedIndex(), std::optional<std::size_t>(41));
    EXPECT_EQ(screen.shownItem(), items[41]);
    screen.itemsScrollView()->setContentOffset({0, 0});
    // The selection stays with item 41, now out of view. A cell that had carried its mark along
    // would show an item at the top as selected.
    for (const auto& cell : screen.itemCells()) EXPECT_FALSE(cell->isSelecting());
}

TEST_F(UpgradeScreenTest, APriceOutsideThePriceRuleShowsADashAndIsNeverConfirmed) {
    ember_->setIncreaseStatsLevel(1);
    auto& screen = openWorkshop(kIncreaseStats);
    deliver(ws::increaseStatsCost(3, {{400, 10}, {std::numeric_limits<std::int32_t>::min(), 20}, {800, -7}}));
    EXPECT_EQ(screen.stoneCostLabel()->text(), "-") << "level 1's entry, -2147483648 stone";
    // The 20 gold would be valid alone, but an unusable stone amount takes the whole price away.
    EXPECT_EQ(screen.goldCostLabel()->text(), "-");
    EXPECT_FALSE(screen.actionEnabled());
    // activate() goes past the disabled state, so the handler has to check the price as well and
    // open no confirmation.
    screen.actionButton()->activate();  // a touch on the button all the same
    EXPECT_TRUE(screen.popup() == nullptr || screen.popup()->superview() == nullptr);
    EXPECT_TRUE(requests().empty());
    ember_->setIncreaseStatsLevel(2);  // -7 gold
    // Drawn again so that the new level's entry is read: 800 stone is in range, but -7 gold turns
    // both amounts into dashes.
    screen.drawAllMyItems(0);
    EXPECT_EQ(screen.stoneCostLabel()->text(), "-");
    EXPECT_FALSE(screen.actionEnabled());
    tapCell(screen, 1);  // the oak staff at level 0: a plain price
    EXPECT_EQ(screen.stoneCostLabel()->text(), "400");
    EXPECT_TRUE(screen.actionEnabled());
}

TEST_F(UpgradeScreenTest, AnInlayChoosesAnElementAndTheCardsButtonSaysItUsesTheCard) {
    // The elements are numbered from 101 for fire, and water is 102 in cell 1. An element already
    // inlaid comes from the item itself, so no touch is needed before the action is ready, and its
    // cell takes none.
    ember_->setMagicType(102);  // water inlaid
    ember_->setMagicLevel(1);
    auto& screen = openWorkshop(kAddMagic);
    deliver(ws::magicCost({{600, 20}, {1200, 40}}));
    EXPECT_EQ(gridIds(screen), (std::vector<std::int32_t>{501, 500})) << "staffs only";
    // The ember staff: water fixed and chosen, the others covered; ready at once.
    ASSERT_EQ(screen.magicCells().size(), 5u);
    EXPECT_EQ(screen.selectedElement(), 102);
    EXPECT_TRUE(screen.magicCells()[1]->isSelecting());
    EXPECT_FALSE(screen.magicCells()[1]->isUserInteractionEnabled());
    EXPECT_TRUE(screen.actionEnabled());
    EXPECT_EQ(screen.stoneCostLabel()->text(), "1200") << "the entry of magic level 1";
    tapAction(screen);
    EXPECT_FALSE(screen.popup()->okButton()->isHidden()) << "no water card: one OK";
    EXPECT_TRUE(screen.popup()->confirmButton(0)->isHidden());
    EXPECT_EQ(screen.popup()->magicItemInfo()->text(), "Water magic");
    tapPopup(screen);
    // The last number tells whether a card pays: 0 for none, otherwise the number of the element.
    // Only a fire card is in the bag, so water offers no choice.
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/17 501 102 0"}));
    deliver(ws::magicRefused(1, 0, "Not now.", 102));  // the answer the inlay waits for
    tapPopup(screen);

    // The oak staff: every element open, none chosen.
    tapCell(screen, 1);
    // 0 means that no element is chosen, and without one the action stays off even though the
    // price is known.
    EXPECT_EQ(screen.selectedElement(), 0);
    EXPECT_FALSE(screen.actionEnabled());
    EXPECT_EQ(screen.stoneCostLabel()->text(), "600");
    tap(*screen.magicCells()[3]);  // earth: no card
    tapAction(screen);
    EXPECT_EQ(screen.popup()->magicItemInfo()->text(), "Earth magic");
    // Fire while the confirmation is open: it opens again for fire, whose card is held.
    tap(*screen.magicCells()[0]);
    // Text, card icon and buttons all depend on the element. A confirmation left open for earth
    // would ask about one element while another was chosen.
    ASSERT_NE(screen.popup(), nullptr);
    EXPECT_EQ(screen.popup()->magicItemInfo()->text(), "Fire magic");
    EXPECT_TRUE(screen.popup()->okButton()->isHidden());
    EXPECT_FALSE(screen.popup()->magicIcon()->isHidden());
    EXPECT_EQ(screen.popup()->confirmCaption(0)->text(), "Pay the price");
    EXPECT_EQ(screen.popup()->confirmCaption(1)->text(), "Use the card");
    tapPopup(screen, 1);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/17 500 101 101"})) << "the card's element as the card byte";
    deliver(ws::magicRefused(1, 0, "Not now.", 101));
    tapPopup(screen);
    tap(*screen.magicCells()[0]);
    tapAction(screen);
    // The same element with the other choice: the card is still in the bag, but the request ends
    // in 0 and leaves it unused.
    tapPopup(screen, 0);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/17 500 101 0"})) << "paid in stone and gold";
}

TEST_F(UpgradeScreenTest, AResetAsksForItsPreviewWhenTheConfirmationOpensAndResetsOnlyOnOk) {
    auto& screen = openWorkshop(kResetItem);
    EXPECT_TRUE(screen.actionEnabled());
    tapAction(screen);
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/23 501"})) << "the preview, before any OK";
    EXPECT_FALSE(screen.popup()->infoView()->isHidden());
    EXPECT_TRUE(screen.popup()->stoneLabel()->isHidden()) << "a reset shows no price";
    deliver(ws::resetPreview(answerItem(*ember_, 1)));
    EXPECT_EQ(screen.popup()->infoView()->lbItemName()->text(), "Ember staff");
    EXPECT_EQ(screen.popup()->infoView()->lbLevel()->text(), "Lv 1");
    tapPopup(screen);
    // Preview and reset are different requests, 46/23 and 46/22. Opening the confirmation sends
    // the first, and just its OK sends the second.
    EXPECT_EQ(requests(), (std::vector<std::string>{"46/22 501"}));
    deliver(ws::resetRefused("Not now."));  // the answer the reset waits for
    tapPopup(screen);

    // A refused preview closes the confirmation and shows the reason.
    tapAction(screen);
    requests();
    deliver(ws::resetPreviewRefused("No reset card."));
    // The refusal takes the place of the confirmation, so there is no OK left that could start a
    // reset the server has already turned down.
    EXPECT_EQ(screen.popup()->tag(), UpgradeScreen::kRefusalRole);
    EXPECT_EQ(popupText(screen), "No reset card.");
}

TEST_F(UpgradeScreenTest, AnItemSoldOrTradedAwayIsNeverAskedAbout) {
    auto& screen = openWorkshop(kResetItem);
    tapAction(screen);
    requests();
    // The ember staff leaves the bag (a trade) while its confirmation is open.
    me().itemList().erase(me().itemList().begin() + 1);
    // Ownership is checked again when OK is pressed, not just when the confirmation opens, because
    // a trade can finish between the two. Instead of sending 501, the screen rebuilds its grid
    // from the bag.
    tapPopup(screen);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(screen.popup(), nullptr);
    EXPECT_EQ(gridIds(screen), (std::vector<std::int32_t>{500, 502})) << "the grid built anew";
    EXPECT_EQ(screen.selectedIndex(), std::nullopt) << "nothing else stands in for it";
    EXPECT_EQ(screen.preview(), nullptr);
    EXPECT_FALSE(screen.actionEnabled());
    tapCell(screen, 1);
    EXPECT_TRUE(screen.actionEnabled());
    // A finished trade rebuilds at index 0: the item there is kept when it is still owned.
    me().itemList().erase(me().itemList().begin());  // the oak staff goes too
    // The index refers to the grid as it stood, [500, 502], so 0 means the oak staff. It is looked
    // up by id in the new grid and not found, and the hat now standing at 0 must not take over its
    // selection.
    screen.drawAllMyItems(0);
    EXPECT_EQ(gridIds(screen), (std::vector<std::int32_t>{502}));
    EXPECT_EQ(screen.selectedIndex(), std::nullopt);
    // The old grid had one item, so index 7 points at none and there is nothing to look for. That
    // is the case in which the first item is selected.
    screen.drawAllMyItems(7);  // nothing remembered at that index: the first
    EXPECT_EQ(screen.selectedIndex(), 0u);
    EXPECT_EQ(screen.shownItem(), hat_);
}

TEST_F(UpgradeScreenTest, APlayerWithOnlyMagicStonesSeesAnEmptyGridInEveryMode) {
    me().itemList() = {card_};
    for (int mode : {kTransferClothes, kTransferLevel, kIncreaseStats, kAddMagic, kResetItem}) {
        SCOPED_TRACE(mode);
        auto& screen = openWorkshop(mode);
        // Each mode gets all four tables, the one it waits for and those of the others. None of
        // them may produce a cell or a preview from a bag without gear.
        deliver(ws::clothesCost(1, 1));
        deliver(ws::levelCost({{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 3));
        deliver(ws::increaseStatsCost(1, {{1, 1}}));
        deliver(ws::magicCost({{1, 1}}));
        EXPECT_TRUE(screen.itemCells().empty());
        EXPECT_EQ(screen.preview(), nullptr);
        EXPECT_FALSE(screen.actionEnabled());
        // In the look transfer this also means that no catalogue is asked for, since there is no
        // shown item to give a type.
        EXPECT_TRUE(requests().empty());
    }
}

TEST_F(UpgradeScreenTest, APopupStaysAboveTheGridAndThePreviewBuiltUnderIt) {
    auto& screen = openWorkshop(kResetItem);
    tapAction(screen);
    // The rebuild makes a new preview while the popup is open. Added simply as the last view, it
    // would cover the confirmation.
    screen.drawAllMyItems(1);
    auto& views = gl().subviews();
    // Later subviews are drawn over earlier ones, so a higher position means nearer to the player;
    // -1 means that the view is not a direct child.
    const auto at = [&](const View* view) {
        for (std::size_t i = 0; i < views.size(); ++i)
            if (views[i].get() == view) return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(at(screen.popup()), at(screen.itemsScrollView()));
    EXPECT_GT(at(screen.popup()), at(screen.preview()));
    EXPECT_EQ(at(screen.popup()), static_cast<int>(views.size()) - 1);
}

TEST_F(UpgradeScreenTest, BackOpensANewMenuWhichKeepsTheWorkshopSlot) {
    auto& screen = openWorkshop(kResetItem);
    GameController::setSceneReplacer({});  // the director shows the scenes
    screen.backTouched();
    // Both screens use the same slot, and the new menu can enter it before the old workshop is
    // torn down. A screen that emptied the slot on leaving without looking who holds it would
    // remove the menu.
    frames(2);
    auto* menu = dynamic_cast<UpgradeMenuScreen*>(GameController::getUpgradeScreen());
    ASSERT_NE(menu, nullptr) << "the workshop's going did not empty the menu's slot";
    EXPECT_EQ(GameController::getScreen(), menu);
}

}  // namespace
}  // namespace tavix::shop::test

namespace tavix::shop::test {
namespace {

using namespace platform;
using namespace platform::ui;

// The board is built and filled by hand here, with no workshop screen around it.
class UpgradeInfoTest : public WorkshopTest {};

// The pieces of the board's level row, as their texts ("icon" for a picture), left to right.
std::vector<std::string> rowPieces(const UpgradeInfo& board) {
    std::vector<std::string> out;
    for (const auto& piece : board.levelView()->subviews())
        out.push_back(dynamic_cast<Label*>(piece.get()) ? dynamic_cast<Label*>(piece.get())->text() : "icon");
    return out;
}

TEST_F(UpgradeInfoTest, TheLevelRowShowsTheMagicOnlyOfAnItemThatHasItAndIsRebuiltEachTime) {
    UpgradeInfo board(Rect(145, 108, 190, 130), views::picture("i_bang_nang_cap.png"));
    EXPECT_FALSE(board.isUserInteractionEnabled());
    ItemInfo staff;
    staff.setItemName("Oak staff");
    staff.setItemLevelRequire(25);
    staff.setIncreaseStatsLevel(2);
    staff.setMagicType(104);
    staff.setMagicLevel(3);
    staff.setMagicBasicPoint(10);
    staff.setMagicExtraPoint(5);
    staff.setAttack(120);
    staff.setExtraAttack(15);
    // A negative value is printed with its sign, and extras that were not set appear as 0%.
    staff.setDefend(-4);
    board.updateWithItemInfo(staff);
    EXPECT_EQ(board.lbName()->text(), "Oak staff");
    EXPECT_EQ(rowPieces(board), (std::vector<std::string>{"Lv25", "icon", "2", "icon", "3(10%+5%)"}));
    const char* lines[] = {"120 + 15%", "-4 + 0%", "0 + 0%", "0 + 0%", "0 + 0%", "0 + 0%"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(board.statLine(i)->text(), lines[i]) << i;
    // The row stands in the board's middle.
    const Rect row = board.levelView()->frame();
    // The board is 190 wide, so its middle is 95. The row is placed in the board's own
    // coordinates, and the 145 at which the board itself stands does not enter.
    EXPECT_FLOAT_EQ(row.midX(), 95);

    board.updateWithItemInfo(staff);
    EXPECT_EQ(rowPieces(board).size(), 5u) << "the same item twice: the same row, not a doubled one";
    // Only the type is cleared. The magic level 3 and both point values stay in the record, so the
    // type alone decides whether the magic is shown.
    staff.setMagicType(0);
    board.updateWithItemInfo(staff);
    EXPECT_EQ(rowPieces(board), (std::vector<std::string>{"Lv25", "icon", "2"})) << "no magic: its icon and text are gone";
    EXPECT_EQ(dynamic_cast<Label*>(board.levelView()->subviews()[0].get())->textColor(), UpgradeInfo::kRed);
}

}  // namespace
}  // namespace tavix::shop::test
