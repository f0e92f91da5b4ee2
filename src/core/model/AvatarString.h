#pragma once
// A character's look as the server writes it: decimal fields joined by "_", the gender first
// (1 male), then pairs of gear type (ItemInfo::kStaff .. kHair) and the worn item's catalogue
// id. The dressed avatar and the battle's paper doll both read it through this one reader.
// Every field is read as a whole decimal number: a pair whose type or item id is not one, a
// pair of any other gear type and a last gear type without its item id are skipped, so text
// from the server never names a resource file of its own making.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

struct AvatarGear {
    std::int32_t gearType = 0;  // ItemInfo::kStaff, kClothes, kHat or kHair
    std::int32_t itemId = 0;    // catalogue id; the downloaded picture's name in decimal
    bool operator==(const AvatarGear&) const = default;
};

class AvatarString {
public:
    static AvatarString parse(std::string_view text);

    std::optional<std::int32_t> gender() const { return gender_; }  // field 0; none when not a number
    bool isMale() const { return gender_ == 1; }                  // every other value counts as female
    const std::vector<AvatarGear>& gears() const { return gears_; }  // in the string's order
    bool wears(std::int32_t gearType) const;                      // some pair names this gear type

    // A whole decimal number (an optional sign, then digits only, within 32 bits).
    static std::optional<std::int32_t> readNumber(std::string_view field);

private:
    bool empty_ = true;
    std::optional<std::int32_t> gender_;
    std::vector<AvatarGear> gears_;

public:
    // The part of this class's interface that only the tests use.
    bool isEmpty() const { return empty_; }                       // no text at all
};

}  // namespace tavix
