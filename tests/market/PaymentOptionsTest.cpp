// The payment options: the price file read, the server's lists split and filtered, and the
// joins between them; which tabs a build offers and which is selected first.

#include "market/PaymentOptions.h"
#include "market/PaymentController.h"
#include "market/PurchaseScreen.h"

#include <gtest/gtest.h>

namespace tavix::market {
namespace {

// Shared by several tests, which rely on its irregular entries: money as number and as text, vms
// listed twice, a viettel face value that is a number, and a thumb with a path. It is parsed while
// the program starts, so a syntax error in it throws before any test runs.
const nlohmann::json kPriceFile = nlohmann::json::parse(R"({
  "sms": [{"money": 1000, "mgold": 1}, {"money": "10000", "mgold": 12}, {"money": 100000, "mgold": 150}],
  "card": [
    {"name": "vms", "thumb": "vms.png", "message": "Card mobi"},
    {"name": "viettel", "thumb": "", "usedefault": false, "message": "Card viettel",
     "cardvalues": [{"money": "50000"}, {"money": "500000"}, {"money": 20000}]},
    {"name": "vms", "thumb": "second.png", "message": "Second"},
    {"name": "sneaky", "thumb": "../../etc/passwd", "message": "Sneaky"}
  ],
  "cardvalues": [{"money": "20000", "mgold": 20}, {"money": "50000", "mgold": 55}, {"money": "100000", "mgold": 120}],
  "inapp": [{"money": 0.99, "mgold": 100}, {"money": "4.99", "mgold": 550}],
  "active": 15000,
  "exchange": 90,
  "unknown": true
})");

TEST(PaymentOptionsTest, ThePriceFileIsReadWithItsNumbersAsNumbersOrTexts) {
    const PriceFile prices = market::PaymentController::parsePaymentData(kPriceFile);
    ASSERT_EQ(prices.paymentSMS.size(), 3u);
    EXPECT_EQ(prices.paymentSMS[1].money, 10000);
    EXPECT_EQ(prices.paymentSMS[1].mgold, 12);
    // The parser keeps both vms entries; choosing the first is left to cardTile.
    ASSERT_EQ(prices.paymentCard.size(), 4u);
    EXPECT_TRUE(prices.paymentCard[0].usedefault) << "true when absent";
    EXPECT_FALSE(prices.paymentCard[1].usedefault);
    // The numeric 20000 becomes an empty text in its place instead of being dropped, so the list
    // still has three entries.
    EXPECT_EQ(prices.paymentCard[1].cardvalues, (std::vector<std::string>{"50000", "500000", ""}))
        << "a face value that is not text matches nothing";
    EXPECT_EQ(prices.paymentCard[3].thumb, "") << "a picture name that leaves its folder is no picture";
    // An exact comparison: the text "4.99" has to become the same float as the literal, since
    // inAppGold looks up the gold by this amount.
    EXPECT_EQ(prices.paymentINAPP[1].money, 4.99f);
    EXPECT_EQ(prices.activeMoney, 15000);
    EXPECT_EQ(prices.exchangeRate, 90);
    // An array where an object is expected gives an empty price file, not an exception, and the
    // activation price stays 0.
    const PriceFile nothing = market::PaymentController::parsePaymentData(nlohmann::json::array());
    EXPECT_TRUE(nothing.paymentSMS.empty() && nothing.paymentCard.empty() && nothing.activeMoney == 0);
}

TEST(PaymentOptionsTest, PictureNamesAreBareFileNames) {
    for (const char* good : {"vms.png", "viettel_2-b.jpg"}) EXPECT_TRUE(isSafePictureName(good)) << good;
    // Refused are the empty name, a leading dot, both kinds of slash, and ?, % and the space,
    // which could change the meaning of a path or address built from the name. Dots, hyphens and
    // underscores inside a name pass.
    for (const char* bad : {"", ".hidden", "../x.png", "a/b.png", "a\\b.png", "x.png?y=1", "x%2f.png", "a b.png"})
        EXPECT_FALSE(isSafePictureName(bad)) << bad;
}

TEST(PaymentOptionsTest, AnSmsOfferTakesThePricePointItNamesAsAWholeNumber) {
    const PriceFile prices = market::PaymentController::parsePaymentData(kPriceFile);
    struct Case {
        const char* message;
        std::int32_t money;  // 0: no row
        std::int32_t gold;
    };
    // 1000 is listed before 10000 and 100000: an offer of 10000 is not a 1000 offer.
    for (const Case& c : {Case{"Top up 10000 VND", 10000, 12}, Case{"100000VND for gold", 100000, 150},
                          Case{"only 1000 VND", 1000, 1}, Case{"Top up 5000 VND", 0, 0}, Case{"", 0, 0}}) {
        // The number in the message is compared whole with the listed prices, and letters may
        // follow it directly, as in 100000VND. No equal price, as for 5000, or no number at all
        // gives no row.
        const auto row = smsRow({c.message, "GOLD 1", 8785}, prices);
        if (c.money == 0) {
            EXPECT_FALSE(row) << c.message;
            continue;
        }
        ASSERT_TRUE(row) << c.message;
        EXPECT_EQ(row->money, c.money) << c.message;
        EXPECT_EQ(row->gold, c.gold) << c.message;
        EXPECT_FALSE(row->activation);
    }
    // The activation SMS: the file's price, no gold, its own description; any offer text.
    const auto activation = smsRow({"Activate for 999 VND", "ACTIVE tavix", 8085}, prices);
    ASSERT_TRUE(activation);
    EXPECT_TRUE(activation->activation);
    // The 999 in the message is not used; the amount comes from the file's "active" entry.
    EXPECT_EQ(activation->money, 15000);
    EXPECT_EQ(activation->gold, 0);
    EXPECT_EQ(activation->shownText, "Activate for 999 VND");
    EXPECT_EQ(activation->phone, 8085);
    // The content, the second field, marks an activation, not the message.
    EXPECT_FALSE(SmsOption({"", "active tavix", 1}).isActivation()) << "upper case only";
}

TEST(PaymentOptionsTest, CardNetworksTakeTheFirstEntryAndTheirFaceValues) {
    const PriceFile prices = market::PaymentController::parsePaymentData(kPriceFile);
    const CardTile vms = cardTile({"vms"}, prices);
    EXPECT_EQ(vms.displayName, "Card mobi");
    EXPECT_EQ(vms.thumb, "vms.png") << "the first of the two entries";
    const CardTile unknown = cardTile({"gmobile"}, prices);
    EXPECT_EQ(unknown.displayName, "");
    EXPECT_EQ(unknown.thumb, "");
    // A network missing from the price file still gets a tile, without name or picture, and falls
    // back to the common face values.
    EXPECT_TRUE(unknown.usedefault);

    // Writes each value as money/gold, so one comparison covers the amounts, their gold and their
    // order.
    auto moneys = [](const std::vector<CardValue>& values) {
        std::vector<std::string> out;
        for (const auto& v : values) out.push_back(v.money + "/" + std::to_string(v.mgold));
        return out;
    };
    // With true as the last argument the whole common table is offered, whatever the network.
    EXPECT_EQ(moneys(faceValues(prices, "vms", true)), (std::vector<std::string>{"20000/20", "50000/55", "100000/120"}));
    // viettel lists 50000, 500000 and an empty text. Only 50000 is also in the common table, which
    // supplies its gold, 55; 500000 has no gold amount there and is left out.
    EXPECT_EQ(moneys(faceValues(prices, "viettel", false)), std::vector<std::string>{"50000/55"})
        << "only the values in both lists, in the table's order";
    EXPECT_EQ(moneys(faceValues(prices, "gmobile", true)).size(), 3u);
}

TEST(PaymentOptionsTest, TheServersListsAreSplitAndFiltered) {
    const auto data = optionData(R"({"data": [
        {"type": "sms", "message": "10000 VND", "content": "GOLD 1", "phone": "8785"},
        {"type": "card", "card": "vms"}, {"type": "card", "card": "brosk"}, {"type": "sms", "message": "x", "content": "y"}]})");
    ASSERT_TRUE(data);
    std::vector<SmsOption> sms;
    std::vector<CardOption> cards;
    market::PurchaseScreen::parseSmsCardServerData(*data, false, sms, cards);
    // The second SMS entry has no phone and is still kept. The first one's phone arrives as text
    // and is read as a number.
    ASSERT_EQ(sms.size(), 2u);
    EXPECT_EQ(sms[0].phone, 8785);
    EXPECT_EQ(cards.size(), 2u);
    // The vectors still hold the first call's results. One card and two SMS offers afterwards show
    // that the function replaces their contents and does not append.
    market::PurchaseScreen::parseSmsCardServerData(*data, true, sms, cards);
    ASSERT_EQ(cards.size(), 1u) << "the carrier edition keeps its own network";
    EXPECT_EQ(cards[0].card, "brosk");
    EXPECT_EQ(sms.size(), 2u);

    const auto products = optionData(R"({"data": [{"code": "org.tavix.client.gold100", "money": 0.99},
        {"code": "store.org.tavix.client.gold500", "money": "4.99"}, {"code": "org.other.gold", "money": 1},
        {"code": "org.tavix.clientgold", "money": 1}, {"money": 2}]})");
    const auto inApp = market::PurchaseScreen::parseInAppServerData(*products, "org.tavix.client");
    // Three of the five are dropped: another application's code, the entry without a code, and
    // org.tavix.clientgold, which contains the identifier but runs on past it without a dot.
    ASSERT_EQ(inApp.size(), 2u);
    EXPECT_EQ(inApp[1].code, "store.org.tavix.client.gold500") << "the identifier may stand anywhere";
    const PriceFile prices = market::PaymentController::parsePaymentData(kPriceFile);
    EXPECT_EQ(inAppGold(prices, inApp[0].money), 100);
    EXPECT_EQ(inAppGold(prices, inApp[1].money), 550);
    // An amount without a price point gives 0 gold and no error, so the product itself can still
    // be listed.
    EXPECT_EQ(inAppGold(prices, 9.99f), 0);

    // Text that does not parse and an object without "data" both give an empty result, which has
    // to be tested before it is used.
    EXPECT_FALSE(optionData("not json"));
    EXPECT_FALSE(optionData(R"({"other": []})"));
}

TEST(PaymentOptionsTest, PricesAndGoldOutsideThePriceRuleAreNoOption) {
    const PriceFile prices = market::PaymentController::parsePaymentData(nlohmann::json::parse(R"({
      "sms": [{"money": -10000, "mgold": 12}, {"money": 10000, "mgold": -2147483648}, {"money": 2147483648, "mgold": 5},
              {"money": 4294987296, "mgold": 5}, {"money": 20000, "mgold": 25}, {"money": 2147483647, "mgold": 2147483647}],
      "cardvalues": [{"money": "-50000", "mgold": 55}, {"money": "100000", "mgold": 4294967296},
                     {"money": "99999999999", "mgold": 1}, {"money": "abc", "mgold": 1}, {"money": "50000", "mgold": 55}],
      "inapp": [{"money": -0.99, "mgold": 100}, {"money": 1e12, "mgold": 100}, {"money": "nan", "mgold": 100},
                {"money": 4.99, "mgold": -550}, {"money": 0.99, "mgold": 100}],
      "active": -15000
    })"));
    // Past the 32-bit range is not wrapped into a price (4294987296 is 20000 past 2^32).
    ASSERT_EQ(prices.paymentSMS.size(), 2u);
    // Entries that break the rule are removed and the rest move up, so index 0 is the fifth entry
    // of the file. Gone are a negative price, a negative gold amount, 2147483648, which is one
    // past the largest signed 32-bit number, and 4294987296.
    EXPECT_EQ(prices.paymentSMS[0].money, 20000);
    EXPECT_EQ(prices.paymentSMS[1].mgold, 2147483647) << "the dearest amount the rule offers";
    // The rule covers amounts written as text and the gold beside them: 4294967296 gold is 2^32
    // and would wrap to 0. Only the last of the five entries passes.
    ASSERT_EQ(prices.paymentCardValues.size(), 1u);
    EXPECT_EQ(prices.paymentCardValues[0].money, "50000");
    // "nan" needs care because some number parsers accept it, and a NaN is neither below the lower
    // limit nor above the upper one. Only the last entry has both a price and a gold amount in
    // range.
    ASSERT_EQ(prices.paymentINAPP.size(), 1u);
    EXPECT_EQ(prices.paymentINAPP[0].mgold, 100);
    // The activation SMS has no price to show: no row for it.
    EXPECT_FALSE(smsRow({"Activate", "ACTIVE 77", 8785}, prices));

    const auto products = optionData(R"({"data": [{"code": "org.tavix.client.a", "money": -1},
        {"code": "org.tavix.client.b", "money": 3e10}, {"code": "org.tavix.client.c", "money": 1.99}]})");
    const auto inApp = market::PurchaseScreen::parseInAppServerData(*products, "org.tavix.client");
    // The server's products follow the same price rule as the file. 3e10 fits a float without
    // trouble, so it is the limit on prices that drops it, not an overflow of the type.
    ASSERT_EQ(inApp.size(), 1u);
    EXPECT_EQ(inApp[0].code, "org.tavix.client.c");
}

TEST(PaymentOptionsTest, TheTabsFollowTheBuildTheSimAndTheDevice) {
    struct Case {
        const char* what;
        std::int32_t provider;
        bool appStore, vietNam, phone;
        bool sms, card, inApp;
        // The tab expected for a plain top-up when both the store and text messages work; the
        // other combinations are worked out from sms and inApp in the loop.
        PurchaseTab first;
    };
    const Case cases[] = {
        {"distributor 0, a phone with a SIM of the country", 0, false, true, true, true, true, true, PurchaseTab::Sms},
        {"distributor 0, another SIM", 0, false, false, true, false, false, true, PurchaseTab::InApp},
        {"store edition, another distributor, tablet", 7, true, true, false, false, true, true, PurchaseTab::InApp},
        {"distributor 1, phone", 1, false, false, true, true, true, false, PurchaseTab::Sms},
        {"distributor 1, not a phone", 1, false, false, false, false, true, false, PurchaseTab::Exchange},
        {"distributor 30, tablet", 30, false, false, false, false, true, false, PurchaseTab::Exchange},
        {"another distributor, no store", 7, false, true, true, false, false, false, PurchaseTab::Exchange},
    };
    for (const Case& c : cases) {
        // Distributor 0 loses SMS and card with a foreign SIM but keeps the store. Distributor 1
        // offers both without a SIM of the country, and on a tablet loses only SMS. Distributor 7
        // gets the card and the store in the store edition, and without it just the exchange.
        const OfferedTabs tabs = market::PurchaseScreen::checkShowBtn(c.provider, c.appStore, c.vietNam, c.phone);
        EXPECT_EQ(tabs.sms, c.sms) << c.what;
        EXPECT_EQ(tabs.card, c.card) << c.what;
        EXPECT_EQ(tabs.inApp, c.inApp) << c.what;
        // The exchange is offered in each of these builds, which gives initialTab a tab to fall
        // back on.
        EXPECT_TRUE(tabs.exchange) << c.what;
        // The first argument is the tab asked for; the last two say whether a store can pay and
        // whether a text can be sent. The card is not opened first in any of these cases:
        // distributor 1 on a tablet offers card and exchange and starts on the exchange.
        EXPECT_EQ(initialTab(0, tabs, true, true), c.first) << c.what;
        // Where a tab cannot pay here, the top-up opens on the next offered one that can: the
        // store's where no text can be sent, the exchange on the desktop, which has neither a
        // text-message composer nor a store that pays.
        EXPECT_EQ(initialTab(0, tabs, true, false), c.inApp ? PurchaseTab::InApp : PurchaseTab::Exchange) << c.what;
        EXPECT_EQ(initialTab(0, tabs, false, true), c.sms ? PurchaseTab::Sms : PurchaseTab::Exchange) << c.what;
        EXPECT_EQ(initialTab(0, tabs, false, false), PurchaseTab::Exchange) << c.what;
        EXPECT_EQ(initialTab(1, tabs, true, true), PurchaseTab::Exchange) << c.what;
        // A gold shortfall's opens where the top-up does (its exchange then gives gold).
        EXPECT_EQ(initialTab(2, tabs, true, true), c.first) << c.what;
        EXPECT_EQ(initialTab(2, tabs, false, false), PurchaseTab::Exchange) << c.what;
        // Only 0, 1 and 2 are known requests. Any other number selects no tab, even though tabs
        // are offered.
        EXPECT_EQ(initialTab(3, tabs, true, true), PurchaseTab::None) << c.what;
        EXPECT_EQ(initialTab(-1, tabs, true, true), PurchaseTab::None) << c.what;
    }
}

}  // namespace
}  // namespace tavix::market
