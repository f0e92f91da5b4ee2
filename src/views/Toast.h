#pragma once
// Short messages that fade out by themselves, and the one-line world-chat banner. Each message
// is a label laid straight on the game view and tagged 110; the service finds its labels again
// by that tag (no other view on the game view carries it). A new message pushes the older ones
// up; one that reaches the upper half is removed at once; a text already on screen is not shown
// twice. Toasts live above the screens and survive screen changes. Main thread.

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavix::platform::ui {
class Label;
}

namespace tavix::views {

class Toast {
public:
    Toast() = delete;

    static constexpr int kTag = 110;
    static constexpr float kMessageTop = 280;  // a new message's bottom edge, before it is pushed up
    static constexpr float kBannerTop = 300;   // the banner's bottom edge
    static constexpr float kMaxWidth = 450;
    static constexpr float kMargin = 50;       // added to the text's width
    static constexpr float kTopLimit = 160;    // a message whose top reaches this line goes
    static constexpr float kGap = 3;
    static constexpr double kFadeSeconds = 0.25;
    static constexpr float kFontSize = 13;

    // Shows `text` for `seconds`, then fades it out; nothing when the same text shows already.
    static void makeText(const std::string& text, int seconds);
    // The world-chat banner for 2 s: no duplicate test, no stacking.
    static void makeGlobalMessText(const std::string& text);
    static void bringAllToastToFront();  // every tagged view, messages and banners, in their order
    static void removeAllToast();        // hides them; each still goes at the end of its fade
    static bool findSameMessageBefore(const std::string& text);  // a label on the game view shows it
    // Pushes every tagged label up by `height` + 3; one whose top is at or above y 160 goes at once.
    static void moveUpAllToastOnViewWithHeight(float height);

    // The steps of a showing.
    static void resetLabel(const std::string& text, int seconds, platform::ui::View& view, float top);
    static void setFadeInAnimation(platform::ui::View& view, int seconds);
    static void resetTextInside(platform::ui::View& view, const std::string& text);
    static void resetFrame(platform::ui::View& view, const std::string& text, float top);
    static void stopAnimate(platform::ui::View& view);  // removes it
};

// The world-chat banner: a box with one label over it; touching it opens the chat window on
// its world tab.
class ToastGlobal : public platform::ui::View {
public:
    ToastGlobal();
    platform::ui::Label* mText() const { return mText_.get(); }
    void touchesBegan(const platform::ui::ViewTouch& touch) override;

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ui::Label> mText_;

public:
    // The rest of this class's interface, which the game does not use.
    // Another label for the text: it takes the old one's place and fills the banner.
    void setMText(std::shared_ptr<platform::ui::Label> text);
};

}  // namespace tavix::views
