#pragma once
// What a battle opens until the battle screen is there: the table's name over a plain page that
// says a battle is under way. When the server finishes the battle the player goes back to his
// table 2 s later (the waiting room, with the battle's result put away); Back leaves the table
// for the channel's room list. Main thread.

#include "core/ScreenLayer.h"
#include "core/social/ChatController.h"
#include "handlers/BattleCallbacks.h"

#include <memory>

namespace tavix::platform {
class Scene;
}
namespace tavix::platform::ui {
class Button;
}

namespace tavix::rooms {

class BattleStandIn final : public ScreenLayer, public QuietForWorldChat, public OnFinishGame {
public:
    static constexpr double kBackSeconds = 2.0;  // from the finish to the waiting room

    static std::shared_ptr<platform::Scene> scene();
    BattleStandIn();

    void onFinishGame() override;
    void leaveBattle();
    platform::ui::Button* backButton() const { return back_.get(); }

private:
    std::shared_ptr<platform::ui::Button> back_;
};

}  // namespace tavix::rooms
