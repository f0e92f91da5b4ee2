/*
 * Builds the workshop's answers, all under one command number and told apart by the sub-command
 * byte. Successes and refusals share their opening fields and part at a flag: 1 is followed by the
 * changed item, 0 by a reason text. Two helpers append the item and the price lists to a message
 * under construction and return it, so that callers can write closing fields after them.
 */
#include "support/WorkshopMessages.h"

namespace tavix::testing::workshop {

namespace {

constexpr std::int8_t kShop = 46;

// The item as the workshop's answers carry it; the reset's answer has its gender as one byte.
Msg& item(Msg& m, const shop::Owned& o, bool byteGender, bool withMagic) {
    m.i32(o.inventoryId).i32(o.item.id).i32(o.item.type).utf(o.item.name).i32(0).i32(0);
    // The width matters as much as the value: everything after the gender moves with it, so the
    // flag must match the answer being built.
    if (byteGender) m.byte(o.item.gender);
    else m.i32(o.item.gender);
    m.i32(0).i32(0).boolean(o.worn).i32(o.shownPrice());
    for (std::int32_t value : o.item.stats) m.i32(value);  // attack, defend, accuracy, strength, hp, evade
    m.i32(o.item.level).i32(o.strengthen);
    for (int i = 0; i < 6; ++i) m.i32(0);  // the extras
    if (withMagic)
        for (std::int32_t value : o.magic) m.i32(value);
    return m;
}

Msg& prices(Msg& m, const std::vector<Price>& list) {
    // Writes pairs only, stone before gold; a count, where the answer has one, is the caller's to
    // write.
    for (const auto& [stone, gold] : list) m.i32(stone).i32(gold);
    return m;
}

}  // namespace

Msg clothesCost(std::int32_t stone, std::int32_t gold) { return Msg(kShop).byte(18).i32(stone).i32(gold); }

Msg levelCost(const std::vector<Price>& byType, std::int8_t maxLevel) {
    Msg m(kShop);
    m.byte(19);
    return prices(m, byType).byte(maxLevel);
}

Msg increaseStatsCost(std::int8_t maxLevel, const std::vector<Price>& byLevel) {
    Msg m(kShop);
    m.byte(20).byte(maxLevel);
    return prices(m, byLevel);
}

Msg magicCost(const std::vector<Price>& byLevel) {
    Msg m(kShop);
    // One signed byte holds the count, so at most 127 levels fit.
    m.byte(21).byte(static_cast<std::int8_t>(byLevel.size()));
    return prices(m, byLevel);
}

Msg upgraded(std::int8_t sub, std::int32_t stone, std::int32_t gold, const shop::Owned& o) {
    Msg m(kShop);
    m.byte(sub).i32(1).i32(stone).i32(gold);
    return item(m, o, false, false);
}

Msg upgradeRefused(std::int8_t sub, std::int32_t stone, std::int32_t gold, const std::string& reason) {
    return Msg(kShop).byte(sub).i32(0).i32(stone).i32(gold).utf(reason);
}

Msg magicAdded(std::int32_t stone, std::int32_t gold, const shop::Owned& o, std::int32_t element) {
    Msg m(kShop);
    m.byte(17).i32(1).i32(stone).i32(gold);
    // The element comes after the item's magic values, and magicRefused likewise puts it last,
    // after the reason.
    return item(m, o, false, true).i32(element);
}

Msg magicRefused(std::int32_t stone, std::int32_t gold, const std::string& reason, std::int32_t element) {
    return Msg(kShop).byte(17).i32(0).i32(stone).i32(gold).utf(reason).i32(element);
}

Msg reset(const shop::Owned& o) {
    Msg m(kShop);
    // The reset's flag is a single byte, while the preview's is a 32-bit number; the two are not
    // interchangeable.
    m.byte(22).byte(1);
    return item(m, o, true, true);
}

Msg resetRefused(const std::string& reason) { return Msg(kShop).byte(22).byte(0).utf(reason); }

Msg resetPreview(const shop::Owned& o) {
    Msg m(kShop);
    m.byte(23).i32(1);
    return item(m, o, false, true);
}

Msg resetPreviewRefused(const std::string& reason) { return Msg(kShop).byte(23).i32(0).utf(reason); }

}  // namespace tavix::testing::workshop
