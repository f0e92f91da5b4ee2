/*
 * Takes the gift messages in two steps. The network halves read a typed value on the reader thread
 * and post it; the companions then run on the main thread, end the matching money wait where there
 * is one, and change the player's record, the pending offer or the exchange store. The installed
 * RewardScenes object is kept apart from this, behind a mutex.
 */
#include "handlers/GiftHandlers.h"

#include "core/GameController.h"
#include "core/model/Money.h"
#include "core/model/Player.h"
#include "handlers/EventController.h"
#include "handlers/HandlerFrame.h"
#include "handlers/ItemBooks.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/ItemMessages.h"
#include "handlers/MoneyWaits.h"

#include <mutex>

namespace tavix {
namespace {

std::mutex rewardScenesMutex;
std::shared_ptr<RewardScenes> rewardScenes;

}  // namespace

// Returns a shared pointer of its own, so the object stays alive for the caller even if another is
// installed meanwhile.
std::shared_ptr<RewardScenes> RewardScenes::installed() {
    std::lock_guard guard(rewardScenesMutex);
    return rewardScenes;
}

// The replaced object may be destroyed while the lock is held, so its destructor must not call
// back into installed() or install().
void RewardScenes::install(std::shared_ptr<RewardScenes> scenes) {
    std::lock_guard guard(rewardScenesMutex);
    rewardScenes = std::move(scenes);
}

// ---- gift message (111/3)

void GiftHandlers::onChoseGifts(Message& message) {
    auto gift = item_messages::readGiftMessage(message);
    if (!gift) return;  // a result or kind the client does not know
    // 0 is a refusal and 100 a list to choose from; every other result that the reader lets
    // through is a granted gift. The captures own their data, because the companion runs later.
    switch (gift->result) {
        case 0: HandlerFrame::handOver([reason = std::move(gift->reason)] { onReceiveGiftsError(reason); }); return;
        case 100: HandlerFrame::handOver([gift = std::move(*gift)] { onReceiveGiftsList(gift); }); return;
        default: HandlerFrame::handOver([gift = std::move(*gift)] { onReceiveGiftsSuccess(gift); }); return;
    }
}

void GiftHandlers::onReceiveGiftsList(const GiftMessage& gifts) {
    // Stored before a screen is looked for, so the offer is kept when none answers.
    GameController::setBonusTypeCurrent(gifts.occasion);
    GameController::setGiftList(gifts.gifts);
    // Only the main menu and the waiting rooms answer; elsewhere the offer waits for them.
    if (auto* screen = HandlerFrame::screenAnswering<OnReceiveGiftsList>())
        screen->onReceiveGiftsList(gifts.gifts, gifts.occasion);
}

void GiftHandlers::onReceiveGiftsSuccess(const GiftMessage& gift) {
    // The wait and the offer end before the sign-in check, so both are over even without a player.
    MoneyWaits::end(MoneyAction::giftPick);
    GameController::setBonusTypeCurrent(-1);  // the offer is over
    const auto me = UIController::myInfo();
    if (!me) return;
    switch (gift.grantedKind) {
        // Gold or stone outside the price rule is no gift: the offer ends, nothing is booked.
        case GiftBonusItem::kGold:
            if (isOfferedPrice(gift.amount)) me->addGold(gift.amount);
            break;
        case GiftBonusItem::kStone:
            if (isOfferedPrice(gift.amount)) me->addGameMoney(gift.amount);
            break;
        case GiftBonusItem::kExperience:
            me->level().setFigures(gift.level, gift.expRemain, gift.expRequire);  // the level bar follows them
            break;
        case GiftBonusItem::kItem: {
            if (!gift.item) break;
            // Magic stones stack: with a matching inventory id the gift's count goes onto the
            // owned entry, and the break skips adding a second one. Without a match the stone is
            // added like other items.
            if (gift.item->itemType() == ItemInfo::kMagicStone) {
                if (auto owned = item_books::findByInventoryId(me->itemList(), gift.item->inventoryItemId())) {
                    item_books::addToStack(*owned, gift.item->count());
                    break;
                }
            }
            me->addOwnedItem(gift.item);
            break;
        }
        default: break;
    }
}

void GiftHandlers::onReceiveGiftsError(const std::string& reason) {
    MoneyWaits::end(MoneyAction::giftPick);
    GameController::setBonusTypeCurrent(-1);
    HandlerFrame::toast(reason);
}

// ---- gift-exchange list (111/4)

void GiftHandlers::onGiftExchangeInfo(Message& message) {
    // The message is read while the capture is built, still on the reader thread; if reading
    // throws, nothing is posted.
    HandlerFrame::handOver(
        [list = item_messages::readGiftExchangeList(message)] { onGiftExchangeInfoController(list); });
}

void GiftHandlers::onGiftExchangeInfoController(const GiftExchangeList& list) {
    auto& store = EventController::getInstance();
    store.setMGiftCount(list.giftCount);
    std::vector<std::shared_ptr<GiftItem>> gifts;
    // Makes new records, so a view still holding old ones sees no change in them.
    for (const auto& gift : list.gifts) gifts.push_back(std::make_shared<GiftItem>(gift));
    store.setMGiftList(std::move(gifts));  // each answer is the whole list: replace, never append
    if (auto* screen = HandlerFrame::screenAnswering<OnGiftExchangeInfo>()) screen->onGiftExchangeInfo();
}

// ---- exchange result (111/5)

void GiftHandlers::onExchangeGift(Message& message) {
    HandlerFrame::handOver([answer = item_messages::readGiftExchange(message)] { onExchangeGiftController(answer); });
}

void GiftHandlers::onExchangeGiftFailController(const std::string& reason) { HandlerFrame::toast(reason); }

void GiftHandlers::onExchangeGiftController(const GiftExchangeAnswer& answer) {
    MoneyWaits::end(MoneyAction::giftExchange);
    if (answer.result == 0) {
        onExchangeGiftFailController(answer.reason);
        return;
    }
    const auto me = UIController::myInfo();
    if (!me) return;
    auto& items = me->itemList();
    for (auto it = items.begin(); it != items.end(); ++it) {
        // Skips empty entries and matches by item id; only the first match is changed.
        if (!*it || (*it)->itemId() != answer.itemId) continue;
        // Worked out in 64 bits so the difference cannot overflow. Of 5 items, giving 3 leaves 2;
        // giving 5 or more removes the entry.
        const std::int64_t left = std::int64_t{(*it)->count()} - answer.amount;
        if (left <= 0) items.erase(it);
        else (*it)->setCount(static_cast<std::int32_t>(left));
        // Leaves at once, as erasing has made the iterator invalid for another step.
        return;
    }
}

}  // namespace tavix
