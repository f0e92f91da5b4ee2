// The stand-in's social world: a handful of stand-in players around the account (two friends,
// one online and one not, a friend request with its greeting, and others met in the rankings
// and the search), private conversations with them and the inbox made from those, the four
// rankings, player profiles by id and by name, joining a friend's table, and world chat, where a
// stand-in player answers every line. Each account keeps its friends and conversations in its
// "social" area; a new account starts with the game's welcome letter and a line from a friend.
// The first opening of the social screen brings five speakers into the bag (the shop sells
// more); each world line spends one.

#include "core/model/AvatarString.h"
#include "net/FeedbackAccount.h"
#include "standin/Accounts.h"
#include "standin/Characters.h"
#include "standin/Lobby.h"
#include "standin/Shop.h"
#include "standin/Social.h"
#include "standin/WaitingRoom.h"
#include "support/TownMessages.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

namespace town = testing::town;

// Catalogue id of the speaker: the first opening of the online friends list gives it, and
// worldMessage uses it up, so both must name the same item.
constexpr std::int32_t kSpeakerItemId = 240;  // the world's speaker, a stacked item of the bag
constexpr std::int32_t kSpeakerGift = 5;
constexpr std::int8_t kGiftOccasion = 1;

// One row of the fixed cast. The win rate is given by hand, not computed from wins and losses.
// Both replies are stored because the language is picked by words() when the answer is made.
struct StandinPlayer {
    std::int32_t id;
    const char* name;
    const char* avatar;  // gender, then gear type and item id pairs
    std::int32_t level;
    bool online;
    std::int64_t stone, gold;
    float winRate;
    std::int32_t wins, losses;
    const char* reply;    // what the player answers to a private line
    const char* replyVi;  // the same in Vietnamese
};

// hair 3, clothes 1, hat 2, staff 0 (tools/world/world.json)
const std::vector<StandinPlayer>& players() {
    // Built once and never changed afterwards, so the pointers that player() and playerNamed()
    // hand out stay valid for the rest of the run. The order matters as well: worldMessage picks
    // dora by her position, and neighbours() passes the order on.
    static const std::vector<StandinPlayer> list{
        {2001, "ann", "0_3_16_1_34_2_66_0_83", 25, true, 42000, 310, 61.5f, 123, 77,
         "The arena opens at eight, see you there!", "Đấu trường mở cửa lúc tám giờ, hẹn gặp ở đó!"},
        {2002, "bob", "1_3_13_1_33_2_65_0_81", 9, false, 3100, 12, 40.25f, 16, 24, "Back later, I am away.",
         "Mình đi vắng, lát nữa quay lại."},
        {2003, "cid", "1_3_17_1_39_2_67_0_84", 12, true, 8800, 45, 52.0f, 26, 24, "Thanks for writing!",
         "Cảm ơn bạn đã nhắn tin!"},
        {2004, "dora", "0_3_22_1_44_2_76_0_87", 31, true, 96000, 1280, 72.75f, 291, 109, "Good luck at the gate!",
         "Chúc bạn may mắn ở cổng boss!"},
        {2005, "eli", "1_3_21_1_41_2_73_0_91", 18, true, 15500, 88, 49.5f, 99, 101, "Shall we trade later?",
         "Lát nữa mình giao dịch nhé?"},
    };
    return list;
}

// Finds a player by id with a plain scan. Null means the id is not one of the cast; it may still
// be the account itself, the feedback account or someone met at a table, so callers decide what
// null means.
const StandinPlayer* player(std::int32_t id) {
    for (const auto& p : players())
        if (p.id == id) return &p;
    return nullptr;
}

// Exact match, case included: "ann" is found, "Ann" is not.
const StandinPlayer* playerNamed(const std::string& name) {
    for (const auto& p : players())
        if (name == p.name) return &p;
    return nullptr;
}

// Milliseconds since the system clock's epoch, the unit of each stored line's "time".
std::int64_t now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The account's own id is tried first, then the feedback account, then the cast. An id that fits
// none of them gives an empty name, so a line can still be written out.
std::string nameOf(std::int32_t id, const Account& account) {
    if (id == account.id) return account.name;
    if (FeedbackAccount::isFeedbackAccount(id)) return FeedbackAccount::name();
    const StandinPlayer* p = player(id);
    return p ? p->name : "";
}

// ---- what an account keeps: {"friends": {"id": type}, "lines": [...], "nextId": n, "speakers": bool}

nlohmann::json& social(Account& account) {
    // Returns the account's social area, filling it first if it is missing or has no "friends".
    // The handlers reach the stored data through here, so they can rely on the keys being there.
    // The result is a reference into the account: changes made through it are kept in memory at
    // once, but need accounts::save() to last.
    auto& area = account.areas["social"];
    if (!area.is_object() || !area.contains("friends")) {
        // The first lines are dated back: the welcome an hour ago and ann's line a minute after
        // it, so both come before anything written from now on.
        const std::int64_t start = now() - 3600 * 1000;
        // Friend types are 2 for a confirmed friend and 1 for a request waiting for an answer. The
        // keys are strings because JSON object keys have to be. The two greetings are stored as
        // text, so they stay in the language spoken when the area was made.
        area = {{"friends", {{"2001", 2}, {"2002", 2}, {"2003", 1}}},
                {"lines",
                 {{{"id", 1}, {"from", FeedbackAccount::id()}, {"to", account.id},
                   {"text", words("Welcome to the town, " + account.name + "! The arena is the place to start.",
                                  "Chào mừng " + account.name + " đến thị trấn! Hãy bắt đầu ở đấu trường.")},
                   {"time", start}, {"read", false}},
                  {{"id", 2}, {"from", 2001}, {"to", account.id}, {"text", words("Hi! Fancy a battle later?", "Chào bạn! Lát nữa đánh một trận nhé?")},
                   {"time", start + 60 * 1000}, {"read", false}}}},
                {"nextId", 3},
                {"speakers", false}};
        accounts::save();
    }
    return area;
}

// The account's tie to a player: 2 a friend, 1 a request waiting, 0 when the id has no entry.
std::int8_t relation(Account& account, std::int32_t id) {
    const auto& friends = social(account)["friends"];
    const auto found = friends.find(std::to_string(id));
    return found == friends.end() ? std::int8_t{0} : found->get<std::int8_t>();
}

// The other side of a line, whichever way it went. For account 7, a line from 7 to 2001 and one
// from 2001 to 7 both give 2001, which is what groups them into one conversation.
std::int32_t partnerOf(const nlohmann::json& line, std::int32_t me) {
    return line["from"].get<std::int32_t>() == me ? line["to"].get<std::int32_t>() : line["from"].get<std::int32_t>();
}

// One private line as the messages carry it: [msgId][fromId][fromName][toId][toName][text][read][time].
void writeLine(Msg& m, const nlohmann::json& line, const Account& account) {
    const auto from = line["from"].get<std::int32_t>(), to = line["to"].get<std::int32_t>();
    m.i32(line["id"].get<std::int32_t>()).i32(from).utf(nameOf(from, account)).i32(to).utf(nameOf(to, account));
    m.utf(line["text"].get<std::string>()).byte(line["read"].get<bool>() ? 1 : 0).i64(line["time"].get<std::int64_t>());
}

// Appends a line under the next id, saves, and returns the stored line. The reference points into
// the "lines" array, so use it before the next addLine, which may move the array's elements.
// Appending also keeps the lines in the order they were written, which inbox relies on to find the
// latest.
nlohmann::json& addLine(Account& account, std::int32_t from, std::int32_t to, const std::string& text, bool read) {
    auto& area = social(account);
    const std::int32_t id = area["nextId"].get<std::int32_t>();
    area["nextId"] = id + 1;
    area["lines"].push_back({{"id", id}, {"from", from}, {"to", to}, {"text", text}, {"time", now()}, {"read", read}});
    accounts::save();
    return area["lines"].back();
}

// Builds the profile answer shared by the lookup by id (38) and by name (41); the avatar string
// goes at the end for the name lookup alone. The field order is the message format, so a new field
// cannot simply be put in between.
Msg profile(std::int8_t sub, const StandinPlayer& p, bool withAvatar) {
    Msg m(104);
    m.byte(sub).i32(p.id).i32(AvatarString::parse(p.avatar).isMale() ? 1 : 0).utf(p.name).i32(p.level).i64(p.gold).i64(p.stone);
    // Three of the stats grow with the level and the rest are the same for the whole cast: ann at
    // level 25 shows 145, 115 and 900 + 500 = 1400, then 60, 70 and 40.
    m.i32(120 + p.level).i32(90 + p.level).i32(900 + 20 * p.level).i32(60).i32(70).i32(40);  // attack .. evade
    m.i32(p.wins).i32(p.losses).i32(2).f32(p.winRate);
    for (int i = 0; i < 6; ++i) m.i32(5 + i);  // the extras
    if (withAvatar) m.utf(p.avatar);
    return m;
}

// ---- friends

void friendRecord(Msg& m, const StandinPlayer& p, std::int8_t type) {
    m.i32(p.id).utf(p.name).utf(p.avatar).i32(p.level).byte(type);
    m.utf(type == 1 ? words("Let us team up for the boss gate!", "Cùng lập đội đi cổng boss nhé!") : "").boolean(p.online);
}

// Sends friends and waiting requests together, each with its type. No count goes ahead of the
// entries, so the reader has to go on to the end of the message.
void friendList(Session& session, Message&) {
    Account* account = accounts::of(session);
    if (!account) return;
    Msg m(121);
    m.byte(1);
    for (const auto& [id, type] : social(*account)["friends"].items())
        if (const StandinPlayer* p = player(std::stoi(id))) friendRecord(m, *p, type.get<std::int8_t>());
    session.send(m);
}

// Answers with the entries whose player is online, then hands out the speakers if the account has
// not had them. The list goes out first, so it is sent whether or not there is a gift.
void onlineFriends(Session& session, Message&) {
    Account* account = accounts::of(session);
    if (!account) return;
    Msg m(121);
    m.byte(13);
    for (const auto& [id, type] : social(*account)["friends"].items())
        if (const StandinPlayer* p = player(std::stoi(id)); p && p->online) m.i32(p->id).utf(p->avatar).i32(p->level);
    session.send(m);
    auto& area = social(*account);
    // The flag, not the bag's content, decides: an account that has used up its five speakers gets
    // no more from here.
    if (area["speakers"].get<bool>()) return;
    // The first visit brings speakers for world chat, into the bag like any item.
    const auto given = shop::give(*account, kSpeakerItemId, kSpeakerGift);
    // The flag stays false in this case, so a later visit tries again.
    if (!given) return;  // a world without speakers
    area["speakers"] = true;
    accounts::save();
    session.send(town::itemGranted(kGiftOccasion, given->inventoryId, kSpeakerItemId, given->item.name, kSpeakerGift,
                                   given->shownPrice()));
}

// Answers with the id, whether such a player exists and a text to show. The account's friends are
// left as they are.
void requestFriend(Session& session, Message& request) {
    const std::int32_t id = request.readInt();
    const StandinPlayer* p = player(id);
    const std::string text = p ? words("Your request is on its way to " + std::string(p->name) + ".", "Đã gửi lời mời kết bạn đến " + std::string(p->name) + ".")
                               : words("There is no such player.", "Không có người chơi này.");
    session.send(Msg(121).byte(3).byte(0).i32(id).boolean(p != nullptr).utf(text));
}

void acceptFriend(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t id = request.readInt();
    // Only a waiting request can be accepted. Without this check, any id sent by the client would
    // become a friend; an id with no entry, or one already a friend, gets false and nothing is
    // saved.
    const bool pending = relation(*account, id) == 1;
    if (pending) {
        social(*account)["friends"][std::to_string(id)] = 2;
        accounts::save();
    }
    session.send(Msg(121).byte(4).i32(id).boolean(pending));
}

// Drops a waiting request. A confirmed friend (type 2) is not touched here; that goes through
// removeFriend.
void denyFriend(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t id = request.readInt();
    const bool pending = relation(*account, id) == 1;
    if (pending) {
        social(*account)["friends"].erase(std::to_string(id));
        accounts::save();
    }
    session.send(Msg(121).byte(5).i32(id).byte(pending ? 1 : 0));
}

void removeFriend(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t id = request.readInt();
    // The counterpart of the check in denyFriend: a request still waiting is not removed this way
    // and the answer is false.
    const bool known = relation(*account, id) == 2;
    if (known) {
        social(*account)["friends"].erase(std::to_string(id));
        accounts::save();
    }
    session.send(Msg(121).byte(6).i32(id).boolean(known));
}

// ---- other players

void rankings(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int8_t kind = request.readByte();
    struct Row {
        std::int32_t id;
        std::string name, avatar;
        std::int32_t level;
        std::int64_t stone, gold;
        float winRate;
    };
    std::vector<Row> rows;
    for (const auto& p : players()) rows.push_back({p.id, p.name, p.avatar, p.level, p.stone, p.gold, p.winRate});
    // The account's own row has an empty avatar and a win rate of 0. It is added last, which
    // decides ties in the stable sort below: an account at level 12 comes after cid, who is also
    // at 12.
    rows.push_back({account->id, account->name, "", characters::level(*account), account->stone, account->gold, 0});
    // Kind 0 ranks by level, 3 by stone, 4 by gold, and any other value by win rate. The common
    // double lets one comparison serve them all.
    const auto key = [kind](const Row& r) -> double {
        switch (kind) {
            case 0: return r.level;
            case 3: return double(r.stone);
            case 4: return double(r.gold);
            default: return r.winRate;
        }
    };
    // Highest first. By gold, the cast comes out as dora 1280, ann 310, eli 88, cid 45, bob 12,
    // with the account placed among them.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) > key(b); });
    Msg m(104);
    m.byte(23).byte(kind);
    for (const auto& r : rows) m.i32(r.id).utf(r.name).utf(r.avatar).i32(r.level).i64(r.stone).i64(r.gold).f32(r.winRate);
    session.send(m);
}

void userInfo(Session& session, Message& request) {
    const std::int32_t id = request.readInt();
    const StandinPlayer* p = player(id);
    if (!p) {
        // Someone met at a table, or nobody.
        session.send(waiting_room::profileOf(id).value_or(Msg(104).byte(38).i32(-1)));
        return;
    }
    session.send(profile(38, *p, false));
}

void playerByName(Session& session, Message& request) {
    const StandinPlayer* p = playerNamed(request.readUTF());
    if (!p) {
        session.send(Msg(104).byte(41).i32(-1));
        return;
    }
    session.send(profile(41, *p, true));
}

// A friend's table: ann sits at the lobby's third table of the game channel, which has the
// password "moon"; nobody else is at one.
constexpr std::int32_t kAnnsTable = 3;

// The first message tells whether there is a table: channel, table number and a last byte, which
// is 1 for ann (it goes with the password her table has). Anyone else gets zeros, followed by a
// second message with the reason as text, which names the player if the id is one of the cast.
void joinPlayerRoom(Session& session, Message& request) {
    const StandinPlayer* p = player(request.readInt());
    if (p && p->id == 2001) {
        session.send(Msg(104).byte(39).i32(lobby::kGameChannel).i32(kAnnsTable).byte(1));
        return;
    }
    session.send(Msg(104).byte(39).i32(0).i32(0).byte(0));
    session.send(Msg(10).utf(p ? words(std::string(p->name) + " is not at a table now.", std::string(p->name) + " hiện không ngồi ở bàn nào.")
                               : words("That player is not at a table now.", "Người chơi đó hiện không ngồi ở bàn nào.")));
}

// ---- private messages and the inbox

void history(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t partner = request.readInt();
    Msg m(19);
    m.byte(1).i32(partner);
    for (const auto& line : social(*account)["lines"])
        if (partnerOf(line, account->id) == partner) writeLine(m, line, *account);
    session.send(m);
}

// Sends one stored line by itself, after a 1 that marks it as delivered; sendMessage sends 0 in
// that place when there is nobody to deliver to.
void sendLine(Session& session, const nlohmann::json& line, const Account& account) {
    Msg m(19);
    m.byte(2).byte(1);
    writeLine(m, line, account);
    session.send(m);
}

void sendMessage(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t toId = request.readInt();
    // Fields are read in order, so the name has to be taken off the request even though it is not
    // used; otherwise it would be read as the text.
    request.readUTF();  // the name: the server knows its players
    const std::string text = request.readUTF();
    const StandinPlayer* partner = player(toId);
    if (!partner && !FeedbackAccount::isFeedbackAccount(toId)) {
        session.send(Msg(19).byte(2).byte(0));  // nobody to deliver to
        return;
    }
    // The account's own line is stored as read, since its writer knows it, while the reply below
    // is stored as unread and so counts in the inbox. Each line is sent before the next is added,
    // because addLine's reference may not outlive another append. The feedback account gets the
    // line stored but has no reply to give.
    sendLine(session, addLine(*account, account->id, toId, text, true), *account);
    if (partner) sendLine(session, addLine(*account, toId, account->id, words(partner->reply, partner->replyVi), false), *account);
}

// Folds the lines into one row per partner, then sends two messages: the rows, and the totals of
// unread lines and waiting friend requests. A new account gets two rows with one unread line each,
// then the totals 2 and 1 (cid's request).
void inbox(Session& session, Message&) {
    Account* account = accounts::of(session);
    if (!account) return;
    struct Row {
        const nlohmann::json* latest = nullptr;
        std::int32_t unread = 0;
    };
    // A vector rather than a map keeps the partners in the order in which each first appears in
    // the lines.
    std::vector<std::pair<std::int32_t, Row>> rows;
    for (const auto& line : social(*account)["lines"]) {
        const std::int32_t partner = partnerOf(line, account->id);
        auto found = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == partner; });
        if (found == rows.end()) found = rows.insert(rows.end(), {partner, Row{}});
        // Overwritten on each pass, so the last line of a conversation remains. The pointer leads
        // into the stored array, which must not be changed until the rows have been written.
        found->second.latest = &line;
        if (!line["read"].get<bool>() && line["from"].get<std::int32_t>() == partner) ++found->second.unread;
    }
    Msg m(19);
    m.byte(5).i32(static_cast<std::int32_t>(rows.size()));
    std::int32_t unread = 0;
    for (const auto& [partner, row] : rows) {
        const auto& line = *row.latest;
        m.i32(line["id"].get<std::int32_t>()).i32(partner).utf(nameOf(partner, *account)).utf(line["text"].get<std::string>());
        // The row's read mark is about the whole conversation: 1 when nothing from the partner is
        // unread, whoever wrote the latest line.
        m.byte(row.unread == 0 ? 1 : 0).i64(line["time"].get<std::int64_t>()).i32(row.unread);
        unread += row.unread;
    }
    session.send(m);
    std::int32_t requests = 0;
    for (const auto& [id, type] : social(*account)["friends"].items()) requests += type.get<int>() == 1 ? 1 : 0;
    session.send(Msg(19).byte(4).i32(unread).i32(requests));
}

void readAll(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t partner = request.readInt();
    for (auto& line : social(*account)["lines"])
        if (line["from"].get<std::int32_t>() == partner) line["read"] = true;
    accounts::save();
    session.send(Msg(19).byte(6).i32(partner).byte(1));
}

void deleteMessage(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t id = request.readInt();
    auto& lines = social(*account)["lines"];
    const auto before = lines.size();
    // The size before and after tells the client whether the id existed. The next id is not
    // lowered, so the id of a deleted line is not given out again. `template` is needed because
    // the type of `l` depends on the lambda's parameter.
    lines.erase(std::remove_if(lines.begin(), lines.end(), [&](const auto& l) { return l["id"].template get<std::int32_t>() == id; }),
                lines.end());
    accounts::save();
    session.send(Msg(19).byte(7).i32(id).byte(lines.size() < before ? 1 : 0));
}

// Removes both directions of the conversation, so the partner's row is gone from the next inbox
// too. Friendship is kept apart under "friends" and is not affected.
void deleteAll(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::int32_t partner = request.readInt();
    auto& lines = social(*account)["lines"];
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const auto& l) { return partnerOf(l, account->id) == partner; }),
                lines.end());
    accounts::save();
    session.send(Msg(19).byte(8).byte(1).i32(partner));
}

// ---- world chat: the line comes back, and a stand-in player answers it

void worldMessage(Session& session, Message& request) {
    Account* account = accounts::of(session);
    if (!account) return;
    const std::string text = request.readUTF();
    // Each line spends one speaker of the bag.
    if (!shop::useUp(*account, kSpeakerItemId, 1)) {
        session.send(Msg(10).utf(words("You need a speaker to talk on the world channel.", "Bạn cần một cái loa để nói trên kênh thế giới.")));
        return;
    }
    accounts::save();
    session.send(Msg(111).byte(2).i32(account->id).utf(account->name).utf(text));
    const StandinPlayer& dora = players()[3];
    session.send(Msg(111).byte(2).i32(dora.id).utf(dora.name).utf(words("Anyone for the boss gate tonight?", "Tối nay có ai đi cổng boss không?")));
}

// Ties each pair of message numbers to its handler. The handlers start reading at the first field
// after those two numbers, and most answer under the same pair.
const Area socialArea([](World& world) {
    world.on(121, 1, friendList);
    world.on(121, 3, requestFriend);
    world.on(121, 4, acceptFriend);
    world.on(121, 5, denyFriend);
    world.on(121, 6, removeFriend);
    world.on(121, 13, onlineFriends);
    world.on(104, 23, rankings);
    world.on(104, 38, userInfo);
    world.on(104, 39, joinPlayerRoom);
    world.on(104, 41, playerByName);
    world.on(19, 1, history);
    world.on(19, 2, sendMessage);
    world.on(19, 5, inbox);
    world.on(19, 6, readAll);
    world.on(19, 7, deleteMessage);
    world.on(19, 8, deleteAll);
    world.on(111, 2, worldMessage);
});

}  // namespace

// Copies the whole cast, offline players included, with the online mark for the caller to filter
// by.
std::vector<social::Neighbour> social::neighbours() {
    std::vector<Neighbour> out;
    for (const auto& p : players()) out.push_back({p.id, p.name, p.online});
    return out;
}

std::vector<social::OnlinePlayer> social::onlinePlayers(Account& account) {
    std::vector<OnlinePlayer> online;
    for (const auto& p : players()) {
        if (!p.online) continue;
        // A request still waiting does not count as friendship. For a new account, ann is the one
        // friend here: cid (request), dora and eli come out as false, and bob is left out as
        // offline. Asking for the relation also fills the account's social area if it was not
        // there yet.
        online.push_back({p.id, p.name, p.avatar, p.level, p.stone, p.gold, relation(account, p.id) == 2});
    }
    return online;
}

}  // namespace tavix::standin
