#pragma once
// The full-screen choice a room list offers when the player comes from the main menu: play at
// once, or choose a room, under the place's name (the arena, the boss gate) in the picture's
// title band. Back chooses a room too (it leads to the list, not to the menu). Each
// choice performs its action while the target lives, then the pop-up removes itself. On the
// desktop it is a modal panel whose Escape is Back. Main thread.

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class Label;
}

namespace tavix::rooms {

class QuickPlayPopUp final : public platform::ui::View {
public:
    static constexpr const char* kBackground = "i_choi_ngay_chon_room.png";
    static constexpr const char* kChoicePressed = "i_choi_ngay_chon_room_click.png";
    static constexpr platform::Rect kTitle{38, 26, 404, 34};  // the band above the choices

    QuickPlayPopUp(const platform::ui::LifeGuard& target, const std::string& title, std::function<void()> quickPlay,
                   std::function<void()> chooseRoom);

    void touchQuickPlay();
    void touchChooseRoom();
    void backTouched() { touchChooseRoom(); }

private:
    std::shared_ptr<platform::ui::Button> choice(platform::Point origin, const char* captionKey, void (QuickPlayPopUp::*touched)());
    void perform(const std::function<void()>& action);

    platform::ui::LifeGuard targetForAction_;
    std::function<void()> quickPlayAction_;
    std::function<void()> chooseRoomAction_;
    std::shared_ptr<platform::ui::Button> quickPlay_;
    std::shared_ptr<platform::ui::Button> chooseRoom_;
    std::shared_ptr<platform::ui::Button> back_;
    std::shared_ptr<platform::ui::Label> title_;

public:
    // The rest of this class's interface, which the game does not use.
    platform::ui::Button* quickPlayButton() const { return quickPlay_.get(); }
    platform::ui::Button* chooseRoomButton() const { return chooseRoom_.get(); }
    platform::ui::Button* backButton() const { return back_.get(); }
};

}  // namespace tavix::rooms
