// The item, shop, workshop, gift, flea-market, trade and payment requests, byte for byte, with
// the name each writes to the client log, and the typed amounts they refuse to send (the reasons
// of every refusal are in handlers/items/MoneyWaitsTest).

#include "core/CoreTestSupport.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/model/ChargeMoneyInfo.h"
#include "net/GlobalService.h"
#include "net/Message.h"
#include "net/requests/TypedAmount.h"
#include "support/RequestCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavix {
namespace {

using testing::RecordingClient;
using testing::RequestCase;
using testing::checkRequests;
using testing::i32;
using testing::i64;
using testing::join;
using testing::utf;

// Calls item, trade and payment requests on GlobalService with a recording client in place of the
// real session, then compares the command, the body and the last line of the client log with a
// table row. The fixture lends its client to the shared service before a test and takes it back
// afterwards, since the service would otherwise keep a pointer to a destroyed member. A second
// table holds calls that must leave the recorder empty. The last test needs no fixture, because
// parsing typed text into an amount touches neither the service nor the player.
class ItemRequestsTest : public testing::CoreFixture {
protected:
    // The base fixture goes first, and the session is set before a test body runs, so that
    // whatever a request sends lands in client_.
    void SetUp() override {
        CoreFixture::SetUp();
        GlobalService::getInstance().setSession(&client_);
        // The player owns copy 501, the item the requests below move.
        UIController::setMyInfo(nullptr);
        // myInfo() is dereferenced right after a null was set, so it has to yield a usable player
        // even then. The list is replaced as a whole, which leaves copy 501 as the one item owned.
        auto owned = std::make_shared<ItemInfo>();
        owned->setInventoryItemId(501);
        owned->setItemType(ItemInfo::kHat);
        UIController::myInfo()->itemList() = {owned};
    }
    // Undoes SetUp in reverse, with the base fixture last. UIController is reached through static
    // calls, so the player and his item would outlive the test without the reset.
    void TearDown() override {
        UIController::reset();
        GlobalService::getInstance().setSession(nullptr);
        CoreFixture::TearDown();
    }
    // Reads the log text again on each call, so the answer follows the request made just before
    // it.
    std::string lastLogLine() const { return testing::lastLine(clientLogText()); }

    // The service holds only the address of this member. Its sent list grows with each message
    // that goes out, so a test that counts messages clears it first.
    RecordingClient client_;
};

TEST_F(ItemRequestsTest, EveryRequestBuildsItsBodyAndLogsItsName) {
    // These three lists are parallel: entry 0 is item 9001, paid in stone (1), five of them, and
    // entry 1 is item 9002, paid in gold (0), one of them. The last argument of buyItemWithItemIds
    // says how many entries to use. With 1 the body is 2, the count 1, then 1, 9001, 5; with 9 the
    // count becomes 2, the length of the lists, and no entry past their end is read.
    const std::int32_t ids[] = {9001, 9002};
    const std::int8_t stone[] = {1, 0};
    const std::int32_t five[] = {5, 1};
    // The charge rows expect these two numbers as the first two body bytes, 3 for the option and 7
    // for its sub-id, ahead of the serial.
    model::ChargeMoneyInfo option(3);
    option.setSubId(7);
    // A row gives a label, the call, the command number, the log name and the expected body. Many
    // commands are shared, so the first body byte tells their requests apart: under 46, 5 equips
    // and 6 unequips. Argument order is not wire order: the market listing takes gold 500 and
    // stone 20 but writes 20 first, while a locked offer writes its gold, 1000, before its stone,
    // 0. Rows that capture by reference use the locals above, which must live until checkRequests
    // returns.
    const std::vector<RequestCase> cases = {
        // character, shop, bag and workshop
        {"own character", [](auto& s) { s.getCharacter(77); }, 104, "CS_GET_CHARACTER", join({{27}, i32(77)})},
        {"magic-stone catalogue", [](auto& s) { s.getShopItemListWithShopType(4, 0, 100); }, 46, "CS_LOAD_SHOP",
         {1, 4, 0, 100}},
        {"one magic stone for stone, five of them",
         [&](auto& s) { s.buyItemWithItemIds(ids, stone, five, 1); }, 46, "CS_BUY_ITEM",
         join({{2}, i32(1), {1}, i32(9001), i32(5)})},
        {"two items, money code before id", [&](auto& s) { s.buyItemWithItemIds(ids, stone, five, 2); }, 46,
         "CS_BUY_ITEM", join({{2}, i32(2), {1}, i32(9001), i32(5), {0}, i32(9002), i32(1)})},
        {"a length beyond the lists is cut to them", [&](auto& s) { s.buyItemWithItemIds(ids, stone, five, 9); }, 46,
         "CS_BUY_ITEM", join({{2}, i32(2), {1}, i32(9001), i32(5), {0}, i32(9002), i32(1)})},
        {"buy nothing", [&](auto& s) { s.buyItemWithItemIds(ids, stone, five, 0); }, 46, "CS_BUY_ITEM",
         join({{2}, i32(0)})},
        {"sell", [](auto& s) { s.sellShopWithItemId(501, 3); }, 46, "CS_SUB_SELL_SHOP", join({{3}, i32(501), i32(3)})},
        {"inventory", [](auto& s) { s.loadInventory(); }, 46, "CS_SUB_LOAD_INVENTORY", {4}},
        {"equip", [](auto& s) { s.equipGearWithItemId(501); }, 46, "CS_SUB_EQUIP_GEAR", join({{5}, i32(501)})},
        {"unequip", [](auto& s) { s.unEquipGearWithItemId(501); }, 46, "CS_SUB_UNEQUIP_GEAR", join({{6}, i32(501)})},
        {"hot shop", [](auto& s) { s.getHotShop(); }, 46, "CS_SUB_LOAD_HOT_SHOP", {7}},
        {"newest", [](auto& s) { s.getNewsShop(); }, 46, "CS_SUB_LOAD_NEWEST_SHOP", {8}},
        {"sale off", [](auto& s) { s.getSaleOffShop(); }, 46, "CS_SUB_LOAD_SALEOFF_SHOP", {9}},
        {"search", [](auto& s) { s.searchShopWithKeyword("hat", 0, 20); }, 46, "CS_SUB_LOAD_SEARCH_SHOP",
         join({{10}, utf("hat"), {0, 20}})},
        {"boost shop", [](auto& s) { s.getBoostShopWithOffset(2, 10); }, 46, "CS_SUB_LOAD_BOOST_SHOP", {11, 2, 10}},
        {"boost", [](auto& s) { s.buyBoostWithMoneyType(1, 33, 2); }, 46, "CS_BUY_BOOST",
         join({{12, 1}, i32(33), i32(2)})},
        {"categories", [](auto& s) { s.getCategories(); }, 46, "CS_LOAD_CATEGORY", {13}},
        {"transfer clothes", [](auto& s) { s.transferItemClothes(501, 3100); }, 46, "SUB_TRANSFORM_ITEM",
         join({{14}, i32(501), i32(3100)})},
        {"change level paid in stone", [](auto& s) { s.transferItemLevel(501, 12, 1); }, 46, "SUB_CHANGE_ITEM_LEVEL",
         join({{15}, i32(501), i32(12), {1}})},
        {"increase stats", [](auto& s) { s.increaseItemStat(501); }, 46, "SUB_INCREASE_ITEM_STATS",
         join({{16}, i32(501)})},
        {"add magic with a card", [](auto& s) { s.addMagicItem(501, 103, 103); }, 46, "SUB_ADD_MAGIC_ITEM",
         join({{17}, i32(501), i32(103), {103}})},
        {"add magic with money", [](auto& s) { s.addMagicItem(501, 105, 0); }, 46, "SUB_ADD_MAGIC_ITEM",
         join({{17}, i32(501), i32(105), {0}})},
        {"clothes cost", [](auto& s) { s.getTransformClothesCost(); }, 46, "SUB_TRANSFORM_COST", {18}},
        {"level cost", [](auto& s) { s.getTransformlevelCost(); }, 46, "SUB_GET_CHANGE_LEVEL_COST", {19}},
        {"stats cost", [](auto& s) { s.getIncreasestatsCost(); }, 46, "SUB_GET_INCREASE_STATS_COST", {20}},
        {"magic cost", [](auto& s) { s.getAddMagicCost(); }, 46, "SUB_GET_ADD_MAGIC_COST", {21}},
        {"reset", [](auto& s) { s.resetItemWithId(501); }, 46, "CS_SUB_RESET_ITEM", join({{22}, i32(501)})},
        {"reset preview", [](auto& s) { s.previewItemWithId(501); }, 46, "CS_SUB_RESET_ITEM_PREVIEW",
         join({{23}, i32(501)})},
        {"passport", [](auto& s) { s.verifyPassport(); }, 46, "CS_CHECK_PASSPORT", {24}},
        // gifts
        {"experience gift chosen", [](auto& s) { s.choseGiftType(1, 2, 350); }, 111, "CS_CHOOSE_GIFT",
         join({{3, 1, 2}, i32(350)})},
        {"item gift sends its image id", [](auto& s) { s.choseGiftType(1, 3, 4410); }, 111, "CS_CHOOSE_GIFT",
         join({{3, 1, 3}, i32(4410)})},
        {"gift exchange list", [](auto& s) { s.getGiftExchangeInfo(); }, 111, "CS_EVENT_GIFT_EXCHANGE_INFO", {4}},
        {"gift exchange", [](auto& s) { s.exchageGiftId(12, 3); }, 111, "CS_EXCHANGE_EVENT_GIFT",
         join({{5}, i32(12), i32(3)})},
        // flea market and trade: stone before gold on the wire
        {"listing for 500 gold and 20 stone", [](auto& s) { s.doSubmitMarketItem(501, 500, 20); }, 126,
         "CS_SUBMIT_MARKET_ITEM", join({{53}, i32(501), i32(20), i32(500)})},
        {"withdraw", [](auto& s) { s.doCancelMarketItem(501); }, 126, "CS_CANCEL_MARKET_ITEM", join({{54}, i32(501)})},
        {"buy a listing of 7 stone", [](auto& s) { s.doBuyMarketItem(880, 0, 7); }, 126, "CS_BUY_MARKET_ITEM",
         join({{55}, i32(880), i32(7), i32(0)})},
        {"listings of hats", [](auto& s) { s.doGetItemList(2); }, 126, "CS_GET_MARKET_ITEMS_LIST", {56, 2}},
        {"trade with a user", [](auto& s) { s.doRequireTransactionWith(4242); }, 126, "CS_REQUIRE_TRANSACTION",
         join({{60}, i32(4242)})},
        {"accept", [](auto& s) { s.doAcceptTransaction(31, true); }, 126, "CS_ACCEPT_TRANSACTION",
         join({{61}, i32(31), {1}})},
        {"refuse", [](auto& s) { s.doAcceptTransaction(31, false); }, 126, "CS_ACCEPT_TRANSACTION",
         join({{61}, i32(31), {0}})},
        {"lock an offer", [](auto& s) { s.doConfirmItemTransaction(31, true, 1000, 0, 501, 1); }, 126,
         "CS_CONFIRMED_ITEM", join({{62}, i32(31), {1}, i64(1000), i64(0), i32(501), i32(1)})},
        {"unlock is the key and one zero byte", [](auto& s) { s.doConfirmItemTransaction(31, false, 1000, 5, 501, 1); },
         126, "CS_CONFIRMED_ITEM", join({{62}, i32(31), {0}})},
        {"confirm", [](auto& s) { s.doConfirmTransaction(31); }, 126, "CS_CONFIRMED_TRANSACTION",
         join({{63}, i32(31)})},
        {"leave", [](auto& s) { s.doLeaveTransaction(31); }, 126, "CS_LEAVE_TRANSACTION", join({{64}, i32(31)})},
        {"chat", [](auto& s) { s.doChatTransaction(31, "hi"); }, 126, "CS_CHAT_TRANSACTION",
         join({{67}, i32(31), utf("hi")})},
        // payment and exchange
        {"sms", [](auto& s) { s.requestSMSPayment("8785", "TOPUP 1"); }, 56, "CS_SMS_PAYMENT",
         join({utf("8785"), utf("TOPUP 1")})},
        {"sms with no text writes no length", [](auto& s) { s.requestSMSPayment("8785", std::nullopt); }, 56,
         "CS_SMS_PAYMENT", utf("8785")},
        {"card", [](auto& s) { s.requestCardPayment("SER1", "PIN2", "NET"); }, 71, "CS_CARD_PAYMENT",
         join({utf("SER1"), utf("PIN2"), utf("NET")})},
        {"charge with a pin", [&](auto& s) { s.sendChargeMoney(option, "SER1", "PIN2"); }, 71, "CS_CHARGE_MONEY",
         join({{3, 7}, utf("SER1"), utf("PIN2")})},
        {"charge with an empty pin ends after the serial", [&](auto& s) { s.sendChargeMoney(option, "SER1", ""); },
         71, "CS_CHARGE_MONEY", join({{3, 7}, utf("SER1")})},
        {"payment options, provider not sent", [](auto& s) { s.getSysPayment(1, 99); }, 123, "CS_SYS_PAYMENT", {1}},
        {"receipt", [](auto& s) { s.requestReceiptString("QUJD"); }, 125, "CS_IN_APP_PAYMENT", utf("QUJD")},
        {"10 gold to stone: direction first", [](auto& s) { s.exchangeStoneGold(10, 0); }, 79, "CS_EXCHANGE",
         join({{0}, i64(10)})},
        {"largest stone amount to gold", [](auto& s) { s.exchangeStoneGold(2147483647, 1); }, 79, "CS_EXCHANGE",
         join({{1}, i64(2147483647)})},
    };
    // The log is passed as a callable because it changes with every request. A string taken here
    // would hold only what was logged before the first row ran.
    checkRequests(cases, client_, [this] { return lastLogLine(); });
}

// Covers both ends of the accepted range: zero and negative amounts below it, and 2147483648 just
// above it. The largest accepted value, 2147483647, is a row of the table in the previous test.
TEST_F(ItemRequestsTest, TypedAmountsOutOfRangeAreNotSent) {
    const std::int32_t ids[] = {9001};
    const std::int8_t stone[] = {1};
    const std::int32_t none[] = {0};
    const std::int32_t negative[] = {-5};
    // Each call returns its Sent result so that the loop can ask whether it went out. The exchange
    // limit does not come from the field width: the amount travels in eight bytes, yet anything
    // above 2147483647 is refused. The smallest 32-bit number is written as -2147483647 - 1
    // because the literal 2147483648 does not fit an int. In a listing one negative price is
    // enough for refusal, even when the other is valid, as with -1 gold and 20 stone.
    const std::vector<std::pair<const char*, std::function<Sent(GlobalService&)>>> refused = {
        {"exchange of 0", [](auto& s) { return s.exchangeStoneGold(0, 0); }},
        {"exchange of a negative amount", [](auto& s) { return s.exchangeStoneGold(-10, 1); }},
        {"exchange above 2,147,483,647", [](auto& s) { return s.exchangeStoneGold(2147483648LL, 0); }},
        {"exchange of 3,000,000,000", [](auto& s) { return s.exchangeStoneGold(3000000000LL, 1); }},
        {"listing for nothing", [](auto& s) { return s.doSubmitMarketItem(501, 0, 0); }},
        {"listing with a negative gold price", [](auto& s) { return s.doSubmitMarketItem(501, -1, 20); }},
        {"listing with a negative stone price", [](auto& s) { return s.doSubmitMarketItem(501, 20, -2147483647 - 1); }},
        {"offer of negative gold", [](auto& s) { return s.doConfirmItemTransaction(31, true, -1, 0, -1, 1); }},
        {"offer of negative stone", [](auto& s) { return s.doConfirmItemTransaction(31, true, 0, -7, -1, 1); }},
        {"sell none", [](auto& s) { return s.sellShopWithItemId(501, 0); }},
        {"sell a negative amount", [](auto& s) { return s.sellShopWithItemId(501, -3); }},
        {"buy no stones", [&](auto& s) { return s.buyItemWithItemIds(ids, stone, none, 1); }},
        {"buy a negative amount", [&](auto& s) { return s.buyItemWithItemIds(ids, stone, negative, 1); }},
    };
    for (const auto& [what, send] : refused) {
        // Without this, a message let through by one row would make the rows after it fail as
        // well.
        client_.sent.clear();
        // The result and the recorder are checked separately: a request could report a refusal and
        // still have sent its message, or the reverse.
        EXPECT_FALSE(send(GlobalService::getInstance()).wentOut()) << what;
        EXPECT_TRUE(client_.sent.empty()) << what;
    }
    // An empty offer field is a zero offer and still locks.
    client_.sent.clear();
    // Zero is refused for a sale, a purchase or an exchange but allowed here, since a player may
    // offer an item, here copy 501, with no money. Only negative gold or stone stops a lock.
    GlobalService::getInstance().doConfirmItemTransaction(31, true, 0, 0, 501, 1);
    EXPECT_EQ(client_.sent.size(), 1u);
}

// The two functions differ on purpose. typedWholeNumber reports the number as read, sign included,
// while typedAmount gives a value only from 1 to 2147483647. So "-15" reads as -15 but yields no
// amount.
TEST(TypedAmount, ReadsTheFieldsWholeNumberAndRefusesWhatTheWireCannotCarry) {
    // One typed text with the number expected from it. An amount of nullopt means the text must
    // not become a request.
    struct Case {
        const char* text;
        std::int64_t whole;
        std::optional<std::int32_t> amount;
    };
    // Leading spaces and a plus sign are accepted, and reading stops at the first character that
    // is not a digit, so "12abc" is 12 and "abc" is 0. Digits beyond 64 bits stop at INT64_MAX
    // instead of wrapping round to a small number that could pass as a valid amount.
    const Case cases[] = {
        {"", 0, std::nullopt},
        {"0", 0, std::nullopt},
        {"  42", 42, 42},
        {"+7", 7, 7},
        {"12abc", 12, 12},
        {"-15", -15, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 2147483648LL, std::nullopt},
        {"3000000000", 3000000000LL, std::nullopt},
        {"99999999999999999999999", INT64_MAX, std::nullopt},
        {"abc", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(typedWholeNumber(c.text), c.whole) << c.text;
        EXPECT_EQ(typedAmount(c.text), c.amount) << c.text;
    }
}

}  // namespace
}  // namespace tavix
