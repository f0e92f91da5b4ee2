/*
 * Keeps one process-wide avatar factory and forwards each build request to it, so callers need
 * only the abstract class. The slot has no lock: both entry points assert the main thread instead.
 */
#include "core/AvatarCharacter.h"

#include "platform/foundation/MainQueue.h"

#include <cassert>

namespace tavix {
namespace {

AvatarCharacter::Factory& factory() {
    // Built on the first call, so installing works even during static initialisation; it starts
    // empty.
    static AvatarCharacter::Factory installed;
    return installed;
}

}  // namespace

std::shared_ptr<AvatarCharacter> AvatarCharacter::initWithAvataString(const std::string& avatarString,
                                                                       std::int32_t playerID,
                                                                       const std::string& playerName,
                                                                       std::int32_t level, std::int64_t gold,
                                                                       std::int64_t stone) {
    assert(platform::MainQueue::isMainThread());
    const auto& make = factory();
    // Calling an empty std::function would throw std::bad_function_call. `make` refers to the slot
    // itself, so a factory must not call setFactory while it runs.
    if (!make) return nullptr;
    return make(avatarString, playerID, playerName, level, gold, stone);
}

void AvatarCharacter::setFactory(Factory made) {
    assert(platform::MainQueue::isMainThread());
    factory() = std::move(made);
}

}  // namespace tavix
