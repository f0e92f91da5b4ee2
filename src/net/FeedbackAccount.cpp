/*
 * Looks the feedback account up in the settings at each call, keeping no copy, with built-in
 * values as fallback.
 */
#include "net/FeedbackAccount.h"

#include "platform/foundation/Settings.h"

#include <limits>

namespace tavix {

std::int32_t FeedbackAccount::id() {
    const auto value = platform::Settings::getInt(idKey, defaultId);
    // Checked before narrowing: 0, negatives and values above 2147483647 give the default, not a
    // truncated id.
    if (value <= 0 || value > std::numeric_limits<std::int32_t>::max()) return defaultId;
    return static_cast<std::int32_t>(value);
}

std::string FeedbackAccount::name() {
    auto value = platform::Settings::getString(nameKey);
    return value && !value->empty() ? *value : std::string(defaultName);
}

bool FeedbackAccount::isFeedbackAccount(std::int32_t playerId) { return playerId == id(); }

}  // namespace tavix
