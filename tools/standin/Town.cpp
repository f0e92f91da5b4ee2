// The stand-in's town: the game configuration (an event runs, so the event button shows), the
// lobby list with the game and boss channels, and the event gift exchange. The spells of the
// load chain are the spells' area (Spells.cpp).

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

void lobbyList(Session& session, Message&) {
    session.send(town::lobbyList({{kGameChannel, 500, 12, 0}, {kBossChannel, 200, 3, 1}}));
}

void eventInfo(Session& session, Message&) { session.send(town::eventGifts(eventGifts())); }

void exchangeGift(Session& session, Message& request) {
    if (!accounts::of(session)) return;
    request.readInt();  // the gift
    request.readInt();  // how many it takes
    session.send(Msg(111).byte(5).byte(0).utf(words("Collect more of this gift in the arena first.", "Hãy thu thập thêm món quà này ở đấu trường trước.")));
}

const Area townArea([](World& world) {
    world.on(111, 1, gameConfig);
    world.on(6, lobbyList);
    world.on(111, 4, eventInfo);
    world.on(111, 5, exchangeGift);
});

}  // namespace
}  // namespace tavix::standin
