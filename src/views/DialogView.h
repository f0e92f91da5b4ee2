#pragma once
// The dialog frame most dialogs extend: a full-screen view over the game view with a
// half-dark backdrop, the paper ("i_bg_popup.png"), an inner touch area (a touch outside it
// closes the dialog), an optional title plate with its label, the pop-in when shown, the lift
// above the keyboard and back, and one style of dialog button.
//
// A dialog is made once by its owner and shown again and again: addToOpenGLView shows it in
// front of the game view's other views (the first time it joins the game view), closeDialog
// hides it and leaves it there, so the same dialog keeps its state. The owner takes it along
// when it goes: a screen keeps it with ScreenLayer::keepView, a view removes it in its
// destructor. Every operation may be overridden. Main thread.
//
// On the desktop the dialog is modal (platform View::setModal): Tab stays among its fields, and
// Escape taps its negative answer (the button a dialog marks as its cancel control: Cancel, No,
// Close), or without one taps the dialog at kOutsideTap, as a touch outside its touch area
// would. A dialog that only its buttons may close (a touch outside does nothing) marks no cancel
// control: Escape's tap outside leaves it open as a finger's would. Return in the last field of a
// dialog's form presses the button it marks as its default control (OK); without a field being
// edited, Return presses the dialog's one button when it carries either mark (a notice's OK). A
// dialog whose only field is a text field opens with it being edited (platform Window).

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class DialogView : public platform::ui::View {
public:
    static constexpr platform::Rect kFrame{0, 0, 480, 320};
    static constexpr platform::Rect kBackground{25, 10, 430, 289};
    static constexpr platform::Rect kTouchArea{60, 50, 369, 240};
    static constexpr const char* kBackgroundImage = "i_bg_popup.png";
    static constexpr const char* kButtonImage = "i_button_doi_ten_phong.png";
    static constexpr const char* kButtonPressedImage = "i_button_cap_nhat_click.png";
    static constexpr double kMoveSeconds = 0.25;
    static constexpr platform::Point kOutsideTap{2, 2};  // outside every dialog's paper: Escape taps here

    DialogView();
    ~DialogView() override;

    virtual void keyboardWillHideHandler();
    virtual void closeDialog();                // hides the dialog; it stays in the game view
    // The frame to y = -points in 0.25 s, above an on-screen keyboard (none on a desktop: it stays).
    virtual void moveUpAnimation(int points);
    virtual void comeBackAnimation();          // back to y = 0 in 0.25 s
    virtual void addToOpenGLView();            // shows it on top of the game view (joining it the first time)
    virtual void showAppearEffect();           // the pop-in: 1.05 in 0.08 s, then back
    virtual void animateSelectSmall();
    virtual void closeDialogByTouch();         // a touch outside the touch area: closeDialog
    virtual void initTitleBackground();
    virtual void initTitleLabel();
    // The dialog button style: the frame, both backgrounds, the title in "Windsor" 13 pt gold;
    // touch up inside runs `action` while the dialog lives.
    virtual void setButtonPropertiesWithText(const std::string& title, const platform::Rect& frame,
                                             std::function<void()> action, platform::ui::Button& button);
    // The empty text hides the title; any other shows the plate and the label (made once).
    virtual void setTitle(const std::string& title);

    void touchesBegan(const platform::ui::ViewTouch& touch) override;

    bool isShow() const { return isShow_; }
    void set_isShow(bool shown) { isShow_ = shown; }
    platform::ui::ImageView* bgImage() const { return bgImage_.get(); }

private:
    std::shared_ptr<platform::ui::Label> lblTitle_;
    std::shared_ptr<platform::ui::ImageView> titleView_;
    bool mAddedGLView_ = false;
    bool isShow_ = false;
    std::shared_ptr<platform::ui::ImageView> bgImage_;
    std::shared_ptr<platform::ui::View> touchView_;
    platform::NotificationCenter::Registration keyboardObserver_;

public:
    // The part of this class's interface that only the tests use.
    bool mAddedGLView() const { return mAddedGLView_; }
    // The inner touch area: a view that is never shown, only its frame (screen points) is used.
    platform::ui::View* touchView() const { return touchView_.get(); }
    void setTouchView(std::shared_ptr<platform::ui::View> area);
    platform::ui::ImageView* titleView() const { return titleView_.get(); }
    platform::ui::Label* lblTitle() const { return lblTitle_.get(); }

    // The rest of this class's interface, which the game does not use.
    // A new background view, in the old one's place in the view order.
    void set_bgImage(std::shared_ptr<platform::ui::ImageView> image);
    // A new title plate, in the old one's place in the view order (made by the first title when
    // there was none).
    void set_titleView(std::shared_ptr<platform::ui::ImageView> plate);
};

}  // namespace tavix::views
