/*
 * Builds the shop and bag answers as messages that a scripted server can send. Most builders start
 * a Msg with command 46, add a sub-command byte and append their fields in a fixed order, with
 * zeros for values the structs don't hold. The order and width of the calls are the layout, so
 * moving or resizing one shifts what follows. totals() works out the player's stats in the order
 * the character and gear answers take them.
 */
#include "support/ShopMessages.h"

namespace tavix::testing::shop {

namespace {
constexpr std::int8_t kShop = 46;
constexpr std::int32_t kStaff = 0;

Msg& itemStats(Msg& m, const ItemStats& stats) {
    for (std::int32_t value : stats) m.i32(value);
    return m;
}

Msg& playerStats(Msg& m, const PlayerStats& stats) {
    for (std::int32_t value : stats) m.i32(value);
    return m;
}
}  // namespace

PlayerStats totals(const ItemStats& base, const std::vector<Owned>& owned) {
    // Item order (attack, defend, accuracy, strength, hp, evade) to the player's order.
    ItemStats sum = base;
    for (const auto& entry : owned)
        if (entry.worn)
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += entry.item.stats[i];
    // Both orders are the same array type, so the compiler won't notice a swap. Sums of 1, 2, 3,
    // 4, 5, 6 come back as 1, 2, 5, 4, 3, 6: accuracy and hp trade places.
    return {sum[0], sum[1], sum[4], sum[3], sum[2], sum[5]};
}

Msg catalogue(std::int8_t type, const std::vector<Item>& items) {
    Msg m(kShop);
    // The count goes ahead of the items here; ownCharacter() and bought() send none, and their
    // items run to the end of the body.
    m.byte(1).byte(type).i32(static_cast<std::int32_t>(items.size()));
    for (const auto& i : items) {
        m.utf("S" + std::to_string(i.id)).i32(i.id).i32(i.type).utf(i.name).i32(0).i32(0).i32(0).byte(i.gender).i32(0)
            .i32(i.gold).i32(i.stone).i32(i.level).i32(0).i32(0).i32(0).i32(0);
        itemStats(m, i.stats).utf(i.description).i32(i.id);
    }
    return m;
}

Msg ownCharacter(const town::Character& c, const PlayerStats& stats, const std::vector<Owned>& owned) {
    Msg m(104);
    m.byte(27).i32(c.id).i32(c.gender).utf(c.name).i32(c.level).i64(c.gold).i64(c.stone);
    playerStats(m, stats);
    for (int i = 0; i < 6; ++i) m.i32(0);  // the extras
    for (const auto& o : owned) {
        m.i32(o.inventoryId).i32(o.item.id).i32(o.item.type).utf(o.item.name).i32(o.item.gender).i32(0).i32(0)
            .boolean(o.worn);
        itemStats(m, o.item.stats).i32(o.item.level).i32(o.shownPrice()).i32(o.strengthen);
        for (int i = 0; i < 6; ++i) m.i32(0);              // the extras
        // Four more numbers for a staff alone, so an item's length depends on the type written
        // earlier.
        if (o.item.type == kStaff)
            for (std::int32_t value : o.magic) m.i32(value);
        // An item under another look sends its own catalogue id last; with originalId 0 the shown
        // id is repeated.
        m.i32(o.count).i32(o.originalId != 0 ? o.originalId : o.item.id);
    }
    return m;
}

Msg bought(std::int32_t stoneSpent, std::int32_t goldSpent, const std::vector<Owned>& items) {
    Msg m(kShop);
    // Stone goes before gold, the reverse of ownCharacter() and exchanged(), and the success flag
    // is a whole i32, not a boolean.
    m.byte(2).i32(1).i32(stoneSpent).i32(goldSpent);
    for (const auto& o : items) {
        m.i32(o.inventoryId).i32(o.item.id).i32(o.item.type).utf(o.item.name).i32(0).i32(0).i32(o.item.gender).i32(0)
            .i32(0).boolean(o.worn).i32(o.shownPrice());
        itemStats(m, o.item.stats).i32(o.item.level).i32(o.item.id).i32(o.count);
    }
    return m;
}

Msg buyRefused(const std::string& reason) { return Msg(kShop).byte(2).i32(0).utf(reason); }

Msg sold(std::int32_t inventoryId, std::int32_t price, std::int32_t amount) {
    return Msg(kShop).byte(3).boolean(true).i32(inventoryId).i32(price).i32(amount);
}

Msg sellRefused(const std::string& reason) { return Msg(kShop).byte(3).boolean(false).utf(reason); }

Msg equipped(std::int32_t inventoryId, const PlayerStats& stats) {
    Msg m(kShop);
    m.byte(5).i32(inventoryId).boolean(true);
    return playerStats(m, stats);
}

Msg equipRefused(std::int32_t inventoryId, const std::string& reason) {
    return Msg(kShop).byte(5).i32(inventoryId).boolean(false).utf(reason);
}

Msg unequipped(std::int32_t inventoryId, const PlayerStats& stats) {
    Msg m(kShop);
    m.byte(6).i32(inventoryId).boolean(true);
    return playerStats(m, stats);
}

// Unlike equipRefused() it carries no reason: the body ends with the flag.
Msg unequipRefused(std::int32_t inventoryId) { return Msg(kShop).byte(6).i32(inventoryId).boolean(false); }

Msg exchanged(std::int64_t gold, std::int64_t stone) { return Msg(79).i64(gold).i64(stone); }

}  // namespace tavix::testing::shop
