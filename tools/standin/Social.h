#pragma once
// The stand-in's social world (Social.cpp): the stand-in players around every account. Other
// areas (the flea market's sellers and trade partners, the players a table's owner may invite)
// meet the same players through this.

#include "standin/Accounts.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavix::standin::social {

struct Neighbour {
    std::int32_t id = 0;
    std::string name;
    bool online = false;
};

std::vector<Neighbour> neighbours();  // the stand-in players, in a fixed order

// A stand-in player who is online now, as the account sees him.
struct OnlinePlayer {
    std::int32_t id = 0;
    std::string name;
    std::string avatar;  // gender, then gear type and item id pairs
    std::int32_t level = 1;
    std::int64_t stone = 0, gold = 0;
    bool isFriend = false;  // the account's confirmed friend
};
std::vector<OnlinePlayer> onlinePlayers(Account& account);

}  // namespace tavix::standin::social
