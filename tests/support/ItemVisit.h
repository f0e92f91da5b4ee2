#pragma once
// What the end-to-end visits to the item screens (the shop and the bag, the workshop) share: the
// visiting character's items' pictures served as the resource update downloads them, the game
// server's answers on the way to the town for that character and what it owns, the script lines
// that log it in and wait for the town, and the requests of that way, as a road's start.

#include "support/RequestRoad.h"
#include "support/ResourceHost.h"
#include "support/ScriptedGameServer.h"
#include "support/ShopMessages.h"
#include "support/TownMessages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tavix::testing::item_visit {

// The stand-in's pictures of the items `ids` (their parts in the pose grid, cut files, avatar
// layers and pictures), served by `host` from a folder of their own, removed when this goes.
class ItemPictures {
public:
    ItemPictures(ResourceHost& host, const std::vector<int>& ids);
    ~ItemPictures();
    ItemPictures(const ItemPictures&) = delete;
    ItemPictures& operator=(const ItemPictures&) = delete;

private:
    std::filesystem::path folder_;
};

// Answers one request of the login road, the town's load chain or the own character for
// `character`, whose base stats are `base` and who owns `owned`; false for any other request.
bool answerTownRoad(ScriptedGameServer::Connection& connection, const Message& request, const town::Character& character,
                    const shop::ItemStats& base, const std::vector<shop::Owned>& owned);

// The script from the start up to the town built, logging in as `name`.
std::string loginScript(const std::string& name);

// The requests of that way, field by field where the road's own tests do not check them.
std::vector<ExpectedRequest> townRoad(int playerId);

}  // namespace tavix::testing::item_visit
