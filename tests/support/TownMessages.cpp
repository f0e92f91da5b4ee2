/*
 * Builds the server's town answers by chaining typed writes onto a message that starts with its
 * command number, mostly followed by a sub-command byte. The order and width of the writes are the
 * wire layout, so moving or retyping one shifts whatever the client reads after it. Lists differ
 * in how their end is known: some write a count first, others simply run to the end of the
 * message. The load chain's dispatcher ties these together by picking a builder from a request's
 * command and sub-command, with fixed sample data where the caller supplies none.
 */
#include "support/TownMessages.h"

namespace tavix::testing::town {

Msg gameConfig(const Config& c) {
    Msg m(111);
    m.byte(1)
        .byte(c.lvlShowSocial)
        .byte(c.lvlShowFleaMarket)
        .byte(c.lvlShowTransform)
        .byte(c.lvlJoinBet)
        .byte(c.lvlIncreaseItemStat)
        .byte(c.lvlAddMagicItem)
        .byte(c.lvlGotoBoss)
        .i32(c.minBetStone)
        .i32(c.minBetGold)
        .i32(c.maxBetAmount)
        .i32(c.minFleaAmount)
        .i32(c.maxFleaAmount)
        .byte(c.lvlBuyTransaction)
        .boolean(c.inEvent)
        .utf(c.eventLink)
        .i32(c.goldToStone)
        .i32(c.stoneToGold);
    return m;
}

Msg spellCatalogue(const std::vector<Spell>& spells) {
    Msg m(104);
    m.byte(36).i32(static_cast<std::int32_t>(spells.size()));
    for (const auto& s : spells)
        m.boolean(s.skill).i32(s.id).utf(s.name).utf(s.description).i32(s.goldCost).i32(s.cost).i32(s.strength).i32(s.cooldown);
    return m;
}

// Writes no count of the ids: they run to the end of the message, and slots is a separate number
// that need not equal how many follow.
Msg userSpells(std::int8_t slots, const std::vector<std::int32_t>& spellIds) {
    Msg m(104);
    m.byte(34).byte(slots);
    for (auto id : spellIds) m.i32(id);
    return m;
}

Msg ownCharacter(const Character& c) {
    Msg m(104);
    m.byte(27).i32(c.id).i32(c.gender).utf(c.name).i32(c.level).i64(c.gold).i64(c.stone);
    for (int i = 0; i < 12; ++i) m.i32(i < 6 ? 10 : 0);  // the six stats, then the six extras
    return m;
}

// Appends to the caller's message and returns the same one, so calls can be chained. It belongs
// straight after ownCharacter, whose last fields are the twelve stats; no item count is written in
// between.
Msg& withOwnedStone(Msg& m, std::int32_t inventoryId, std::int32_t itemId, const std::string& name, std::int32_t count) {
    // A magic stone is for both genders (-1), as the character sheet and the catalogue carry it.
    m.i32(inventoryId).i32(itemId).i32(4).utf(name).i32(-1).i32(0).i32(0).boolean(false);
    for (int i = 0; i < 6; ++i) m.i32(0);  // stats
    m.i32(0).i32(0).i32(0);                 // level needed, cost, strengthened
    for (int i = 0; i < 6; ++i) m.i32(0);  // extras
    return m.i32(count).i32(itemId);        // count, original id
}

Msg friendList(const std::vector<Friend>& friends) {
    Msg m(121);
    m.byte(1);
    for (const auto& f : friends) m.i32(f.id).utf(f.name).utf("1").i32(f.level).byte(f.type).utf("").boolean(false);
    return m;
}

Msg inbox(const std::vector<Mail>& mails) {
    Msg m(19);
    m.byte(5).i32(static_cast<std::int32_t>(mails.size()));
    for (const auto& mail : mails)
        m.i32(mail.id).i32(mail.fromId).utf(mail.fromName).utf(mail.text).byte(mail.read ? 1 : 0).i64(0).i32(mail.read ? 0 : 1);
    return m;
}

Msg lobbyList(const std::vector<Lobby>& lobbies) {
    Msg m(6);
    for (const auto& l : lobbies) m.i32(l.id).i32(l.maxPlayers).i32(l.players).i32(l.type);
    return m;
}

Msg newMessageCounts(std::int32_t messages, std::int32_t requests) {
    Msg m(19);
    m.byte(4).i32(messages).i32(requests);
    return m;
}

Msg giftOffer(std::int8_t giftType, const std::vector<Gift>& gifts) {
    Msg m(111);
    // The count travels as one signed byte, so the list must hold at most 127 gifts.
    m.byte(3).byte(giftType).byte(100).byte(static_cast<std::int8_t>(gifts.size()));
    for (const auto& g : gifts) {
        m.byte(g.kind).i32(g.value);
        // Entries vary in length: kinds 0 to 2 are a kind and a value, kind 3 has a count as well,
        // so the reader has to look at the kind before it can find the next entry.
        if (g.kind == 3) m.i32(g.count);
    }
    return m;
}

Msg giftGranted(std::int8_t giftType, std::int8_t kind, std::int32_t amount) {
    Msg m(111);
    m.byte(3).byte(giftType).byte(1).byte(kind).i32(amount);
    return m;
}

Msg itemGranted(std::int8_t giftType, std::int32_t inventoryId, std::int32_t itemId, const std::string& name,
                std::int32_t count, std::int32_t price) {
    Msg m(111);
    // The first 3 is the sub-command, the 1 is the result and the last 3 is the gift's kind, an
    // item.
    m.byte(3).byte(giftType).byte(1).byte(3);
    // A magic stone is for both genders (-1), as the character sheet and the catalogue carry it.
    m.i32(inventoryId).i32(itemId).i32(4).utf(name).i32(-1).i32(0).i32(0).boolean(false);
    for (int i = 0; i < 6; ++i) m.i32(0);  // the six stats
    m.i32(1).i32(price).i32(0);            // level required, price, strengthening level
    for (int i = 0; i < 6; ++i) m.i32(0);  // the six extras
    // The item ends at its count here, while withOwnedStone writes the original id after it.
    m.i32(count);
    return m;
}

Msg eventGifts(const std::vector<ExchangeGift>& gifts) {
    Msg m(111);
    m.byte(4).byte(static_cast<std::int8_t>(gifts.size()));
    for (const auto& g : gifts) m.i32(g.id).i32(g.count);
    return m;
}

std::optional<Msg> loadChainAnswer(const Message& request, const Character& character, const Config& config) {
    const auto& body = request.data();
    // Looks at the first body byte without reading it off the request. An empty body gives -1,
    // which matches none of the sub-commands below, so such a request is answered only if its
    // command is 6.
    const int sub = body.empty() ? -1 : static_cast<std::int8_t>(body.front());
    switch (request.commandId()) {
        case 111:
            if (sub == 1) return gameConfig(config);
            break;
        case 104:
            if (sub == 36) return spellCatalogue({{1, "Heal", "Heals you", 0, 100, 20, 3}});
            if (sub == 34) return userSpells(3, {1});
            if (sub == 27) return ownCharacter(character);
            break;
        case 121:
            if (sub == 1) return friendList({});
            break;
        case 19:
            if (sub == 5) return inbox({});
            break;
        // The lobby list is asked for by command alone, so no sub-command is checked.
        case 6: return lobbyList({{7, 100, 12, 0}, {8, 100, 3, 1}});
        default: break;
    }
    return std::nullopt;
}

}  // namespace tavix::testing::town
