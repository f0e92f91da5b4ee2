/*
 * Carries the server's answers about the own character, the shop, gear, the passport and currency
 * exchange into the player's record and on to the screen. A network half decodes the message on
 * the reader thread and hands over a lambda that owns the decoded value, never the message itself.
 * The companion then runs on the main thread: it ends the money wait if the action has one,
 * changes the record, and last calls the screen, which can therefore redraw from finished figures.
 * Purchases also need the booking function that ShopBooking::install stores beforehand.
 */
#include "handlers/ShopHandlers.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "core/model/ServerBounds.h"
#include "handlers/HandlerFrame.h"
#include "handlers/ItemBooks.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/ItemMessages.h"
#include "handlers/MoneyWaits.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <string>

namespace tavix {
namespace {

// Fixes the order of the six values for both gear answers: attack, defend, hp, streng, accurcy,
// evade. The totals are overwritten; the extra stats are left to the caller, which shifts them
// with moveExtras.
void storeStats(Player& me, const SixStats& stats) {
    me.setAttack(stats[0]);
    me.setDefend(stats[1]);
    me.setHp(stats[2]);
    me.setStreng(stats[3]);
    me.setAccurcy(stats[4]);
    me.setEvade(stats[5]);
}

// The workshop slot's screen when one is open, else the current screen.
Screen* workshopOrCurrentScreen() {
    if (Screen* upgrade = GameController::getUpgradeScreen()) return upgrade;
    return GameController::getScreen();
}

// A function-local static is built on the first call, so install works however early in start-up
// it runs. Until then the stored value is a default one, which the buy companion tests for.
ShopBooking::AddBuyItems& shopBooking() {
    static ShopBooking::AddBuyItems addBuyItems;
    return addBuyItems;
}

}  // namespace

// A second install replaces the first; purchases answered from then on use the new function.
void ShopBooking::install(AddBuyItems addBuyItems) { shopBooking() = std::move(addBuyItems); }

const ShopBooking::AddBuyItems& ShopBooking::installed() { return shopBooking(); }

// ---- own character (104/27)

void ShopHandlers::onGetCharacter(Message& message) {
    // The capture is evaluated before handOver is called, so the message is read here on the
    // reader thread, and a read that throws hands nothing over.
    HandlerFrame::handOver([sheet = item_messages::readOwnCharacter(message)] { onGetCharacterController(sheet); });
}

void ShopHandlers::onGetCharacterController(const OwnCharacter& sheet) {
    if (!UIController::myInfo()) UIController::setMyInfo(nullptr);  // makes the record on first use
    // Fetched only after the line above, because the record may just have been made there;
    // everything below relies on it being present.
    const auto me = UIController::myInfo();
    me->setIDDB(sheet.IDDB);
    // Set before takeOwnItems at the end, which works out worn image ids from the gender's
    // defaults.
    me->userProfile().setGender(sheet.gender);
    me->setUsername(sheet.username);
    me->level().setLv(sheet.level);
    me->setGold(sheet.gold);
    me->setGameMoney(sheet.gameMoney);
    me->setAttack(sheet.stats[0]);
    me->setDefend(sheet.stats[1]);
    me->setHp(sheet.stats[2]);
    me->setStreng(sheet.stats[3]);
    me->setAccurcy(sheet.stats[4]);
    me->setEvade(sheet.stats[5]);
    // The extras use the same six positions as the stats but are kept as separate figures.
    // Equipping, unequipping and selling worn gear later shift them item by item, so this is their
    // starting point.
    me->setExtraAttack(sheet.extras[0]);
    me->setExtraDefend(sheet.extras[1]);
    me->setExtraHp(sheet.extras[2]);
    me->setExtraSrength(sheet.extras[3]);
    me->setExtraAccuaracy(sheet.extras[4]);
    me->setExtraAvade(sheet.extras[5]);
    me->takeOwnItems(sheet.items);  // worn image ids from the gender's defaults, sorted by level
    if (auto* screen = HandlerFrame::screenAnswering<OnGetCharacterInfo>()) screen->onGetCharacterInfo();
}

// ---- shop list (46/1)

void ShopHandlers::onLoadShop(Message& message) {
    auto list = item_messages::readShopList(message);
    // Waiting holds the reader thread until the companion has run, so the catalogue is filled
    // before the next message is handled.
    HandlerFrame::handOverAndWait([list = std::move(list)] { onLoadShopController(list); });
}

void ShopHandlers::onLoadShopController(const ShopList& list) {
    ItemVector items = list.items;
    // Sorting works on a copy, as the answer is const. A stable sort keeps the server's order
    // within a level: levels 5, 1, 5 become 1 and then the two fives in their original order.
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemPtr& a, const ItemPtr& b) { return a->itemLevelRequire() < b->itemLevelRequire(); });
    // One record per catalogue item: a type asked for twice (or answered twice) is not listed twice,
    // and a type holds the first 100 items the server sends for it, however many answers bring them.
    auto& shop = ObjectRegistry::getInstance().shopItemList();
    for (const auto& item : items) {
        if (!item) continue;
        const auto ofType = [&item](const ItemPtr& stored) { return stored && stored->itemType() == item->itemType(); };
        // An item counts as known only if both type and catalogue id match, so the same id under
        // another type is still stored. The copy already in the store stays; a repeated item does
        // not replace it.
        const bool known = std::any_of(shop.begin(), shop.end(), [&](const ItemPtr& stored) {
            return ofType(stored) && stored->itemId() == item->itemId();
        });
        // The store is counted afresh for each item, so those added earlier in this loop count
        // too: with 99 of a type stored, one more goes in and the next is skipped.
        if (known || std::count_if(shop.begin(), shop.end(), ofType) >= bounds::kCatalogueItems) continue;
        shop.push_back(item);
    }
    // An open upgrade screen is the only one asked; the current screen is not tried when the
    // upgrade screen does not answer this callback.
    auto* screen = GameController::getUpgradeScreen() != nullptr
                       ? HandlerFrame::answering<OnLoadShopWithType>(GameController::getUpgradeScreen())
                       : HandlerFrame::screenAnswering<OnLoadShopWithType>();
    // The screen gets the whole sorted answer, including items the store skipped as known or over
    // the limit.
    if (screen) screen->onLoadShopWithType(list.shopType, list.totalItem, items);
}

// ---- buy (46/2)

void ShopHandlers::onBuyItem(Message& message) {
    auto answer = item_messages::readBuy(message);
    // The outcome is decided on the reader thread, so a refusal carries only its text to the main
    // thread.
    if (!answer.success) {
        HandlerFrame::handOver([reason = std::move(answer.reason)] { onBuyItemFailController(reason); });
        return;
    }
    HandlerFrame::handOver([answer = std::move(answer)] { onBuyItemSuccessController(answer); });
}

void ShopHandlers::onBuyItemSuccessController(const BuyAnswer& answer) {
    // Ended before the early returns below, so the wait is over even when there is no player
    // record, no booking or no room in the bag.
    MoneyWaits::end(MoneyAction::shopBuy);
    const auto me = UIController::myInfo();
    if (!me) return;
    const auto& addBuyItems = ShopBooking::installed();  // the shop's, also while it is not on screen
    // Without a booking function neither price nor items are recorded, which keeps the two in
    // step.
    if (!addBuyItems) {
        platform::consoleWarning("Shop: no booking of purchases installed; a purchase of " +
                                 std::to_string(answer.items.size()) + " records is not booked");
        return;
    }
    // The records of stacks already owned grow them; every other one is a newly owned item.
    ItemVector newItems;
    // Collected before the booking puts the records in the bag; afterwards the lookup would find
    // them all. If the bag holds inventory id 7 and the answer brings 7 and 9, only 9 is new.
    for (const auto& record : answer.items)
        if (!findItemInInventoryWithShopId(*record)) newItems.push_back(record);
    // The price is booked only with what it bought: an answer whose items the bag cannot take
    // books neither.
    if (!item_books::bookPurchase(*me, answer.cost, answer.gold, answer.items, addBuyItems)) {
        // The shop is not called on this path, so it shows no purchase that was not booked.
        HandlerFrame::toastKey("BAG_FULL");
        return;
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnBuyItemSuccessWithCost>())
        screen->onBuyItemSuccessWithCost(answer.cost, answer.gold, newItems);  // the shop shows it
}

// The refusal is a toast rather than a screen callback, so it does not depend on the shop still
// being open.
void ShopHandlers::onBuyItemFailController(const std::string& reason) {
    MoneyWaits::end(MoneyAction::shopBuy);
    HandlerFrame::toast(reason);
}

// ---- sell (46/3)

void ShopHandlers::onSellItem(Message& message) {
    auto answer = item_messages::readSell(message);
    if (!answer.success) {
        HandlerFrame::handOver([reason = std::move(answer.reason)] { onSellItemFailController(reason); });
        return;
    }
    HandlerFrame::handOver([answer] { onSellItemSuccessController(answer); });
}

// The steps depend on their order: the count is lowered first, then worn gear gives back its
// stats, and only then is the item removed. Selling 4 of 10 magic stones leaves 6 in the bag;
// selling all 10 brings the count to 0 and the entry goes. Gear is removed whatever count is left.
void ShopHandlers::onSellItemSuccessController(const SellAnswer& answer) {
    MoneyWaits::end(MoneyAction::shopSale);
    if (const auto me = UIController::myInfo()) {
        me->addGameMoney(answer.sellCost);
        if (auto item = item_books::findByInventoryId(me->itemList(), answer.inventoryId)) {
            // The difference is formed in 64 bits and narrowed afterwards.
            item->setCount(static_cast<std::int32_t>(std::int64_t{item->count()} - answer.amount));
            // A worn piece of gear that is sold takes its stats out of the player's totals with it.
            if (item->itemInUsed() && item->itemType() != ItemInfo::kMagicStone) {
                item_books::moveStats(*me, *item, -1);
                item_books::moveExtras(*me, *item, -1);
            }
        }
        // Must follow the new count, since a magic stone is kept or dropped by the count it has
        // now.
        removeItemUsedWithId(answer.inventoryId);
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnSellItem>()) {
        screen->onSellItem(GameResources::textOf("SELL_SUCCESS"), answer.inventoryId, answer.sellCost,
                           answer.amount);
    }
}

void ShopHandlers::onSellItemFailController(const std::string& reason) {
    MoneyWaits::end(MoneyAction::shopSale);
    // Failure uses the same callback as success, with the reason as text and zeros for inventory
    // id, price and amount.
    if (auto* screen = HandlerFrame::screenAnswering<OnSellItem>()) screen->onSellItem(reason, 0, 0, 0);
}

// ---- inventory (46/4): read, nothing changes (its companion does nothing)

void ShopHandlers::onLoadInventory(Message& message) {
    // The shared pointer lets the lambda be copied without copying the list.
    auto list = std::make_shared<InventoryList>(item_messages::readInventory(message));
    HandlerFrame::handOver([list] { onLoadInventoryController(*list); });
}

void ShopHandlers::onLoadInventoryController(const InventoryList&) {}  // no screen asks for the inventory

// ---- equip (46/5), unequip (46/6)

void ShopHandlers::onEquipGear(Message& message) {
    auto answer = item_messages::readEquip(message);
    if (!answer.success) {
        HandlerFrame::handOver([reason = std::move(answer.reason)] { onEquipGearFailController(reason); });
        return;
    }
    HandlerFrame::handOver([answer] { onEquipGearSuccessController(answer); });
}

void ShopHandlers::onEquipGearSuccessController(const GearAnswer& answer) {
    MoneyWaits::end(MoneyAction::gear);
    if (const auto me = UIController::myInfo()) {
        // The answer holds finished totals, so they are simply set and moveStats is not needed as
        // it is in a sale. Only the extras have to be shifted per item below.
        storeStats(*me, answer.stats);
        if (auto worn = item_books::findByInventoryId(me->itemList(), answer.inventoryId)) {
            // One item of a type is worn at a time, so the earlier one is taken off first. If it
            // gave 5 extra attack and the new one gives 8, the total moves by -5 and then +8, a
            // gain of 3.
            for (const auto& other : me->itemList()) {
                if (!other || other == worn || other->itemType() != worn->itemType() || !other->itemInUsed()) continue;
                other->setItemInUsed(false);
                item_books::moveExtras(*me, *other, -1);
            }
            worn->setItemInUsed(true);
            item_books::moveExtras(*me, *worn, 1);
        }
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnEquipGearForChar>())
        screen->onEquipGearForChar(true, answer.inventoryId);
}

// The reason goes through an interface of its own, since onEquipGearForChar has no room for text.
void ShopHandlers::onEquipGearFailController(const std::string& reason) {
    MoneyWaits::end(MoneyAction::gear);
    if (auto* screen = HandlerFrame::screenAnswering<OnEquipGearForCharFailWithMessage>())
        screen->onEquipGearForCharFailWithMessage(reason);
}

void ShopHandlers::onUnEquipGear(Message& message) {
    auto answer = item_messages::readUnEquip(message);
    if (!answer.success) {
        // No text is handed over here; the screen learns only that unequipping failed.
        HandlerFrame::handOver([] { onUnEquipGearFailController(); });
        return;
    }
    HandlerFrame::handOver([answer] { onUnEquipGearSuccessController(answer); });
}

void ShopHandlers::onUnEquipGearSuccessController(const GearAnswer& answer) {
    MoneyWaits::end(MoneyAction::gear);
    if (const auto me = UIController::myInfo()) {
        storeStats(*me, answer.stats);
        if (auto item = item_books::findByInventoryId(me->itemList(), answer.inventoryId)) {
            item->setItemInUsed(false);
            // The factor -1 takes back what equipping added with +1, so flag and extras have to
            // change together.
            item_books::moveExtras(*me, *item, -1);
        }
    }
    if (auto* screen = HandlerFrame::screenAnswering<OnUnEquipGearForChar>())
        screen->onUnEquipGearForChar(true, answer.inventoryId);
}

void ShopHandlers::onUnEquipGearFailController() {
    MoneyWaits::end(MoneyAction::gear);
    // The id 0 is only a filler beside false; no item is named on failure.
    if (auto* screen = HandlerFrame::screenAnswering<OnUnEquipGearForChar>()) screen->onUnEquipGearForChar(false, 0);
}

// ---- passport (46/24)

void ShopHandlers::onCheckPassport(Message& message) {
    HandlerFrame::handOver([answer = item_messages::readPassport(message)] {
        // Here the choice is made on the main thread, inside the lambda. Only result 1 is success;
        // any other value is shown as a failure with its reason.
        if (answer.result == 1)
            onCheckPassportSuccess(answer);
        else
            onCheckPassportFail(answer.reason);
    });
}

void ShopHandlers::onCheckPassportSuccess(const PassportAnswer& answer) {
    if (const auto me = UIController::myInfo()) {
        for (const auto& item : me->itemList()) {
            // Matched by catalogue id, not by inventory id as in the gear and sale answers; the
            // first match is taken.
            if (item && item->itemId() == answer.itemId) {
                // The count is the new total, not a difference: 3 held and 5 answered gives 5.
                item->setCount(answer.count);
                break;
            }
        }
    }
    if (auto* screen = HandlerFrame::screenAnswering<CheckPassPortResponse>()) screen->checkPassPortResponse(std::nullopt, true);
}

void ShopHandlers::onCheckPassportFail(const std::string& reason) {
    if (auto* screen = HandlerFrame::screenAnswering<CheckPassPortResponse>()) screen->checkPassPortResponse(reason, false);
}

// ---- currency exchange (79)

void ShopHandlers::onExchange(Message& message) {
    HandlerFrame::handOver([answer = item_messages::readExchange(message)] { onExchangeController(answer); });
}

void ShopHandlers::onExchangeController(const ExchangeAnswer& answer) {
    MoneyWaits::end(MoneyAction::exchange);
    if (const auto me = UIController::myInfo()) {
        // Both balances are absolute values from the server, so no rate is applied here and
        // handling the same answer twice gives the same result.
        me->setGold(answer.gold);
        me->setGameMoney(answer.stone);
    }
    // An open upgrade screen is asked ahead of the current one.
    if (auto* screen = HandlerFrame::answering<ExchangeSuccess>(workshopOrCurrentScreen())) screen->exchangeSuccess();
}

// ---- owned items

std::shared_ptr<ItemInfo> ShopHandlers::findItemInInventoryWithShopId(const ItemInfo& item) {
    const auto me = UIController::myInfo();
    // Null stands for both no player and no match, so callers need only one test.
    return me ? item_books::findByInventoryId(me->itemList(), item.inventoryItemId()) : nullptr;
}

void ShopHandlers::removeItemUsedWithId(std::int32_t inventoryId) {
    const auto me = UIController::myInfo();
    if (!me) return;
    auto& items = me->itemList();
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (!*it || (*it)->inventoryItemId() != inventoryId) continue;
        // erase invalidates the iterator, so the loop has to end right after it. A magic stone
        // with count left also ends the search here, and later entries are not looked at.
        if ((*it)->itemType() != ItemInfo::kMagicStone || (*it)->count() <= 0) items.erase(it);
        return;
    }
}

}  // namespace tavix
