// The top-up view, end to end: the real executable headless with an input script against the
// scripted game server, opened from the shop's chest. A phone card sent (then every file the
// client keeps and its console output searched: the PIN is nowhere), three gold exchanged for
// stone (the new balances on the shop's panel), and an in-app purchase through the local test
// store: its receipt goes to the server while the store still holds the transaction; the server
// does not answer, so the transaction outlives the run; the next run sends the same receipt
// again right after its login and finishes the transaction once the server has answered. A
// purchase answered leaves the next row to buy. Each shortfall's "top up?" opens on a tab that
// can pay on this computer, whatever tab was left open, its exchange giving what the purchase
// lacks; without a store that pays, a purchase fails in the player's language.
// Every request is checked field by field; the screenshots are kept as artefacts and probed.

#include "net/Message.h"
#include "platform/engine/MutableTexture.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Json.h"
#include "support/LayoutShots.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/ItemVisit.h"
#include "support/KeptScreenshots.h"
#include "support/LoginForm.h"
#include "support/MarketMessages.h"
#include "support/RequestRoad.h"
#include "support/ResourceHost.h"
#include "support/ScreenProbe.h"
#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace market = tavix::testing::market;
namespace shop = tavix::testing::shop;
namespace town = tavix::testing::town;
using tavix::Message;
using tavix::platform::Color4B;
using tavix::platform::MutableTexture;
using tavix::testing::checkRoad;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::regionHas;
using tavix::testing::waitForExit;

constexpr const char* kPin = "731905268414";
constexpr const char* kSerial = "SV-10442-881";
constexpr const char* kSecondPin = "552018843307";  // typed with taps alone, OK tapped while typing
constexpr const char* kSecondSerial = "SV-20991-114";
constexpr const char* kProduct = "org.tavix.client.gold100";
const town::Character kMia{77, 1, "mia", 3, 500, 1200};  // 500 gold, 1200 stone

// The hosted price file: one card network without a picture (its name no English word, so the
// Vietnamese run reads it as a name), two face values, two store products.
const char* kPrices = R"({"card": [{"name": "vms", "thumb": "", "message": "Card Vega"}],
  "cardvalues": [{"money": "20000", "mgold": 20}, {"money": "50000", "mgold": 55}],
  "inapp": [{"money": 0.99, "mgold": 100}, {"money": 4.99, "mgold": 550}]})";
const char* kCards = R"({"data": [{"type": "card", "card": "vms"}]})";
const char* kProducts = R"({"data": [{"code": "org.tavix.client.gold100", "money": 0.99},
  {"code": "org.tavix.client.gold550", "money": 4.99}]})";

using tavix::testing::parchment;

class TopUpEndToEndTest : public ::testing::Test, protected tavix::testing::KeptScreenshots {
protected:
    void SetUp() override {
        fs::create_directories(artefacts_);
        for (const char* name : {"shop.png", "store.png", "card_form.png", "exchanged.png", "bought.png"}) fs::remove(artefacts_ / name);
        resources_.setIndex("{\"source\":\"" + resources_.source() + "\"}");
        resources_.setAddressFile("game|127.0.0.1:" + std::to_string(server_.port()) + "|");
        resources_.setFile("payments1.json", kPrices);
    }

    // One run of the client with its script, with the local test store or none (the desktop's,
    // which cannot pay); its console output joins the client's own folder.
    void run(const std::string& script, bool withStore = true) {
        const fs::path file = artefacts_ / "topup-script.txt";  // outside the client's folder: it holds the PIN
        std::ofstream(file) << script;
        std::vector<std::string> environment{root_.environment()};
        if (withStore) environment.push_back("TAVIX_TEST_STORE=" + storeFile().string());
        const pid_t client = launch({TAVIX_EXECUTABLE, "--headless", "--script", file.string()}, environment,
                                    root_.path() / "console.txt");
        ASSERT_GT(client, 0);
        const int code = waitForExit(client, std::chrono::seconds(180));
        std::ifstream console(root_.path() / "console.txt");
        EXPECT_EQ(code, 0) << std::string(std::istreambuf_iterator<char>(console), {});
    }

    // The local test store's transactions not yet finished.
    std::vector<std::string> unfinished() const {
        std::vector<std::string> out;
        const auto document = tavix::platform::Json::readFile(storeFile());
        if (!document || !document->contains("unfinished")) return out;
        for (const auto& entry : (*document)["unfinished"]) out.push_back(entry.value("transaction", ""));
        return out;
    }
    fs::path storeFile() const { return root_.path() / "store.json"; }

    // The game server of these visits, keeping the balances as the server does: the login road,
    // the shop's staffs (`staffs_`), the payment options, a card's result, the exchange at its
    // rates (gold at 100 stones; stone for whole gold at 120, the rest kept) and, while
    // `answerReceipts_`, each receipt accepted; `onReceipt_` (under the lock) sees each come.
    void serve() {
        server_.onRequest([this](tavix::testing::ScriptedGameServer::Connection& connection, Message& request) {
            std::lock_guard guard(mutex_);
            const int sub = request.data().empty() ? -1 : static_cast<std::int8_t>(request.data().front());
            switch (request.commandId()) {
                case -36: connection.send(Msg(-36).byte(1)); return;
                case 1:
                    connection.send(Msg(3).i32(kMia.id).utf("mia").utf("session-77"));
                    connection.send(Msg(21).byte(1));
                    return;
                case 61: connection.send(Msg(61).utf("mia").i32(3).i32(0).i64(stone_).i64(gold_).utf("")); return;
                case 46:
                    if (sub == 1) connection.send(shop::catalogue(0, staffs_));
                    return;
                case 123: {
                    const std::int8_t kind = request.readByte();
                    connection.send(market::paymentOptions(kind, kind == 0 ? kCards : kProducts));
                    return;
                }
                case 71: connection.send(market::cardResult(tavix::testing::inTestLanguage("Your card has been received and is being checked.", "Thẻ của bạn đã được nhận và đang được kiểm tra."))); return;
                case 79:
                    if (request.readByte() == 0) {
                        const std::int64_t paid = request.readLong();
                        gold_ -= paid;
                        stone_ += paid * 100;
                    } else {
                        const std::int64_t paid = request.readLong();
                        stone_ -= paid - paid % 120;
                        gold_ += paid / 120;
                    }
                    connection.send(shop::exchanged(gold_, stone_));
                    return;
                case 125:
                    if (onReceipt_) onReceipt_();
                    if (answerReceipts_) connection.send(market::inAppResult(1));
                    return;
                default: break;
            }
            town::Character now = kMia;
            now.gold = gold_;
            now.stone = stone_;
            if (auto chain = town::loadChainAnswer(request, now)) connection.send(*chain);
        });
    }
    // The requests of the top-up so far: options, card, exchange and receipt.
    std::vector<Message> topUpRequests() const {
        std::vector<Message> out;
        for (const Message& m : server_.requests())
            if (const int c = m.commandId(); c == 123 || c == 71 || c == 79 || c == 125) out.push_back(m);
        return out;
    }

    std::mutex mutex_;
    std::int64_t gold_ = kMia.gold, stone_ = kMia.stone;
    std::vector<shop::Item> staffs_;
    bool answerReceipts_ = false;
    std::function<void()> onReceipt_;

    tavix::testing::ScriptedGameServer server_;
    tavix::testing::ResourceHost resources_;
    tavix::testing::ClientRoot root_{"topup-e2e", resources_,
                                     "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " +
                                         tavix::testing::languageSetting() + ", \"SIM_COUNTRY_CODE\": \"452\""};
};

// The login form: the name, the password, Go.
const std::string kLogin = "until RESOURCES UP TO DATE\nwait 60\n" + tavix::testing::typeLogin("mia", "secret");

TEST_F(TopUpEndToEndTest, PhoneCardExchangeAndAPurchaseThatOutlivesARestart) {
    std::vector<bool> heldWhileChecked;    // the store still held the transaction as its receipt came in
    onReceipt_ = [&] {                     // the first run's server never answers a receipt
        heldWhileChecked.push_back(false);
        for (const auto& entry : tavix::platform::Json::readFile(storeFile()).value_or(nlohmann::json::object())
                                     .value("unfinished", nlohmann::json::array()))
            if (entry.value("product", "") == kProduct) heldWhileChecked.back() = true;
    };
    serve();

    // ---- the first run: a card, an exchange, a purchase left unanswered
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "until SC_SYS_LOBBY_LIST\nwait 30\n"  // the town, built
        "tap 320 95\n"                          // the shop
        "until SC_LOAD_SHOP\nwait 30\n"      // its busy overlay goes
        "screenshot " + shot("shop.png") + "\n"
        "tap 262 266\n"                         // its chest: the top-up view, on the first tab that pays here, the store's
        "until SC_SYS_PAYMENT\nuntil SC_SYS_PAYMENT\n"
        // The phone card: the card tab, the network, its face values, then the form.
        "tap 195 49\ntap 150 125\ntap 330 285\n"
        "tap 320 100\nwait 10\ntype " + kPin + "\n"
        "tap 320 150\nwait 10\ntype " + kSerial + "\n"
        "screenshot " + shot("card_form.png") + "\n"
        "key return\nwait 20\n"                // Return in the form's last field: OK, and the question
        "tap 302 255\n"                         // OK
        "until SC_CARD_PAYMENT\n"
        // A second card in the emptied form, with taps alone: OK while the serial is being typed.
        "tap 320 100\nwait 10\ntype " + kSecondPin + "\n"
        "tap 320 150\nwait 10\ntype " + kSecondSerial + "\n"
        "tap 330 215\nwait 20\n"
        "screenshot " + shot("card_again.png") + "\n"  // its question, naming the network
        "tap 302 255\n"
        "until SC_CARD_PAYMENT\n"
        // The exchange: three gold for stone.
        "tap 375 49\ntap 262 125\nwait 10\ntype 3\n"
        "screenshot " + shot("exchange.png") + "\n"  // the stones it gets, and OK
        "tap 240 270\nwait 20\ntap 302 255\n"   // OK, and OK to the question
        "until SC_EXCHANGE\nwait 2\n"
        "screenshot " + shot("exchange_done.png") + "\n"  // its notice clear of the view's controls
        // Stone for gold: Reverse, and the keys go to the stone, now on top; 1000 typed buys 8
        // gold for 960, and the question names the 960.
        "tap 400 175\nwait 10\ntype 1000\n"
        "tap 240 270\nwait 20\n"
        "screenshot " + shot("exchange_stone.png") + "\n"
        "tap 302 255\n"
        "until SC_EXCHANGE\nwait 2\n"
        "tap 20 16\n"                          // back to the shop, its panel showing the new balances
        "screenshot " + shot("exchanged.png") + "\n"
        // The store: the tab asks for its products again; the first row bought.
        "tap 262 266\nwait 30\ntap 285 49\n"  // the chest again (behind the busy overlay's turn), the store
        "until SC_SYS_PAYMENT\n"
        "screenshot " + shot("store.png") + "\n"
        "tap 240 98\nwait 20\ntap 302 255\n"
        "until CS_IN_APP_PAYMENT\n"
        "screenshot " + shot("bought.png") + "\n"));
    const std::size_t firstRun = server_.requests().size();
    ASSERT_EQ(unfinished().size(), 1u) << "unanswered, the purchase stays with the store";

    // ---- the second run: the receipt goes again after the login, and is answered
    {
        std::lock_guard guard(mutex_);
        answerReceipts_ = true;
    }
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) + "until SC_IN_APP_PAYMENT\n"));
    EXPECT_TRUE(unfinished().empty()) << "answered, the transaction is finished";
    EXPECT_EQ(heldWhileChecked, (std::vector<bool>{true, true})) << "each receipt came while its transaction was unfinished";

    // The requests of the top-up, field by field.
    std::vector<Message> all = server_.requests();
    std::vector<Message> firstTopUp, secondRun(all.begin() + static_cast<std::ptrdiff_t>(firstRun), all.end());
    for (std::size_t i = 0; i < firstRun; ++i)
        if (const int c = all[i].commandId(); c == 123 || c == 71 || c == 79 || c == 125) firstTopUp.push_back(all[i]);
    const auto kind = [](int wanted) { return [wanted](Message& m) { EXPECT_EQ(m.readByte(), wanted); }; };
    std::string receipt;
    const auto receiptOf = [&receipt](Message& m) {
        receipt = m.readUTF();
        const auto bytes = tavix::platform::Base64::decode(receipt);
        ASSERT_TRUE(bytes);
        const auto document = tavix::platform::Json::parse(std::string(bytes->begin(), bytes->end()));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->value("product", ""), kProduct);
        EXPECT_FALSE(document->value("transaction", "").empty());
    };
    ASSERT_NO_FATAL_FAILURE(checkRoad(firstTopUp, {
        {123, -1, kind(0)}, {123, -1, kind(1)},                // the options: cards, then the store's products
        {71, -1, tavix::testing::texts({kSerial, kPin, "vms"})},  // the card: serial and PIN as typed, the network
        {71, -1, tavix::testing::texts({kSecondSerial, kSecondPin, "vms"})},  // the second, typed with taps
        {79, -1, [](Message& m) {                              // three gold for stone
             EXPECT_EQ(m.readByte(), 0);
             EXPECT_EQ(m.readLong(), 3);
         }},
        {79, -1, [](Message& m) {                              // the stones of 8 gold, of the 1000 typed
             EXPECT_EQ(m.readByte(), 1);
             EXPECT_EQ(m.readLong(), 960);
         }},
        {123, -1, kind(1)},                                    // the store's tab opened again
        {125, -1, receiptOf},                                  // the purchase's receipt
    }));
    // After the second login the same receipt goes again, before the character is asked for.
    const auto at = [&secondRun](int command) {
        return std::find_if(secondRun.begin(), secondRun.end(), [command](const Message& m) { return m.commandId() == command; });
    };
    ASSERT_NE(at(125), secondRun.end());
    EXPECT_LT(at(1), at(125)) << "after the login";
    EXPECT_LT(at(125), at(61)) << "as soon as the login has succeeded";
    EXPECT_EQ(at(125)->readUTF(), receipt);
    EXPECT_EQ(std::count_if(secondRun.begin(), secondRun.end(), [](const Message& m) { return m.commandId() == 125; }), 1);
    EXPECT_TRUE(server_.mismatches().empty());

    // The PIN is in no file the client keeps (settings, caches, documents, the store) nor in its
    // console output; the serial is in no log either.
    for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(content.find(kPin), std::string::npos) << entry.path();
        EXPECT_EQ(content.find(kSecondPin), std::string::npos) << entry.path();
        if (entry.path().filename() == "CLog.txt" || entry.path().filename() == "console.txt") {
            EXPECT_EQ(content.find(kSerial), std::string::npos) << entry.path();
        }
    }

    auto inShop = load("shop.png");
    auto store = load("store.png");
    auto form = load("card_form.png");
    auto exchanged = load("exchanged.png");
    auto bought = load("bought.png");
    auto again = load("card_again.png");
    auto stoneAsked = load("exchange_stone.png");
    ASSERT_TRUE(inShop && store && form && exchanged && bought && again && stoneAsked);
    // A question's Cancel stands left of where a notice's lone OK would be.
    const auto button = [](Color4B c) { return c.r < 130 && c.g < 90 && c.b < 60; };
    EXPECT_TRUE(regionHas(*again, 125, 247, 45, 16, button)) << "the card's question, not the notice to enter both";
    EXPECT_TRUE(regionHas(*stoneAsked, 125, 247, 45, 16, button)) << "the exchange's question, not a refusal";
    const auto inGold = [](Color4B c) { return c.r > 190 && c.g > 160 && c.b < 140; };
    // The store's tab: two rows on their dark plates with their prices in gold.
    EXPECT_TRUE(regionHas(*store, 90, 85, 120, 26, inGold)) << "0.99 USD";
    EXPECT_TRUE(regionHas(*store, 90, 127, 120, 26, inGold)) << "4.99 USD";
    // The form: both numbers typed on their plates.
    EXPECT_TRUE(regionHas(*form, 240, 88, 120, 24, inGold)) << "the PIN";
    EXPECT_TRUE(regionHas(*form, 240, 138, 120, 24, inGold)) << "the serial";
    // Back in the shop: its panel again, the balances new (1200 stone became 1500 then 540, 500
    // gold 497 then 505).
    EXPECT_TRUE(regionHas(*exchanged, 225, 120, 100, 40, parchment));
    EXPECT_GT(tavix::testing::pixelsDiffering(*inShop, *exchanged, 250, 166, 70, 24), 20) << "the stone";
    EXPECT_GT(tavix::testing::pixelsDiffering(*inShop, *exchanged, 250, 190, 70, 24), 20) << "the gold";
    // While the purchase is on its way its rows take no touches: they stand dimmed.
    EXPECT_GT(tavix::testing::pixelsDiffering(*store, *bought, 90, 80, 300, 80), 200);
}

// A store purchase answered has ended, and the next row asks and buys: the rows, dimmed while the
// purchase ran, take touches again. The chest opens on the store's tab, the first that pays
// here (no text can be sent from this computer, whatever the SIM).
TEST_F(TopUpEndToEndTest, AStorePurchaseAnsweredLeavesTheNextRowToBuy) {
    answerReceipts_ = true;
    serve();
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "until SC_SYS_LOBBY_LIST\nwait 30\n"
        "tap 320 95\nuntil SC_LOAD_SHOP\nwait 30\n"
        "tap 262 266\n"                          // the chest: the store's tab
        "until SC_SYS_PAYMENT\nuntil SC_SYS_PAYMENT\n"
        "screenshot " + shot("store_rows.png") + "\n"
        "tap 240 98\nwait 20\ntap 302 255\n"    // the first row, and OK to its question
        "until SC_IN_APP_PAYMENT\n"             // answered: its thanks below the rows
        "screenshot " + shot("store_again.png") + "\n"
        "tap 240 140\nwait 20\ntap 302 255\n"   // the second row
        "until SC_IN_APP_PAYMENT\n"));
    EXPECT_TRUE(unfinished().empty()) << "both answered, both finished";
    std::vector<std::string> products;
    for (Message m : topUpRequests()) {
        if (m.commandId() != 125) continue;
        const auto bytes = tavix::platform::Base64::decode(m.readUTF());
        ASSERT_TRUE(bytes);
        products.push_back(tavix::platform::Json::parse(std::string(bytes->begin(), bytes->end()))->value("product", ""));
    }
    EXPECT_EQ(products, (std::vector<std::string>{kProduct, "org.tavix.client.gold550"}));
    EXPECT_TRUE(server_.mismatches().empty());

    // The rows, dimmed while the purchase ran (the first test shows them so), lit again.
    auto rows = load("store_rows.png");
    auto again = load("store_again.png");
    ASSERT_TRUE(rows && again);
    EXPECT_LT(tavix::testing::pixelsDiffering(*rows, *again, 90, 80, 300, 80), 50) << "lit again once answered";
}

// Each shortfall's "top up?" opens the view on a tab that can pay on this computer, whatever tab
// the player left open: with a SIM of the country the text-message tab is offered, but no text
// can be sent from here and no store pays, so the exchange it is. The player first looks at the
// store's tab, whose purchase fails in the player's language, and leaves the view there; a gold
// shortfall then shows the exchange paying stone for gold. He next leaves it on the
// text-message tab; a stone shortfall shows the exchange paying gold for stone. One view, made
// once, in one visit.
TEST_F(TopUpEndToEndTest, EachShortfallOpensATabThatPaysAndAnExchangeThatGivesWhatItLacks) {
    const shop::Item moon{85, 0, tavix::testing::worldText("Moon staff"), -1, 1, 600, 0, {50, 0, 10, 5, 0, 0}, ""};
    const shop::Item ember{82, 0, tavix::testing::worldText("Ember staff"), -1, 1, 0, 1500, {20, 0, 3, 2, 0, 0}, ""};
    staffs_ = {moon, ember};  // 600 gold and 1500 stone: mia has 500 and 1200
    const tavix::testing::item_visit::ItemPictures pictures{resources_, {82, 85}};
    serve();
    // A staff chosen, Buy, OK to its question: the shortfall's notice, and its OK.
    const auto buy = [](const char* cell) { return std::string("tap ") + cell + "\nwait 20\ntap 240 77\nwait 20\ntap 310 259\nwait 30\ntap 312 255\n"; };
    // The paying amount typed in the upper field, OK, and OK to the question.
    const auto exchange = [](const char* amount) {
        return std::string("tap 262 125\nwait 10\ntype ") + amount + "\ntap 240 270\nwait 20\ntap 302 255\nuntil SC_EXCHANGE\nwait 2\n";
    };
    ASSERT_NO_FATAL_FAILURE(run(std::string(kLogin) +
        "until SC_SYS_LOBBY_LIST\nwait 30\n"
        "tap 320 95\nuntil SC_LOAD_SHOP\nwait 30\n"
        "tap 262 266\n"                          // the chest: the view, on the exchange
        "until SC_SYS_PAYMENT\nuntil SC_SYS_PAYMENT\n"
        "tap 285 49\nuntil SC_SYS_PAYMENT\n"     // the store's tab, its products
        "tap 240 98\nwait 20\ntap 302 255\nwait 20\n"  // the first row, OK to its question: the store fails it
        "screenshot " + shot("store_failed.png") + "\n"
        "key return\nwait 10\n"                 // its notice's OK
        "tap 20 16\nwait 30\n" +               // back in the shop, the view left on the store's tab
        buy("381 56") +                          // the moon staff: gold is short
        "wait 30\n"
        "screenshot " + shot("gold_short.png") + "\n" +
        exchange("240") +                        // 240 stone for 2 gold
        "tap 20 16\nwait 30\n"                  // back in the shop
        "tap 262 266\nwait 30\n"                // the chest: the view as it was left, on the exchange
        "tap 105 49\nwait 10\n"                 // the text-message tab
        "screenshot " + shot("sms_left.png") + "\n"
        "tap 20 16\nwait 30\n" +               // left there
        buy("440 56") +                          // the ember staff: now stone is short
        "wait 30\n"
        "screenshot " + shot("stone_short.png") + "\n" +
        exchange("3"),                           // 3 gold for 300 stone
        false));
    const auto kind = [](int wanted) { return [wanted](Message& m) { EXPECT_EQ(m.readByte(), wanted); }; };
    const auto paid = [](int direction, std::int64_t amount) {
        return [=](Message& m) {
            EXPECT_EQ(m.readByte(), direction);
            EXPECT_EQ(m.readLong(), amount);
        };
    };
    ASSERT_NO_FATAL_FAILURE(checkRoad(topUpRequests(), {
        {123, -1, kind(0)}, {123, -1, kind(1)},  // the view made once
        {123, -1, kind(1)},                      // the store's tab: its products, and no receipt
        {79, -1, paid(1, 240)},                  // stone for gold
        {79, -1, paid(0, 3)},                    // gold for stone
    }));
    EXPECT_TRUE(server_.mismatches().empty());
    // The store's failure in the player's language.
    EXPECT_TRUE(tavix::testing::showsText(shot("store_failed.png"),
                                          tavix::testing::inTestLanguage("No payment store is available on this computer.",
                                                                         "Máy tính này không có cửa hàng thanh toán nào."),
                                          {100, 100, 280, 150}));
    auto goldShort = load("gold_short.png");
    auto stoneShort = load("stone_short.png");
    auto smsLeft = load("sms_left.png");
    ASSERT_TRUE(goldShort && stoneShort && smsLeft);
    EXPECT_GT(tavix::testing::pixelsDiffering(*goldShort, *stoneShort, 115, 100, 250, 50), 500) << "the other currency on top";
    EXPECT_GT(tavix::testing::pixelsDiffering(*smsLeft, *stoneShort, 115, 100, 250, 50), 500) << "not the tab left";
}

}  // namespace
