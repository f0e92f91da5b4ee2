/*
 * Appends copied lines to a private conversation and, as a separate step, stably sorts them by
 * time, oldest first.
 */
#include "core/social/SocialRecords.h"

#include <algorithm>

namespace tavix {

void FriendPlayer::addNewChatMessage(const ChatMessage& line) {
    chatLogs().push_back(std::make_shared<ChatMessage>(line));
}

void FriendPlayer::sortChatLog() {
    std::stable_sort(chatLogs().begin(), chatLogs().end(),
                     [](const auto& a, const auto& b) { return a->time() < b->time(); });
}

}  // namespace tavix
