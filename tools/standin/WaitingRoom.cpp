// The stand-in's waiting rooms: what goes on at a table while its players wait. The player gets
// ready, changes team, chats, comes back from his bag in what he wears now, and as the table's owner chooses its map, renames it, changes its
// seats, kicks players and starts the battle; the computer players at the table answer to the
// world's clock: every few seconds one who sat down gets ready, one says something now and then
// (at a person's pace: a table's lines at least half a minute apart), a visitor
// sits down where the teams are uneven and leaves where his going evens them (so a player alone
// at his table, or with one invited player, soon may start), and a computer owner starts the
// battle once everyone is ready. The
// battle itself is the battle area's (Battle.cpp); at its end the winners win some stone.
// Everything any player does is told to everyone seated at the table. The tables themselves are
// the lobby's.

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "standin/Accounts.h"
#include "standin/Battle.h"
#include "standin/Characters.h"
#include "standin/Lobby.h"
#include "standin/Shop.h"
#include "standin/WaitingRoom.h"
#include "support/TableMessages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

namespace table = testing::table;
using lobby::Seat;
using lobby::Table;
using Clock = World::Clock;
using waiting_room::WorldMap;

using lobby::kInRoom;
constexpr auto kBeat = std::chrono::seconds(3);    // between two things the computer players do
constexpr auto kBetweenLines = std::chrono::seconds(30);  // a person's pace: a table's lines half a minute apart
constexpr std::int32_t kStoneWon = 50;
constexpr std::int32_t kExpWon = 60, kExpLost = 25;  // experience a battle gives
constexpr std::size_t kLongestChat = 200;          // the bytes a chat line may take

// ---- the world's maps

// Named in the language being spoken (a map's "vi" holds its Vietnamese name).
std::vector<WorldMap> readWorldMaps(bool vietnamese) {
    std::vector<WorldMap> out;
    const auto world = platform::Json::readFile(TAVIX_WORLD_FILE);
    if (!world || !world->is_object() || !world->contains("maps") || !(*world)["maps"].is_array()) {
        platform::consoleWarning(std::string("tavix-standin: no maps in ") + TAVIX_WORLD_FILE);
        return out;
    }
    const auto number = [](const nlohmann::json& at, const char* key) {
        return static_cast<std::int32_t>(platform::Json::intAt(at, key));
    };
    for (const auto& map : (*world)["maps"]) {
        if (!map.is_object()) continue;
        const nlohmann::json& own = vietnamese && map.contains("vi") ? map["vi"] : map;
        WorldMap made{{number(map, "id"), platform::Json::stringAt(own, "name"), number(map, "level")},
                      number(map, "kind"), number(map, "width"), number(map, "height"), {}};
        if (map.contains("plans") && map["plans"].is_array())
            for (const auto& plan : map["plans"])
                if (plan.is_object()) made.layers.push_back({number(plan, "id"), number(plan, "x"), number(plan, "y"), number(plan, "z")});
        out.push_back(std::move(made));
    }
    return out;
}

const std::vector<WorldMap>& worldMaps() {
    static const std::vector<WorldMap> english = readWorldMaps(false), vietnamese = readWorldMaps(true);
    return speaksVietnamese() ? vietnamese : english;
}

// ---- the computer players' lines and the visitors who come by

struct Line {
    const char* english;
    const char* vietnamese;
};
const std::vector<Line>& lines() {
    static const std::vector<Line> all{{"Hello there!", "Chào mọi người!"},
                                       {"Ready when you are.", "Bạn sẵn sàng thì mình cũng sẵn sàng."},
                                       {"Nice hat!", "Mũ đẹp đấy!"},
                                       {"Let's win this one.", "Trận này mình thắng nhé."},
                                       {"Good luck, have fun!", "Chúc may mắn, chơi vui nhé!"},
                                       {"Watch the wind.", "Nhớ để ý hướng gió nhé."}};
    return all;
}

Seat visitor(int turn) {
    static const struct {
        const char* name;
        std::int32_t level;
        const char* look;
    } visitors[] = {{"Kim", 7, "0_1_40_3_18_2_68_0_84"}, {"Phong", 9, "1_1_37_3_17_0_86"}, {"Nam", 4, "1_1_33_3_21_2_65"},
                    {"Mai", 11, "0_1_42_3_24_2_70_0_91"}};
    const auto& v = visitors[std::size_t(turn) % std::size(visitors)];
    Seat seat;
    seat.id = 9100 + turn;
    seat.name = v.name;
    seat.level = v.level;
    seat.avatar = v.look;
    seat.gender = v.look[0] == '1' ? 1 : 0;
    seat.stone = 1200 + 150 * std::int64_t{v.level};
    seat.gold = 10 * std::int64_t{v.level};
    return seat;
}

// ---- one table's life while players wait at it

struct Life {
    std::optional<Clock::time_point> nextBeat;
    int step = 0;
    bool battle = false;
    std::vector<std::int32_t> visitors;  // the computer players who sat down during this stay
    std::optional<Clock::time_point> lastLine;  // when a computer player last said something
    int linesSaid = 0;
};

std::map<std::pair<std::int32_t, std::int32_t>, Life>& lives() {
    static std::map<std::pair<std::int32_t, std::int32_t>, Life> all;
    return all;
}

int& visitorsSoFar() {
    static int count = 0;
    return count;
}

Life& lifeOf(std::int32_t channel, const Table& at) { return lives()[{channel, at.number}]; }

Seat* seatOf(Table& at, std::int32_t playerId) {
    for (auto& seat : at.players)
        if (seat.id == playerId) return &seat;
    return nullptr;
}

void refuse(Session& session, const std::string& reason) { session.send(table::error(reason)); }

// Why the owner may not start, or nothing: every other player ready, and in the game channel
// both teams as large.
std::optional<std::string> whyNotStart(std::int32_t channel, const Table& at) {
    int teams[2] = {0, 0};
    for (const auto& seat : at.players) {
        if (seat.id != at.ownerId && !seat.ready) return std::string(words("Not every player is ready.", "Chưa phải ai cũng sẵn sàng."));
        ++teams[seat.team == 0 ? 0 : 1];
    }
    if (channel != lobby::kBossChannel && teams[0] != teams[1]) return std::string(words("Both teams need as many players.", "Hai đội cần có số người bằng nhau."));
    return std::nullopt;
}

void startBattle(std::int32_t channel, Table& at) {
    at.playing = true;
    lifeOf(channel, at).battle = true;
    battle::start(channel, at);
}

// Whose table the session sits at, as the owner; refused with a reason otherwise.
Table* ownTable(Session& session, std::int32_t* channel) {
    Table* at = lobby::tableOf(session, channel);
    if (!at) return nullptr;
    if (at->ownerId != session.player) {
        refuse(session, words("Only the table's owner may do that.", "Chỉ chủ bàn mới được làm việc đó."));
        return nullptr;
    }
    return at;
}

// ---- requests

void ready(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const bool flag = request.readBool() != 0;
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    if (!at) return;
    if (Seat* seat = seatOf(*at, session.player)) seat->ready = flag;
    lobby::tell(channel, *at, table::ready(session.player, flag));
}

void changeTeam(Session& session, Message&) {
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    if (!at || channel == lobby::kBossChannel) return;
    Seat* seat = seatOf(*at, session.player);
    if (!seat) return;
    const std::int8_t other = seat->team == 0 ? 1 : 0;
    const auto there = std::count_if(at->players.begin(), at->players.end(), [other](const Seat& s) { return s.team == other; });
    if (there >= 2) return refuse(session, words("That team is full.", "Đội đó đã đủ người."));
    seat->team = other;
    lobby::tell(channel, *at, lobby::teams(channel, *at));
}

void start(Session& session, Message&) {
    std::int32_t channel = 0;
    Table* at = ownTable(session, &channel);
    if (!at) return;
    if (const auto why = whyNotStart(channel, *at)) return refuse(session, *why);
    startBattle(channel, *at);
}

void mapList(Session& session, Message& request) {
    const std::int32_t kind = request.readInt();
    std::vector<table::MapEntry> maps;
    for (const auto& map : worldMaps())
        if (map.kind == kind) maps.push_back(map.entry);
    session.send(table::mapList(kind, maps));
}

void chooseMap(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const std::int32_t mapId = request.readInt();
    std::int32_t channel = 0;
    Table* at = ownTable(session, &channel);
    if (!at) return;
    const WorldMap* map = waiting_room::worldMap(mapId);
    if (!map || map->kind != (channel == lobby::kBossChannel ? 1 : 0)) return refuse(session, words("That map is not played here.", "Bản đồ đó không chơi ở đây."));
    at->mapId = mapId;
    lobby::tellEach(channel, *at, [&] {
        const WorldMap* named = waiting_room::worldMap(mapId);  // in each player's language
        return table::chosenMap(channel, at->number, named->entry, named->width, named->height, named->layers);
    });
}

void roomName(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const std::string name = request.readUTF();
    Table* at = lobby::tableOf(session);
    const bool accepted = at && at->ownerId == session.player && !name.empty();
    if (accepted) {
        at->name = name;
        at->vietnameseName.clear();
    }
    session.send(table::roomName(accepted, name));
}

void maxPlayer(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const std::int32_t seats = request.readByte();
    Table* at = lobby::tableOf(session);
    const bool accepted = at && at->ownerId == session.player && (seats == 2 || seats == 4) &&
                          std::int32_t(at->players.size()) <= seats;
    if (accepted) at->seats = seats;
    session.send(table::seatCount(accepted, seats));
}

void kick(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const std::int32_t playerId = request.readInt();
    std::int32_t channel = 0;
    Table* at = ownTable(session, &channel);
    if (!at || playerId == session.player || !seatOf(*at, playerId)) return;
    lobby::tell(channel, *at, table::kick(channel, at->number, playerId));
    auto& visitors = lifeOf(channel, *at).visitors;
    std::erase(visitors, playerId);
    lobby::removePlayer(channel, *at, playerId);
}

// The player is back at the table from his bag: everyone seated there sees what he wears now.
void avatar(Session& session, Message&) {
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    Account* account = accounts::of(session);
    Seat* seat = at ? seatOf(*at, session.player) : nullptr;
    if (!seat || !account) return;
    seat->avatar = shop::avatarOf(*account);
    lobby::tell(channel, *at, table::avatar(seat->id, seat->avatar));
}

void chat(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    std::string text = request.readUTF();
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    if (!at || text.empty()) return;
    if (text.size() > kLongestChat) {
        // Cut before the character the limit falls in, never inside it.
        std::size_t end = kLongestChat;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    lobby::tell(channel, *at, table::chat(channel, at->number, session.player, text));
}

// ---- the computer players

Seat* someComputer(Table& at, bool (*wanted)(const Table&, const Seat&)) {
    for (auto& seat : at.players)
        if (seat.computer() && wanted(at, seat)) return &seat;
    return nullptr;
}

// A computer player says a line of the table's talk, unless one spoke less than kBetweenLines ago.
void say(std::int32_t channel, Table& at, Life& life, Clock::time_point now) {
    if (life.lastLine && now - *life.lastLine < kBetweenLines) return;
    Seat* speaker = someComputer(at, [](const Table&, const Seat&) { return true; });
    if (!speaker) return;
    life.lastLine = now;
    const Line& line = lines()[std::size_t(life.linesSaid++) % lines().size()];
    lobby::tellEach(channel, at, [&] { return table::chat(channel, at.number, speaker->id, words(line.english, line.vietnamese)); });
}

void getReady(std::int32_t channel, Table& at) {
    Seat* waiting = someComputer(at, [](const Table& t, const Seat& s) { return !s.ready && s.id != t.ownerId; });
    if (!waiting) return;
    waiting->ready = true;
    lobby::tell(channel, at, table::ready(waiting->id, true));
}

// Players in each team (a boss table's are all team 0).
std::pair<int, int> teamSizes(const Table& at) {
    std::pair<int, int> sizes{0, 0};
    for (const auto& seat : at.players) ++(seat.team == 0 ? sizes.first : sizes.second);
    return sizes;
}

// A visitor sits down only where he evens the teams (the emptier one, lobby::addComputerPlayer),
// so a player alone at his table soon has an opponent.
void visitorComes(std::int32_t channel, Table& at, Life& life) {
    const auto [team0, team1] = teamSizes(at);
    if (life.visitors.size() >= 2 || channel == lobby::kBossChannel || team0 == team1) return;
    Seat seat = visitor(visitorsSoFar()++);
    if (lobby::addComputerPlayer(channel, at, seat)) life.visitors.push_back(seat.id);
}

// A visitor gets up only when his going evens the teams (his team is the larger).
void visitorGoes(std::int32_t channel, Table& at, Life& life) {
    const std::pair<int, int> sizes = teamSizes(at);
    const auto leaving = std::find_if(life.visitors.begin(), life.visitors.end(), [&](std::int32_t id) {
        const Seat* seat = seatOf(at, id);
        if (!seat) return false;
        const int own = seat->team == 0 ? sizes.first : sizes.second, other = seat->team == 0 ? sizes.second : sizes.first;
        return own > other;
    });
    if (leaving == life.visitors.end()) return;
    const std::int32_t id = *leaving;
    life.visitors.erase(leaving);
    lobby::removePlayer(channel, at, id);
}

// One beat of a table: a computer owner starts once he may; a computer player who sat down
// gets ready; otherwise the next thing of a round of four (talk, a visitor who evens the teams,
// talk, a visitor who leaves them even).
void beat(std::int32_t channel, Table& at, Life& life, Clock::time_point now) {
    const Seat* owner = seatOf(at, at.ownerId);
    if (owner && owner->computer() && !whyNotStart(channel, at) && at.players.size() > 1) return startBattle(channel, at);
    if (someComputer(at, [](const Table& t, const Seat& s) { return !s.ready && s.id != t.ownerId; }))
        return getReady(channel, at);
    switch (life.step++ % 4) {
        case 0: say(channel, at, life, now); break;
        case 1: visitorComes(channel, at, life); break;
        case 2: say(channel, at, life, now); break;
        default: visitorGoes(channel, at, life); break;
    }
}

void waitingRoomTick(Clock::time_point now) {
    const auto seated = lobby::seatedTables();
    for (auto it = lives().begin(); it != lives().end();) {
        const auto [channel, number] = it->first;
        Table* at = lobby::findTable(channel, number);
        const bool watched = std::any_of(seated.begin(), seated.end(), [at](const auto& entry) { return entry.second == at; });
        Life& life = it->second;
        // A table nobody waits at any more starts afresh when someone sits down again.
        if (!at || (!watched && !life.battle)) {
            it = lives().erase(it);
            continue;
        }
        ++it;
    }
    for (auto [channel, at] : seated) {
        Life& life = lifeOf(channel, *at);
        if (life.battle) continue;
        if (!life.nextBeat) life.nextBeat = now + kBeat;
        if (now < *life.nextBeat) continue;
        life.nextBeat = now + kBeat;
        beat(channel, *at, life, now);
    }
}

const Area waitingRoomArea([](World& world) {
    world.on(108, ready);
    world.on(11, kick);
    world.on(kInRoom, 1, start);
    world.on(kInRoom, 7, maxPlayer);
    world.on(kInRoom, 9, chat);
    world.on(kInRoom, 17, changeTeam);
    world.on(kInRoom, 21, avatar);
    world.on(kInRoom, 25, mapList);
    world.on(kInRoom, 26, chooseMap);
    world.on(kInRoom, 40, roomName);
    world.onTick(waitingRoomTick);
});

}  // namespace

namespace waiting_room {

const WorldMap* worldMap(std::int32_t id) {
    for (const auto& map : worldMaps())
        if (map.entry.id == id) return &map;
    return nullptr;
}

void battleOver(std::int32_t channel, Table& at, std::int8_t winningTeam) {
    std::vector<table::ResultRow> winners, losers;
    std::vector<Seat*> won, lost;
    for (auto& seat : at.players) {
        // At a boss table every player is on the players' side, team 0.
        const bool winner = channel == lobby::kBossChannel ? winningTeam == 0 : seat.team == winningTeam;
        (winner ? won : lost).push_back(&seat);
    }
    // The bet: every loser stakes it, as far as his balance goes; the winners share the stakes.
    std::map<std::int32_t, std::int32_t> betWon;
    const bool gold = at.betType == 1;
    if (at.betMoney > 0 && !won.empty()) {
        std::int64_t pot = 0;
        for (Seat* seat : lost) {
            std::int64_t& balance = gold ? seat->gold : seat->stone;
            const std::int64_t paid = std::min<std::int64_t>(at.betMoney, std::max<std::int64_t>(balance, 0));
            balance -= paid;
            pot += paid;
            betWon[seat->id] = -std::int32_t(paid);
        }
        for (std::size_t i = 0; i < won.size(); ++i) {
            const std::int64_t share = pot / std::int64_t(won.size()) + (i == 0 ? pot % std::int64_t(won.size()) : 0);
            (gold ? won[i]->gold : won[i]->stone) += share;
            betWon[won[i]->id] = std::int32_t(share);
        }
    }
    std::vector<Seat*> levelled;
    for (auto& seat : at.players) {
        const std::int64_t stoneBefore = seat.stone - (gold ? 0 : betWon[seat.id]);
        const std::int64_t goldBefore = seat.gold - (gold ? betWon[seat.id] : 0);
        const bool winner = std::find(won.begin(), won.end(), &seat) != won.end();
        if (winner) seat.stone += kStoneWon;
        seat.ready = false;
        table::ResultRow row = table::row(seat.id, seat.level, seat.stone, winner ? kStoneWon : 0, winner ? kExpWon : kExpLost);
        if (!gold) row.stoneWon += betWon[seat.id];
        if (gold) row.goldWon = betWon[seat.id];
        // A player's experience, and his level when it is reached.
        if (Account* account = accounts::byId(seat.id)) {
            account->stone += seat.stone - stoneBefore;
            account->gold += seat.gold - goldBefore;
            const auto progress = characters::gainExperience(*account, row.expWon);
            row.level = progress.level;
            row.expRemain = progress.expRemain;
            row.expRequire = progress.expRequire;
            if (progress.levelUp) levelled.push_back(&seat);
        }
        (winner ? winners : losers).push_back(row);
    }
    at.playing = false;
    auto& life = lifeOf(channel, at);
    life.battle = false;
    life.nextBeat.reset();  // the players are back: some seconds before anything happens again
    lobby::tell(channel, at, table::finish(channel, at.number, winningTeam, winners, losers));
    // Nobody is ready for the next battle yet.
    for (const auto& seat : at.players) lobby::tell(channel, at, table::ready(seat.id, false));
    // A level reached: the table knows it from the finish; the player gets his gifts to pick from.
    for (Seat* seat : levelled) {
        Account* account = accounts::byId(seat->id);
        seat->level = characters::level(*account);
        for (Session* session : lobby::sessionsAt(channel, at))
            if (session->player == seat->id) characters::offerGifts(*session, *account);
    }
}

std::optional<Message> profileOf(std::int32_t playerId) {
    const Seat* seat = lobby::seatOfPlayer(playerId);
    if (!seat) return std::nullopt;
    table::Profile profile{seat->id, seat->name, seat->gender, seat->level, seat->gold, seat->stone};
    profile.attack = 100 + 8 * seat->level;
    profile.defend = 60 + 5 * seat->level;
    profile.hp = 800 + 40 * seat->level;
    profile.strength = 100;
    profile.accuracy = 50 + 3 * seat->level;
    profile.evade = 20 + 2 * seat->level;
    profile.win = 3 * seat->level;
    profile.lose = 2 * seat->level;
    profile.winRate = 60;
    profile.extraAttack = seat->level;
    return table::userInfo(profile);
}

void reset() {
    lives().clear();
    visitorsSoFar() = 0;
}

}  // namespace waiting_room
}  // namespace tavix::standin
