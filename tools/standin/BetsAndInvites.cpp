// The stand-in's bets and invitations at a table: the owner of a game-channel table sets its bet
// in gold or stone (checked against his balance; everyone seated hears the new bet), and the
// owner of any table asks for the players he may invite (the stand-in players online now, his
// friends marked) and invites one, who sits down a moment later if the table still has room.
// The bet is settled when the battle ends (WaitingRoom.cpp).

#include "standin/Accounts.h"
#include "standin/Lobby.h"
#include "standin/Social.h"
#include "support/TableMessages.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

namespace table = testing::table;
using lobby::Seat;
using lobby::Table;
using Clock = World::Clock;

using lobby::kInRoom;
constexpr std::int32_t kInvitedIds = 7600;  // a stand-in player seated by invitation: his id plus this
constexpr auto kComingAfter = std::chrono::seconds(2);

std::string currency(std::int8_t kind) { return kind == 1 ? words("gold", "vàng") : words("stone", "đá"); }

// 104/52: room, board, the kind (1 gold, 0 stone) and the amount.
void setBet(Session& session, Message& request) {
    request.readInt();
    request.readInt();
    const std::int8_t kind = request.readByte() == 1 ? 1 : 0;
    const std::int32_t amount = request.readInt();
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    if (!at) return;
    const auto refuse = [&](const std::string& why) {
        session.send(table::betAnswer(false, why, at->betType, at->betMoney));
    };
    if (channel != lobby::kGameChannel) return refuse(words("Boss tables take no bets.", "Bàn săn boss không đặt cược."));
    if (at->ownerId != session.player) return refuse(words("Only the table's owner sets the bet.", "Chỉ chủ bàn mới được đặt cược."));
    const auto owner = std::find_if(at->players.begin(), at->players.end(), [&](const Seat& s) { return s.id == session.player; });
    const std::int64_t balance = owner == at->players.end() ? 0 : kind == 1 ? owner->gold : owner->stone;
    if (amount < 0 || amount > balance) return refuse(words("You cannot stake that much " + currency(kind) + ".",
                                                                     "Bạn không thể cược nhiều " + currency(kind) + " như vậy."));
    at->betType = kind;
    at->betMoney = amount;
    const std::string said = amount == 0 ? words("The table plays without a bet.", "Bàn chơi không đặt cược.")
                                         : words("The table's bet is " + std::to_string(amount) + " " + currency(kind) + ".",
                                                 "Tiền cược của bàn là " + std::to_string(amount) + " " + currency(kind) + ".");
    lobby::tell(channel, *at, table::betAnswer(true, said, kind, amount));
}

// ---- invitations

struct Arrival {
    std::int32_t channel = 0, number = 0;
    social::OnlinePlayer player;
    std::optional<Clock::time_point> due;  // set by the next tick
};

std::vector<Arrival>& arrivals() {
    static std::vector<Arrival> all;
    return all;
}

bool seatedAnywhere(std::int32_t seatId) { return lobby::seatOfPlayer(seatId) != nullptr; }

// 104/43: the online stand-in players not seated anywhere yet.
void invitable(Session& session, Message&) {
    Account* account = accounts::of(session);
    if (!account || !lobby::tableOf(session)) return;
    std::vector<table::Invitable> list;
    for (const auto& p : social::onlinePlayers(*account))
        if (!seatedAnywhere(p.id + kInvitedIds)) list.push_back({p.id, p.name, p.level, p.isFriend});
    session.send(table::invitablePlayers(list));
}

// 104/44: the invited player's id.
void invite(Session& session, Message& request) {
    const std::int32_t invited = request.readInt();
    Account* account = accounts::of(session);
    std::int32_t channel = 0;
    Table* at = lobby::tableOf(session, &channel);
    if (!account || !at || at->ownerId != session.player) return;
    for (const auto& p : social::onlinePlayers(*account)) {
        if (p.id != invited || seatedAnywhere(p.id + kInvitedIds)) continue;
        const bool coming = std::any_of(arrivals().begin(), arrivals().end(), [&](const Arrival& a) { return a.player.id == p.id; });
        if (!coming) arrivals().push_back({channel, at->number, p, std::nullopt});
    }
}

void betsTick(Clock::time_point now) {
    auto& waiting = arrivals();
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (!it->due) it->due = now + kComingAfter;
        if (now < *it->due) {
            ++it;
            continue;
        }
        Table* at = lobby::findTable(it->channel, it->number);
        if (at && !at->playing) {
            Seat seat;
            seat.id = it->player.id + kInvitedIds;
            seat.name = it->player.name;
            seat.level = it->player.level;
            seat.avatar = it->player.avatar;
            seat.gender = it->player.avatar.rfind("1", 0) == 0 ? 1 : 0;
            seat.stone = it->player.stone;
            seat.gold = it->player.gold;
            lobby::addComputerPlayer(it->channel, *at, seat);  // a full table: he stays away
        }
        it = waiting.erase(it);
    }
}

const Area betsAndInvitesArea([](World& world) {
    world.on(kInRoom, 52, setBet);
    world.on(kInRoom, 43, invitable);
    world.on(kInRoom, 44, invite);
    world.onTick(betsTick);
});

}  // namespace
}  // namespace tavix::standin
