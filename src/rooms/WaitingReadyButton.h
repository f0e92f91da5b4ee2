#pragma once
// The large button in the lower half of a waiting room (centred in a normal room, at the right
// in a boss room): "ready" for a player who does not own the table, "start" for its owner, in the
// language in use. Its background glows (two pictures in turn) while the room says a press is
// wanted; a stopped glow never blocks a press. It keeps the player's own ready flag and forwards
// a press to its target; the room decides what a press does. Main thread.

#include "platform/ui/Button.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class ImageView;
}

namespace tavix::rooms {

class WaitingReadyButton final : public platform::ui::Button {
public:
    static constexpr const char* kBackground = "i_button_trung_tam.png";
    static constexpr const char* kBackgroundLit = "i_button_trung_tam_click.png";
    static constexpr double kGlowSeconds = 0.5;  // one cycle of the two pictures
    static constexpr float kTop = 190;
    static constexpr float kBossLeft = 370;
    static constexpr float kWordLine = 45;  // the word is centred on this line below the top

    explicit WaitingReadyButton(bool inBoss);

    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> action);
    void resetText();                 // the word for the player's role and language
    void setMineReady(bool ready);    // keeps the flag; no glow while ready
    void enable(bool glow);           // the glow on or off; the flag stays

private:
    void pressed();

    std::shared_ptr<platform::ui::ImageView> textImgView_;
    std::shared_ptr<platform::ui::ImageView> mBgView_;
    platform::ui::LifeGuard target_;
    std::function<void()> action_;
    bool isReady_ = false;

public:
    // The part of this class's interface that only the tests use.
    bool isReady() const { return isReady_; }

    bool glowing() const;
    platform::ui::ImageView* wordView() const { return textImgView_.get(); }

    // The rest of this class's interface, which the game does not use.
    void setIsReady(bool ready) { isReady_ = ready; }
    platform::ui::ImageView* background() const { return mBgView_.get(); }
};

}  // namespace tavix::rooms
