// The flea market: the lists it asks for and how it shows and orders them (only the rows in view
// have cells), buying a listing, listing an own item at typed prices (a listing refused before it
// goes out, and an accepted one leaving the own items), withdrawing it, a sale while the screen
// is open, and the flip between the market and the own items.

#include "market/MarketFixture.h"

#include "market/CustomItem.h"
#include "views/CommonViews.h"
#include "market/FlaeMarketScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "support/ShopMessages.h"
#include "views/TextFormat.h"

#include <algorithm>

namespace tavix::market::test {
namespace {

using platform::ui::Button;

class FlaeMarketScreenTest : public MarketTest {
protected:
    void SetUp() override {
        MarketTest::SetUp();
        ConfigController::getInstance().setGold_to_stone_ratio(100);
        me().setGold(3'000'000'000LL);
        me().setGameMoney(500);
        me().userProfile().setGender(1);
    }

    std::shared_ptr<FlaeMarketScreen> open() {
        auto screen = std::make_shared<FlaeMarketScreen>();
        scene->addChild(screen);
        return screen;
    }

    // A listing of another player (seller 40 unless said), bought under its id.
    static std::shared_ptr<ItemInfo> listing(int id, int gold, int stone, int seller = 40, int gender = 1) {
        auto l = item(0, id, ItemInfo::kHat, gold, stone);
        l->setSellerID(seller);
        l->setSellerName(seller == kMe ? "me" : "bob");
        l->setItemGenderRequire(gender);
        return l;
    }

    static std::vector<int> shownIds(const FlaeMarketScreen& screen) {
        std::vector<int> ids;
        for (const auto* cell : screen.cells()) ids.push_back(cell->itemID());
        return ids;
    }
    static void pick(FlaeMarketScreen& screen, int id) {
        for (auto* cell : screen.cells()) {
            if (cell->itemID() != id) continue;
            press(*cell->btnItem());
            return;
        }
        ADD_FAILURE() << "no cell " << id;
    }
    // Flips to the other view and lets the flip end.
    void flip(FlaeMarketScreen& screen) {
        press(*screen.switchButton());
        EXPECT_FALSE(screen.switchButton()->isEnabled()) << "no second flip while one runs";
        settle();
    }
};

TEST_F(FlaeMarketScreenTest, ListingsAreAskedForByKindShownInWholePagesAndOrdered) {
    auto screen = open();
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    Message hats = sent[0];
    EXPECT_EQ(name(hats), "126/56");
    hats.readByte();
    EXPECT_EQ(hats.readByte(), ItemInfo::kHat) << "the hat tab opens first";
    EXPECT_EQ(screen->myGoldLabel()->text(), "3000000000") << "the balance in full";
    EXPECT_TRUE(screen->itemInfoPanel()->isHidden());
    EXPECT_TRUE(screen->cells().empty()) << "no list yet";
    EXPECT_TRUE(screen->waitsForListings()) << "the player waits for them";

    OnViewMarketList::Listings listings;
    for (int i = 0; i < 13; ++i) listings.push_back(listing(800 + i, i % 3, 10 * i));
    screen->onViewHat(listings);
    EXPECT_FALSE(screen->waitsForListings());
    // Two whole pages of 12 (11 cells empty), but cells only for the three rows in view and the next.
    EXPECT_EQ(screen->grid()->contentSize().height, 420);
    ASSERT_EQ(screen->cells().size(), 16u);
    auto cells = screen->cells();
    EXPECT_EQ(cells[0]->itemID(), 812) << "newest first: the server's last";
    EXPECT_EQ(cells[12]->itemID(), 800);
    EXPECT_EQ(cells[13]->itemID(), CustomItem::kEmpty);
    EXPECT_FALSE(cells[13]->btnItem()->isEnabled());
    // The second page: the cells of the rows that left show the rows that came in.
    const std::vector<CustomItem*> firstPage = cells;
    screen->grid()->setContentOffset({0, 210});
    cells = screen->cells();
    ASSERT_EQ(cells.size(), 12u) << "the last page's rows; none past the end";
    EXPECT_EQ(cells[0]->itemID(), 800);
    EXPECT_EQ(cells[0]->btnItem()->tag(), 12) << "its index in the list";
    EXPECT_EQ(cells[0]->center().y, 70 * 3 + 35);
    EXPECT_EQ(cells[1]->itemID(), CustomItem::kEmpty);
    for (auto* cell : cells)
        EXPECT_NE(std::find(firstPage.begin(), firstPage.end(), cell), firstPage.end()) << "no cell made anew";
    screen->grid()->setContentOffset({0, 0});
    EXPECT_EQ(shownIds(*screen)[0], 812);

    press(*screen->sortButton(1));  // the price: cheapest first
    EXPECT_EQ(screen->itemSort(), kCheapest);
    EXPECT_EQ(shownIds(*screen)[0], 800);
    press(*screen->sortButton(1));  // again: dearest first (gold 2 x 100 + stone 110 = 310 for 811)
    EXPECT_EQ(shownIds(*screen)[0], 811);
    EXPECT_EQ(screen->itemSort(), kDearest);
    // A new list keeps the order chosen.
    screen->onViewStaff({listing(901, 0, 5), listing(902, 1, 0)});
    EXPECT_EQ(shownIds(*screen)[0], 902);

    press(*screen->tab(ItemInfo::kMagicStone));
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    sent[0].readByte();
    EXPECT_EQ(sent[0].readByte(), ItemInfo::kMagicStone);
    EXPECT_EQ(shownIds(*screen)[0], 902) << "the grid keeps what it shows until the answer";
    EXPECT_TRUE(screen->waitsForListings());
    screen->onViewOther({});
    EXPECT_FALSE(screen->waitsForListings());
    EXPECT_TRUE(screen->cells().empty()) << "an empty list shows no cells at all";
    EXPECT_EQ(screen->grid()->contentSize().height, 0);
}

// A listing at the dearest price the rule offers, 2,147,483,647 in both currencies, is listed and
// shows its prices whole in the item panel (the layout check finds any cut).
TEST_F(FlaeMarketScreenTest, TheDearestListingShowsItsPricesWhole) {
    views::setTextMeasure({});  // the real font, as a player sees it
    auto screen = open();
    takeRequests();
    screen->onViewHat({listing(880, 2'147'483'647, 2'147'483'647)});
    pick(*screen, 880);
    settle();
    EXPECT_TRUE(capture("flea-dearest-listing.png"));
}

// An item anyone wears (gender -1) shows no gender mark, and no character is told it cannot
// wear it; an item of one gender shows its mark, and the other gender's buyer gets the note.
TEST_F(FlaeMarketScreenTest, AnItemForAnyoneShowsNoGenderMarkAndNoNote) {
    struct Case {
        const char* what;
        int item, player;
        bool marked;
        const char* note;  // nullptr: none
    };
    const Case cases[] = {
        {"for anyone, a boy buys", -1, 1, false, nullptr},
        {"for anyone, a girl buys", -1, 0, false, nullptr},
        {"a girl's, a boy buys", 0, 1, true, "CHO_TROI_CONFIRM_BUY_FEMALE"},
        {"a boy's, a girl buys", 1, 0, true, "CHO_TROI_CONFIRM_BUY_MALE"},
        {"a boy's, a boy buys", 1, 1, true, nullptr},
    };
    auto screen = open();
    takeRequests();
    Items listings;
    for (std::size_t i = 0; i < std::size(cases); ++i) listings.push_back(listing(880 + int(i), 10, 10, 40, cases[i].item));
    screen->onViewHat(listings);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        me().userProfile().setGender(static_cast<std::int8_t>(c.player));
        pick(*screen, 880 + int(i));
        EXPECT_EQ(screen->genderIcon()->isHidden(), !c.marked);
        press(*screen->actionButton());
        EXPECT_EQ(alertText(), text("CHO_TROI_CONFIRM_BUY") + (c.note ? " " + text(c.note) : std::string()));
        answerAlert(0);
    }
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(FlaeMarketScreenTest, BuyingAListingAfterTheOkSendsStoneBeforeGoldAndBooksTheAnswer) {
    auto screen = open();
    takeRequests();
    screen->onViewHat({listing(880, 300, 7, 40, 0), listing(881, 1, 1)});

    press(*screen->actionButton());  // nothing picked
    EXPECT_TRUE(toastShows(text("BLACK_MARKET_INVALID_ITEM")));
    EXPECT_EQ(topAlert(), nullptr);

    pick(*screen, 880);
    EXPECT_FALSE(screen->itemInfoPanel()->isHidden());
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kBuy);
    EXPECT_TRUE(screen->tradeButton()->isEnabled()) << "another player's listing";
    press(*screen->actionButton());
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(alertText(), text("CHO_TROI_CONFIRM_BUY") + " " + text("CHO_TROI_CONFIRM_BUY_FEMALE"))
        << "a female item for a male character";
    answerAlert(0);  // cancel: nothing goes out
    EXPECT_TRUE(takeRequests().empty());
    press(*screen->actionButton());
    answerAlert(1);
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    Message buy = sent[0];
    EXPECT_EQ(name(buy), "126/55");
    buy.readByte();
    EXPECT_EQ(buy.readInt(), 880);
    EXPECT_EQ(buy.readInt(), 7) << "stone";
    EXPECT_EQ(buy.readInt(), 300) << "gold";

    // Another purchase waits for this one's answer: the action button is off, and a press sends nothing.
    EXPECT_FALSE(screen->actionButton()->isEnabled());
    screen->doBuy();
    EXPECT_EQ(topAlert(), nullptr);
    EXPECT_TRUE(takeRequests().empty());

    deliver(answers::bought(880, {4001, ItemInfo::kHat, "hat"}, 300, 7));
    EXPECT_TRUE(screen->actionButton()->isEnabled()) << "the answer came";
    EXPECT_EQ(shownIds(*screen)[0], 881);
    EXPECT_EQ(shownIds(*screen)[1], CustomItem::kEmpty) << "the bought cell is gone";
    EXPECT_EQ(me().gold(), 2'999'999'700LL);
    EXPECT_EQ(me().gameMoney(), 493);
    EXPECT_EQ(screen->myGoldLabel()->text(), "2999999700");
    ASSERT_EQ(me().itemList().size(), 1u);
    EXPECT_EQ(screen->nowItemID(), -1) << "the redraw ends the pick";

    press(*screen->tradeButton());  // disabled with no pick: a press sends nothing
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(FlaeMarketScreenTest, AnOwnItemIsListedAtTheTypedPricesAndWithdrawnAgain) {
    me().itemList() = {item(60, 4001, ItemInfo::kHat), item(61, 3001, ItemInfo::kClothes)};
    auto screen = open();
    takeRequests();
    flip(*screen);
    EXPECT_EQ(screen->itemType(), FlaeMarketScreen::kMyItemsView);
    EXPECT_EQ(shownIds(*screen)[0], 60) << "the own hats, by inventory id";
    EXPECT_TRUE(takeRequests().empty()) << "the own items need no request";
    screen->onViewHat({listing(880, 1, 1)});
    EXPECT_EQ(shownIds(*screen)[0], 60) << "a market list does not replace the own items";

    pick(*screen, 60);
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kSell);
    // Both prices left at 0: refused before it goes out, said why, and nothing waits.
    Notices::install(std::make_shared<views::CommonNotices>());  // the toasts of the handlers' seam
    press(*screen->actionButton());
    EXPECT_EQ(alertText(), views::formatKey("CHO_TROI_CONFIRM_SELL", {std::int64_t{0}, std::int64_t{0}}));
    answerAlert(1);
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_FALSE(MoneyWaits::waiting(MoneyAction::listing));
    EXPECT_TRUE(screen->actionButton()->isEnabled());
    EXPECT_TRUE(toastShows(text("PRICE_REQUIRED")));
    auto& gold = *screen->goldField();
    screen->textFieldDidBeginEditing(gold);
    EXPECT_EQ(gold.text(), "") << "editing starts empty";
    EXPECT_TRUE(screen->shouldChangeCharactersInRange(gold, {0, 0}, "12345"));
    gold.setText("12345");
    EXPECT_FALSE(screen->shouldChangeCharactersInRange(gold, {5, 0}, "6"));
    EXPECT_EQ(gold.text(), "12345");
    screen->textFieldDidBeginEditing(*screen->stoneField());
    press(*screen->actionButton());
    EXPECT_EQ(alertText(), views::formatKey("CHO_TROI_CONFIRM_SELL", {std::int64_t{12345}, std::int64_t{0}}))
        << "the question names the prices asked, the field being typed in as 0";
    answerAlert(1);  // the confirmation ends the editing: the empty stone field reads 0
    EXPECT_EQ(screen->stoneField()->text(), "0");
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    Message listingRequest = sent[0];
    EXPECT_EQ(name(listingRequest), "126/53");
    listingRequest.readByte();
    EXPECT_EQ(listingRequest.readInt(), 60);
    EXPECT_EQ(listingRequest.readInt(), 0) << "stone";
    EXPECT_EQ(listingRequest.readInt(), 12345) << "gold";

    EXPECT_FALSE(screen->actionButton()->isEnabled()) << "it waits for its answer";
    deliver(answers::listed(60));
    ASSERT_EQ(ObjectRegistry::getInstance().sellingItemList().size(), 1u);
    EXPECT_EQ(me().itemList().size(), 1u);
    // No longer the player's to sell: it leaves the own items, and the pick ends.
    EXPECT_TRUE(screen->cells().empty());
    EXPECT_EQ(screen->nowItemID(), -1);
    EXPECT_TRUE(screen->actionButton()->isEnabled());

    // Back in the market, the own listing is ringed and offers withdrawal, not a trade.
    flip(*screen);
    takeRequests();
    auto own = listing(60, 12345, 0, kMe);
    screen->onViewHat({listing(881, 1, 1), own});
    pick(*screen, 60);
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kRemove);
    EXPECT_EQ(screen->actionButton()->currentTitle(), text("BLACK_MARKET_REMOVE"));
    EXPECT_FALSE(screen->tradeButton()->isEnabled());
    press(*screen->actionButton());
    EXPECT_EQ(alertText(), text("CHO_TROI_CONFIRM_REMOVE"));
    answerAlert(1);
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(name(sent[0]), "126/54");
    deliver(answers::withdrawn(60));
    EXPECT_TRUE(ObjectRegistry::getInstance().sellingItemList().empty());
    EXPECT_EQ(me().itemList().size(), 2u) << "back among the own items";
    EXPECT_EQ(shownIds(*screen)[1], CustomItem::kEmpty);
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kBuy);
}

// After a restart the own listings of this session are empty, yet a listing whose seller is the
// player is his: ringed, withdrawn (never bought), and back in the bag under its id; a sale of
// one takes it off the grid.
TEST_F(FlaeMarketScreenTest, AListingOfAnEarlierSessionIsTheSellersOwnAndIsWithdrawnIntoTheBag) {
    ASSERT_TRUE(ObjectRegistry::getInstance().sellingItemList().empty());
    auto screen = open();
    takeRequests();
    auto mine = listing(7001, 0, 900, kMe), sold = listing(7002, 0, 120, kMe), theirs = listing(7003, 0, 900);
    mine->setItemIdForImage(65);
    screen->onViewHat({mine, sold, theirs});
    const auto ringed = [&screen](int id) {
        for (const auto* cell : screen->cells())
            if (cell->itemID() == id) return cell->aroundImg() != nullptr && !cell->aroundImg()->isHidden();
        return false;
    };
    const auto shown = [&screen](int id) {
        const auto ids = shownIds(*screen);
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    EXPECT_TRUE(ringed(7001)) << "ringed as the player's own";
    EXPECT_TRUE(ringed(7002));
    EXPECT_FALSE(ringed(7003));
    pick(*screen, 7003);
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kBuy) << "another player's listing is bought";
    pick(*screen, 7001);
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kRemove);
    EXPECT_EQ(screen->actionButton()->currentTitle(), text("BLACK_MARKET_REMOVE"));
    EXPECT_FALSE(screen->tradeButton()->isEnabled());
    press(*screen->actionButton());
    EXPECT_EQ(alertText(), text("CHO_TROI_CONFIRM_REMOVE"));
    answerAlert(1);
    auto sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(name(sent[0]), "126/54");
    sent[0].readByte();
    EXPECT_EQ(sent[0].readInt(), 7001);

    deliver(answers::withdrawn(7001));
    EXPECT_FALSE(shown(7001)) << "gone from the market";
    EXPECT_TRUE(shown(7002));
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kBuy);
    // The client holds no record of it: nothing is made up (a copy of the listing carries no sale
    // price); the own character is asked for, whose answer brings it back as the server keeps it.
    EXPECT_TRUE(me().itemList().empty());
    sent = takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(name(sent[0]), "104/27");
    sent[0].readByte();
    EXPECT_EQ(sent[0].readInt(), kMe);
    namespace shop = tavix::testing::shop;
    shop::Owned hat{7001, {65, ItemInfo::kHat, "hat", -1, 1, 0, 200, {}, ""}};
    hat.price = 100;  // what a sale of it pays
    deliver(shop::ownCharacter({kMe, 1, "me", 5, me().gold(), me().gameMoney()}, {}, {hat}));
    ASSERT_EQ(me().itemList().size(), 1u) << "back in the bag";
    const auto& back = *me().itemList()[0];
    EXPECT_EQ(back.inventoryItemId(), 7001) << "under the listing's id";
    EXPECT_EQ(back.itemId(), 65);
    EXPECT_EQ(back.itemType(), ItemInfo::kHat);
    EXPECT_EQ(back.itemCost(), 100) << "the price the bag shows is what its sale pays";
    deliver(answers::withdrawn(7001));
    EXPECT_TRUE(takeRequests().empty()) << "an answer again asks nothing more";
    EXPECT_EQ(me().itemList().size(), 1u);

    // Sold meanwhile: off the grid, the proceeds booked once.
    const std::int64_t stone = me().gameMoney();
    screen->onSoldMarketItemWithID(7002, 0, 120);
    EXPECT_FALSE(shown(7002));
    EXPECT_TRUE(shown(7003));
    EXPECT_EQ(me().gameMoney(), stone + 120);
}

TEST_F(FlaeMarketScreenTest, ASaleRemovesTheListingWhereverItStandsAndPaysOnce) {
    auto listed = item(60, 4001, ItemInfo::kHat);
    ObjectRegistry::getInstance().sellingItemList().push_back(listed);
    me().itemList() = {listed};  // listed moments ago: still drawn among the own items
    auto screen = open();
    flip(*screen);
    ASSERT_EQ(shownIds(*screen)[0], 60);
    screen->onSoldMarketItemWithID(60, 250, 9);
    EXPECT_TRUE(screen->cells().empty()) << "its cell is gone";
    EXPECT_EQ(screen->buyStatus(), FlaeMarketScreen::kSell);
    EXPECT_TRUE(ObjectRegistry::getInstance().sellingItemList().empty());
    EXPECT_EQ(me().gold(), 3'000'000'250LL);
    EXPECT_EQ(me().gameMoney(), 509);
    // A sale of a listing made before this login: nothing to remove, the proceeds all the same.
    screen->onSoldMarketItemWithID(99, 1, 0);
    EXPECT_EQ(me().gold(), 3'000'000'251LL);
}

TEST_F(FlaeMarketScreenTest, APickPastTheEndOfARebuiltListPicksNothing) {
    me().itemList() = {item(60, 4001, ItemInfo::kHat), item(62, 4002, ItemInfo::kHat)};
    auto screen = open();
    flip(*screen);
    ASSERT_EQ(screen->cells().size(), 12u);
    auto* second = screen->cells()[1];
    me().itemList().pop_back();
    screen->refreshMyItemInfo();  // the own lists rebuilt in place, the grid not redrawn
    ASSERT_EQ(screen->itemList().size(), 1u);
    press(*second->btnItem());
    EXPECT_EQ(screen->nowItemID(), -1);
    EXPECT_TRUE(screen->itemInfoPanel()->isHidden());
}

}  // namespace
}  // namespace tavix::market::test
