#pragma once
// The game server's answers of the flea market, the trade and the payments, built field by
// field in wire order: the listings of a kind, the answers to listing, withdrawing and buying,
// the sale notice, every trade message, the payment options, the card result and the in-app
// result. Shared by the end-to-end tests and the stand-in's world.

#include "support/ScriptedGameServer.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavix::testing::market {

// The six stats in the order items carry them: attack, defend, accuracy, strength, hp, evade.
using Stats = std::array<std::int32_t, 6>;

struct Goods {
    std::int32_t imageId = 0;  // the catalogue id whose pictures it shows
    std::int32_t type = 0;     // 0 staff, 1 clothes, 2 hat, 3 hair, 4 magic stone
    std::string name;
    std::int32_t gender = -1;  // 1 male, 0 female, -1 both
    std::int32_t level = 0;
    Stats stats{};
    std::int32_t stars = 0;    // strengthen level
    std::int32_t count = 1;    // a magic stone's stack
    std::int32_t price = 0;    // an owned copy's price (the stone a sale of one brings)
};

struct Listing {
    std::int32_t id = 0;  // the listed copy's inventory id: it is bought and withdrawn by it
    std::int32_t sellerId = 0;
    std::string sellerName;
    std::int32_t gold = 0;
    std::int32_t stone = 0;
    Goods goods;
    std::string description;
};

// ---- flea market (126)
Msg listings(std::int8_t type, const std::vector<Listing>& listings);  // 126/56
Msg listingsRefused(const std::string& reason);
Msg listed(std::int32_t inventoryId);     // 126/53
Msg withdrawn(std::int32_t inventoryId);  // 126/54
Msg listingRefused(std::int8_t subCommand, const std::string& reason);
// 126/55: the bought copy (its new inventory id) and the price paid.
Msg bought(std::int32_t inventoryId, const Goods& goods, std::int32_t gold, std::int32_t stone);
Msg buyRefused(const std::string& reason);
Msg sold(std::int32_t inventoryId, const std::string& notice, std::int32_t gold, std::int32_t stone);  // 126/57

// ---- trade (126)
Msg tradeAsked(std::int32_t key);  // 126/60 accepted
Msg tradeAskRefused();
Msg invitation(std::int32_t key, std::int32_t inviterId, const std::string& text);  // 126/65
Msg tradeOpened(std::int32_t key, std::int32_t idA, const std::string& nameA, std::int32_t idB,
                const std::string& nameB);  // 126/61
// 126/62: an offer confirmed; the item's fields follow for a real item of the partner only
// (`withItem`), as the server sends them to the other side.
Msg offerConfirmed(std::int32_t playerId, std::int64_t gold, std::int64_t stone, std::int32_t inventoryId,
                   const Goods* withItem);
Msg offerWithdrawn(std::int32_t playerId);
Msg tradeConfirmed(std::int32_t playerId);  // 126/63
Msg tradeLeft(std::int32_t key);            // 126/64
// 126/66: the player's new balances, the item received (inventory id -1: none), the item given.
Msg tradeDone(std::int64_t gold, std::int64_t stone, std::int32_t receivedId, const Goods* received,
              std::int32_t givenId, std::int32_t amount);

// ---- payments
Msg paymentOptions(std::int8_t kind, const std::string& json);  // 123
Msg cardResult(const std::string& text);                         // 71
Msg inAppResult(std::int8_t result);                             // 125

}  // namespace tavix::testing::market
