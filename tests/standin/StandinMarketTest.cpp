// The stand-in's flea market, trade partners and payments. The flea market: the stand-in players'
// listings bought at the price shown, an own item listed, withdrawn and sold (to another account
// or, when priced no dearer than the shop, to a stand-in buyer later), each sale paid once. The
// trade: an online stand-in player takes the request and makes his offer, the player's offer is
// checked against the bag and balances, and the finished trade moves money and items once. The
// payments: the top-up's option lists join with the price file it serves, a phone card is refused
// or taken for checking, and a test-store receipt credits its product's gold once, however often
// it comes. The answers are read with the client's own readers.

#include "handlers/MarketMessages.h"
#include "market/PaymentOptions.h"
#include "market/PaymentController.h"
#include "market/PurchaseScreen.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "standin/Accounts.h"
#include "standin/Market.h"
#include "standin/Shop.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;

// Payment requests are played through World::handle on one signed-in session, and ask() returns
// what the callback gathered meanwhile. The lists sent by the server are parsed with the client's
// own market code and joined with the price file on disk, so the two must agree. The market
// fixture further down works the same way with two accounts, no sign-in request and ticks given by
// hand.
class StandinPaymentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
        // The -36 request comes first, then command 1 signs the session in as tavix, the account
        // whose gold the receipt test compares. The answers to both are dropped, since ask()
        // clears the list at the next request.
        ask(Msg(-36).utf("client"));
        ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));  // signed in
    }
    void TearDown() override {
        accounts::forget();
        World::setDataFolder({});
    }
    std::vector<Message> ask(const Msg& request) {
        answers_.clear();
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session_, message);
        return answers_;
    }
    // A receipt is Base64 over a small JSON object. The transaction names one purchase, so sending
    // the same string twice is that purchase repeated, while the product decides what is credited.
    static std::string receipt(const std::string& transaction, const std::string& product) {
        return platform::Base64::encode(nlohmann::json{{"transaction", transaction}, {"product", product}}.dump());
    }

    testing::TempRoot root_;
    std::vector<Message> answers_;
    Session session_{[this](const Message& answer) { answers_.push_back(answer); }, 1, [] {}};
};

TEST_F(StandinPaymentsTest, TheOptionListsJoinWithTheServedPriceFile) {
    // The prices are read straight from the folder of served files and put through the client's
    // parser, so a mismatch between that file and the lists the server sends shows up here.
    std::ifstream file(std::string(TAVIX_STANDIN_PAYMENTS) + "/payments1.json");
    const auto prices = market::PaymentController::parsePaymentData(nlohmann::json::parse(file));
    auto answers = ask(Msg(123).byte(0));
    ASSERT_EQ(answers.size(), 1u);
    Message options = answers[0];
    // The cursor passes the sub-command and a first string before it reaches the string with the
    // option data; the product list below is laid out alike.
    EXPECT_EQ(options.readByte(), 0);
    options.readUTF();
    const auto data = market::optionData(options.readUTF());
    ASSERT_TRUE(data);
    std::vector<market::SmsOption> sms;
    std::vector<market::CardOption> cards;
    market::PurchaseScreen::parseSmsCardServerData(*data, false, sms, cards);
    ASSERT_EQ(sms.size(), 4u);
    for (const auto& option : sms) EXPECT_TRUE(market::smsRow(option, prices)) << option.message << ": every offer has its row";
    ASSERT_EQ(cards.size(), 3u);
    for (const auto& card : cards) {
        const auto tile = market::cardTile(card, prices);
        EXPECT_FALSE(tile.displayName.empty()) << card.card;
        // The tile's picture must exist as a file too: good() is true if it could be opened.
        EXPECT_TRUE(std::ifstream(std::string(TAVIX_STANDIN_PAYMENTS) + "/cardpayment/" + tile.thumb).good()) << tile.thumb;
    }

    answers = ask(Msg(123).byte(1));
    Message products = answers.at(0);
    products.readByte();
    products.readUTF();
    const auto inApp = market::PurchaseScreen::parseInAppServerData(*market::optionData(products.readUTF()), "org.tavix.client");
    ASSERT_EQ(inApp.size(), 3u);
    // The gold is looked up by the product's money, so each price the server sends must be one the
    // file knows.
    for (const auto& product : inApp) EXPECT_GT(market::inAppGold(prices, product.money), 0) << product.code;
}

TEST_F(StandinPaymentsTest, ACardIsCheckedByItsPinAndAReceiptCreditedOnce) {
    auto answers = ask(Msg(71).utf("SE1234").utf("12345").utf("vms"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].readUTF(), "The khong hop le");
    // The pin alone differs from the refused card: twelve digits in groups of four are taken,
    // spaces included, where five digits were not.
    answers = ask(Msg(71).utf("SE1234").utf("1234 5678 9012").utf("vms"));
    EXPECT_NE(answers.at(0).readUTF().find("being checked"), std::string::npos);
    EXPECT_TRUE(ask(Msg(56).utf("8785").utf("TAVIX GOLD15")).empty()) << "a text message gets no answer";

    const std::int64_t before = accounts::find("tavix")->gold;
    // Both sendings are answered with 1, so a client that repeats a receipt is still told it
    // succeeded, yet the gold rises by the 550 of gold550 one time and not by 1100.
    for (int time = 0; time < 2; ++time) {
        answers = ask(Msg(125).utf(receipt("local-1", "org.tavix.client.gold550")));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].readByte(), 1);
    }
    EXPECT_EQ(accounts::find("tavix")->gold, before + 550) << "sent again, credited once";
    // A new transaction does not help a product from outside org.tavix.client: it is answered with
    // 0, as is text that does not hold a receipt.
    EXPECT_EQ(ask(Msg(125).utf(receipt("local-2", "org.other.gold"))).at(0).readByte(), 0);
    EXPECT_EQ(ask(Msg(125).utf("not a receipt")).at(0).readByte(), 0);
}

// ---- the flea market and the trade

constexpr std::int32_t kWizardHat = 61;  // in every new character's bag
constexpr std::int32_t kOakStaff = 81;   // worn by every new character

// Two accounts, tavix and bruna, share one World, each with a session and a box its callback
// fills. Messages may reach a session while the other one asks, and they wait in its box until
// take() empties it; that is how a seller's notice is checked. Ticks come from tickAt() with
// chosen times, so a delayed sale can be tested to the second.
class StandinMarketTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
        flea_market::reset();
        tavix_.player = accounts::find(accounts::kStarterName)->id;
        accounts::create("bruna", "hunter22");
        bruna_.player = accounts::find("bruna")->id;
    }
    void TearDown() override {
        // The connections end first, while the accounts and the market they may still refer to
        // exist.
        World::instance().closed(tavix_);
        World::instance().closed(bruna_);
        flea_market::reset();
        accounts::forget();
        World::setDataFolder({});
    }

    // The answers to one request of `session`, each with its cursor after the sub-command.
    std::vector<Message> ask(Session& session, const Msg& request) {
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session, message);
        // The result holds what has reached this session, including messages left from before;
        // what the request sent to the other session stays in that one's box.
        return take(session);
    }
    std::vector<Message> tickAt(std::chrono::seconds at, Session& session) {
        // The time counts from the clock's epoch, not from now or from the last tick, so a test
        // passes rising values.
        World::instance().tick(World::Clock::time_point{} + at);
        return take(session);
    }
    std::vector<Message> take(Session& session) {
        // The box is chosen by the session's address. The clear() after the move guarantees an
        // empty vector, as the content of a moved-from one is not specified.
        auto& box = &session == &tavix_ ? tavixGot_ : brunaGot_;
        auto out = std::move(box);
        box.clear();
        // The 126 sub-command is consumed here because the market readers begin at the body.
        // Messages of other commands keep their cursor where it was.
        for (auto& m : out)
            if (m.commandId() == 126) m.readByte();
        return out;
    }
    // Reads the raw first byte and not the cursor, so it still works after take() has passed the
    // sub-command.
    static int sub(const Message& m) { return m.commandId() == 126 ? m.data().at(0) : -1; }
    MarketList list(Session& session, int type) {
        auto answers = ask(session, Msg(126).byte(56).byte(static_cast<std::int8_t>(type)));
        EXPECT_EQ(answers.size(), 1u);
        return market_messages::readMarketList(answers.at(0));
    }
    static std::shared_ptr<ItemInfo> listingWithId(const MarketList& l, std::int32_t id) {
        for (const auto& item : l.listings)
            if (item->itemId() == id) return item;
        return nullptr;
    }
    Account& account(const Session& session) { return *accounts::byId(session.player); }
    // Worn items are part of the bag too, so this also finds the staff a new character wears.
    std::int32_t owned(Session& session, std::int32_t itemId) {  // the inventory id of the first one owned, or 0
        for (const auto& o : shop::bag(account(session)))
            if (o.item.id == itemId) return o.inventoryId;
        return 0;
    }
    // Asks for one exact id, which owned() cannot do when an account has two of a kind: bruna has
    // a wizard hat of her own before she buys another.
    bool holds(Session& session, std::int32_t inventoryId, std::int32_t itemId) {
        for (const auto& o : shop::bag(account(session)))
            if (o.inventoryId == inventoryId) return o.item.id == itemId;
        return false;
    }

    tavix::testing::TempRoot root_;
    std::vector<Message> tavixGot_, brunaGot_;
    Session tavix_{[this](const Message& m) { tavixGot_.push_back(m); }, 1};
    Session bruna_{[this](const Message& m) { brunaGot_.push_back(m); }, 2};
};

TEST_F(StandinMarketTest, TheStandinPlayersListingsAreBoughtAtThePriceShown) {
    const MarketList hats = list(tavix_, 2);
    ASSERT_TRUE(hats.success);
    ASSERT_GT(hats.listings.size(), 12u) << "more than a page";
    // The witch hat costs 200 stone in the shop: a quarter less here.
    std::shared_ptr<ItemInfo> witch;
    for (const auto& l : hats.listings)
        if (l->itemIdForImage() == 62) witch = l;
    ASSERT_TRUE(witch);
    EXPECT_GE(witch->itemId(), flea_market::kFirstStandinListing);
    EXPECT_EQ(witch->itemFlaeStoneCost(), 150);
    EXPECT_EQ(witch->itemFlaeGoldCost(), 0);
    EXPECT_FALSE(witch->sellerName().empty());

    Account& me = account(tavix_);
    const std::int64_t stone = me.stone;
    // The cases run in order against one listing: the wrong price must leave it there, the right
    // one takes it, and the third finds it gone.
    const struct {
        const char* what;
        std::int32_t stone, gold;
        const char* refusal;  // nullptr: bought
    } cases[] = {
        {"a price the list did not show", 100, 0, "The price has changed."},
        {"the price shown", 150, 0, nullptr},
        {"once it is gone", 150, 0, "That is no longer on the market."},
    };
    for (const auto& c : cases) {
        auto answers = ask(tavix_, Msg(126).byte(55).i32(witch->itemId()).i32(c.stone).i32(c.gold));
        ASSERT_EQ(answers.size(), 1u) << c.what;
        const MarketBuyAnswer bought = market_messages::readMarketBuy(answers[0]);
        EXPECT_EQ(bought.success, c.refusal == nullptr) << c.what;
        if (c.refusal) {
            EXPECT_EQ(bought.reason, c.refusal) << c.what;
            continue;
        }
        EXPECT_EQ(bought.item->inventoryItemId(), witch->itemId()) << "the copy keeps the listing's id";
        EXPECT_EQ(bought.item->itemIdForImage(), 62);
        EXPECT_EQ(bought.item->itemFlaeStoneCost(), 150);
    }
    EXPECT_EQ(me.stone, stone - 150) << "paid once";
    EXPECT_EQ(owned(tavix_, 62), witch->itemId());
    EXPECT_FALSE(listingWithId(list(tavix_, 2), witch->itemId()));

    // A listing priced in gold, without the gold.
    std::shared_ptr<ItemInfo> helmet;
    for (const auto& l : hats.listings)
        if (l->itemFlaeGoldCost() > 0) helmet = l;
    ASSERT_TRUE(helmet);
    // The price sent is the one shown, so the refusal has to come from the balance.
    auto answers = ask(tavix_, Msg(126).byte(55).i32(helmet->itemId()).i32(0).i32(helmet->itemFlaeGoldCost()));
    EXPECT_EQ(market_messages::readMarketBuy(answers.at(0)).reason, "You do not have enough gold.");
}

// The stand-in players' listings hold ids no account's item can have: a bought one keeps its id
// in the bag, and the ids the bag hands out after it never meet a live listing's, even after the
// stand-in starts again.
TEST_F(StandinMarketTest, AListingsIdIsNoAccountsAndTheBagsNewIdsNeverMeetALiveListing) {
    const auto liveIds = [&] {
        std::set<std::int32_t> ids;
        for (int type = 0; type <= 4; ++type)
            for (const auto& l : list(bruna_, type).listings) ids.insert(l->itemId());
        return ids;
    };
    const std::set<std::int32_t> before = liveIds();
    ASSERT_FALSE(before.empty());
    for (const std::int32_t id : before) EXPECT_GT(id, shop::kLastAccountInventoryId);

    std::shared_ptr<ItemInfo> cheap;  // a hat priced in stone
    for (const auto& l : list(tavix_, 2).listings)
        if (!cheap && l->itemFlaeGoldCost() == 0) cheap = l;
    ASSERT_TRUE(cheap);
    auto bought = market_messages::readMarketBuy(
        ask(tavix_, Msg(126).byte(55).i32(cheap->itemId()).i32(cheap->itemFlaeStoneCost()).i32(cheap->itemFlaeGoldCost())).at(0));
    ASSERT_TRUE(bought.success);
    EXPECT_EQ(bought.item->inventoryItemId(), cheap->itemId());
    EXPECT_EQ(bought.item->itemCost(), shop::salePrice(*shop::catalogueItem(cheap->itemIdForImage())))
        << "the copy shows what selling it brings";
    // The bag now holds an id above kLastAccountInventoryId. Counting on from the highest id held
    // would run in among the listings, so new ids have to stay at or below that bound and apart
    // from the live ones.
    for (int i = 0; i < 3; ++i) {
        const std::int32_t fresh = shop::give(account(tavix_), kWizardHat, 1)->inventoryId;
        EXPECT_LE(fresh, shop::kLastAccountInventoryId);
        EXPECT_FALSE(liveIds().count(fresh)) << fresh;
    }
    // Made anew: the listings pass over the id the bag holds.
    flea_market::reset();
    // The listings were made again while the bought hat is still in the bag; were its id handed
    // out again, two items would share it.
    const std::set<std::int32_t> again = liveIds();
    EXPECT_FALSE(again.count(cheap->itemId()));
    EXPECT_TRUE(holds(tavix_, cheap->itemId(), cheap->itemIdForImage()));
}

// A trade partner offers a hat the player's character can wear: one for either gender or for
// the character's own.
TEST_F(StandinMarketTest, ATradePartnerOffersOnlyAHatThePlayersCharacterCanWear) {
    for (const int gender : {0, 1}) {
        account(tavix_).areas["character"] = {{"gender", gender}, {"element", 101}, {"level", 10}};
        for (const std::int32_t partner : {2001, 2003, 2004, 2005}) {  // the online ones
            auto answers = ask(tavix_, Msg(126).byte(60).i32(partner));
            // Three answers: the request's own with the trade's key, the trade opened, and the
            // partner's offer.
            ASSERT_EQ(answers.size(), 3u) << partner;
            const auto key = market_messages::readTradeRequestAnswer(answers[0]);
            const TradeOffer offer = market_messages::readTradeOffer(answers[2], tavix_.player);
            ASSERT_TRUE(offer.item) << partner;
            const auto hat = shop::catalogueItem(offer.item->itemIdForImage());
            ASSERT_TRUE(hat);
            EXPECT_TRUE(hat->gender == -1 || hat->gender == gender) << hat->name << " offered to gender " << gender;
            // Without leaving, the next partner's request would meet an open trade, and an account
            // may have one at a time.
            ask(tavix_, Msg(126).byte(64).i32(*key));  // left
        }
    }
}

TEST_F(StandinMarketTest, AnOwnItemIsListedWithdrawnAndSoldOncePaid) {
    const std::int32_t hat = owned(tavix_, kWizardHat);
    ASSERT_NE(hat, 0);
    // Reads the first answer and does not insist on its being alone, because a session's first
    // listing also brings an invitation.
    const auto listed = [&](Session& session, std::int32_t id, std::int32_t stone, std::int32_t gold) {
        auto answers = ask(session, Msg(126).byte(53).i32(id).i32(stone).i32(gold));
        EXPECT_FALSE(answers.empty());
        return market_messages::readListing(answers.at(0));
    };
    EXPECT_EQ(listed(tavix_, owned(tavix_, kOakStaff), 100, 0).reason, "Take it off before you sell it.");
    EXPECT_EQ(listed(tavix_, hat, 0, 0).reason, "Name a price in gold or stone.");
    EXPECT_EQ(listed(tavix_, 4242, 100, 0).reason, "You do not have that item.");

    // Listed dear (the shop asks 200 stone): out of the bag, on the market under its own id.
    const ListingAnswer ok = listed(tavix_, hat, 900, 0);
    ASSERT_TRUE(ok.success);
    EXPECT_EQ(ok.inventoryId, hat);
    EXPECT_EQ(owned(tavix_, kWizardHat), 0);
    auto mine = listingWithId(list(bruna_, 2), hat);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->sellerName(), "tavix");
    EXPECT_EQ(mine->itemFlaeStoneCost(), 900);
    // Price and listing are right here, so being the seller is the reason left for refusing.
    EXPECT_EQ(market_messages::readMarketBuy(ask(tavix_, Msg(126).byte(55).i32(hat).i32(900).i32(0)).at(0)).reason,
              "That is your own listing.");
    EXPECT_TRUE(tickAt(std::chrono::hours(1), tavix_).empty()) << "dearer than the shop: no stand-in buys it";

    // Withdrawn: back in the bag under its id; a second withdrawal is refused.
    EXPECT_EQ(market_messages::readListing(ask(tavix_, Msg(126).byte(54).i32(hat)).at(0)).inventoryId, hat);
    EXPECT_EQ(owned(tavix_, kWizardHat), hat);
    EXPECT_EQ(market_messages::readListing(ask(tavix_, Msg(126).byte(54).i32(hat)).at(0)).reason, "That is not on the market.");

    // Listed again and bought by another account: the seller paid once and told.
    ASSERT_TRUE(listed(tavix_, hat, 900, 0).success);
    // The balances are copied before the sale; afterwards 900 must have left the one and reached
    // the other with nothing held back.
    const std::int64_t sellerStone = account(tavix_).stone, buyerStone = account(bruna_).stone;
    auto bought = market_messages::readMarketBuy(ask(bruna_, Msg(126).byte(55).i32(hat).i32(900).i32(0)).at(0));
    ASSERT_TRUE(bought.success);
    EXPECT_EQ(bought.item->inventoryItemId(), hat) << "under its id in the buyer's bag too";
    EXPECT_TRUE(holds(bruna_, hat, kWizardHat));
    // Taking over an id from the seller's range must not move the buyer's own counting into it,
    // where hat + 1 would come next.
    EXPECT_NE(shop::give(account(bruna_), kWizardHat, 1)->inventoryId, hat + 1) << "the buyer's new ids stay its own";
    EXPECT_EQ(account(bruna_).stone, buyerStone - 900);
    EXPECT_EQ(account(tavix_).stone, sellerStone + 900);
    // The notice was sent to the seller during the buyer's request and has been waiting in the
    // seller's box.
    auto told = take(tavix_);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(sub(told[0]), 57);
    const SaleNotice notice = market_messages::readSaleNotice(told[0]);
    EXPECT_EQ(notice.inventoryId, hat);
    EXPECT_EQ(notice.stone, 900);
    EXPECT_EQ(notice.text, "bruna bought your Wizard hat for 900 stone.");
}

TEST_F(StandinMarketTest, WhatTheWorkshopMadeOfAListedItemComesBackWithIt) {
    const std::int32_t hat = owned(tavix_, kWizardHat);
    ASSERT_NE(hat, 0);
    const shop::Upgrade upgrade{0, 0, 2, {1, 3, 20, 5}};
    // The upgrade is stored under the account and the inventory id, so it has to return on a
    // withdrawal and pass to bruna's account on a sale, under the same id.
    shop::storeUpgrade(account(tavix_), hat, upgrade);
    const auto same = [&](const shop::Upgrade& got) {
        EXPECT_EQ(got.strengthen, upgrade.strengthen);
        EXPECT_EQ(got.magic, upgrade.magic);
    };
    // Hides the fixture's list(). An ASSERT inside a lambda returns from the lambda and not from
    // the test.
    const auto list = [&] { ASSERT_TRUE(market_messages::readListing(ask(tavix_, Msg(126).byte(53).i32(hat).i32(900).i32(0)).at(0)).success); };
    list();
    ask(tavix_, Msg(126).byte(54).i32(hat));  // withdrawn
    same(shop::upgradeOf(account(tavix_), hat));
    list();
    ASSERT_TRUE(market_messages::readMarketBuy(ask(bruna_, Msg(126).byte(55).i32(hat).i32(900).i32(0)).at(0)).success);
    same(shop::upgradeOf(account(bruna_), hat));
}

TEST_F(StandinMarketTest, AListingNoDearerThanTheShopSellsToAStandinBuyerLater) {
    const std::int32_t hat = owned(tavix_, kWizardHat);
    list(tavix_, 2);  // seen at the market
    ASSERT_TRUE(market_messages::readListing(ask(tavix_, Msg(126).byte(53).i32(hat).i32(120).i32(0)).at(0)).success);
    const std::int64_t stone = account(tavix_).stone;
    // The delay runs from the first tick that sees the listing, here at 100 seconds, and not from
    // the listing itself: one second short of 100 + kSaleDelay nothing is sold, and at that moment
    // it is. The price of 120 lies under the shop's 200, which is what lets a buyer come.
    EXPECT_TRUE(tickAt(std::chrono::seconds(100), tavix_).empty()) << "first seen on sale";
    EXPECT_TRUE(tickAt(std::chrono::seconds(100) + flea_market::kSaleDelay - std::chrono::seconds(1), tavix_).empty());
    auto told = tickAt(std::chrono::seconds(100) + flea_market::kSaleDelay, tavix_);
    ASSERT_EQ(told.size(), 1u);
    const SaleNotice notice = market_messages::readSaleNotice(told[0]);
    EXPECT_EQ(notice.inventoryId, hat);
    EXPECT_EQ(notice.stone, 120);
    EXPECT_EQ(account(tavix_).stone, stone + 120);
    EXPECT_TRUE(tickAt(std::chrono::hours(2), tavix_).empty()) << "sold once";
    EXPECT_FALSE(listingWithId(list(bruna_, 2), hat));
}

TEST_F(StandinMarketTest, AStandinPartnerTradesHisHatForTheOffer) {
    // bob is not online; ann is.
    auto answers = ask(tavix_, Msg(126).byte(60).i32(2002));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(market_messages::readTradeRequestAnswer(answers[0]));
    answers = ask(tavix_, Msg(126).byte(60).i32(2001));
    ASSERT_EQ(answers.size(), 3u);
    const auto key = market_messages::readTradeRequestAnswer(answers[0]);
    ASSERT_TRUE(key);
    const TradeOpened opened = market_messages::readTradeOpened(answers[1]);
    EXPECT_EQ(opened.transactionKey, *key);
    EXPECT_EQ(opened.userA, tavix_.player);
    EXPECT_EQ(opened.nameB, "ann");
    const TradeOffer hers = market_messages::readTradeOffer(answers[2], tavix_.player);
    EXPECT_TRUE(hers.locked);
    EXPECT_EQ(hers.userId, 2001);
    EXPECT_EQ(hers.stone, 150);
    ASSERT_TRUE(hers.item);
    EXPECT_EQ(hers.item->itemType(), 2) << "a hat, its fields told";
    EXPECT_EQ(ask(tavix_, Msg(126).byte(60).i32(2003)).size(), 1u) << "one trade at a time";

    Account& me = account(tavix_);
    // Set by hand so the figures are known: 301 is one too many, and an offer of 200 leaves 100.
    me.gold = 300;
    const std::int64_t stone = me.stone;
    const std::int32_t hat = owned(tavix_, kWizardHat);
    // The fields are the trade's key, true to lock the offer, gold, stone, the item's inventory id
    // and the amount. The case about gold passes -1 for the item.
    const auto offer = [&](std::int64_t gold, std::int64_t stoneOffered, std::int32_t item) {
        return ask(tavix_, Msg(126).byte(62).i32(*key).boolean(true).i64(gold).i64(stoneOffered).i32(item).i32(1));
    };
    const struct {
        const char* what;
        std::int64_t gold;
        std::int32_t item;
        const char* problem;
    } refused[] = {
        {"more gold than owned", 301, -1, "You do not have that much gold."},
        {"a worn staff", 0, owned(tavix_, kOakStaff), "Take it off before you trade it."},
        {"an item not owned", 0, 4242, "You do not have that item."},
    };
    // Each refusal is the reason as text followed by the player's offer unlocked, so the client
    // does not take the offer as standing.
    for (const auto& r : refused) {
        answers = offer(r.gold, 0, r.item);
        ASSERT_EQ(answers.size(), 2u) << r.what;
        EXPECT_EQ(answers[0].readUTF(), r.problem) << r.what;
        EXPECT_FALSE(market_messages::readTradeOffer(answers[1], tavix_.player).locked) << r.what;
    }
    // No trade before the offer stands: the do-trade is answered with the offer withdrawn.
    answers = ask(tavix_, Msg(126).byte(63).i32(*key));
    ASSERT_EQ(answers.size(), 1u);
    const TradeOffer none = market_messages::readTradeOffer(answers[0], tavix_.player);
    EXPECT_FALSE(none.locked);
    EXPECT_EQ(none.userId, tavix_.player);

    answers = offer(200, 0, hat);
    ASSERT_EQ(answers.size(), 1u);
    const TradeOffer mine = market_messages::readTradeOffer(answers[0], tavix_.player);
    EXPECT_TRUE(mine.locked);
    EXPECT_EQ(mine.gold, 200);
    EXPECT_EQ(mine.inventoryId, hat);

    // Both sides' agreement is told, the player's and then 2001's, before the result. 300 less the
    // 200 offered gives 100 gold, and ann's 150 stone is added.
    answers = ask(tavix_, Msg(126).byte(63).i32(*key));
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(market_messages::readUserId(answers[0]), tavix_.player);
    EXPECT_EQ(market_messages::readUserId(answers[1]), 2001);
    const TradeDone done = market_messages::readTradeDone(answers[2]);
    EXPECT_EQ(done.gold, 100);
    EXPECT_EQ(done.stone, stone + 150);
    EXPECT_EQ(done.givenInventoryId, hat);
    EXPECT_EQ(done.amount, 1);
    ASSERT_TRUE(done.received);
    EXPECT_EQ(done.received->itemIdForImage(), hers.item->itemIdForImage());
    EXPECT_EQ(me.gold, 100);
    EXPECT_EQ(me.stone, stone + 150);
    EXPECT_EQ(owned(tavix_, kWizardHat), 0) << "the hat given";
    EXPECT_EQ(owned(tavix_, hers.item->itemIdForImage()), done.received->inventoryItemId()) << "ann's hat in the bag";
    // Done once: the trade is over, and says so to a late do-trade or offer.
    for (const Msg& late : {Msg(126).byte(63).i32(*key), Msg(126).byte(62).i32(*key).boolean(false)}) {
        // readUserId reads a single int, and here that int is the trade's key and not a user.
        answers = ask(tavix_, late);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(market_messages::readUserId(answers[0]), *key) << "126/64 with the trade's key";
    }
    EXPECT_EQ(me.gold, 100) << "nothing moved again";
}

TEST_F(StandinMarketTest, TheFirstListingOfASessionBringsAnInvitation) {
    const std::int32_t hat = owned(tavix_, kWizardHat);
    auto answers = ask(tavix_, Msg(126).byte(53).i32(hat).i32(900).i32(0));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(sub(answers[1]), 65);
    const TradeInvitation invitation = market_messages::readInvitation(answers[1]);
    EXPECT_EQ(invitation.content, "eli would like to trade with you.");
    // The hat has to come back before it can be listed a second time; the single answer then shows
    // the invitation is not repeated.
    ask(tavix_, Msg(126).byte(54).i32(hat));
    EXPECT_EQ(ask(tavix_, Msg(126).byte(53).i32(hat).i32(900).i32(0)).size(), 1u) << "once a session";

    EXPECT_TRUE(ask(tavix_, Msg(126).byte(61).i32(invitation.transactionKey + 1).boolean(true)).empty()) << "another key";
    answers = ask(tavix_, Msg(126).byte(61).i32(invitation.transactionKey).boolean(true));
    // Taking an invitation brings two answers and not three: the key came with the invitation, so
    // what is left is the opened trade and the partner's offer.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(market_messages::readTradeOpened(answers[0]).nameB, "eli");
    EXPECT_EQ(market_messages::readTradeOffer(answers[1], tavix_.player).userId, invitation.userId);
    // Leaving ends it: nothing more is taken for that key, and a late offer hears it is over.
    EXPECT_TRUE(ask(tavix_, Msg(126).byte(64).i32(invitation.transactionKey)).empty());
    answers = ask(tavix_, Msg(126).byte(62).i32(invitation.transactionKey).boolean(false));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(sub(answers[0]), 64);

    // A client whose requests carry Vietnamese is invited in it.
    EXPECT_TRUE(ask(bruna_, Msg(16).utf("vie")).empty());
    // Language and first-listing invitation go by session: tavix has used up the one of its
    // session, yet bruna still gets one, in the language set by her own request.
    auto inVietnamese = ask(bruna_, Msg(126).byte(53).i32(owned(bruna_, kWizardHat)).i32(900).i32(0));
    ASSERT_EQ(inVietnamese.size(), 2u);
    EXPECT_EQ(market_messages::readInvitation(inVietnamese[1]).content, "eli muốn giao dịch với bạn.");
}

}  // namespace
}  // namespace tavix::standin
