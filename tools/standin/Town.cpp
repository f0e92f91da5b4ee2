// The stand-in's town: the game configuration (an event runs, so the event button shows), the
// spell catalogue of the world file and the player's chosen spells, the lobby list with the
// game and boss channels, and the event gift exchange.

#include "platform/foundation/Json.h"
#include "standin/Accounts.h"
#include "standin/Characters.h"
#include "support/TownMessages.h"

#include <cstdio>

namespace tavix::standin {
namespace {

namespace town = testing::town;

constexpr std::int32_t kGameChannel = 1;
constexpr std::int32_t kBossChannel = 2;

const std::vector<town::Spell>& spells() {
    static const std::vector<town::Spell> list = [] {
        std::vector<town::Spell> out;
        const auto world = platform::Json::readFile(TAVIX_WORLD_FILE);
        if (!world || !world->is_object() || !world->contains("spells") || !(*world)["spells"].is_array()) {
            std::fprintf(stderr, "tavix-standin: no spells in %s\n", TAVIX_WORLD_FILE);
            return out;
        }
        for (const auto& spell : (*world)["spells"]) {
            if (!spell.is_object()) continue;
            out.push_back({static_cast<std::int32_t>(platform::Json::intAt(spell, "id")), platform::Json::stringAt(spell, "name"),
                           platform::Json::stringAt(spell, "description"), 0, 100,
                           static_cast<std::int32_t>(platform::Json::intAt(spell, "strength")),
                           static_cast<std::int32_t>(platform::Json::intAt(spell, "cooldown"))});
        }
        return out;
    }();
    return list;
}

// What the event offers: magic stones the player collects in battles.
const std::vector<town::ExchangeGift>& eventGifts() {
    static const std::vector<town::ExchangeGift> gifts{{199, 5}, {204, 5}, {241, 5}};
    return gifts;
}

void gameConfig(Session& session, Message&) {
    town::Config config;
    config.inEvent = true;
    config.lvlGotoBoss = std::int8_t(characters::kStartLevel);  // every character may hunt bosses
    session.send(town::gameConfig(config));
}

void allSpells(Session& session, Message&) { session.send(town::spellCatalogue(spells())); }

void userSpells(Session& session, Message&) {
    std::vector<std::int32_t> chosen;
    for (const auto& spell : spells())
        if (chosen.size() < 3) chosen.push_back(spell.id);
    session.send(town::userSpells(3, chosen));
}

void lobbyList(Session& session, Message&) {
    session.send(town::lobbyList({{kGameChannel, 500, 12, 0}, {kBossChannel, 200, 3, 1}}));
}

void eventInfo(Session& session, Message&) { session.send(town::eventGifts(eventGifts())); }

void exchangeGift(Session& session, Message& request) {
    if (!accounts::of(session)) return;
    request.readInt();  // the gift
    request.readInt();  // how many it takes
    session.send(Msg(111).byte(5).byte(0).utf("Collect more of this gift in the arena first."));
}

const Area area([](World& world) {
    world.on(111, 1, gameConfig);
    world.on(104, 36, allSpells);
    world.on(104, 34, userSpells);
    world.on(6, lobbyList);
    world.on(111, 4, eventInfo);
    world.on(111, 5, exchangeGift);
});

}  // namespace
}  // namespace tavix::standin
