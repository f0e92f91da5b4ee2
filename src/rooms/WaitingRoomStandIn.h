#pragma once
// What a join opens until the waiting rooms are there: the table's name and number over the
// room list's backdrop, and the waiting room's way back: Back leaves the table and returns to
// the channel's room list. Main thread.

#include "core/ScreenLayer.h"

#include <memory>

namespace tavix::platform {
class Scene;
}
namespace tavix::platform::ui {
class Button;
}

namespace tavix::rooms {

class WaitingRoomStandIn final : public ScreenLayer {
public:
    static std::shared_ptr<platform::Scene> scene();
    WaitingRoomStandIn();

    void leaveBoard();
    platform::ui::Button* backButton() const { return back_.get(); }

private:
    std::shared_ptr<platform::ui::Button> back_;
};

}  // namespace tavix::rooms
