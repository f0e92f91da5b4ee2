#pragma once
// How much of what the server sends the client takes in. A count or a list from the server is
// outside input: whatever it says, a screen lays out no more views, and a store keeps no more
// records, than the game has or a screen can show. The rule everywhere: a count below 0 counts
// as none, a count or a list past its bound keeps what the bound allows (the first records, in
// wire order); a count the rest of its message cannot hold is refused by the reader like a
// message cut short (handlers/WireLists.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tavix::bounds {

inline constexpr int kTableSeats = 4;         // a table seats two or four players, a boss table four
inline constexpr int kBattleFighters = 32;    // a battle's players (a table's four) and its bosses
inline constexpr int kCatalogueItems = 100;   // a catalogue answer: the first 100 items of a type
                                              // (what its request asks for)
inline constexpr int kListRows = 500;         // the rooms, maps, players, rows, cells or lines one
                                              // list answer fills a screen with
inline constexpr int kOwnedItems = 5000;     // the owned items the player's record keeps (the
                                              // bag): ten times the most a list screen lays out,
                                              // far more than any bag holds; under 1 KB an item
                                              // (its record: the grids that show owned items
                                              // make cells for the rows in view only), so at
                                              // most about 5 MB (a bag of 5,000 opened: 3.3 MB
                                              // above one of 3)
inline constexpr int kMapPlans = 16;          // the layers of a battle's map: its backdrop, its
                                              // terrain and a few pieces of scenery
inline constexpr int kWalkSteps = 3600;       // the steps one replayed walk (or push) takes, one a
                                              // frame: a minute, three times the longest turn

// A sum or difference of ints from the server, taken in 64 bits, kept within the int range
// instead of wrapping.
constexpr int withinInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// A count from the server as far as it can be used: 0 below 0, `most` above it.
constexpr int countWithin(std::int64_t count, int most) {
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, most < 0 ? 0 : most));
}

// Keeps the first `most` records of a list from the server.
template <class T>
void keepFirst(std::vector<T>& list, std::size_t most) {
    if (list.size() > most) list.erase(list.begin() + static_cast<std::ptrdiff_t>(most), list.end());
}

}  // namespace tavix::bounds
