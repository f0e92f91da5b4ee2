#pragma once
// The rows of the social screen's lists. Each row holds its own record, taken when the list was
// built: the friend-list entry of a friend or request row, the ranked player of a ranking row.
// The tag is the row's place in its list. Main thread.

#include "core/model/Player.h"
#include "core/social/SocialRecords.h"
#include "platform/ui/Button.h"

#include <memory>

namespace tavix::social {

class FriendRow : public platform::ui::Button {
public:
    FriendRow(const platform::Rect& frame, std::shared_ptr<FriendPlayer> entry)
        : Button(frame), entry_(std::move(entry)) {}
    const std::shared_ptr<FriendPlayer>& entry() const { return entry_; }

private:
    std::shared_ptr<FriendPlayer> entry_;
};

class RankingRow : public platform::ui::Button {
public:
    RankingRow(const platform::Rect& frame, std::shared_ptr<Player> player, std::int8_t kind)
        : Button(frame), player_(std::move(player)), kind_(kind) {}
    const std::shared_ptr<Player>& player() const { return player_; }

private:
    std::shared_ptr<Player> player_;
    std::int8_t kind_;

public:
    // The rest of this class's interface, which the game does not use.
    std::int8_t kind() const { return kind_; }  // the ranking it belongs to
};

}  // namespace tavix::social
