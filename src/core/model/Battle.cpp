#include "core/model/Battle.h"

#include <cctype>
#include <string_view>

namespace tavix {
namespace {

// The integer a status piece starts with, as a number reader takes it: leading blanks, an
// optional sign, then digits; 0 when no digits follow. Codes stay small, so overflow is cut.
std::int64_t leadingInteger(std::string_view piece) {
    std::size_t at = 0;
    while (at < piece.size() && std::isspace(static_cast<unsigned char>(piece[at]))) ++at;
    bool negative = false;
    if (at < piece.size() && (piece[at] == '+' || piece[at] == '-')) negative = piece[at++] == '-';
    std::int64_t value = 0;
    for (; at < piece.size() && std::isdigit(static_cast<unsigned char>(piece[at])); ++at) {
        if (value < 1'000'000'000'000) value = value * 10 + (piece[at] - '0');
    }
    return negative ? -value : value;
}

}  // namespace

std::vector<CharacterStatus> PlayerDataNextTurn::statusCodes() const {
    std::vector<CharacterStatus> codes;
    std::string_view rest = status_;
    while (!rest.empty()) {
        const std::size_t cut = rest.find(';');
        switch (const std::int64_t code = leadingInteger(rest.substr(0, cut))) {
        case STATUS_INVISIBLE:
        case STATUS_FROZEN:
        case STATUS_IMMORTAL:
        case STATUS_POISONED: codes.push_back(static_cast<CharacterStatus>(code)); break;
        default: break;  // other codes name no state
        }
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return codes;
}

float BulletDataNextTurn::scale() const {
    if (effType_ == -1) return 1.0f;
    return static_cast<float>(effType_ + 100) / 100.0f;
}

// The part of this class's interface that only the tests use.

std::vector<std::pair<std::int32_t, std::int32_t>> BulletDataNextTurn::damagePairs() const {
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (std::size_t at = 0; at + 1 < person_.size(); at += 2) pairs.emplace_back(person_[at], person_[at + 1]);
    return pairs;
}

}  // namespace tavix
