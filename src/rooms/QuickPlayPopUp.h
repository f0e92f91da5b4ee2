#pragma once
// The full-screen choice a room list offers when the player comes from the main menu: play at
// once, or choose a room. Back chooses a room too (it leads to the list, not to the menu). Each
// choice performs its action while the target lives, then the pop-up removes itself. On the
// desktop it is a modal panel whose Escape is Back. Main thread.

#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
}

namespace tavix::rooms {

class QuickPlayPopUp final : public platform::ui::View {
public:
    static constexpr const char* kBackground = "i_choi_ngay_chon_room.png";
    static constexpr const char* kChoicePressed = "i_choi_ngay_chon_room_click.png";

    QuickPlayPopUp(const platform::ui::LifeGuard& target, std::function<void()> quickPlay,
                   std::function<void()> chooseRoom);

    void touchQuickPlay();
    void touchChooseRoom();
    void backTouched() { touchChooseRoom(); }

    platform::ui::Button* quickPlayButton() const { return quickPlay_.get(); }
    platform::ui::Button* chooseRoomButton() const { return chooseRoom_.get(); }
    platform::ui::Button* backButton() const { return back_.get(); }

private:
    std::shared_ptr<platform::ui::Button> choice(platform::Point origin, const char* captionKey, void (QuickPlayPopUp::*touched)());
    void perform(const std::function<void()>& action);

    platform::ui::LifeGuard targetForAction_;
    std::function<void()> quickPlayAction_;
    std::function<void()> chooseRoomAction_;
    std::shared_ptr<platform::ui::Button> quickPlay_;
    std::shared_ptr<platform::ui::Button> chooseRoom_;
    std::shared_ptr<platform::ui::Button> back_;
};

}  // namespace tavix::rooms
