#pragma once
// The owner's question before a player is removed from the table: "KICK_CONFIRM" with the
// player's name, Cancel and OK. It keeps the id of the player it was last shown for; OK runs the
// room's kick (which reads getPlayerId) and closes, Cancel or a touch outside only closes. Made
// once by its room and shown again for each kick. Main thread.

#include "views/DialogView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tavix::rooms {

class ConfirmKickDialog final : public views::DialogView {
public:
    static constexpr platform::Rect kText{50, 100, 380, 60};
    static constexpr platform::Rect kPanel{40, 80, 400, 140};
    static constexpr platform::Point kCancelAt{110, 170};
    static constexpr platform::Point kOkAt{250, 170};

    ConfirmKickDialog(const platform::ui::LifeGuard& target, std::function<void()> kick);

    void showWithPlayerName(const std::string& name, std::int32_t playerId);
    std::int32_t getPlayerId() const { return mPlayerId_; }
    void okTouched();

    platform::ui::Label* mainText() const { return mainText_.get(); }
    platform::ui::Button* cancelButton() const { return cancel_.get(); }
    platform::ui::Button* okButton() const { return ok_.get(); }

private:
    void build();

    platform::ui::LifeGuard target_;
    std::function<void()> actionKick_;
    std::shared_ptr<platform::ui::Label> mainText_;
    std::shared_ptr<platform::ui::Button> cancel_, ok_;
    std::int32_t mPlayerId_ = -1;
};

}  // namespace tavix::rooms
