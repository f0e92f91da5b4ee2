/*
 * Builds server messages as a command, a sub-command where there is one, and then the fields in
 * wire order. Two private helpers append the shared item fields, so a listing, a bought copy and a
 * traded item carry level and stats alike. Refusals carry a zero or false result and, apart from a
 * refused trade request, a reason text. The fields carry no names or tags, so a changed order or
 * width shifts whatever follows it.
 */
#include "support/MarketMessages.h"

namespace tavix::testing::market {
namespace {

constexpr std::int8_t kMarket = 126;

// The level required, the six stats, the stars, the six extras and the magic (none here).
Msg& requirementAndStats(Msg& m, const Goods& goods) {
    // Eighteen numbers go out in all: 1 level, 6 stats, 1 for the stars, 6 extras and 4 for the
    // magic. The zeros hold their places so that what follows is read from the right position.
    m.i32(goods.level);
    for (const std::int32_t stat : goods.stats) m.i32(stat);
    m.i32(goods.stars);
    for (int extra = 0; extra < 6; ++extra) m.i32(0);
    return m.i32(0).i32(0).i32(0).i32(0);
}

// From the picture on, as a bought copy and a received trade item carry an item.
Msg& placed(Msg& m, const Goods& goods) {
    m.i32(goods.imageId).i32(goods.type).utf(goods.name).i32(0).i32(0).i32(goods.gender).i32(0).i32(0).i32(goods.price);
    return requirementAndStats(m, goods);
}

}  // namespace

Msg listings(std::int8_t type, const std::vector<Listing>& listings) {
    // The count goes before the entries because nothing marks the end of the list; with no
    // listings the message ends after a 0.
    Msg m = Msg(kMarket).byte(56).byte(1).byte(type).i32(static_cast<std::int32_t>(listings.size()));
    for (const Listing& l : listings) {
        // The gender is one byte here but a 32-bit number in placed() and offerConfirmed(); its
        // values, -1 to 1, fit both.
        m.i32(l.sellerId).utf(l.sellerName).i32(l.id).utf(l.goods.name).byte(static_cast<std::int8_t>(l.goods.gender));
        m.i32(0).i32(l.gold).i32(l.stone);
        requirementAndStats(m, l.goods);
        m.utf(l.description).i32(l.goods.imageId);
    }
    return m;
}

Msg listingsRefused(const std::string& reason) { return Msg(kMarket).byte(56).byte(0).utf(reason); }
Msg listed(std::int32_t inventoryId) { return Msg(kMarket).byte(53).byte(1).i32(inventoryId); }
Msg withdrawn(std::int32_t inventoryId) { return Msg(kMarket).byte(54).byte(1).i32(inventoryId); }
Msg listingRefused(std::int8_t subCommand, const std::string& reason) {
    return Msg(kMarket).byte(subCommand).byte(0).utf(reason);
}

Msg bought(std::int32_t inventoryId, const Goods& goods, std::int32_t gold, std::int32_t stone) {
    // Stone goes before gold on the wire, the reverse of the parameters.
    Msg m = Msg(kMarket).byte(55).byte(1).i32(stone).i32(gold).i32(inventoryId);
    return placed(m, goods);
}

Msg buyRefused(const std::string& reason) { return Msg(kMarket).byte(55).byte(0).utf(reason); }

Msg sold(std::int32_t inventoryId, const std::string& notice, std::int32_t gold, std::int32_t stone) {
    return Msg(kMarket).byte(57).i32(inventoryId).utf(notice).i32(stone).i32(gold);
}

Msg tradeAsked(std::int32_t key) { return Msg(kMarket).byte(60).boolean(true).i32(key); }
Msg tradeAskRefused() { return Msg(kMarket).byte(60).boolean(false); }

Msg invitation(std::int32_t key, std::int32_t inviterId, const std::string& text) {
    return Msg(kMarket).byte(65).i32(key).i32(inviterId).utf(text);
}

Msg tradeOpened(std::int32_t key, std::int32_t idA, const std::string& nameA, std::int32_t idB, const std::string& nameB) {
    return Msg(kMarket).byte(61).i32(key).i32(idA).utf(nameA).i32(idB).utf(nameB);
}

Msg offerConfirmed(std::int32_t playerId, std::int64_t gold, std::int64_t stone, std::int32_t inventoryId,
                   const Goods* withItem) {
    Msg m = Msg(kMarket).byte(62).boolean(true).i32(playerId).i64(gold).i64(stone).i32(inventoryId);
    // Without an item the message ends at the inventory id.
    if (withItem) {
        m.i32(withItem->imageId).i32(withItem->type).utf(withItem->name).i32(withItem->gender);
        requirementAndStats(m, *withItem);
        m.i32(withItem->count);
    }
    return m;
}

Msg offerWithdrawn(std::int32_t playerId) { return Msg(kMarket).byte(62).boolean(false).i32(playerId); }
Msg tradeConfirmed(std::int32_t playerId) { return Msg(kMarket).byte(63).i32(playerId); }
Msg tradeLeft(std::int32_t key) { return Msg(kMarket).byte(64).i32(key); }

Msg tradeDone(std::int64_t gold, std::int64_t stone, std::int32_t receivedId, const Goods* received,
              std::int32_t givenId, std::int32_t amount) {
    Msg m = Msg(kMarket).byte(66).i64(gold).i64(stone).i32(receivedId);
    // With -1, or with no item passed, the given item's id and amount follow the received id
    // directly.
    if (receivedId != -1 && received) {
        placed(m, *received);
        m.i32(received->count);
    }
    return m.i32(givenId).i32(amount);
}

Msg paymentOptions(std::int8_t kind, const std::string& json) { return Msg(123).byte(kind).utf("").utf(json); }
Msg cardResult(const std::string& text) { return Msg(71).utf(text); }
Msg inAppResult(std::int8_t result) { return Msg(125).byte(result); }

}  // namespace tavix::testing::market
