#pragma once
// Short messages that fade out by themselves, and the one-line world-chat banner. Each message
// is a label laid straight on the game view and tagged 110; the service finds its labels again
// by that tag (no other view on the game view carries it). A new message pushes the older ones
// up; one that reaches the upper half is removed at once; a text already on screen is not shown
// twice. Toasts live above the screens and survive screen changes; they stay in front of every
// view opened after them (a dialog, a panel, a player card), above its dim, but for an alert that
// asks to stand in front of them (the lost connection's notice), and their black box lets
// nothing behind show through their text. A message whose place in the stack would
// cover an enabled control (a button, a field, a row) stands at the nearest place that covers
// none, every frame anew, as dialogs come and go under it. Main thread.

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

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
    static constexpr int kFrontLevel = 1;  // messages stay in front of every view (View::setFrontLevel)
    static constexpr float kNarrowerStep = 20;  // a message with no room of its width tries narrower ones
    static constexpr float kNarrowest = 120;

    // Shows `text` for `seconds`, or for as long as it takes to read when that is longer (a second,
    // and one for every 15 characters), then fades it out. When the same text shows already, no
    // second copy: that message stays its time from now on.
    static void makeText(const std::string& text, int seconds);
    // The world-chat banner for 2 s: no duplicate test, no stacking.
    static void makeGlobalMessText(const std::string& text);
    static void bringAllToastToFront();  // every tagged view, messages and banners, in their order
    static bool findSameMessageBefore(const std::string& text);  // a label on the game view shows it
    // Pushes every tagged label up by `height` + 3; one whose top is at or above y 160 goes at once.
    static void moveUpAllToastOnViewWithHeight(float height);
    // Where a message shows: its place in the stack, or else the nearest place on the screen that
    // covers no enabled control (not one under a dialog's dim) nor a message before it: up or down
    // its column first, then anywhere across, then narrower with its text on more lines; its
    // place in the stack when none is clear.
    static platform::Rect clearPlace(const platform::ui::View& toast, const platform::Rect& place);

    // The steps of a showing.
    static void resetLabel(const std::string& text, int seconds, platform::ui::View& view, float top);
    static void setFadeInAnimation(platform::ui::View& view, int seconds);
    static void resetTextInside(platform::ui::View& view, const std::string& text);
    static void resetFrame(platform::ui::View& view, const std::string& text, float top);
    static void stopAnimate(platform::ui::View& view);  // removes it

    // The part of this class's interface that only the tests use.
    static void removeAllToast();  // hides them; each still goes at the end of its fade
};

// A message: a label with its place in the stack (its home), shown at the clear place nearest
// to it (Toast::clearPlace), looked for again every frame.
class ToastLabel final : public platform::ui::Label {
public:
    ToastLabel();
    const platform::Rect& home() const { return home_; }
    void setHome(const platform::Rect& home);
    void standClear();  // to the clear place nearest its home
    void update(double dt) override;
    // Its showings (the first, and each time its text is said again while it shows): only the
    // fade of the latest removes it.
    int showAgain();
    int showing() const { return showing_; }

private:
    platform::Rect home_;
    int showing_ = 0;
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
    // The part of this class's interface that only the tests use.
    // Another label for the text: it takes the old one's place and fills the banner.
    void setMText(std::shared_ptr<platform::ui::Label> text);
};

}  // namespace tavix::views
