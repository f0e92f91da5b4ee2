#pragma once
// A second, simpler family of full-screen dialog frames beside DialogView: a taller
// background drawn from the chat background picture, no keyboard handling, and a frame that
// joins the game view on every showing and leaves it on closing. TitleDialogView always has
// its title plate and label ("TITLE" until set). For dialogs that need a plain frame. Main
// thread.

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class NoTitleDialogView : public platform::ui::View {
public:
    static constexpr platform::Rect kFrame{0, 0, 480, 320};
    static constexpr platform::Rect kBackground{25, 50, 430, 240};
    static constexpr platform::Rect kTouchArea{60, 50, 360, 240};
    static constexpr platform::Rect kTitleLabel{85, 25, 310, 40};
    static constexpr float kPlateTop = 20;

    NoTitleDialogView();

    virtual void closeDialog();      // leaves the game view
    virtual void comeBackAnimation();
    virtual void addToOpenGLView();  // joins the game view on top, then the pop-in
    virtual void showAppearEffect();  // 1.1 in 0.1 s, then back in 0.1 s; no touches meanwhile
    virtual void animateSelectSmall();
    // The plate above the background, which moves up to lie 5 points under the plate's bottom.
    virtual void initTitleBackground();
    virtual void initTitleLabel();
    // The first call makes the label, then the plate (in front of the label; the label is then
    // brought to the front so it can be read); every call sets the text, the empty one too.
    virtual void setTitle(const std::string& title);

    void touchesBegan(const platform::ui::ViewTouch& touch) override;

    bool isShow() const { return isShow_; }
    platform::ui::ImageView* bgImage() const { return bgImage_.get(); }
    // The inner touch area: a view that is never shown, only its frame (screen points) is used.
    platform::ui::View* touchView() const { return touchView_.get(); }
    void setTouchView(std::shared_ptr<platform::ui::View> area);
    platform::ui::Label* lblTitle() const { return lblTitle_.get(); }

protected:
    std::shared_ptr<platform::ui::Label> lblTitle_;

private:
    bool isShow_ = false;
    std::shared_ptr<platform::ui::ImageView> bgImage_;
    std::shared_ptr<platform::ui::View> touchView_;

public:
    // The rest of this class's interface, which the game does not use.
    void set_isShow(bool shown) { isShow_ = shown; }
    // A new background view, in the old one's place in the view order.
    void set_bgImage(std::shared_ptr<platform::ui::ImageView> image);
};

class TitleDialogView : public NoTitleDialogView {
public:
    TitleDialogView();
    void setTitle(const std::string& title) override;
};

}  // namespace tavix::views
