// The shop: what it asks of the server and when, its grid and the picks it remembers, trying
// items on, buying with the balance checks and the shortfall notices, the top-up view, the spell
// chooser and the ways out.

#include "ShopFixture.h"

#include "core/ObjectRegistry.h"
#include "core/model/ServerBounds.h"
#include "core/resources/ResourceCache.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shop/BagScreen.h"
#include "shop/BuyOrSellItemView.h"
#include "shop/GearInfoView.h"
#include "shop/MagicItemBuyView.h"
#include "shop/MarketItemInfo.h"
#include "shop/MarketScreen.h"
#include "shop/MarketScrollView.h"
#include "shop/MarketSelectType.h"
#include "shop/ShopUserInfoView.h"
#include "views/AvatarCharacter.h"
#include "views/CustomUIButton.h"
#include "views/NPCDialogView.h"

#include <chrono>
#include <cmath>

namespace tavix::shop::test {
namespace {

using namespace platform;
using namespace platform::ui;

// The top-up view as the payment screens would make it: it records what the shop passes on.
class FakeTopUp final : public PurchaseScreen {
public:
    explicit FakeTopUp(int openedOn) : tab(openedOn) {}
    // The guard and the close action are kept as a pair, so that back() can ask whether the target
    // still lives before it runs an action that belongs to it.
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> close) override {
        closeTarget = target;
        closeAction = std::move(close);
    }
    // The second argument is left out of the record, so a test that sends a picture address sees
    // just the kind and the data, as in "payment 0 {"data":[]}".
    void onSysPaymentData(int kind, const std::string&, const std::string& data) override {
        calls.push_back("payment " + std::to_string(kind) + " " + data);
    }
    void exchangeSuccess() override { calls.push_back("exchange"); }
    // The parameter hides the field of the same name, so the field keeps the tab the view was made
    // with. The record goes into the same list as the payment calls, which lets a test compare
    // their order too.
    void turnToShortfall(int tab) override { calls.push_back("shortfall " + std::to_string(tab)); }
    // Plays the player's Back. The close action runs first, and only while its target is alive.
    // The view then hides but is not destroyed, so the shop can show the same one again.
    void back() {
        if (closeAction && closeTarget.alive()) closeAction();
        setHidden(true);
    }
    int tab;
    platform::ui::LifeGuard closeTarget;
    std::function<void()> closeAction;
    std::vector<std::string> calls;
};

// A chooser without a picture. `chosen` works in both directions: the shop fills it through
// setUserSpellList(), a test may overwrite it in place of the player's touches, and
// getChooseSpells() hands it back when the close action asks for the choice.
class FakeSpellList final : public PopupSpellList {
public:
    explicit FakeSpellList(std::function<void()> close) : closeAction(std::move(close)) {}
    void setMaxActiveItem(std::int32_t count) override { max = count; }
    void setUserSpellList(const std::vector<std::int32_t>& ids) override { chosen = ids; }
    // Appends and never clears, so a list that was offered twice would show up as a doubled
    // `offered`.
    void addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells) override {
        for (const auto& spell : spells) offered.push_back(spell->itemId());
    }
    std::vector<std::int32_t> getChooseSpells() const override { return chosen; }
    void show(bool shown) override { showing = shown; }
    std::function<void()> closeAction;
    std::int32_t max = 0;
    std::vector<std::int32_t> chosen, offered;
    bool showing = false;
};

// The stone price comes before the gold price here. The gender is left at item()'s default of -1,
// which the grid shows to boys and girls alike.
std::shared_ptr<ItemInfo> priced(std::int32_t itemId, std::int32_t type, std::int32_t stone, std::int32_t gold,
                                 std::int32_t attack = 0) {
    auto record = item(itemId, type);
    record->setItemCost(stone);
    record->setItemGoldCost(gold);
    record->setAttack(attack);
    return record;
}

// Helpers to open the shop and read its grid. openShop() leaves the opening requests in place for
// tests about the catalogue; openWith() throws them away, so that the next requests() holds just
// what the test itself caused.
class ShopScreenTest : public ShopTest {
protected:
    MarketScreen& openShop(std::int32_t from = ItemInfo::kStaff) {
        // The default type has to be set before the scene is made, because the shop opens on that
        // tab.
        GameController::setMarketDefaultType(from);
        return open<MarketScreen>(MarketScreen::scene());
    }
    // The shop with these items of their types already in the catalogue store.
    MarketScreen& openWith(const std::vector<std::shared_ptr<ItemInfo>>& items, std::int32_t from = ItemInfo::kStaff) {
        // This replaces the whole store, before the shop opens, so the grid can list from it at
        // once. With no item of the opening type in it, the shop still asks the server for that
        // type.
        ObjectRegistry::getInstance().shopItemList() = items;
        auto& shop = openShop(from);
        requests();
        return shop;
    }
    // A touch on the tab of that type.
    static void showTab(MarketScreen& shop, std::int32_t type) { tap(*shop.selectTypeView()->tabOfType(type)); }
    // Finds a visible slot by item id; a hidden button is passed over even if it holds that item.
    // ADD_FAILURE() does not end the test, so the first button is returned to give the caller a
    // valid reference, which needs a grid with at least one button.
    static views::CustomUIButton& slot(MarketScreen& shop, std::int32_t itemId) {
        for (const auto& button : shop.marketScrollView()->buttonList())
            if (!button->isHidden() && button->itemInfo().itemId() == itemId) return *button;
        ADD_FAILURE() << "no slot shows item " << itemId;
        return *shop.marketScrollView()->buttonList().front();
    }
    // The items the grid shows, in the order of its cells (page by page, row by row).
    static std::vector<std::int32_t> listed(MarketScreen& shop) {
        // Pages lie side by side, each as wide as the grid's frame, so a cell's x divided by this
        // width and cut to a whole number is its page, counted from 0.
        const float page = shop.marketScrollView()->frame().size.width;
        std::vector<std::pair<std::tuple<int, float, float>, std::int32_t>> cells;
        for (const auto& button : shop.marketScrollView()->buttonList()) {
            const Rect f = button->frame();
            if (!button->isHidden()) cells.push_back({{int(f.minX() / page), f.minY(), f.minX()}, button->itemInfo().itemId()});
        }
        // Tuples compare field by field: page, then y, then x. The seventh cell stands as high as
        // the first but one page to the right, so its page number 1 puts it after the six cells of
        // page 0.
        std::sort(cells.begin(), cells.end());
        std::vector<std::int32_t> ids;
        for (const auto& cell : cells) ids.push_back(cell.second);
        return ids;
    }
};

// ---- the catalogue

TEST_F(ShopScreenTest, TheFirstVisitAsksForTheOpeningTypeOnceAndLaterVisitsListFromTheStore) {
    // Taken before the shop opens as a lower bound for its begin time. It is floored below so that
    // a time kept in whole seconds passes as well: an opening at 100.7 may be noted as 100.
    const double before = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto& shop = openShop();
    EXPECT_GE(GameController::beginTime(), std::floor(before)) << "the shop notes when it opened";
    // The first number after the slash is the type asked for: 0 for the staffs here, 4 for the
    // stones and 3 for the hair further on.
    EXPECT_EQ(requests(), std::vector<std::string>{"46/1 0 0 100"});
    EXPECT_EQ(shop.selectTypeView()->showType(), ItemInfo::kStaff);
    EXPECT_TRUE(shop.marketScrollView()->isLoading());
    EXPECT_FALSE(shop.marketScrollView()->isUserInteractionEnabled()) << "no touches while loading";
    EXPECT_FALSE(overlay_->shown) << "the shop hides the overlay its opener showed";
    EXPECT_EQ(client_.waitsFor(PlayerWait::forAnswer), 1u) << "the player waits for the catalogue";

    showTab(shop, ItemInfo::kMagicStone);
    showTab(shop, ItemInfo::kStaff);  // back to the staffs while their answer is still out
    EXPECT_EQ(requests(), std::vector<std::string>{"46/1 4 0 100"}) << "a type asked for is not asked again";

    deliver(catalogue(0, {priced(81, 0, 300, 0), priced(82, 0, 500, 0)}));
    EXPECT_FALSE(shop.marketScrollView()->isLoading());
    EXPECT_EQ(listed(shop), (std::vector<std::int32_t>{81, 82}));
    EXPECT_TRUE(client_.playerWaits.empty()) << "the answer ends the wait";

    // open() lets go of the first shop's scene, so from here on only `again` may be used, not
    // `shop`.
    auto& again = openShop();
    EXPECT_TRUE(requests().empty()) << "the store holds the staffs now";
    EXPECT_EQ(listed(again), (std::vector<std::int32_t>{81, 82}));
}

TEST_F(ShopScreenTest, ALateAnswerForAnotherTabStaysInTheStoreAndDoesNotRelistTheGrid) {
    auto& shop = openShop();
    // The staffs were asked for when the shop opened, so two answers are now out and can come in
    // either order.
    showTab(shop, ItemInfo::kClothes);
    requests();
    deliver(catalogue(0, {priced(81, 0, 300, 0)}));  // the staffs come while the clothes show
    EXPECT_TRUE(shop.marketScrollView()->isLoading()) << "the clothes are still awaited";
    EXPECT_TRUE(shop.marketScrollView()->waitsForAnswer());
    EXPECT_TRUE(listed(shop).empty());
    // The staffs' answer must not turn the grid to its own type; otherwise the clothes' answer
    // below would find the wrong tab and not be listed.
    EXPECT_EQ(shop.marketScrollView()->activeItemType(), ItemInfo::kClothes);
    deliver(catalogue(1, {priced(33, 1, 400, 0)}));
    EXPECT_EQ(listed(shop), std::vector<std::int32_t>{33});
    showTab(shop, ItemInfo::kStaff);
    EXPECT_EQ(listed(shop), std::vector<std::int32_t>{81}) << "listed from the store";
    EXPECT_TRUE(requests().empty());
}

TEST_F(ShopScreenTest, SixCellsAPageForTheShownGenderAndEveryTypeAPageAtLeast) {
    std::vector<std::shared_ptr<ItemInfo>> hats;
    // The ids run from 61 to 67, and i == 3 makes 64 the one hat with gender 0. With hat 70 for
    // gender 1, each gender sees seven of the eight hats, just enough to need a second page.
    for (int i = 0; i < 7; ++i) hats.push_back(item(61 + i, ItemInfo::kHat, i == 3 ? 0 : -1));  // 64 is for girls
    hats.push_back(item(70, ItemInfo::kHat, 1));
    // An item of another type, which must not turn up among the hats.
    hats.push_back(item(33, ItemInfo::kClothes));
    auto& shop = openWith(hats);
    showTab(shop, ItemInfo::kHat);
    auto& grid = *shop.marketScrollView();
    EXPECT_EQ(listed(shop), (std::vector<std::int32_t>{61, 62, 63, 65, 66, 67, 70})) << "a boy sees no girl's hat";
    const float width = grid.frame().size.width;
    // Seven hats at six a page fill one page and begin a second, hence two widths. The content is
    // one point wider than its pages, also when there is a single page.
    EXPECT_EQ(grid.contentSize().width, 2 * width + 1);
    EXPECT_EQ(slot(shop, 70).frame(), grid.getFrameOfItemAtIndex(6));
    EXPECT_EQ(grid.getFrameOfItemAtIndex(6).minX(), grid.getFrameOfItemAtIndex(0).minX() + width) << "top left of page 2";
    EXPECT_EQ(grid.getFrameOfItemAtIndex(1).minX() - grid.getFrameOfItemAtIndex(0).minX(), grid.itemWidth() - 5)
        << "the columns overlap by five points";
    // Index 2 is the first cell of the second row, so a page has two columns and three rows. The
    // rows are 13 points apart, while the columns overlap.
    EXPECT_EQ(grid.getFrameOfItemAtIndex(2).minY() - grid.getFrameOfItemAtIndex(0).minY(), grid.itemHeight() + 13);

    shop.changeGender();
    EXPECT_EQ(listed(shop), (std::vector<std::int32_t>{61, 62, 63, 64, 65, 66, 67})) << "the girl's hat, not the boy's";
    // With the store empty, the hair tab has nothing to list and must ask. Its answer is then
    // empty on purpose.
    ObjectRegistry::getInstance().shopItemList().clear();
    showTab(shop, ItemInfo::kHair);
    requests();
    deliver(catalogue(3, {}));
    EXPECT_EQ(grid.contentSize().width, width + 1) << "an empty type is one page";
    // The shop opened on the staffs with none in the store, and openWith() dropped that request
    // from the record. It was never answered, so this visit sends nothing, and the line expected
    // below is the hair's alone.
    showTab(shop, ItemInfo::kStaff);
    showTab(shop, ItemInfo::kHair);
    EXPECT_EQ(requests(), std::vector<std::string>{"46/1 3 0 100"})
        << "a type the server sent nothing of is asked for again (the staffs' first request is still out)";
}

// ---- picks and try-on

TEST_F(ShopScreenTest, TryingStaffsOnTakesTheWornStaffOutOfTheStatsUntilThePickGoes) {
    auto worn = owned(900, 81, ItemInfo::kStaff, true);
    // The player's attack of 40 from the fixture already includes these 10 points, which is why a
    // staff tried on has to take them out first.
    worn->setAttack(10);
    me().itemList() = {worn};
    auto& shop = openWith({priced(82, 0, 300, 0, 15), priced(83, 0, 500, 0, 20)});
    ASSERT_EQ(shop.activeCharacter(), shop.mainCharacter());
    EXPECT_EQ(wearing(shop.mainCharacter()->staff()), picture(81)) << "dressed as the player is";
    // The rows are one running sequence: each touch starts from the state the row before it left.
    // The second touch on 83 therefore takes the pick off, and the last row picks 82 anew from the
    // plain 40.
    const struct {
        std::int32_t touched;
        std::int32_t attack;
        std::int32_t staff;  // the picture on the avatar
        bool buyShown;
    } steps[] = {
        {82, 40 + 15 - 10, 82, true},  // the worn staff out, the pick in
        {83, 40 + 20 - 10, 83, true},
        {83, 40, 81, true},            // the pick goes: the worn staff is back; the item stays checked
        {82, 45, 82, true},
    };
    for (const auto& step : steps) {
        tap(slot(shop, step.touched));
        EXPECT_EQ(shop.mainPlayer().attack(), step.attack) << step.touched;
        EXPECT_EQ(shop.itemPanel()->shopUserInfoView()->line(ShopUserInfoView::kAttack)->text(),
                  std::to_string(step.attack) + "+0%");
        EXPECT_EQ(wearing(shop.mainCharacter()->staff()), picture(step.staff)) << step.touched;
        EXPECT_EQ(!shop.buyButton()->isHidden(), step.buyShown);
    }
    // Leaves the staffs and comes back, which selects the remembered pick again. The attack must
    // still be 40 - 10 + 15 = 45; adding the pick once more on the way back would give 60.
    showTab(shop, ItemInfo::kHat);
    showTab(shop, ItemInfo::kStaff);
    EXPECT_EQ(shop.marketScrollView()->getSelectedItem()->itemId(), 82) << "the staff's pick is remembered";
    EXPECT_TRUE(slot(shop, 82).isSelecting());
    EXPECT_EQ(shop.mainPlayer().attack(), 45) << "and still counted once";
    EXPECT_EQ(me().attack(), 40) << "trying on changes no real stat";
}

TEST_F(ShopScreenTest, TheOtherGenderStartsBareKeepsItsOwnPicksAndFallsBackToItsDefaults) {
    auto worn = owned(900, 81, ItemInfo::kStaff, true);
    // The worn staff gives 10 attack and 4 extra attack, and the player's own values include both.
    // Without it 40 - 10 = 30 and 4 - 4 = 0 are left, the values the other gender starts with.
    worn->setAttack(10);
    worn->setExtraAttack(4);
    me().setExtraAttack(4);
    me().itemList() = {worn, owned(901, 13, ItemInfo::kHair, true, 1)};
    auto hair = priced(14, ItemInfo::kHair, 300, 0);
    // Gender 0, so this hair is listed only after the switch to the girl.
    hair->setItemGenderRequire(0);
    auto& shop = openWith({priced(82, 0, 300, 0, 15), hair});
    tap(slot(shop, 82));
    shop.changeGender();
    ASSERT_NE(shop.otherGenderCharacter(), nullptr);
    EXPECT_EQ(shop.activeCharacter(), shop.otherGenderCharacter());
    EXPECT_FALSE(shop.mainCharacter()->isVisible());
    EXPECT_EQ(shop.otherPlayer().attack(), 30) << "the bare value: the worn staff is not the girl's";
    EXPECT_EQ(shop.otherPlayer().extraAttack(), 0);
    EXPECT_EQ(shop.activePlayer().attack(), 30);
    EXPECT_FALSE(shop.sexButton()->isSelected()) << "the switch shows a girl";
    // Nothing is worn on her, so the pick is simply added: 30 + 15 = 45. That he also shows 45
    // comes from another sum, 40 - 10 + 15.
    tap(slot(shop, 82));
    EXPECT_EQ(shop.otherPlayer().attack(), 45);
    EXPECT_EQ(wearing(shop.otherGenderCharacter()->staff()), picture(82));
    tap(slot(shop, 82));
    EXPECT_EQ(shop.otherPlayer().attack(), 30);
    EXPECT_EQ(wearing(shop.otherGenderCharacter()->staff()), "none") << "no worn staff to come back on her";
    showTab(shop, ItemInfo::kHair);
    tap(slot(shop, 14));
    // The second touch takes the pick off. Hair does not go to "none" as the staff did: the
    // default for her gender comes back, and not the player's worn hair 13.
    tap(slot(shop, 14));
    EXPECT_EQ(wearing(shop.otherGenderCharacter()->hair()), picture(12)) << "her default hair";

    // Her touches on 82 and 14 must not have reached him: he still has the staff picked before the
    // switch, and the hair he wears.
    shop.changeGender();
    EXPECT_EQ(shop.activeCharacter(), shop.mainCharacter());
    EXPECT_EQ(wearing(shop.mainCharacter()->staff()), picture(82)) << "his pick is still on him";
    EXPECT_EQ(wearing(shop.mainCharacter()->hair()), picture(13));
    EXPECT_EQ(shop.activePlayer().attack(), 45);
}

TEST_F(ShopScreenTest, OpenedForThePassportItIsPickedAndCountsLikeATouchedStone) {
    // The two attacks differ, so the sum tells which stone counts: 43 for the passport, 47 for the
    // card, and 50 if both did.
    auto passport = priced(MarketScrollView::kPassportItemId, 4, 100, 0, 3);
    auto card = priced(199, 4, 50, 0, 7);
    // The passport comes second in the store, so picking it is not just a matter of taking the
    // first cell. Nothing is touched before the checks; the pick comes from the opening alone.
    auto& shop = openWith({card, passport}, ItemInfo::kMagicStone);
    EXPECT_EQ(shop.selectTypeView()->showType(), ItemInfo::kMagicStone);
    ASSERT_TRUE(shop.marketScrollView()->getSelectedItem());
    EXPECT_EQ(shop.marketScrollView()->getSelectedItem()->itemId(), MarketScrollView::kPassportItemId);
    EXPECT_TRUE(slot(shop, MarketScrollView::kPassportItemId).isSelecting());
    EXPECT_FALSE(shop.buyButton()->isHidden());
    EXPECT_EQ(shop.buyButton()->frame().origin, (Point{212, 180})) << "on the stone tab";
    EXPECT_TRUE(shop.itemPanel()->lastItemIsMagic());
    EXPECT_EQ(shop.mainPlayer().attack(), 40 + 3);
    tap(slot(shop, 199));
    EXPECT_EQ(shop.mainPlayer().attack(), 40 + 7) << "the passport goes out as the card comes in";
    showTab(shop, ItemInfo::kStaff);
    EXPECT_EQ(shop.buyButton()->frame().origin, (Point{212, 63}));
}

// ---- buying

TEST_F(ShopScreenTest, BuyingChecksBothBalancesAndSaysWhatIsShort) {
    // In a request entry the first number is the currency, 1 for stone and 0 for gold, then come
    // the item id and the amount. An item with both prices needs both balances: 299 stone against
    // 300 is refused although 500 gold covers the 50. When stone is short, 100 gold or more leads
    // to tab 0, and 99 leads to tab 1 with another notice. The 9,000,000,000 stone does not fit in
    // 32 bits and must not make up for the missing gold.
    const struct {
        const char* what;
        std::int32_t stonePrice, goldPrice;
        std::int64_t stone, gold;
        const char* request;    // or nothing
        const char* notice;     // or nothing
        int topUpTab;           // the tab the notice's OK opens
    } cases[] = {
        {"stone price", 300, 0, 300, 0, "46/2 1 {1 82 1}", nullptr, 0},
        {"gold price", 0, 50, 0, 50, "46/2 1 {0 82 1}", nullptr, 0},
        {"both prices: paid in gold", 300, 50, 300, 50, "46/2 1 {0 82 1}", nullptr, 0},
        {"both: stone short", 300, 50, 299, 500, nullptr, "UPGRADE_NOT_ENOUGH_STONE", 0},
        {"stone short, 100 gold", 300, 0, 10, 100, nullptr, "UPGRADE_NOT_ENOUGH_STONE", 0},
        {"stone short, 99 gold", 300, 0, 10, 99, nullptr, "UPGRADE_NOT_ENOUGH_STONE_GOLD", 1},
        {"gold short", 0, 50, 9'000'000'000LL, 49, nullptr, "SHOP_NOT_ENOUGH_GOLD", PurchaseScreen::kGoldTopUpTab},
    };
    for (const auto& c : cases) {
        std::vector<int> tabs;
        // The maker refers to this round's list, which ends with the round, so each round installs
        // its own before it opens its shop.
        PurchaseScreen::install([&tabs](int tab) {
            tabs.push_back(tab);
            return make<FakeTopUp>(tab);
        });
        me().setGameMoney(c.stone);
        me().setGold(c.gold);
        auto& shop = openWith({priced(82, 0, c.stonePrice, c.goldPrice)});
        tap(slot(shop, 82));
        tap(*shop.buyButton());
        ASSERT_NE(shop.buyItemView(), nullptr);
        EXPECT_EQ(shop.buyItemView()->informText()->text(), GameResources::textOf("CONFIRM_BUY"));
        tap(*shop.buyItemView()->okButton());
        EXPECT_FALSE(shop.buyItemView()->isShow()) << c.what;
        if (c.request) {
            EXPECT_EQ(requests(), std::vector<std::string>{c.request}) << c.what;
            EXPECT_EQ(shop.alertDialog(), nullptr) << c.what;
            // The wait for a purchase outlives the shop screen. Without an answer here, the next
            // round's shop would open with Buy switched off.
            deliver(tavix::testing::shop::buyRefused("not today"));  // the answer the purchase waits for
            continue;
        }
        EXPECT_TRUE(requests().empty()) << c.what;
        ASSERT_NE(shop.alertDialog(), nullptr) << c.what;
        EXPECT_EQ(shop.alertDialog()->mText()->text(), GameResources::textOf(c.notice)) << c.what;
        platform::Director::instance().keyDown(platform::KeyReturn);  // "Would you like to get more?"
        // Time is let pass before the check, so that a top-up view opened with a delay by the
        // Return key would have been noticed.
        later();
        EXPECT_TRUE(shop.alertDialog()->isShow() && tabs.empty()) << c.what << ": Return never says yes";
        tap(*shop.alertDialog()->okButton());
        EXPECT_FALSE(shop.alertDialog()->isShow()) << c.what;
        EXPECT_TRUE(overlay_->shown) << "the overlay first, then the top-up view";
        later();
        EXPECT_EQ(tabs, std::vector<int>{c.topUpTab}) << c.what;
        EXPECT_FALSE(overlay_->shown);
    }
}

TEST_F(ShopScreenTest, AnItemPricedOutsideThePriceRuleIsTriedOnButNotForSale) {
    // A price from 0 up to 2,147,483,647 is for sale, both ends included. A negative price in
    // either currency shows as "-" and takes the item off sale, even when the other price is fine.
    const struct {
        const char* what;
        std::int32_t stonePrice, goldPrice;
        const char* stoneShown;
        const char* goldShown;
        bool forSale;
    } cases[] = {
        {"a wrapped stone price", std::numeric_limits<std::int32_t>::min(), 0, "-", "0", false},
        {"a gold price below 0", 300, -1, "300", "-", false},
        {"a billion stone and one", 1'000'000'001, 0, "1000000001", "0", true},
        {"the dearest price offered", 0, std::numeric_limits<std::int32_t>::max(), "0", "2147483647", true},
        {"free", 0, 0, "0", "0", true},
    };
    for (const auto& c : cases) {
        // Both balances are above the largest 32-bit price, so no case can fail for lack of money
        // and the price alone decides.
        me().setGameMoney(3'000'000'000);
        me().setGold(3'000'000'000);
        auto& shop = openWith({priced(82, 0, c.stonePrice, c.goldPrice, 7)});
        tap(slot(shop, 82));
        const GearInfoView& panel = *shop.itemPanel()->gearInfoView();
        EXPECT_EQ(panel.line(GearInfoView::kStone)->text(), c.stoneShown) << c.what;
        EXPECT_EQ(panel.line(GearInfoView::kGold)->text(), c.goldShown) << c.what;
        EXPECT_EQ(shop.buyButton()->isHidden(), !c.forSale) << c.what;
        // A touch where Buy stands, and the confirmation's OK if one shows.
        tap(*shop.buyButton());
        // Each round has a new shop, and a refused touch may leave it without a confirmation view,
        // so the pointer is tested before isShow().
        const bool confirmed = shop.buyItemView() != nullptr && shop.buyItemView()->isShow();
        EXPECT_EQ(confirmed, c.forSale) << c.what;
        if (confirmed) tap(*shop.buyItemView()->okButton());
        // tap() sends its event straight to the control, hidden or not, so a count of 0 shows that
        // hiding the button is not the only thing that stops the sale.
        EXPECT_EQ(requests().size(), c.forSale ? 1u : 0u) << c.what;
        if (c.forSale) deliver(tavix::testing::shop::buyRefused("not today"));
    }
}

TEST_F(ShopScreenTest, StonesAreBoughtByTheAmountAgainstTheWholeTotal) {
    // Without gold, the stone balance of each row is all the player has.
    me().setGold(0);
    auto& shop = openWith({priced(199, 4, 50, 0)}, ItemInfo::kMagicStone);
    tap(slot(shop, 199));
    // No amount (nothing typed, 0, below 0) is refused before it goes out, and the player is told why.
    const std::string notPositive = GameResources::textOf("AMOUNT_NOT_POSITIVE") + "/2";
    // One stone costs 50, so three cost 150: a balance of 150 is just enough, and 149 brings the
    // shortfall notice although it would pay for two. The last three rows have plenty of stone, so
    // the amount alone is why they are refused.
    const struct {
        std::int64_t stone;
        const char* typed;
        std::vector<std::string> sent;
        bool notice;
        std::vector<std::string> toasts;
    } cases[] = {{150, "3", {"46/2 1 {1 199 3}"}, false, {}},
                 {149, "3", {}, true, {}},
                 {5000, "", {}, false, {notPositive}},
                 {5000, "0", {}, false, {notPositive}},
                 {5000, "-2", {}, false, {notPositive}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        me().setGameMoney(c.stone);
        tap(*shop.buyButton());
        auto* dialog = shop.magicItemBuyView();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->informText()->text(), GameResources::textOf("CONFIRM_BUY"));
        dialog->inputAmount()->setText(c.typed);
        // The text is set from code, so the change handler is called by hand, as typing would call
        // it, before OK reads the amount.
        dialog->inputValueChange();
        tap(*dialog->okButton());
        EXPECT_FALSE(dialog->isShow());
        EXPECT_EQ(requests(), c.sent) << c.stone;
        EXPECT_EQ(shop.alertDialog() && shop.alertDialog()->isShow(), c.notice) << c.stone;
        EXPECT_EQ(notices_->toasts, c.toasts);
        EXPECT_EQ(shop.buyButton()->isEnabled(), c.sent.empty()) << "off only while a purchase waits";
        // Puts away the notice of the 149 round; the rows after it expect none to be showing. It
        // is called in the other rounds too, where no notice is up.
        shop.okAlert();
        if (!c.sent.empty()) deliver(tavix::testing::shop::buyRefused("not today"));  // the answer it waits for
        notices_->toasts.clear();
    }
    // The dialog is opened first and the stone deselected behind it. Closing the dialog and
    // touching Buy again then meets the case of a visible button with no item picked.
    tap(*shop.buyButton());
    tap(slot(shop, 199));  // deselected: the buy button stays, but there is nothing to buy
    EXPECT_FALSE(shop.buyButton()->isHidden());
    shop.magicItemBuyView()->closeDialog();
    tap(*shop.buyButton());
    EXPECT_EQ(notices_->toasts, std::vector<std::string>{GameResources::textOf("ASK_CHOOSING_ITEM") + "/4"});
}

// Stones whose total for the amount typed lies past the price rule show "-" for it and are not
// asked for: no answer could name what they cost.
TEST_F(ShopScreenTest, AStoneTotalPastThePriceRuleIsNotAskedFor) {
    // That is 1,099,511,627,776 stone, far more than the 4,000,000,000 the two stones would cost,
    // so the balance cannot be the reason for the refusal.
    me().setGameMoney(std::int64_t{1} << 40);
    auto& shop = openWith({priced(199, 4, 2'000'000'000, 0)}, ItemInfo::kMagicStone);
    tap(slot(shop, 199));
    tap(*shop.buyButton());
    auto* dialog = shop.magicItemBuyView();
    ASSERT_NE(dialog, nullptr);
    // One stone at 2,000,000,000 is within the rule, but two make 4,000,000,000, past the limit of
    // 2,147,483,647. The total has to be worked out in more than 32 bits, or it would wrap to a
    // wrong number.
    dialog->inputAmount()->setText("2");
    dialog->inputValueChange();
    EXPECT_EQ(dialog->stoneAmount()->text(), "-");
    tap(*dialog->okButton());
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(notices_->toasts, std::vector<std::string>{"An amount can be at most 2147483647./4"});
    // The same dialog is shown again, and the 2 typed before is gone: it starts over at an amount
    // of one, whose total can be shown.
    tap(*shop.buyButton());
    EXPECT_EQ(dialog->stoneAmount()->text(), "2000000000") << "one is offered";
}

// A purchase waits for its answer: the buy button is off and no second purchase goes out until it
// comes, accepted or refused; a shop opened anew meanwhile does not send one either.
TEST_F(ShopScreenTest, APurchaseWaitsForItsAnswerAndGoesOutOnce) {
    // One whole attempt to buy: Buy, then OK if the confirmation came up. While a purchase waits,
    // the confirmation may not appear, and the attempt ends there.
    const auto buy = [](MarketScreen& shop) {
        tap(*shop.buyButton());
        if (shop.buyItemView() && shop.buyItemView()->isShow()) tap(*shop.buyItemView()->okButton());
    };
    // Both kinds of answer have to end the wait. If only an accepted purchase did, a refusal would
    // leave Buy off for good.
    for (const Msg& answer : {tavix::testing::shop::buyRefused("Sold out."),
                              tavix::testing::shop::bought(300, 0, {{950, {82, 0, "Ember staff", -1, 1, 0, 300, {}, ""}}})}) {
        auto& shop = openWith({priced(82, 0, 300, 0)});
        tap(slot(shop, 82));
        buy(shop);
        EXPECT_EQ(requests(), std::vector<std::string>{"46/2 1 {1 82 1}"});
        // The wait is held by MoneyWaits and not by the screen, which is how the shop opened
        // further down knows of a purchase that it did not send itself.
        EXPECT_TRUE(MoneyWaits::waiting(MoneyAction::shopBuy));
        EXPECT_EQ(client_.waitsFor(PlayerWait::forAnswer), 1u);
        EXPECT_FALSE(shop.buyButton()->isEnabled()) << "off until the answer";
        buy(shop);
        auto& again = openWith({priced(82, 0, 300, 0)});  // left and came back
        tap(slot(again, 82));
        EXPECT_FALSE(again.buyButton()->isEnabled()) << "back in the shop, Buy shows the purchase waiting";
        buy(again);
        EXPECT_TRUE(requests().empty()) << "never twice while it waits";
        // The answer to the first shop's request arrives while the second one is on screen, and it
        // is the second one's Buy that must come back on.
        deliver(answer);
        EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::shopBuy));
        EXPECT_EQ(client_.waitsFor(PlayerWait::forAnswer), 0u);
        EXPECT_TRUE(again.buyButton()->isEnabled());
    }
}

// A bag at its bound takes nothing new: the purchase is refused before its request, with a toast,
// and nothing is spent; a stone the player stacks already is still bought.
TEST_F(ShopScreenTest, ABagAtItsBoundBuysNothingNew) {
    me().itemList().clear();
    // One short of the bound, so that the stack of stones added next fills the bag exactly. The
    // inventory ids start at 10,000 to stay clear of the stack's 900.
    for (int i = 0; i < bounds::kOwnedItems - 1; ++i) me().itemList().push_back(owned(10'000 + i, 33, ItemInfo::kClothes));
    me().itemList().push_back(owned(900, 199, ItemInfo::kMagicStone));
    auto& shop = openWith({priced(82, 0, 300, 0), priced(199, 4, 50, 0)});
    tap(slot(shop, 82));
    tap(*shop.buyButton());
    // The full bag does not stop Buy or its question; the refusal comes with the OK.
    tap(*shop.buyItemView()->okButton());
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(notices_->toasts, std::vector<std::string>{GameResources::textOf("BAG_FULL") + "/4"});
    // A wait begun here would never be answered and would block the purchase of the stone below.
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::shopBuy));
    EXPECT_EQ(me().gameMoney(), 5000);

    showTab(shop, ItemInfo::kMagicStone);
    tap(slot(shop, 199));
    tap(*shop.buyButton());
    ASSERT_NE(shop.magicItemBuyView(), nullptr);
    // No amount is typed: the dialog offers one, as the request shows.
    tap(*shop.magicItemBuyView()->okButton());
    EXPECT_EQ(requests(), std::vector<std::string>{"46/2 1 {1 199 1}"}) << "the stack grows: no new item";
}

TEST_F(ShopScreenTest, APurchaseIsBookedOnceFromWhatTheAnswerSaysWasSpent) {
    me().itemList() = {owned(900, 199, ItemInfo::kMagicStone)};
    me().itemList()[0]->setCount(2);
    auto& shop = openWith({priced(82, 0, 300, 0), priced(199, 4, 50, 0)});
    // The staff is only selected and Buy is never touched, so the booking and the notice checked
    // below come from the answer alone.
    tap(slot(shop, 82));
    // 280 stone spent (a discount), a new staff, and 3 more of the owned stones.
    const tavix::testing::shop::Item staff{82, 0, "Ember staff", -1, 1, 0, 300, {15, 0, 0, 0, 0, 0}, ""};
    const tavix::testing::shop::Item card{199, 4, "Fire card", -1, 1, 0, 50, {}, ""};
    // The first two numbers are the stone and the gold spent; each record starts with its
    // inventory id and ends with its count. The price in the shop is 300 but 280 was spent, so the
    // balance becomes 4,720; taking off the listed price would give 4,700.
    const Msg answer = tavix::testing::shop::bought(280, 0, {{950, staff, false, 1}, {900, card, false, 3}});
    deliver(answer);
    EXPECT_EQ(me().gameMoney(), 5000 - 280);
    EXPECT_EQ(me().gold(), 300);
    ASSERT_EQ(me().itemList().size(), 2u) << "the owned stones grew, the staff is new";
    // Inventory id 900 is owned already, so its record adds to the stack, 2 + 3 = 5, and makes no
    // second item.
    EXPECT_EQ(me().itemList()[0]->count(), 5);
    EXPECT_EQ(me().itemList()[1]->inventoryItemId(), 950);
    EXPECT_EQ(shop.buyItemView()->textOnlyLabel()->text(), GameResources::textOf("BUY_SUCCESS"));
    EXPECT_EQ(shop.itemPanel()->shopUserInfoView()->stonePlayer()->text(), "4720");
    EXPECT_EQ(shop.mainPlayer().gameMoney(), 4720);
    // The staff in the answer has 15 attack while the one in the catalogue has 0, so adding the
    // bought record to the stats would show here as 55.
    EXPECT_EQ(shop.mainPlayer().attack(), 40) << "buying changes no stat";

    // A refusal shows the server's own words for two seconds and leaves the balance as the
    // purchase before it set it.
    deliver(tavix::testing::shop::buyRefused("Sold out."));
    EXPECT_EQ(me().gameMoney(), 4720);
    EXPECT_EQ(notices_->toasts, std::vector<std::string>{"Sold out./2"});
}

// The bought records go into the bag through the shop's class-level booking also when no shop
// is on screen (left before the answer came): an owned stack grows, a new item is owned, and two
// records of one new stack in the same answer make one stack.
TEST_F(ShopScreenTest, APurchaseAnsweredWithNoShopOnScreenIsBookedByTheShopsClassLevelBooking) {
    me().itemList() = {owned(900, 199, ItemInfo::kMagicStone)};
    me().itemList()[0]->setCount(2);
    // With no current screen, the records can reach the bag only through the booking that the
    // fixture installed.
    GameController::setScreen(nullptr);
    const tavix::testing::shop::Item staff{82, 0, "Ember staff", -1, 1, 0, 300, {15, 0, 0, 0, 0, 0}, ""};
    const tavix::testing::shop::Item card{199, 4, "Fire card", -1, 1, 0, 50, {}, ""};
    const tavix::testing::shop::Item wind{198, 4, "Wind card", -1, 1, 0, 40, {}, ""};
    deliver(tavix::testing::shop::bought(
        280, 5, {{950, staff, false, 1}, {900, card, false, 3}, {960, wind, false, 2}, {960, wind, false, 4}}));
    EXPECT_EQ(me().gameMoney(), 5000 - 280);
    EXPECT_EQ(me().gold(), 300 - 5);
    std::vector<std::pair<int, int>> bag;  // inventory id, count
    for (const auto& item : me().itemList()) bag.emplace_back(item->inventoryItemId(), item->count());
    // The two records of 960 add up to 2 + 4 = 6, so the second has to find the stack that the
    // first has just put into the bag.
    EXPECT_EQ(bag, (std::vector<std::pair<int, int>>{{900, 5}, {950, 1}, {960, 6}}));
    // The item looked for has catalogue id 0, which nothing in the bag has, so the inventory id
    // 960 alone makes the match.
    EXPECT_EQ(MarketScreen::findItemInInventoryWithShopId(*owned(960, 0, ItemInfo::kMagicStone)), me().itemList()[2]);
    EXPECT_EQ(MarketScreen::findItemInInventoryWithShopId(*owned(961, 198, ItemInfo::kMagicStone)), nullptr)
        << "by inventory id, not catalogue id";
}

// ---- top-up

TEST_F(ShopScreenTest, WithoutPaymentScreensTheTopUpButtonLeavesTheShopAsItWas) {
    auto& shop = openWith({});
    // No maker is installed here. The overlay goes up before that is known, so it has to come down
    // again even though no view appears.
    tap(*shop.topUpButton());
    EXPECT_TRUE(overlay_->shown);
    later();
    EXPECT_FALSE(overlay_->shown);
    EXPECT_EQ(shop.purchase(), nullptr);
    EXPECT_TRUE(shop.isTouchEnabled());
    EXPECT_TRUE(shop.bagButton()->isEnabled() && shop.sexButton()->isEnabled() && shop.buyButton()->isEnabled());
}

TEST_F(ShopScreenTest, TheTopUpViewIsMadeOnceLaysOverTheShopAndTakesThePaymentAnswers) {
    std::vector<int> made;
    PurchaseScreen::install([&made](int tab) {
        made.push_back(tab);
        return make<FakeTopUp>(tab);
    });
    auto& shop = openWith({});
    tap(*shop.topUpButton());
    later();
    auto* view = dynamic_cast<FakeTopUp*>(shop.purchase());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isDescendantOf(&gl()));
    EXPECT_FALSE(shop.isTouchEnabled());
    EXPECT_FALSE(shop.bagButton()->isEnabled() || shop.sexButton()->isEnabled() || shop.buyButton()->isEnabled());
    deliver(Msg(123).byte(0).utf("http://pictures").utf("{\"data\":[]}"));
    // The second number is the new stone balance, as the panel shows after the close. It is too
    // large for 32 bits, so it has to stay 64-bit all the way to the label.
    deliver(Msg(79).i64(1000).i64(2'000'000'000'000LL));
    EXPECT_EQ(view->calls, (std::vector<std::string>{"payment 0 {\"data\":[]}", "exchange"}));

    // Back runs the close action the shop handed over, which gives the shop its touches and
    // buttons back.
    view->back();
    EXPECT_TRUE(shop.isTouchEnabled());
    EXPECT_TRUE(shop.bagButton()->isEnabled());
    EXPECT_EQ(shop.itemPanel()->shopUserInfoView()->stonePlayer()->text(), "2000000000000") << "the new balances";
    // Each shortfall's OK shows the same view again, told the tab that shortfall asks for: the
    // view turns to the tab a new one would open on, whatever tab was left open, its exchange
    // giving what is short. The top-up button after them shows the view as it was left.
    const struct {
        void (MarketScreen::*open)();
        const char* told;
    } shortfalls[] = {{&MarketScreen::sendGetStoneScreenOnBoard, "shortfall 1"},
                      {&MarketScreen::sendGetGoldScreenOnBoard, "shortfall 2"},
                      {&MarketScreen::sendPurchaseScreenOnBoard, "shortfall 0"}};
    for (const auto& shortfall : shortfalls) {
        SCOPED_TRACE(shortfall.told);
        // Cleared each round so that the one call expected is this shortfall's own.
        view->calls.clear();
        (shop.*shortfall.open)();
        later();
        EXPECT_EQ(shop.purchase(), view);
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(view->calls, std::vector<std::string>{shortfall.told});
        view->back();
    }
    view->calls.clear();
    tap(*shop.topUpButton());
    later();
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(view->calls.empty());
    // One entry after five openings: the shop made the view a single time, for the top-up button,
    // and showed it again after that.
    EXPECT_EQ(made, std::vector<int>{PurchaseScreen::kTopUpTab});
}

// ---- spells, trade, leaving

TEST_F(ShopScreenTest, TheSpellChooserOffersTheSpellsThatAreNoSkillsAndItsCloseSendsTheChoice) {
    auto& registry = ObjectRegistry::getInstance();
    registry.setMaxPlayerSpell(3);
    // Spell 99 is not among all the spells, so it is never offered, yet it may stay in the
    // player's choice and is sent with it.
    registry.setPlayerSpellList({2, 99});
    for (int id : {1, 2, 3}) {
        auto spell = item(id, 0);
        // Spell 3 is the only skill, so two of the three spells are left to offer.
        spell->setIsSkill(id == 3);
        registry.allSpellList().push_back(spell);
    }
    EXPECT_TRUE(openWith({}).spellButton()->isHidden()) << "no chooser without the battle screens";
    std::shared_ptr<FakeSpellList> made;
    // The maker keeps a second pointer to the chooser it returns, so the test can act on the very
    // one the shop holds.
    PopupSpellList::install([&made](std::function<void()> close) { return made = make<FakeSpellList>(std::move(close)); });
    // A new shop is needed, since the one above was opened with no chooser to be had.
    auto& shop = openWith({});
    ASSERT_FALSE(shop.spellButton()->isHidden());
    tap(*shop.spellButton());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->showing);
    EXPECT_EQ(made->max, 3);
    EXPECT_EQ(made->offered, (std::vector<std::int32_t>{1, 2}));
    // Stands in for the player's touches in the chooser; the close action reads this list back.
    made->chosen = {1, 2, 99};
    made->closeAction();
    EXPECT_FALSE(made->showing);
    EXPECT_EQ(requests(), std::vector<std::string>{"104/35 1 2 99"});
    tap(*shop.spellButton());
    made->closeAction();
    EXPECT_EQ(requests(), std::vector<std::string>{"104/35 1 2 99"}) << "the choice goes at every close";
    EXPECT_EQ(made->offered.size(), 2u) << "the same chooser again";
}

TEST_F(ShopScreenTest, LeavingForTheMainMenuOrTheBagGoesBehindTheOverlay) {
    auto& shop = openWith({});
    // Called with no trade view open, to check just the screen's slot: it must name this shop.
    shop.exitFromSubView();
    EXPECT_EQ(GameController::getScreen(), &shop) << "a trade view that closes gives the shop back its slot";
    tap(*shop.backButton());
    EXPECT_TRUE(overlay_->shown);
    EXPECT_TRUE(opened_.empty()) << "not before the overlay is drawn";
    later();
    EXPECT_EQ(opened_, std::vector<ScreenScenes::Kind>{ScreenScenes::Kind::MainScreen});

    auto& again = openWith({});
    // Leaving through the game's controller only records the new scene here. The scenes recorded
    // so far are dropped, so that the last one below is the bag's.
    replaced_.clear();
    tap(*again.bagButton());
    later();
    ASSERT_FALSE(replaced_.empty());
    EXPECT_EQ(GameController::getGoToBagByScreen(), BagScreen::kFromShop) << "the bag's Back comes back here";
    EXPECT_NE(dynamic_cast<BagScreen*>(replaced_.back()->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tavix::shop::test
