/*
 * Works out seats, start permission, positions and bets as functions that keep no state:
 * everything comes in as arguments and the answer goes back by value. The two seating functions
 * take the previous seats and return the new ones, so the caller must pass the last result in
 * again for players to keep their places. The position functions work in a fixed 480 by 320 space
 * whose y grows downward.
 */
#include "rooms/WaitingRules.h"

#include "core/model/Money.h"
#include "rooms/RoomText.h"
#include "views/TextFormat.h"

#include <algorithm>

namespace tavix::rooms::waiting {

using platform::Point;
using platform::Rect;
using platform::Size;

namespace {

constexpr float kScreenWidth = 480;
constexpr float kScreenHeight = 320;
constexpr float kHalf = 240;

// The kEmpty test keeps an empty seat from counting as held when the list itself has an entry with
// id -1.
bool present(const std::vector<TablePlayer>& players, std::int32_t id) {
    return id != kEmpty && std::any_of(players.begin(), players.end(), [id](const TablePlayer& p) { return p.id == id; });
}

}  // namespace

// Two passes over the list. With {5, 7, -1, -1} before and the list 7 (team 0), 9 (team 0), 5
// (team 1), the first pass keeps 7 in seat 1, the second puts 9 in seat 0 and 5 in seat 2: {9, 7,
// 5, -1}.
Seats seatTeams(const Seats& before, const std::vector<TablePlayer>& players) {
    Seats seats = kNoSeats;
    std::vector<const TablePlayer*> movers;
    // First whoever stays in his team keeps his seat, so no newcomer can take it before him.
    for (const TablePlayer& player : players) {
        if (player.id == kEmpty) continue;
        // Also guards the indexing below: team 2 would give seat 4, past the end of the array.
        if (player.team != 0 && player.team != 1) continue;  // seats nobody
        const int first = 2 * player.team;
        const bool stays = std::find(seats.begin(), seats.end(), player.id) == seats.end() &&
                           (before[first] == player.id || before[first + 1] == player.id);
        if (stays) {
            seats[before[first] == player.id ? first : first + 1] = player.id;
        } else {
            movers.push_back(&player);
        }
    }
    for (const TablePlayer* player : movers) {
        if (std::find(seats.begin(), seats.end(), player->id) != seats.end()) continue;  // listed twice
        const int first = 2 * player->team;
        // Ids in the new seats all come from the list, so this is true just while the team's first
        // seat is still empty.
        if (!firstSeatHeld(seats, player->team, players)) {
            seats[first] = player->id;
        } else if (seats[first + 1] == kEmpty) {
            seats[first + 1] = player->id;
        }  // the team is full: he is not seated
    }
    return seats;
}

Seats seatBoss(const Seats& before, const std::vector<TablePlayer>& players) {
    Seats seats = before;
    // Seats are freed before newcomers are placed: {3, 8, 4, -1} with players 3, 4 and 9 loses 8
    // and gives 9 seat 1, so {3, 9, 4, -1}.
    for (auto& seat : seats)
        if (!present(players, seat)) seat = kEmpty;
    for (const TablePlayer& player : players) {
        if (player.id == kEmpty || seatOf(seats, player.id) >= 0) continue;
        const auto free = std::find(seats.begin(), seats.end(), kEmpty);
        if (free != seats.end()) *free = player.id;
    }
    return seats;
}

bool firstSeatHeld(const Seats& seats, int team, const std::vector<TablePlayer>& players) {
    return present(players, seats[std::size_t(2 * team)]);
}

int seatOf(const Seats& seats, std::int32_t playerId) {
    // Without this, a search for kEmpty would return the first free seat.
    if (playerId == kEmpty) return -1;
    const auto found = std::find(seats.begin(), seats.end(), playerId);
    return found == seats.end() ? -1 : int(found - seats.begin());
}

StartVerdict mayStart(const std::vector<TablePlayer>& players, std::int32_t ownerId, bool countTeams) {
    int teams[2] = {0, 0};
    for (const TablePlayer& player : players) {
        if (player.id != kEmpty && player.id != ownerId && !player.ready) return StartVerdict::NotAllReady;
        ++teams[player.team == 0 ? 0 : 1];
    }
    // Reached only when nobody is unready. An owner with one ready opponent counts 1 to 1 and
    // starts; alone he counts 1 to 0 and is refused.
    if (countTeams && teams[0] != teams[1]) return StartVerdict::UnequalTeams;
    return StartVerdict::Start;
}

const char* refusalKey(StartVerdict verdict) {
    switch (verdict) {
        case StartVerdict::NotAllReady: return "WAITING_NOT_ALL_READY";
        case StartVerdict::UnequalTeams: return "start_not_enough_player";
        case StartVerdict::Start: break;
    }
    return nullptr;
}

Rect touchBox(Point position, Size content, float rate) {
    const float w = content.width, h = content.height;
    return Rect(position.x + w * rate / 2, position.y + h * rate, w - 2 * w * rate, h - 2 * h * rate);
}

std::optional<Rect> otherSide(std::optional<float> ownCentreX) {
    if (!ownCentreX) return std::nullopt;
    // A centre at exactly 240 counts as the right half, so the left one is returned.
    if (*ownCentreX < kHalf) return Rect(kHalf, 0, kHalf, kScreenHeight);
    return Rect(0, 0, kHalf, kScreenHeight);
}

Point menuPoint(Point position, bool boss) {
    if (boss) return {position.x, position.y + 50};
    return {position.x < kHalf ? position.x + 8 : position.x, position.y + 35};
}

Rect cardFrame(std::optional<Point> position, float width, Size card, bool boss, bool clampRight) {
    float x = 0;
    if (position) {
        const float centre = position->x + width / 2;
        if (boss) {
            x = std::max(0.0f, centre - 70);
            if (clampRight) x = std::min(x, kScreenWidth - card.width);
        } else {
            // A figure at x 100, 60 wide, with a card 200 wide gives 130 - 100 - 15 = 15. The
            // clamp needs a card no wider than the screen.
            x = std::clamp(centre - card.width / 2 - 15, 0.0f, kScreenWidth - card.width);
        }
    }
    return Rect(x, kScreenHeight, card.width, card.height);
}

Point bubblePoint(Point position, bool mirrored, float top) {
    // A figure at (100, 60) gets (145, 77) mirrored and (80, 77) otherwise; a top of 90 moves
    // either down to y 90.
    Point at{position.x + 45, std::max(position.y + 17, top)};
    if (!mirrored) at.x -= 65;
    return at;
}

BetChoice chooseBet(std::string_view goldText, std::string_view stoneText, const BetLimits& limits) {
    BetChoice choice;
    const bool gold = !goldText.empty();
    if (!gold && stoneText.empty()) {
        choice.send = true;
        choice.kind = std::int8_t(limits.storedKind);
        return choice;
    }
    // Gold wins when both fields are filled. With a minimum of 100 and a balance of 500, "50" and
    // "600" are refused, while "0" and "300" are sent.
    const std::int64_t typed = leadingInteger64(gold ? goldText : stoneText);
    const std::int32_t minimum = gold ? limits.minGold : limits.minStone;
    const std::int64_t balance = gold ? limits.gold : limits.stone;
    if (typed < 0 || (typed != 0 && typed < minimum)) {
        choice.error = views::formatKey(gold ? "BET_NOTIFICATION_LIMIT_GOLD" : "BET_NOTIFICATION_LIMIT_STONE", {minimum});
        return choice;
    }
    // Checked before the balance, so an oversized amount gets its own message, and the narrowing
    // to 32 bits below cannot overflow.
    if (!isOfferedPrice(typed)) {  // past what any amount may be
        choice.error = views::formatKey("AMOUNT_TOO_LARGE", {kMostOfferedPrice});
        return choice;
    }
    if (typed != 0 && typed > balance) {
        choice.error = views::formatKey(gold ? "BET_NOTIFICATION_NOT_ENOUGH_GOLD" : "BET_NOTIFICATION_NOT_ENOUGH_STONE", {});
        return choice;
    }
    choice.send = true;
    choice.kind = gold ? 1 : 0;
    choice.amount = std::int32_t(typed);
    return choice;
}

std::optional<std::size_t> mapIndex(const std::vector<std::int32_t>& mapIds, std::int32_t mapId) {
    const auto found = std::find(mapIds.begin(), mapIds.end(), mapId);
    if (found == mapIds.end()) return std::nullopt;
    return std::size_t(found - mapIds.begin());
}

}  // namespace tavix::rooms::waiting
