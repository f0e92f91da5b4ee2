/*
 * Turns in-battle, chat and spell messages into store changes and screen callbacks, in two steps.
 * The network half decodes the message into a value while it builds the closure for
 * HandlerFrame::handOver, so the main-thread half works on that value and never touches the
 * Message. The companion then looks up the current screen at the moment it runs and does nothing
 * if that screen lacks the callback. Bonus, push, player state and chat values carry room and
 * board ids that are compared at that same late moment, while item use is compared before the
 * hand-over. Reward items and spells go into the player's or the registry's data and need no
 * battle screen.
 */
#include "handlers/BattleEventHandlers.h"

#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/BattleMessages.h"
#include "handlers/HandlerFrame.h"
#include "handlers/ItemBooks.h"
#include "net/GlobalService.h"

#include <cmath>

namespace tavix {
namespace {

// For example 12.9 becomes 12 and -3.7 becomes -3, where rounding down would give -4.
float wholeNumber(float position) { return std::trunc(position); }  // the fraction dropped toward zero

}  // namespace

// ---- item use (104/22)

void BattleEventHandlers::onItemUse(Message& message) {
    ItemUse use = battle_messages::readItemUse(message);
    // The check has to happen here, because only the item is handed over and the companions have
    // no ids to compare.
    if (!HandlerFrame::isCurrentBoard(use.roomId, use.boardId)) return;  // nothing built for another table
    if (use.success) {
        // The success flag is spent in choosing the companion, so the closure carries just the
        // item. Only one branch runs, so the item is moved once.
        HandlerFrame::handOver([item = std::move(use.item)] { onItemUseSuccsessController(item); });
    } else {
        HandlerFrame::handOver([item = std::move(use.item)] { onItemUseFailController(item); });
    }
}

void BattleEventHandlers::onItemUseSuccsessController(std::shared_ptr<ItemInfo> item) {
    if (auto* screen = HandlerFrame::screenAnswering<OnItemUseOnBattle>()) screen->onItemUseOnBattle(std::move(item), true);
}

void BattleEventHandlers::onItemUseFailController(std::shared_ptr<ItemInfo> item) {
    if (auto* screen = HandlerFrame::screenAnswering<OnItemUseOnBattle>()) screen->onItemUseOnBattle(std::move(item), false);
}

// ---- bonus (104/3)

void BattleEventHandlers::onBonus(Message& message) {
    // The capture's initializer runs right now, on the calling thread; reading inside the body
    // instead would use the Message after this method may have returned.
    HandlerFrame::handOver([bonus = battle_messages::readBonus(message)] { onBonusController(bonus); });
}

void BattleEventHandlers::onBonusController(const BonusPickup& bonus) {
    // Checked when the closure runs, not when the message was read, so a bonus is also dropped if
    // the player changed tables in between.
    if (!HandlerFrame::isCurrentBoard(bonus.roomId, bonus.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnBonusWithType>()) {
        screen->onBonusWithType(bonus.kind, bonus.amount, bonus.userId);
    }
}

// ---- teleport (104/45), push (104/68)

void BattleEventHandlers::onTranformation(Message& message) {
    HandlerFrame::handOver(
        [teleport = battle_messages::readTeleport(message)] { onTranformationController(teleport); });
}

// No table check here, unlike push: the screen is given the teleport whatever table it belongs to.
// All four coordinates lose their fraction before the call.
void BattleEventHandlers::onTranformationController(const Teleport& teleport) {
    if (auto* screen = HandlerFrame::screenAnswering<OnTranformationWithUser>()) {
        screen->onTranformationWithUser(teleport.userId, wholeNumber(teleport.x), wholeNumber(teleport.y),
                                        wholeNumber(teleport.centerX), wholeNumber(teleport.centerY));
    }
}

void BattleEventHandlers::onPush(Message& message) {
    HandlerFrame::handOver([push = battle_messages::readPush(message)] { onPushController(push); });
}

void BattleEventHandlers::onPushController(const Push& push) {
    if (!HandlerFrame::isCurrentBoard(push.roomId, push.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnPushWithUserID>()) {
        // Only the position is cut to whole numbers; direction and total go through as they were
        // read.
        screen->onPushWithUserID(push.userId, wholeNumber(push.x), wholeNumber(push.y), push.direction, push.total);
    }
}

// ---- player states (104/19), all loaded (104/30)

void BattleEventHandlers::onPlayerInfo(Message& message) {
    HandlerFrame::handOver([states = battle_messages::readPlayerStates(message)] { onPlayerInfoController(states); });
}

void BattleEventHandlers::onPlayerInfoController(const PlayerStates& states) {
    if (!HandlerFrame::isCurrentBoard(states.roomId, states.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnPlayerInfoBattle>()) screen->onPlayerInfoBattle(states.info);
}

// The message body is not read and no ids are compared: its arrival alone is the signal.
void BattleEventHandlers::onDoneLoading(Message&) {
    HandlerFrame::handOver([] { onDoneLoadingController(); });
}

void BattleEventHandlers::onDoneLoadingController() {
    if (auto* screen = HandlerFrame::screenAnswering<OnDoneLoading>()) screen->onDoneLoading();
}

// ---- room chat (104/9), voice chat (104/50)

void BattleEventHandlers::onChat(Message& message) {
    HandlerFrame::handOver([chat = battle_messages::readRoomChat(message)] { onChatController(chat); });
}

void BattleEventHandlers::onChatController(const RoomChat& chat) {
    if (!HandlerFrame::isCurrentBoard(chat.roomId, chat.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnChat>()) screen->onChat(chat.userId, chat.text);
}

void BattleEventHandlers::onChatVoice(Message& message) {
    HandlerFrame::handOver([voice = battle_messages::readVoiceChat(message)] { onChatVoiceController(voice); });
}

void BattleEventHandlers::onChatVoiceController(const VoiceChat& voice) {
    if (!HandlerFrame::isCurrentBoard(voice.roomId, voice.boardId)) return;
    if (auto* screen = HandlerFrame::screenAnswering<OnChatVoice>()) {
        // The sound and file type are passed by reference into the value held by the closure, so a
        // screen that plays them later must keep its own copy.
        screen->onChatVoice(voice.sound, voice.userId, voice.fileType);
    }
}

// ---- reward items (104/46)

void BattleEventHandlers::onUpdateBonusItem(Message& message) {
    // One hand-over per record, so the records before a short one are still merged.
    while (message.available()) {
        HandlerFrame::handOver([item = battle_messages::readRewardItem(message)] { updateWithBonusItem(item); });
    }
}

// Merges by inventory item id: a reward of 5 for an id already owned adds 5 to that stack, and an
// unknown id joins the list as a new item. Without a player the reward is dropped.
void BattleEventHandlers::updateWithBonusItem(const std::shared_ptr<ItemInfo>& item) {
    const auto me = UIController::myInfo();
    if (!me) return;
    for (const auto& owned : me->itemList()) {
        if (owned->inventoryItemId() != item->inventoryItemId()) continue;
        item_books::addToStack(*owned, item->count());
        // Leaves the method, not just the loop; otherwise the item would be stacked and then added
        // a second time below.
        return;
    }
    me->addOwnedItem(item);
}

// ---- spells (104/36, 104/34, 104/35)

void BattleEventHandlers::onGetAllSpells(Message& message) {
    HandlerFrame::handOver(
        [catalogue = battle_messages::readSpellCatalogue(message)] { onGetAllSpellsController(catalogue); });
}

void BattleEventHandlers::onGetAllSpellsController(const SpellCatalogue& catalogue) {
    auto& registry = ObjectRegistry::getInstance();
    // Stored before the screen is looked up, so the catalogue is kept even when no screen answers,
    // and the callback gets the registry's own list. The total is passed separately and need not
    // equal the list's length.
    registry.setAllSpellList(catalogue.spells);
    if (auto* screen = HandlerFrame::screenAnswering<OnReceiveSpellList>()) {
        screen->onReceiveSpellList(registry.allSpellList(), catalogue.total);
    }
}

void BattleEventHandlers::onGetUserSpells(Message& message) {
    HandlerFrame::handOver(
        [chosen = battle_messages::readChosenSpells(message)] { onGetUserSpellsController(chosen); });
}

// Replaces both the slot count and the chosen ids, and notifies no screen; readers find the new
// values in the registry.
void BattleEventHandlers::onGetUserSpellsController(const ChosenSpells& chosen) {
    auto& registry = ObjectRegistry::getInstance();
    registry.setMaxPlayerSpell(chosen.slots);
    registry.setPlayerSpellList(chosen.spellIds);
}

void BattleEventHandlers::onChooseSpells(Message& message) {
    HandlerFrame::handOver([result = battle_messages::readSpellChoice(message)] { onChooseSpellsController(result); });
}

void BattleEventHandlers::onChooseSpellsController(int result) {
    // The result carries no spell ids, so a nonzero one asks the server for the chosen spells
    // instead of changing the registry here. Zero leaves the stored choice as it was.
    if (result != 0) GlobalService::getInstance().requestGetUserSpells();
}

}  // namespace tavix
