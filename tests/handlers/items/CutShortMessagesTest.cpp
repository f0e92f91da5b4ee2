// Item, workshop, gift, flea-market and trade messages that end before a fixed field: nothing
// is handed over, so no record and no screen changes, and the next message is handled.

#include "handlers/items/ItemFakes.h"

namespace tavix::testing::items {
namespace {

// The state these messages could alter. The defaulted comparison checks the members one after
// another, and items in list order, so a reordered bag counts as a change too.
struct Snapshot {
    std::int64_t gold, stone;
    std::vector<std::pair<int, int>> items;  // inventory id, count
    std::size_t listings;
    int bonusType;
    std::string name;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
    // The initializers follow the declaration order of the members; items starts empty and is
    // filled below.
    Snapshot s{me().gold(), me().gameMoney(), {}, ObjectRegistry::getInstance().sellingItemList().size(),
               GameController::getBonusTypeCurrent(), me().username()};
    for (const auto& item : me().itemList()) s.items.emplace_back(item->inventoryItemId(), item->count());
    return s;
}

// Works on a copy and drops bytes from the end of its body, so cutting 1 byte leaves three bytes
// of a closing i32. dropped must not exceed the body size, or the unsigned subtraction wraps
// around.
Message cut(const Msg& whole, std::size_t dropped) {
    Message message = whole;
    auto body = message.data();
    body.resize(body.size() - dropped);
    message.setData(body);
    return message;
}

class CutShortMessagesTest : public ItemHandlerTest {};

TEST_F(CutShortMessagesTest, NothingChangesAndTheNextMessageIsHandled) {
    FakeShop shop;
    FakeWorkshop workshop;
    FakeTradeView trade;
    GameController::setScreen(&shop);
    GameController::setUpgradeScreen(&workshop);
    GameController::setTransactionScreen(&trade);
    // The ids match the messages below: 900 is the stack named by the stone purchase and the bag
    // sale, and listing 61 is the one sold.
    auto stack = ownedItem(900, 201, ItemInfo::kMagicStone, 3);
    auto card = ownedItem(901, GameController::magicCardItemId(103), ItemInfo::kMagicStone, 2);
    me().itemList() = {stack, card};
    registry().sellingItemList() = {ownedItem(61, 4001, ItemInfo::kHat)};
    me().setUsername("me");
    me().setGold(100);
    me().setGameMoney(200);
    // A granted gift would set this back to -1, which the snapshot would show.
    GameController::setBonusTypeCurrent(1);

    // Most entries are whole messages with their tail cut off. The card and listings entries need
    // no cut: they are built without the fields that should follow.
    const std::vector<std::pair<const char*, Message>> messages = {
        {"own character", cut(Msg(104).byte(27).i32(kMe).i32(1).utf("other").i32(3).i64(1).i64(2), 1)},
        {"purchase of stacked stones",
         cut(Msg(46).byte(2).i32(1).i32(50).i32(0).i32(900).i32(201).i32(4).utf("s").i32(0).i32(0).i32(1).i32(0)
                 .i32(0).boolean(false).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(1).i32(201).i32(5),
             2)},
        {"sale in the bag", cut(Msg(46).byte(3).boolean(true).i32(900).i32(120).i32(1), 1)},
        {"increase stats", cut(Msg(46).byte(16).i32(0).i32(250).i32(5).utf("no"), 1)},
        {"add magic without its card element", Msg(46).byte(17).i32(0).i32(0).i32(0).utf("no")},
        {"flea-market sale", cut(Msg(126).byte(57).i32(61).utf("sold").i32(20).i32(500), 1)},
        {"listings short of their count", Msg(126).byte(56).byte(1).byte(2).i32(3)},
        {"finished trade", cut(Msg(126).byte(66).i64(1).i64(2).i32(-1).i32(-1).i32(0), 1)},
        {"granted stone gift", cut(Msg(111).byte(3).byte(1).byte(1).byte(1).i32(500), 1)},
        {"granted item gift",
         cut(Msg(111).byte(3).byte(1).byte(1).byte(3).i32(902).i32(201).i32(4).utf("stone").i32(-1), 1)},
        {"exchange", cut(Msg(79).i64(1).i64(2), 1)},
    };
    const Snapshot before = snapshot();
    for (const auto& [what, message] : messages) {
        // The reader passes the failure up to the connection, which logs it and reads on; a
        // granted gift is read under a guard of its own.
        try {
            deliver(message);
        } catch (const MessageRangeError&) {
            // The exception leaves deliver early, so work already queued is run here, before the
            // comparison can miss its effect.
            platform::MainQueue::drain();
        }
        EXPECT_EQ(snapshot(), before) << what;
    }
    EXPECT_TRUE(shop.calls.empty());
    EXPECT_TRUE(workshop.calls.empty());
    EXPECT_TRUE(trade.calls.empty());
    EXPECT_TRUE(notices->toasts.empty());

    // The whole form of the exchange message cut above. Gold goes from 100 to 7, so the amount
    // replaces the balance and is not added to it.
    deliver(Msg(79).i64(7).i64(8));
    EXPECT_EQ(me().gold(), 7);
    EXPECT_EQ(workshop.calls, std::vector<std::string>{"exchangeSuccess"});
}

}  // namespace
}  // namespace tavix::testing::items
