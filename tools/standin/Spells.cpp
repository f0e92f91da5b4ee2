// The stand-in's spells: see Spells.h.

#include "standin/Spells.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "standin/Accounts.h"
#include "standin/Battle.h"
#include "standin/Lobby.h"
#include "support/BattleMessages.h"

#include <algorithm>

namespace tavix::standin {
namespace {

namespace town = testing::town;
namespace fight = testing::fight;

using lobby::kInRoom;

bool carriable(std::int32_t id) {
    const auto* spell = spells::find(id);
    return spell && !spell->skill;
}

// What the account carries: its choice, or the first items of the catalogue until it chooses.
std::vector<std::int32_t> chosen(Account& account) {
    std::vector<std::int32_t> ids;
    const auto stored = account.areas.find("spells");
    if (stored != account.areas.end() && stored->is_array()) {
        for (const auto& id : *stored)
            if (id.is_number_integer() && carriable(id.get<std::int32_t>())) ids.push_back(id.get<std::int32_t>());
        return ids;
    }
    for (const auto& spell : spells::catalogue())
        if (!spell.skill && ids.size() < std::size_t(spells::kSlots)) ids.push_back(spell.id);
    return ids;
}

void allSpells(Session& session, Message&) { session.send(town::spellCatalogue(spells::catalogue())); }

void userSpells(Session& session, Message&) {
    Account* account = accounts::of(session);
    session.send(town::userSpells(spells::kSlots, account ? chosen(*account) : std::vector<std::int32_t>{}));
}

// 104/35: the ids to carry, one int each. Items the catalogue offers are kept, at most three,
// each once; the client then asks for the list as it now stands. A request cut short inside an
// id changes nothing.
void chooseSpells(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    nlohmann::json ids = nlohmann::json::array();
    std::vector<std::int32_t> kept;
    while (request.available()) {
        const std::int32_t id = request.readInt();
        if (!carriable(id) || std::count(kept.begin(), kept.end(), id) > 0 || kept.size() >= std::size_t(spells::kSlots))
            continue;
        kept.push_back(id);
        ids.push_back(id);
    }
    account->areas["spells"] = ids;
    accounts::save();
    session.send(Msg(kInRoom).byte(35).byte(1));
}

// 104/22: a spell used in the player's turn. A spell anyone may use, or an item he carries;
// the battle takes its strength and keeps it cooling, or refuses (the player alone hears that).
void useItem(Session& session, Message& request) {
    const std::int32_t channel = request.readInt();
    const std::int32_t number = request.readInt();
    const std::int32_t itemId = request.readInt();
    Account* account = accounts::of(session);
    const auto* spell = spells::find(itemId);
    bool usable = account && spell;
    if (usable && !spell->skill) {
        const auto carried = chosen(*account);
        usable = std::count(carried.begin(), carried.end(), itemId) > 0;
    }
    if (usable && battle::useSpell(session, itemId, spell->strength, spell->cooldown)) return;
    session.send(fight::itemUse(channel, number, session.player, itemId, false, 0, 0));
}

const Area spellsArea([](World& world) {
    world.on(kInRoom, 36, allSpells);
    world.on(kInRoom, 34, userSpells);
    world.on(kInRoom, 35, chooseSpells);
    world.on(kInRoom, 22, useItem);
});

}  // namespace

namespace spells {

// The world file's spells, named and described in the language being spoken (a spell's "vi"
// holds its Vietnamese name and description).
std::vector<town::Spell> readCatalogue(bool vietnamese) {
    std::vector<town::Spell> out;
    const auto world = platform::Json::readFile(TAVIX_WORLD_FILE);
    if (!world || !world->is_object() || !world->contains("spells") || !(*world)["spells"].is_array()) {
        platform::consoleWarning(std::string("tavix-standin: no spells in ") + TAVIX_WORLD_FILE);
        return out;
    }
    for (const auto& spell : (*world)["spells"]) {
        if (!spell.is_object()) continue;
        town::Spell made;
        made.id = static_cast<std::int32_t>(platform::Json::intAt(spell, "id"));
        const nlohmann::json& own = vietnamese && spell.contains("vi") ? spell["vi"] : spell;
        made.name = platform::Json::stringAt(own, "name");
        made.description = platform::Json::stringAt(own, "description");
        made.cost = 100;
        made.strength = static_cast<std::int32_t>(platform::Json::intAt(spell, "strength"));
        made.cooldown = static_cast<std::int32_t>(platform::Json::intAt(spell, "cooldown"));
        made.skill = !spell.contains("skill") || spell["skill"] != false;
        out.push_back(std::move(made));
    }
    return out;
}

const std::vector<town::Spell>& catalogue() {
    static const std::vector<town::Spell> english = readCatalogue(false), vietnamese = readCatalogue(true);
    return speaksVietnamese() ? vietnamese : english;
}

const town::Spell* find(std::int32_t id) {
    for (const auto& spell : catalogue())
        if (spell.id == id) return &spell;
    return nullptr;
}

}  // namespace spells
}  // namespace tavix::standin
