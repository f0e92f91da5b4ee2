/*
 * Splits a typed line at blanks and matches its second part against the friend list to pick out
 * private messages.
 */
#include "battle/ChatLine.h"

#include "core/social/FriendController.h"

#include <vector>

namespace tavix::battle {

std::optional<PrivateLine> privateLineOf(std::string_view typed) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t blank = typed.find(' ', start);
        parts.push_back(typed.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    if (parts.size() < 3 || !typed.starts_with("/m ")) return std::nullopt;
    const std::string_view name = parts[1];
    for (const auto& entry : FriendController::getInstance().friendList()) {
        if (entry == nullptr || entry->name() != name) continue;
        // The 4 is "/m " plus the blank after the name: in "/m Bob hi" the text starts at 3 + 4 =
        // 7, giving "hi".
        return PrivateLine{entry->IDDB(), std::string(name), std::string(typed.substr(name.size() + 4))};
    }
    return std::nullopt;
}

}  // namespace tavix::battle
