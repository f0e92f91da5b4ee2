/*
 * Turns the server's answers about workshop operations into changes of the player's records and a
 * message on the workshop screen. Each network half decodes its message completely on the reader
 * thread, so one that fails to decode hands nothing over. For an operation, the companion ends the
 * money wait first, then edits the owned item and what was spent, and tells the screen last, when
 * the records are already up to date. A result of 0 is a refusal and any other value a success.
 * Previews and cost tables go straight to the screen and leave the records alone.
 */
#include "handlers/WorkshopHandlers.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "handlers/HandlerFrame.h"
#include "handlers/ItemBooks.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/ItemMessages.h"
#include "handlers/MoneyWaits.h"
#include "net/requests/ItemRequests.h"

namespace tavix {
namespace {

// The workshop in its slot as the callback interface, or nullptr.
template <class Callback>
Callback* workshop() {
    // The slot is looked up again on each call and no pointer is kept, because the screen may have
    // closed between the request and its answer. Callers must check for nullptr.
    return HandlerFrame::answering<Callback>(GameController::getUpgradeScreen());
}

// With no workshop to answer, the text is dropped. That loses no state, since the callers change
// the records before they come here.
void tellWorkshop(const std::string& text, bool success) {
    if (auto* screen = workshop<TransformItemResponse>()) screen->transformItemResponse(text, success);
}

// Amounts are taken from the current player's record; when there is none, nothing is charged.
void spend(std::int32_t stone, std::int32_t gold) {
    if (const auto me = UIController::myInfo()) item_books::spend(*me, stone, gold);
}

}  // namespace

// Edits the owned object in place instead of replacing it, so whoever shares that object sees the
// new values. The order keeps the worn totals right: the old numbers must be taken out while the
// copy still holds them, and the new ones added only after they are written. A worn item whose
// attack goes from 10 to 14 first takes 10 from the total and then gives 14, a net gain of 4.
void WorkshopHandlers::updateWithTransformItem(const ItemInfo& changed, bool updateMagicPoint) {
    const auto me = UIController::myInfo();
    if (!me) return;
    const auto owned = item_books::findByInventoryId(me->itemList(), changed.inventoryItemId());
    if (!owned) return;
    ItemInfo& s = *owned;
    s.setItemId(changed.itemId());
    s.setItemType(changed.itemType());
    s.setItemName(changed.itemName());
    s.setTopPosition(changed.topPosition());
    s.setLeftPosition(changed.leftPosition());
    s.setItemGenderRequire(changed.itemGenderRequire());
    s.setItemIndex(changed.itemIndex());
    s.setItemExpiredTime(changed.itemExpiredTime());
    s.setItemCost(changed.itemCost());
    s.setItemLevelRequire(changed.itemLevelRequire());
    s.setItemIdForImage(changed.itemIdForImage());
    // The worn flag and the stats still have their old values here, as both are overwritten only
    // below. Moving this block after those setters would subtract the new numbers, and the old
    // ones would stay in the totals for good.
    if (s.itemInUsed()) {
        item_books::moveExtras(*me, s, -1);
        item_books::moveStats(*me, s, -1);
    }
    s.setItemInUsed(changed.itemInUsed());
    s.setIncreaseStatsLevel(changed.increaseStatsLevel());
    s.setExtraAttack(changed.extraAttack());
    s.setExtraAccuaracy(changed.extraAccuaracy());
    s.setExtraDefend(changed.extraDefend());
    s.setExtraEvade(changed.extraEvade());
    s.setExtraHp(changed.extraHp());
    s.setExtraStrength(changed.extraStrength());
    s.setAttack(changed.attack());
    s.setDefend(changed.defend());
    s.setAccuracy(changed.accuracy());
    s.setStrength(changed.strength());
    s.setHp(changed.hp());
    s.setEvade(changed.evade());
    // With false the copy keeps the four magic values it had, whatever the changed item carries.
    // Transfers and stat increases pass false, add magic and reset pass true.
    if (updateMagicPoint) {
        s.setMagicType(changed.magicType());
        s.setMagicLevel(changed.magicLevel());
        s.setMagicBasicPoint(changed.magicBasicPoint());
        s.setMagicExtraPoint(changed.magicExtraPoint());
    }
    // The flag is now the server's, so it may differ from the one tested above. An item that was
    // worn and comes back unworn only leaves the totals, and one that comes back worn only enters
    // them.
    if (s.itemInUsed()) {
        item_books::moveExtras(*me, s, 1);
        item_books::moveStats(*me, s, 1);
    }
}

// ---- transfer clothes (46/14), transfer level (46/15), increase stats (46/16)

void WorkshopHandlers::onTransformItem(Message& message) {
    // The message is read while the capture is built, before the hand-over, so the lambda owns its
    // answer and needs nothing from the message once it runs.
    HandlerFrame::handOver([answer = item_messages::readTransform(message)] {
        onTransformResultController(answer, onTransformItemSuccessController, onTransformItemFailController);
    });
}

void WorkshopHandlers::onIncreaseStats(Message& message) {
    // Same answer layout and same companion as the transfers; only the pair of result functions
    // differs.
    HandlerFrame::handOver([answer = item_messages::readTransform(message)] {
        onTransformResultController(answer, onIncreaseStatSuccessController, onIncreaseStatFailController);
    });
}

// Shared by the transfers and the stat increase, which differ only in the text they show; the
// caller passes that as two plain functions, and exactly one of them runs.
void WorkshopHandlers::onTransformResultController(const WorkshopAnswer& answer, void (*success)(),
                                                   void (*fail)(const std::string& reason)) {
    // Ended before the result is looked at, so a refusal ends the wait as well.
    MoneyWaits::end(MoneyAction::workshop);
    // A success may come without an item; the merge is then skipped, but the cost is still taken
    // and success still reported.
    if (answer.result != 0 && answer.item) updateWithTransformItem(*answer.item, false);
    spend(answer.stone, answer.gold);  // a refusal costs what the server reports as well
    if (answer.result != 0) success();
    else fail(answer.reason);
}

void WorkshopHandlers::onTransformItemSuccessController() {
    tellWorkshop(GameResources::textOf("UPGRADE_TRANSFORM_SUCCESS"), true);
}
void WorkshopHandlers::onTransformItemFailController(const std::string& reason) { tellWorkshop(reason, false); }
void WorkshopHandlers::onIncreaseStatSuccessController() {
    tellWorkshop(GameResources::textOf("UPGRADE_INCREASE_STAT_SUCCESS"), true);
}
void WorkshopHandlers::onIncreaseStatFailController(const std::string& reason) { tellWorkshop(reason, false); }

// ---- add magic (46/17)

void WorkshopHandlers::onAddMagic(Message& message) {
    const std::int32_t sentCard = ItemRequests::takeSentMagicCard();  // this answer's request, even if cut short
    auto answer = item_messages::readAddMagic(message);
    HandlerFrame::handOver([answer = std::move(answer), sentCard] { onAddMagicController(answer, sentCard); });
}

// Takes the card decision from the costs and the two card values together. With stone 0, gold 0,
// sentCard 3 and cardElement 3, card 3 is used up; with gold 50, or with sentCard 0 or 5, no card
// is touched. A sentCard of 0 means that the request carried none.
void WorkshopHandlers::onAddMagicController(const WorkshopAnswer& answer, std::int32_t sentCard) {
    MoneyWaits::end(MoneyAction::workshop);
    // Paid with a card: nothing taken in money, and the request carried that element's card.
    if (answer.stone == 0 && answer.gold == 0 && sentCard != 0 && sentCard == answer.cardElement)
        GameController::useMagicCard(answer.cardElement);
    // Unlike the transfers, this merge passes true, since the magic fields are what the operation
    // changes.
    if (answer.result != 0 && answer.item) updateWithTransformItem(*answer.item, true);
    spend(answer.stone, answer.gold);
    if (answer.result != 0) onAddMagicSuccessController();
    else onAddMagicFailController(answer.reason);
}

void WorkshopHandlers::onAddMagicSuccessController() { tellWorkshop(GameResources::textOf("UPGRADE_ADD_MAGIC_SUCCESS"), true); }
void WorkshopHandlers::onAddMagicFailController(const std::string& reason) { tellWorkshop(reason, false); }

// ---- reset (46/22) and its preview (46/23)

void WorkshopHandlers::onResetItem(Message& message) {
    HandlerFrame::handOver([answer = item_messages::readReset(message)] { onResetItemController(answer); });
}

// A reset is paid with a card, so no stone or gold is taken here. A refusal returns before the
// card is used, which leaves both the card and the item as they were.
void WorkshopHandlers::onResetItemController(const ResetAnswer& answer) {
    MoneyWaits::end(MoneyAction::workshop);
    if (answer.result == 0) {
        onResetItemFailController(answer.reason);
        return;
    }
    GameController::useResetCard();
    // Magic is merged too, so the owned copy ends with the magic values the server sent for the
    // reset item.
    if (answer.item) updateWithTransformItem(*answer.item, true);
    onResetItemSuccessController();
}

void WorkshopHandlers::onResetItemSuccessController() { tellWorkshop(GameResources::textOf("UPGRADE_RESET_ITEM_SUCCESS"), true); }
void WorkshopHandlers::onResetItemFailController(const std::string& reason) { tellWorkshop(reason, false); }

void WorkshopHandlers::onResetItemPreview(Message& message) {
    HandlerFrame::handOver(
        [answer = item_messages::readResetPreview(message)] { onResetItemPreviewController(answer); });
}

// Neither ends a money wait nor merges anything: the item only describes a possible result, and
// the owned copy must stay as it is until a real reset is answered.
void WorkshopHandlers::onResetItemPreviewController(const ResetAnswer& answer) {
    if (answer.result == 0)
        onPreviewItemFailController(answer.reason);
    else
        onPreviewItemSuccessController(answer.item);
}

void WorkshopHandlers::onPreviewItemFailController(const std::string& reason) { tellWorkshop(reason, false); }

// The item goes to the pop-up the workshop already has; if the screen has none open, the preview
// is dropped.
void WorkshopHandlers::onPreviewItemSuccessController(const std::shared_ptr<ItemInfo>& item) {
    if (auto* screen = workshop<AlertPopup>()) {
        if (auto* popup = screen->alert()) popup->updateWithItemInfo(item);
    }
}

// ---- cost tables (46/18 .. 46/21): the reader waits for each

void WorkshopHandlers::onTransformClothesCost(Message& message) {
    // A single stone and gold pair, unlike the three answers below, which carry a table and its
    // highest level.
    const LevelCost cost = item_messages::readTransformClothesCost(message);
    HandlerFrame::handOverAndWait([cost] { onLoadTransformClothesCostController(cost); });
}

void WorkshopHandlers::onLoadTransformClothesCostController(const LevelCost& cost) {
    if (auto* screen = workshop<OnLoadTransformClothesCost>()) screen->onLoadTransformClothesCost(cost.stone(), cost.gold());
}

void WorkshopHandlers::onTransformLevelCost(Message& message) {
    const CostTable table = item_messages::readTransformLevelCost(message);
    HandlerFrame::handOverAndWait([table] { onLoadTransformLevelCostController(table); });
}

// The highest level travels with the costs, so the screen gets both in one call.
void WorkshopHandlers::onLoadTransformLevelCostController(const CostTable& table) {
    if (auto* screen = workshop<OnLoadTransformLevelCost>()) screen->onLoadTransformLevelCost(table.costs, table.maxLevel);
}

void WorkshopHandlers::onIncreaseItemStatCost(Message& message) {
    const CostTable table = item_messages::readIncreaseItemStatCost(message);
    HandlerFrame::handOverAndWait([table] { onLoadIncreaseItemStatCostController(table); });
}

void WorkshopHandlers::onLoadIncreaseItemStatCostController(const CostTable& table) {
    if (auto* screen = workshop<OnLoadIncreaseItemStatCost>()) screen->onLoadIncreaseItemStatCost(table.costs, table.maxLevel);
}

void WorkshopHandlers::onAddMagicCost(Message& message) {
    const MagicCostTable table = item_messages::readAddMagicCost(message);
    HandlerFrame::handOverAndWait([table] { onLoadAddMagicCostController(table); });
}

// Uses its own table type, but is passed on like the other two: costs and highest level, or
// nothing when no workshop answers.
void WorkshopHandlers::onLoadAddMagicCostController(const MagicCostTable& table) {
    if (auto* screen = workshop<OnLoadMagicCost>()) screen->onLoadMagicCost(table.costs, table.maxLevel);
}

}  // namespace tavix
