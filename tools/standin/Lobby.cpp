/*
 * Keeps the tables of the game and boss channels in memory and moves players on and off them in
 * answer to client requests. A channel's tables are seeded when first asked for and then live on
 * in channels(), while visits() remembers where each session sits and how often it has asked for
 * the list. A join passes its checks, then seat() frees the old place, adds the player to the
 * table and notes that table in his visit; leaving runs through getUp(). Both records have to
 * change together, because messages to a table are addressed through the visits, not the seats.
 * Computer players have a seat but no visit, so nothing is sent to them.
 */
#include "standin/Lobby.h"

#include "standin/Accounts.h"
#include "standin/Characters.h"
#include "standin/Shop.h"
#include "support/TableMessages.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavix::standin::lobby {
namespace {

constexpr std::int8_t kJoinBoard = 0;
constexpr std::int8_t kSetPassword = 10;
constexpr std::int8_t kCreateRoom = 32;
constexpr std::int8_t kQuickJoin = 37;
constexpr std::int8_t kInviteJoinRoom = 44;
constexpr std::int8_t kLeaveLobby = 47;
// The list requests a room list makes as it opens, before the player can touch its refresh
// button: the game channel's list asks once (at the player's choice of the quick-play pop-up, or
// at once on the way back from a table); the boss channel's asks at once as well. A later request
// of the same visit of the list is the refresh button's.
constexpr int kOpeningLists = 1, kBossOpeningLists = 2;

namespace table = testing::table;

// One session's record, made by the first lookup in visits() and erased when the session closes.
// It names tables by channel and number, not by pointer, because the vectors holding them grow and
// shrink.
struct Visit {
    int lists = 0;  // list requests since the player came to the room list (of listChannel)
    std::int32_t listChannel = 0;
    // Refreshes so far, counted even when no table was fit to offer; whether the number is even
    // picks the kind tried first.
    int invitations = 0;
    std::optional<std::pair<std::int32_t, std::int32_t>> seatedAt;  // channel, table
    std::optional<std::pair<std::int32_t, std::int32_t>> leftTable;  // the last one he got up from
};

// Stone and gold follow from the level: level 3 gives 1500 + 300 = 1800 stone and 20 + 15 = 35
// gold. The first character of the look decides the gender, so the look must not be empty, and an
// even id makes the player ready.
Seat worldPlayer(std::int32_t id, const char* name, std::int32_t level, const char* look) {
    Seat seat;
    seat.id = id;
    seat.name = name;
    seat.stone = 1500 + 100 * std::int64_t{level};
    seat.gold = 20 + 5 * std::int64_t{level};
    seat.avatar = look;
    seat.gender = look[0] == '1' ? 1 : 0;
    seat.level = level;
    seat.ready = id % 2 == 0;
    return seat;
}

// The set covers the cases a client has to handle. In the game channel, table 2 is both playing
// and full, table 3 carries a password, table 6 is full without a battle, and tables 4 and 5 have
// bets. The seats are copied into each table, so a player listed at two of them has separate seats
// there.
std::vector<Table> seededTables(std::int32_t channel) {
    const Seat bao = worldPlayer(9001, "Bao", 3, "1_1_35_3_13_0_82"), linh = worldPlayer(9002, "Linh", 5, "0_1_34_3_14"),
               mira = worldPlayer(9003, "Mira", 12, "0_1_42_2_62_0_85"), tuan = worldPlayer(9004, "Tuan", 8, "1_1_39_2_67"),
               an = worldPlayer(9005, "An", 6, "1_1_43_3_19_0_87"), vy = worldPlayer(9006, "Vy", 9, "0_1_38_3_16_2_64");
    const auto table = [channel](std::int32_t number, const char* name, const char* vietnameseName, std::int32_t seats,
                                 std::int32_t mapId, std::vector<Seat> players) {
        Table t;
        t.number = number;
        t.name = name;
        t.vietnameseName = vietnameseName;
        t.seats = seats;
        t.mapId = mapId;
        // The owner is the first player listed. He has to be read before the list is moved into
        // the table below, which leaves `players` without its contents.
        t.ownerId = players.empty() ? kNoPlayer : players.front().id;
        // Seated in turn in the two teams (a boss table has one).
        for (std::size_t i = 0; i < players.size(); ++i) players[i].team = channel == kBossChannel ? 0 : std::int8_t(i % 2);
        t.players = std::move(players);
        return t;
    };
    std::vector<Table> tables;
    if (channel == kBossChannel) {
        tables.push_back(table(1, "Dragon Hunt", "Săn Rồng", 4, 7, {tuan, an}));
        tables.push_back(table(2, "Gate Watch", "Canh Cổng", 4, 7, {bao, linh, vy, an}));
        tables.back().playing = true;
        tables.push_back(table(3, "Night Raid", "Đột Kích Đêm", 4, 7, {mira}));
        tables.back().password = kTablePassword;
        return tables;
    }
    tables.push_back(table(1, "Sunrise Duel", "Đấu Bình Minh", 4, 1, {bao, linh}));
    tables.push_back(table(2, "Ember Arena", "Sàn Than Hồng", 4, 4, {tuan, an, vy, worldPlayer(9007, "Khoa", 7, "1_1_41_2_61_0_89")}));
    tables.back().playing = true;
    tables.push_back(table(3, "Moon Court", "Sân Trăng", 4, 3, {mira}));
    tables.back().password = kTablePassword;
    tables.push_back(table(4, "Gold Rush", "Cơn Sốt Vàng", 4, 2, {worldPlayer(9008, "Hoa", 10, "0_1_44_3_22"), worldPlayer(9009, "Minh", 4, "1_1_33_3_15")}));
    tables.back().betType = 1;
    tables.back().betMoney = 500;
    tables.push_back(table(5, "Stone Wager", "Cược Đá", 2, 5, {worldPlayer(9010, "Lan", 2, "0_1_36_3_20")}));
    tables.back().betMoney = 300;
    tables.push_back(table(6, "Full House", "Kín Chỗ", 2, 6, {worldPlayer(9011, "Duc", 11, "1_1_45_2_73_0_93"), worldPlayer(9012, "Thu", 6, "0_1_46_3_26_2_76")}));
    return tables;
}

std::map<std::int32_t, std::vector<Table>>& channels() {
    static std::map<std::int32_t, std::vector<Table>> all;
    return all;
}

// Seeds the channel on the first call; later calls return the same vector, so changes last until
// reset(). The map keeps its entries in place, so a returned reference survives the seeding of
// another channel, though pointers to single tables do not survive growth of their own vector.
std::vector<Table>& tablesOf(std::int32_t channel) {
    auto found = channels().find(channel);
    if (found == channels().end()) found = channels().emplace(channel, seededTables(channel)).first;
    return found->second;
}

std::map<int, Visit>& visits() {
    static std::map<int, Visit> all;
    return all;
}

void refuse(Session& session, const std::string& reason) { session.send(Msg(10).utf(reason)); }

table::Seated seated(const Seat& seat) {
    return {seat.id, seat.name, seat.stone, seat.gender, seat.avatar, seat.level, seat.ready};
}

// The team with fewer players at a table of the game channel (team 0 when even); one team at a
// boss table.
std::int8_t emptierTeam(std::int32_t channel, const Table& table) {
    // A single team here matches the seeding, which puts all boss players in team 0.
    if (channel == kBossChannel) return 0;
    int counts[2] = {0, 0};
    for (const auto& seat : table.players) ++counts[seat.team == 0 ? 0 : 1];
    // Teams 0, 1, 0 count as 2 and 1, so the newcomer gets team 1; with 1 and 1 he gets team 0.
    // Call this before his own seat is added, or he is counted too.
    return counts[1] < counts[0] ? 1 : 0;
}

// Someone has just sat down: everyone else is told, everyone gets the teams.
void joined(std::int32_t channel, Table& table, const Seat& seat, int except) {
    // The newcomer must already be the last entry in `players`: as the third to sit down he is
    // announced at place 2.
    const auto place = std::int32_t(table.players.size()) - 1;
    tell(channel, table, table::someoneJoined(place, seated(seat)), except);
    tell(channel, table, teams(channel, table));
}

// Takes the player off the table; the owner passes to the next player, the others are told. A
// table the player made goes when nobody is left.
void getUp(std::int32_t channel, std::int32_t number, std::int32_t playerId) {
    auto& tables = tablesOf(channel);
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (it->number != number) continue;
        std::erase_if(it->players, [&](const Seat& seat) { return seat.id == playerId; });
        // An emptied table made by a player is erased at once, with nobody left to tell. A seeded
        // table stays in the list, without an owner, and the next player to sit down through
        // seat() takes it over.
        if (it->players.empty() && it->madeByPlayer) {
            tables.erase(it);
            return;
        }
        if (it->ownerId == playerId) it->ownerId = it->players.empty() ? kNoPlayer : it->players.front().id;
        tell(channel, *it, table::someoneLeft(playerId, it->ownerId));
        tell(channel, *it, teams(channel, *it));
        return;
    }
}

// Takes the session's player off the table it sits at.
void unseat(Session& session) {
    auto& visit = visits()[session.number()];
    if (!visit.seatedAt) return;
    // Copies the pair, since the reset on the next line empties the optional.
    const auto [channel, number] = *visit.seatedAt;
    // Cleared before getUp() sends its messages, so the player who leaves is no longer among those
    // told.
    visit.seatedAt.reset();
    visit.leftTable = std::pair{channel, number};
    visit.lists = 0;  // back at the room list, which opens anew
    getUp(channel, number, session.player);
}

// Name, balances, level and look are copied from the account at this moment; the seat is not tied
// to the account afterwards. Without an account only the id is filled in.
Seat seatOf(const Session& session) {
    Seat seat;
    seat.id = session.player;
    if (Account* account = accounts::of(session)) {
        seat.name = account->name;
        seat.stone = account->stone;
        seat.gold = account->gold;
        seat.level = characters::level(*account);
        seat.gender = characters::gender(*account);
        seat.avatar = shop::avatarOf(*account);  // dressed in what he wears, as the others see him
    }
    return seat;
}

// The whole table as the join answer ("SC_JOIN_BOARD") gives it: settings, then every seat.
Msg joinAnswer(std::int32_t channel, const Table& table) {
    Msg answer(kInRoom);
    answer.byte(kJoinBoard).i32(channel).i32(table.number).i32(table.ownerId).i32(table.mapId).utf(shownName(table))
        .utf(table.password).i32(table.seats).i32(table.betType).i32(table.betMoney);
    // Writes one entry per place, not per player: with 4 seats and 2 players, two full records are
    // followed by two lone kNoPlayer ids. The client reads the fields by position, so their order
    // and widths are part of the protocol.
    for (std::int32_t place = 0; place < table.seats; ++place) {
        if (place >= std::int32_t(table.players.size())) {
            answer.i32(kNoPlayer);
            continue;
        }
        const Seat& seat = table.players[std::size_t(place)];
        answer.i32(seat.id).utf(seat.name).i64(seat.stone).byte(seat.gender).utf(seat.avatar).i32(seat.level)
            .boolean(seat.ready);
    }
    return answer;
}

// Seats the player without any checks; the callers have already ruled out a table that is full,
// locked or playing. A player already sitting somewhere gets up first, so a session holds one
// place at a time.
void seat(Session& session, std::int32_t channel, Table& table) {
    unseat(session);
    Seat seat = seatOf(session);
    seat.team = emptierTeam(channel, table);
    table.players.push_back(seat);
    if (table.ownerId == kNoPlayer) table.ownerId = session.player;
    auto& visit = visits()[session.number()];
    // Has to be set before joined() runs, because the team message goes to the newcomer as well
    // and finds him through his visit.
    visit.seatedAt = std::pair{channel, table.number};
    visit.lists = 0;
    // The table itself goes out before the teams, so the client has the seats that the team
    // message refers to. The session number passed below spares him the news of his own arrival.
    session.send(joinAnswer(channel, table));
    joined(channel, table, seat, session.number());
}

bool full(const Table& table) { return std::int32_t(table.players.size()) >= table.seats; }

// ---- requests

void boardList(Session& session, Message& request) {
    const std::int32_t channel = request.readInt();
    const auto& tables = tablesOf(channel);
    Msg answer(7);
    answer.i32(channel).i32(std::int32_t(tables.size()));
    for (const auto& table : tables)
        answer.i32(table.number).i32(std::int32_t(table.players.size())).boolean(!table.password.empty())
            .i32(table.players.empty() ? 1 : table.players.front().level).i32(table.mapId).boolean(table.playing)
            .utf(shownName(table)).i32(table.seats).byte(table.betType).i32(table.betMoney);
    session.send(answer);

    // The refresh button's request brings an invitation, never to the table the player just left:
    // to a locked table and an open one by turns, to the other kind where none of the one is left
    // to invite him (he has just left the only locked one).
    auto& visit = visits()[session.number()];
    // Changing channel starts a new visit of the list, so the other channel's requests do not
    // count toward this one.
    if (visit.listChannel != channel) visit.lists = 0;
    visit.listChannel = channel;
    // In the game channel the first request gives 1 > 1, no refresh, and the second 2 > 1, a
    // refresh. In the boss channel the third is the first to count.
    const bool refresh = ++visit.lists > (channel == kBossChannel ? kBossOpeningLists : kOpeningLists);
    if (!refresh) return;
    // The first, third and fifth refresh try a locked table first, the others an open one.
    const bool lockedFirst = visit.invitations++ % 2 == 0;
    for (const bool withPassword : {lockedFirst, !lockedFirst}) {
        for (const auto& table : tables) {
            // The last test drops tables of the wrong kind: an empty password equals
            // `withPassword` when a locked table is wanted but this one is open, or the reverse. A
            // table without players is passed over because the invitation needs a host.
            if (table.playing || full(table) || table.players.empty() || table.password.empty() == withPassword) continue;
            if (visit.leftTable == std::pair{channel, table.number}) continue;
            const Seat& host = table.players.front();
            session.send(Msg(kInRoom).byte(kInviteJoinRoom).utf(host.name).i32(channel).i32(table.number)
                             .utf(shownName(table)).i32(host.level).byte(withPassword ? 1 : 0));
            return;
        }
    }
}

// Each refusal returns before seat() is reached, so a player who is turned down keeps the place he
// had. The order decides which reason he hears: a table that is both playing and full reports the
// battle.
void joinBoard(Session& session, Message& request) {
    const std::int32_t channel = request.readInt();
    const std::int32_t number = request.readInt();
    const std::string password = request.readUTF();
    Table* table = findTable(channel, number);
    if (!table)
        return refuse(session, words("Table " + std::to_string(number) + " is not open.",
                                     "Bàn " + std::to_string(number) + " chưa mở."));
    if (table->playing) return refuse(session, words("A battle is under way at this table.", "Bàn này đang trong trận đấu."));
    if (full(*table)) return refuse(session, words("This table is full.", "Bàn này đã đủ người."));
    if (!table->password.empty() && password != table->password) return refuse(session, words("Wrong password.", "Sai mật khẩu."));
    seat(session, channel, *table);
}

void createRoom(Session& session, Message& request) {
    const std::int32_t channel = request.readInt();
    std::string name = request.readUTF();
    const std::string password = request.readUTF();
    if (name.empty()) name = "Velkor";
    auto& tables = tablesOf(channel);
    Table table;
    // One above the highest number in use, so no two tables of a channel share a number: the
    // seeded game channel with tables 1 to 6 gives 7.
    for (const auto& other : tables) table.number = std::max(table.number, other.number);
    ++table.number;
    table.name = name;
    table.password = password;
    table.mapId = channel == kBossChannel ? 7 : 1;
    table.madeByPlayer = true;
    tables.push_back(table);
    // Sent before the seating, so that the client knows the new number when the join answer
    // arrives.
    session.send(Msg(kInRoom).byte(kCreateRoom).i32(table.number));
    // The game channel seats its maker at once; the boss list joins its new table itself.
    if (channel != kBossChannel) seat(session, channel, tables.back());
}

void quickJoin(Session& session, Message& request) {
    const std::int32_t channel = request.readInt();
    for (auto& table : tablesOf(channel)) {
        if (table.playing || full(table) || !table.password.empty()) continue;
        // Takes the first fitting table in list order and leaves the loop at once; seating can
        // change the vector being walked, so the loop must not go on after it.
        return seat(session, channel, table);
    }
    refuse(session, words("No free table: make one!", "Không còn bàn trống: hãy tạo một bàn!"));
}

// Only the table's owner may change it, and the answer goes to him alone. An empty password opens
// the table again, since joining and the list both test for emptiness.
void setPassword(Session& session, Message& request) {
    const std::int32_t channel = request.readInt();
    const std::int32_t number = request.readInt();
    const std::string password = request.readUTF();
    Table* table = findTable(channel, number);
    if (!table || table->ownerId != session.player) {
        session.send(Msg(kInRoom).byte(kSetPassword).byte(0));
        return;
    }
    table->password = password;
    session.send(Msg(kInRoom).byte(kSetPassword).byte(1).utf(password));
}

void leaveLobby(Session& session, Message&) {
    unseat(session);
    // unseat() resets the count only for a player who was sitting, so one who leaves from the list
    // itself needs this. The visit stays, and with it the turn of the invitations and the last
    // table left.
    visits()[session.number()].lists = 0;
}

void leaveBoard(Session& session, Message&) { unseat(session); }

// Gives everyone the same answer without looking at the account, as each character holds the
// passport.
void checkPassport(Session& session, Message&) {
    session.send(Msg(46).byte(24).byte(1).i32(characters::kPassportItemId).i32(1));
}

const Area lobbyArea([](World& world) {
    world.on(7, boardList);
    world.on(15, leaveBoard);
    world.on(kInRoom, kJoinBoard, joinBoard);
    world.on(kInRoom, kSetPassword, setPassword);
    world.on(kInRoom, kCreateRoom, createRoom);
    world.on(kInRoom, kQuickJoin, quickJoin);
    world.on(kInRoom, kLeaveLobby, leaveLobby);
    world.on(46, 24, checkPassport);
    world.onClosed([](Session& session) {
        // Must come before the erase: unseat() reads the visit to learn which table to free, and
        // the others there are told.
        unseat(session);
        visits().erase(session.number());
    });
});

}  // namespace

// The pointer leads into the channel's vector and holds only until a table of that channel is
// added or erased. Look the table up again by number instead of keeping it.
Table* findTable(std::int32_t channel, std::int32_t number) {
    for (auto& table : tablesOf(channel))
        if (table.number == number) return &table;
    return nullptr;
}

// Searches the game channel first and returns the first match, so a player seeded in both channels
// is found at his game table. It covers computer players too, as it reads the seats and not the
// visits.
const Seat* seatOfPlayer(std::int32_t playerId) {
    for (const std::int32_t channel : {kGameChannel, kBossChannel})
        for (const auto& table : tablesOf(channel))
            for (const auto& seat : table.players)
                if (seat.id == playerId) return &seat;
    return nullptr;
}

// Returns nullptr for a session that is not seated. `channel` may be null and is left untouched in
// that case, so callers give it a starting value.
Table* tableOf(const Session& session, std::int32_t* channel) {
    const auto found = visits().find(session.number());
    if (found == visits().end() || !found->second.seatedAt) return nullptr;
    const auto [at, number] = *found->second.seatedAt;
    if (channel) *channel = at;
    return findTable(at, number);
}

std::vector<std::pair<std::int32_t, Table*>> seatedTables() {
    std::vector<std::pair<std::int32_t, Table*>> found;
    for (const auto& [number, visit] : visits()) {
        if (!visit.seatedAt || !World::instance().session(number)) continue;
        Table* at = findTable(visit.seatedAt->first, visit.seatedAt->second);
        if (!at) continue;
        // Two sessions at one table would otherwise list it twice. Tables where only computer
        // players sit do not appear, since the search starts from the visits.
        const bool listed = std::any_of(found.begin(), found.end(), [at](const auto& entry) { return entry.second == at; });
        if (!listed) found.emplace_back(visit.seatedAt->first, at);
    }
    return found;
}

std::vector<Session*> sessionsAt(std::int32_t channel, const Table& table) {
    std::vector<Session*> sessions;
    for (const auto& [number, visit] : visits()) {
        if (!visit.seatedAt || *visit.seatedAt != std::pair{channel, table.number}) continue;
        if (Session* session = World::instance().session(number)) sessions.push_back(session);
    }
    return sessions;
}

void tell(std::int32_t channel, const Table& table, const Message& message, int except) {
    for (Session* session : sessionsAt(channel, table))
        if (session->number() != except) session->send(message);
}

// Builds the message anew for each listener while a Speaking for his session is in scope. Text in
// the listener's language therefore has to be made inside `make`; a string captured ready-made
// would be the same for everyone.
void tellEach(std::int32_t channel, const Table& table, const std::function<Message()>& make, int except) {
    for (Session* session : sessionsAt(channel, table)) {
        if (session->number() == except) continue;
        const Speaking speaking(*session);
        session->send(make());
    }
}

const std::string& shownName(const Table& table) {
    // Tables made by players have no Vietnamese name, so the name their maker typed is shown in
    // both languages.
    return speaksVietnamese() && !table.vietnameseName.empty() ? table.vietnameseName : table.name;
}

Message teams(std::int32_t channel, const Table& table) {
    std::vector<table::TeamEntry> entries;
    for (const auto& seat : table.players) entries.push_back({seat.id, seat.team, seat.stone, seat.gold});
    return table::teamInfo(channel, table.number, entries);
}

// Overwrites the team and readiness the caller put in the seat. A full table returns false and
// stays as it was; whether a battle is running is for the caller to check.
bool addComputerPlayer(std::int32_t channel, Table& table, Seat seat) {
    if (full(table)) return false;
    seat.team = emptierTeam(channel, table);
    seat.ready = false;
    table.players.push_back(seat);
    joined(channel, table, seat, 0);
    return true;
}

// The visit is cleared first, so the removed player does not get the message that he left; a
// caller who wants him to know must tell him separately. If he was the last at a table made by a
// player, that table is erased, and `table` must not be used after the call.
void removePlayer(std::int32_t channel, Table& table, std::int32_t playerId) {
    for (auto& [number, visit] : visits()) {
        if (!visit.seatedAt || *visit.seatedAt != std::pair{channel, table.number}) continue;
        const Session* session = World::instance().session(number);
        if (session && session->player == playerId) visit.seatedAt.reset();
    }
    getUp(channel, table.number, playerId);
}

// Both go together, since a visit left behind would point at a table number in a freshly seeded
// channel where its player has no seat.
void reset() {
    channels().clear();
    visits().clear();
}

}  // namespace tavix::standin::lobby
