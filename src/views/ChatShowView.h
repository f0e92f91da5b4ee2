#pragma once
// A waiting-room chat line as a speech bubble beside the speaker's avatar: the bubble picture
// (layout key "WAITING_CHAT_BG", at half its size) with the text over it, cut with "..." to what
// fits on three lines. It fades out by itself 2 s after it is made and then leaves its
// superview. It keeps the speaker's id and which way it faces, so the room can move and turn it
// when the avatars change places. Main thread.

#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class ChatShowView : public platform::ui::View {
public:
    static constexpr const char* kBackgroundKey = "WAITING_CHAT_BG";
    static constexpr float kFontSize = 10;
    static constexpr double kShownSeconds = 2.0;  // before the fade
    static constexpr double kFadeSeconds = 0.3;
    static constexpr const char* kFadeOut = "fadeout";  // the fade's name

    // A bubble at `position` (its top-left corner) for the player; facing true shows the
    // picture as drawn, false mirrored. Its fade starts at once.
    static std::shared_ptr<ChatShowView> initFlip(bool isFlip, const std::string& text, platform::Point position,
                                                  std::int32_t playerId);

    ChatShowView(bool isFlip, const std::string& text, platform::Point position, std::int32_t playerId);

    void flip();                        // turns the picture; the text stays where it is
    void removeFromSuperviewAnimated(); // the fade ("fadeout"), then animationDidStop
    // The end of an animation of the bubble: "fadeout" takes it from its superview, finished or not.
    void animationDidStop(const std::string& animationName, bool finished);

    // `text` as it fits on three lines of `width`: whole, or its longest beginning that fits
    // with "..." after it (cut between whole characters, never fewer than one).
    static std::string getTextCanShow(std::string_view text, float width, float height);

    std::int32_t playerId() const { return playerId_; }
    bool isFlip() const { return isFlip_; }

private:
    void mirror();

    std::shared_ptr<platform::ui::ImageView> bg_;
    std::shared_ptr<platform::ui::Label> label_;
    std::int32_t playerId_ = 0;
    bool isFlip_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::ImageView* bg() const { return bg_.get(); }
    platform::ui::Label* label() const { return label_.get(); }

    // The rest of this class's interface, which the game does not use.
    void set_playerId(std::int32_t playerId) { playerId_ = playerId; }
    void set_isFlip(bool isFlip) { isFlip_ = isFlip; }
};

}  // namespace tavix::views
