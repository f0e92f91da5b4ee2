#pragma once
// The stand-in's social world (Social.cpp): the stand-in players around every account. Other
// areas (the flea market's sellers and trade partners) meet the same players through this.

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

}  // namespace tavix::standin::social
