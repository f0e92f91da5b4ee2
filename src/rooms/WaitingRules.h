#pragma once
// The waiting rooms' rules, apart from the screens that show them: who sits in which of the four
// seats after the server's team information, whether the owner may start, where a touch finds a
// figure or the other half of the table, where the player menu, the player card and a speech
// bubble go beside a figure, and what a typed bet comes to.
//
// Seats 0 and 1 are team 0's (the left half of a normal table), 2 and 3 team 1's; a boss table
// has no teams and seats its players side by side. -1 marks an empty seat.

#include "platform/engine/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::rooms::waiting {

constexpr std::int32_t kEmpty = -1;
using Seats = std::array<std::int32_t, 4>;
constexpr Seats kNoSeats{kEmpty, kEmpty, kEmpty, kEmpty};

// A present player of the table as the rules see him, in the server's list order.
struct TablePlayer {
    std::int32_t id = kEmpty;
    std::int32_t team = 0;  // 0 team 0; any other value team 1
    bool ready = false;
};

// The seats of a normal table after a team information message. A player who stays in his team
// keeps his seat; everyone else (a newcomer, or a player who changed team) takes the first seat of
// his team that is free in the new table, in list order; with none free he is not seated. So no
// seat ever holds two players. A team value other than 0 and 1 seats nobody.
Seats seatTeams(const Seats& before, const std::vector<TablePlayer>& players);

// The seats of a boss table: whoever holds a seat and is still present keeps it, a newcomer takes
// the lowest free seat; with none free he is not seated. Nobody moves when another player leaves.
Seats seatBoss(const Seats& before, const std::vector<TablePlayer>& players);

// Whether the first seat of `team` (0 or 1) is held by a player present in `players`.
bool firstSeatHeld(const Seats& seats, int team, const std::vector<TablePlayer>& players);

// The seat a player holds, -1 for none.
int seatOf(const Seats& seats, std::int32_t playerId);

// Whether the owner may start. Every present player but the owner must be ready (the first who is
// not stops the walk); a normal table also needs both teams equal, counting every entry by its
// team, the owner's included, so the owner never starts alone or with unequal teams there. A boss
// table has no team count: its owner may start alone.
enum class StartVerdict { Start, NotAllReady, UnequalTeams };
StartVerdict mayStart(const std::vector<TablePlayer>& players, std::int32_t ownerId, bool countTeams);
// The text key that says why not; nullptr for a start.
const char* refusalKey(StartVerdict verdict);

// Where a touch finds a figure at `position` (its bottom-left corner) of `content` size: the
// figure's box pulled in by `rate` of its width on each side and of its height at the bottom and
// the top.
platform::Rect touchBox(platform::Point position, platform::Size content, float rate);
// The half of the table a team change is asked from: the half that does not hold the own figure's
// centre; nothing without an own figure.
std::optional<platform::Rect> otherSide(std::optional<float> ownCentreX);

// The player menu's top-left corner beside a figure at `position` (game view coordinates).
platform::Point menuPoint(platform::Point position, bool boss);
// The player card's frame for a figure at `position` of `width`: centred 15 points left of the
// figure (a boss table: 70 points left of its centre) and kept on the screen, its top on the
// screen's bottom edge so that it rises into view. `card` is the card's size. A boss table keeps
// it from the right edge only when `clampRight` (a card is up already).
platform::Rect cardFrame(std::optional<platform::Point> position, float width, platform::Size card, bool boss,
                         bool clampRight);
// A speech bubble's top-left corner beside a figure at `position`: to its right when it faces
// right (mirrored), 65 points further left when it does not; never above `top` (the button
// bar's foot, so that the table's bet beside its coin stays in sight).
platform::Point bubblePoint(platform::Point position, bool mirrored, float top = 0);

// What a typed bet comes to. The gold field counts when it holds anything, else the stone field;
// both empty clear the bet in the table's kind. An amount is read the lenient way (leading blanks,
// a sign, the digits up to the first other character; none read 0) but only what the price rule
// offers is taken (core/model/Money.h: 0 to 2,147,483,647): a negative one is refused like one
// below the smallest bet, a larger one with the line naming the largest amount. A non-zero amount
// below the smallest bet of its currency, or above the player's balance in it, is refused with the
// line the dialog shows.
struct BetLimits {
    std::int32_t minGold = 0, minStone = 0;
    std::int64_t gold = 0, stone = 0;  // the player's balances
    std::int32_t storedKind = 0;       // the table's bet currency: 1 gold, 0 stone
};
struct BetChoice {
    bool send = false;
    std::int8_t kind = 0;  // 1 gold, 0 stone
    std::int32_t amount = 0;
    std::string error;  // the refusal's line when nothing is sent
};
BetChoice chooseBet(std::string_view goldText, std::string_view stoneText, const BetLimits& limits);

// The index of the map with `mapId` in a list of map ids, or nullopt.
std::optional<std::size_t> mapIndex(const std::vector<std::int32_t>& mapIds, std::int32_t mapId);

}  // namespace tavix::rooms::waiting
