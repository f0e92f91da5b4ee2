#pragma once
// The server account that receives player feedback as an ordinary private message. Its id
// and name are configuration values: the settings "FEEDBACK_ACCOUNT_ID" and
// "FEEDBACK_ACCOUNT_NAME" when present, else the game's own account (21651404, "velkor").
// Messages are recognised as feedback by the account's id only: any player may choose a name
// that looks like it, but not an id. Safe from any thread.

#include <cstdint>
#include <string>

namespace tavix {

class FeedbackAccount {
public:
    FeedbackAccount() = delete;

    static constexpr const char* idKey = "FEEDBACK_ACCOUNT_ID";
    static constexpr const char* nameKey = "FEEDBACK_ACCOUNT_NAME";
    static constexpr std::int32_t defaultId = 21651404;
    static constexpr const char* defaultName = "velkor";

    static std::int32_t id();
    static std::string name();                              // the name feedback is addressed to
    static bool isFeedbackAccount(std::int32_t playerId);   // the one test for "this is the feedback account"
};

}  // namespace tavix
