#pragma once
// The character, shop, inventory and workshop requests. A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.
//
// Sell, equip, unequip and every workshop request name the owned copy by its inventory id;
// buy and the clothes-transfer target name catalogue ids. Money codes differ per request:
// in the buy request 0 is gold and 1 stone; in the change-level request 0 pays with gold and
// 1 with stone.
//
// The requests that spend money or move an owned item say whether they went out (Sent): an
// amount that is not positive or lies past the price rule, and an item the player no longer owns
// (or fewer of a stack than named), are refused and nothing is sent (net/requests/Sent.h).

#include "net/requests/RequestSender.h"
#include "net/requests/Sent.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tavix {

class ItemRequests {
public:
    // ---- the own character (104/27)
    void getCharacter(std::int32_t userId);                                         // 104/27 "CS_GET_CHARACTER"

    // ---- shop, bag and passport (command 46)
    void getShopItemListWithShopType(std::int8_t shopType, std::int8_t offset, std::int8_t limit);  // 46/1 "CS_LOAD_SHOP"
    // 46/2 "CS_BUY_ITEM": the count, then per item byte money code (0 gold, 1 stone), int catalogue
    // id, int amount. The three lists run in parallel; only the first `length` entries are sent
    // (a length beyond the shortest list is cut to it). Refused, nothing sent, when an amount
    // sent is not positive or past the price rule (a typed magic-stone amount).
    Sent buyItemWithItemIds(std::span<const std::int32_t> itemIds, std::span<const std::int8_t> moneyTypes,
                            std::span<const std::int32_t> amounts, std::int32_t length);
    Sent sellShopWithItemId(std::int32_t inventoryId, std::int32_t amount);         // 46/3 "CS_SUB_SELL_SHOP"; owned, amount > 0
    Sent equipGearWithItemId(std::int32_t inventoryId);                             // 46/5 "CS_SUB_EQUIP_GEAR"
    Sent unEquipGearWithItemId(std::int32_t inventoryId);                           // 46/6 "CS_SUB_UNEQUIP_GEAR"
    void verifyPassport();                                                          // 46/24 "CS_CHECK_PASSPORT"

    // ---- workshop (command 46; these log names carry no "CS_")
    Sent transferItemClothes(std::int32_t inventoryId, std::int32_t targetItemId);  // 46/14 "SUB_TRANSFORM_ITEM"
    // 46/15 "SUB_CHANGE_ITEM_LEVEL": buy type 0 pays with gold, 1 with stone (one byte).
    Sent transferItemLevel(std::int32_t inventoryId, std::int32_t targetLevel, std::int32_t typeOfBuy);
    Sent increaseItemStat(std::int32_t inventoryId);                                // 46/16 "SUB_INCREASE_ITEM_STATS"
    // 46/17 "SUB_ADD_MAGIC_ITEM": element 101..105; card: the same element when paying with a
    // magic card of it, 0 when paying with money (one byte).
    Sent addMagicItem(std::int32_t inventoryId, std::int32_t magicElement, std::int32_t magicElementCard);
    // The card element the latest add-magic request carried (0: it paid with money, or no
    // request is waiting), handed out once: the add-magic answer takes it so that a card is
    // used up only when one was sent. Any thread.
    static std::int32_t takeSentMagicCard();
    void getTransformClothesCost();                                                 // 46/18 "SUB_TRANSFORM_COST"
    void getTransformlevelCost();                                                   // 46/19 "SUB_GET_CHANGE_LEVEL_COST"
    void getIncreasestatsCost();                                                    // 46/20 "SUB_GET_INCREASE_STATS_COST"
    void getAddMagicCost();                                                         // 46/21 "SUB_GET_ADD_MAGIC_COST"
    Sent resetItemWithId(std::int32_t inventoryId);                                 // 46/22 "CS_SUB_RESET_ITEM"
    void previewItemWithId(std::int32_t inventoryId);                               // 46/23 "CS_SUB_RESET_ITEM_PREVIEW"

    // The part of this class's interface that only the tests use.
    void loadInventory();                                                           // 46/4 "CS_SUB_LOAD_INVENTORY"
    void getHotShop();                                                              // 46/7 "CS_SUB_LOAD_HOT_SHOP"
    void getNewsShop();                                                             // 46/8 "CS_SUB_LOAD_NEWEST_SHOP"
    void getSaleOffShop();                                                          // 46/9 "CS_SUB_LOAD_SALEOFF_SHOP"
    void searchShopWithKeyword(std::string_view keyword, std::int8_t offset, std::int8_t limit);  // 46/10 "CS_SUB_LOAD_SEARCH_SHOP"
    void getBoostShopWithOffset(std::int8_t offset, std::int8_t limit);            // 46/11 "CS_SUB_LOAD_BOOST_SHOP"
    void buyBoostWithMoneyType(std::int8_t moneyType, std::int32_t itemId, std::int32_t amount);  // 46/12 "CS_BUY_BOOST"
    void getCategories();                                                           // 46/13 "CS_LOAD_CATEGORY"
};

}  // namespace tavix
