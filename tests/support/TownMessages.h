#pragma once
// The game server's answers on the way into the town, built field by field in wire order: the
// load chain's (configuration, spell catalogue and the player's spells, own character, friend
// list, inbox, lobby list), the new-message counts, the gift offers and the event gift list.
// Shared by the end-to-end tests and the stand-in's world.

#include "support/ScriptedGameServer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavix::testing::town {

struct Config {
    std::int8_t lvlShowSocial = 3, lvlShowFleaMarket = 5, lvlShowTransform = 4, lvlJoinBet = 6;
    std::int8_t lvlIncreaseItemStat = 7, lvlAddMagicItem = 8, lvlGotoBoss = 10, lvlBuyTransaction = 5;
    std::int32_t minBetStone = 100, minBetGold = 1, maxBetAmount = 100000, minFleaAmount = 1, maxFleaAmount = 1000000;
    bool inEvent = false;
    std::string eventLink;
    std::int32_t goldToStone = 100, stoneToGold = 120;
};
Msg gameConfig(const Config& config);  // 111/1

struct Spell {
    std::int32_t id = 0;
    std::string name;
    std::string description;
    std::int32_t goldCost = 0, cost = 0, strength = 0, cooldown = 0;
    bool skill = true;  // a spell everyone may use; else an item the player chooses to carry
};
Msg spellCatalogue(const std::vector<Spell>& spells);                // 104/36
Msg userSpells(std::int8_t slots, const std::vector<std::int32_t>& spellIds);  // 104/34

struct Character {
    std::int32_t id = 0;
    std::int32_t gender = 1;
    std::string name;
    std::int32_t level = 1;
    std::int64_t gold = 0, stone = 0;
};
Msg ownCharacter(const Character& character);  // 104/27, without items
// One owned magic stone (a card, a passport) appended to the own character's items.
Msg& withOwnedStone(Msg& character, std::int32_t inventoryId, std::int32_t itemId, const std::string& name,
                    std::int32_t count);

struct Friend {
    std::int32_t id = 0;
    std::string name;
    std::int32_t level = 1;
    std::int8_t type = 0;  // 1: a pending friend request
};
Msg friendList(const std::vector<Friend>& friends);  // 121/1

struct Mail {
    std::int32_t id = 0, fromId = 0;
    std::string fromName, text;
    bool read = false;
};
Msg inbox(const std::vector<Mail>& mails);  // 19/5

struct Lobby {
    std::int32_t id = 0, maxPlayers = 100, players = 0, type = 0;  // type 0 the game channel, 1 the boss channel
};
Msg lobbyList(const std::vector<Lobby>& lobbies);                  // 6
Msg newMessageCounts(std::int32_t messages, std::int32_t requests);  // 19/4

struct Gift {
    std::int8_t kind = 0;       // 0 gold, 1 stone, 2 experience, 3 item
    std::int32_t value = 0;     // the amount; an item's picture id
    std::int32_t count = 1;     // items only
};
Msg giftOffer(std::int8_t giftType, const std::vector<Gift>& gifts);  // 111/3, result 100
Msg giftGranted(std::int8_t giftType, std::int8_t kind, std::int32_t amount);  // 111/3, gold or stone granted
// 111/3: an item granted (a magic stone, never a staff), as an owned copy with its price (the
// stone a sale of one brings).
Msg itemGranted(std::int8_t giftType, std::int32_t inventoryId, std::int32_t itemId, const std::string& name,
                std::int32_t count, std::int32_t price = 0);

struct ExchangeGift {
    std::int32_t id = 0, count = 0;
};
Msg eventGifts(const std::vector<ExchangeGift>& gifts);  // 111/4

// The answer to one request of the load chain for a player with `character` (the friend list
// and the inbox empty, both channels open); nullopt for any other request.
std::optional<Msg> loadChainAnswer(const Message& request, const Character& character, const Config& config = {});

}  // namespace tavix::testing::town
