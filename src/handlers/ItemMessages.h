#pragma once
// The character, shop, bag, workshop, gift and payment messages as the reader thread reads
// them: one typed value per message, filled completely before it is handed to the main
// thread. Each read function takes the message with its cursor after the command (and
// sub-command) byte and throws MessageRangeError when the body ends before a fixed field.
// Lists without a count run to the end of the body.

#include "core/model/ItemInfo.h"
#include "core/model/Reward.h"
#include "handlers/EventController.h"
#include "handlers/ItemCallbacks.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavix {

class Message;

// The six stats in wire order: attack, defend, hp, streng, accuracy, evade.
using SixStats = std::array<std::int32_t, 6>;

// 104/27 "SC_GET_CHARACTER": the own character sheet.
struct OwnCharacter {
    std::int32_t IDDB = 0;
    std::int8_t gender = 0;            // sent as an int, kept as the profile's byte
    std::string username;
    std::int32_t level = 0;
    std::int64_t gold = 0;
    std::int64_t gameMoney = 0;
    SixStats stats{};                  // attack, defend, hp, streng, accurcy, evade
    SixStats extras{};                 // extraAttack, extraDefend, extraHp, extraSrength, extraAccuaracy, extraAvade
    ItemVector items;                  // wire order
};

// 46/1 "SC_LOAD_SHOP".
struct ShopList {
    std::int8_t shopType = 0;
    std::int32_t totalItem = 0;
    ItemVector items;                  // wire order
};

// 46/2 "SC_BUY_ITEM".
struct BuyAnswer {
    bool success = false;
    std::string reason;                // refusal
    std::int32_t cost = 0;             // stone spent
    std::int32_t gold = 0;             // gold spent
    ItemVector items;                  // every record, owned copies of stacks included
};

// 46/3 "SC_SUB_SELL_SHOP".
struct SellAnswer {
    bool success = false;
    std::string reason;
    std::int32_t inventoryId = 0;
    std::int32_t sellCost = 0;         // stone received
    std::int32_t amount = 0;
};

// 46/4 "SC_SUB_LOAD_INVENTORY".
struct InventoryList {
    std::int32_t totalItem = 0;
    ItemVector items;
};

// 46/5 "SC_SUB_EQUIP_GEAR" and 46/6 "SC_SUB_UNEQUIP_GEAR".
struct GearAnswer {
    std::int32_t inventoryId = 0;
    bool success = false;
    std::string reason;                // equip refusals only
    SixStats stats{};                  // the player's new attack, defend, hp, streng, accurcy, evade
};

// 46/24 "SC_CHECK_PASSPORT".
struct PassportAnswer {
    std::int8_t result = 0;            // 1 accepted
    std::string reason;
    std::int32_t itemId = 0;           // catalogue id of the passport
    std::int32_t count = 0;
};

// 79 "SC_EXCHANGE": the new balances, whole.
struct ExchangeAnswer {
    std::int64_t gold = 0;
    std::int64_t stone = 0;
};

// 46/14, 46/15, 46/16 and 46/17: a workshop operation's result.
struct WorkshopAnswer {
    std::int32_t result = 0;           // 0 refused
    std::int32_t stone = 0;            // spent, also on a refusal
    std::int32_t gold = 0;
    ItemPtr item;                      // success
    std::string reason;                // refusal
    std::int32_t cardElement = 0;      // add magic only
};

// 46/22 "SC_SUB_RESET_ITEM" (byte result) and 46/23 preview (int result).
struct ResetAnswer {
    std::int32_t result = 0;
    std::string reason;
    ItemPtr item;
};

// 46/19 and 46/20: tables of prices with a maximum level.
struct CostTable {
    std::shared_ptr<std::map<int, LevelCost>> costs = std::make_shared<std::map<int, LevelCost>>();
    std::int32_t maxLevel = 0;
};

// 46/21.
struct MagicCostTable {
    std::vector<MagicCost> costs;
    std::int32_t maxLevel = 0;         // the signed count byte
};

// 111/3 "SC_CHOOSE_GIFT".
struct GiftMessage {
    std::int8_t occasion = 0;
    std::int8_t result = 0;            // 0 refused, 100 a list, 1 granted
    std::string reason;
    std::vector<std::shared_ptr<GiftBonusItem>> gifts;
    std::int8_t grantedKind = 0;       // GiftBonusItem kinds
    std::int32_t amount = 0;
    std::int32_t expRemain = 0;
    std::int32_t expRequire = 0;
    std::int32_t level = 0;
    ItemPtr item;                      // kind 3
};

// 111/4 "SC_EVENT_GIFT_EXCHANGE_INFO".
struct GiftExchangeList {
    std::int8_t giftCount = 0;         // stored; does not bound the list
    std::vector<GiftItem> gifts;
};

// 111/5 "SC_EXCHANGE_EVENT_GIFT".
struct GiftExchangeAnswer {
    std::int8_t result = 0;
    std::string reason;
    std::int32_t amount = 0;
    std::int32_t itemId = 0;           // catalogue id of the owned item given up
};

// 123 "SC_SYS_PAYMENT".
struct PaymentOptions {
    std::int8_t kind = 0;
    std::string thumpUrl;
    std::string data;
};

namespace item_messages {

OwnCharacter readOwnCharacter(Message& message);
ShopList readShopList(Message& message);
BuyAnswer readBuy(Message& message);
SellAnswer readSell(Message& message);
InventoryList readInventory(Message& message);
GearAnswer readEquip(Message& message);
GearAnswer readUnEquip(Message& message);
PassportAnswer readPassport(Message& message);
ExchangeAnswer readExchange(Message& message);

WorkshopAnswer readTransform(Message& message);        // 46/14, 46/15, 46/16
WorkshopAnswer readAddMagic(Message& message);         // 46/17
ResetAnswer readReset(Message& message);               // 46/22: byte result, byte gender
ResetAnswer readResetPreview(Message& message);        // 46/23: int result, int gender
LevelCost readTransformClothesCost(Message& message);  // 46/18: stone, gold
CostTable readTransformLevelCost(Message& message);    // 46/19
CostTable readIncreaseItemStatCost(Message& message);  // 46/20: the first 500 pairs kept
MagicCostTable readAddMagicCost(Message& message);     // 46/21

// 111/3. nullopt for a result or granted kind the client does not know (read no further); an
// offered gift whose amount is outside the price rule (core/model/Money.h) is left out of the
// list. A read past the end while reading a granted gift is logged and also gives nullopt.
std::optional<GiftMessage> readGiftMessage(Message& message);
GiftExchangeList readGiftExchangeList(Message& message);  // the first bounds::kListRows gifts
GiftExchangeAnswer readGiftExchange(Message& message);    // an amount outside the price rule: MessageValueError

PaymentOptions readPaymentOptions(Message& message);

}  // namespace item_messages
}  // namespace tavix
