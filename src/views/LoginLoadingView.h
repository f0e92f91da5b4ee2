#pragma once
// The application-wide busy overlay: a full-screen picture with a turning clock and a caption,
// shown while a screen waits for the server or loads the next scene. While it shows, the whole
// application ignores touches. One overlay for the whole run, made on first use in the shown
// state (the first screen hides it when it is built); showing and hiding are idempotent, so the
// touch block is always switched on and off in pairs. Every showing puts it on top of every
// other view of the game view. It is a view, and the one the handlers reach through their
// busy-overlay seam.
// While it shows the player waits for the server: a request sent meanwhile that gets no
// message back within the connection's time-out ends the connection (a `whileBusy` wait).
// Main thread.

#include "handlers/LoginLoadingView.h"
#include "net/AnswerWait.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace tavix::platform::ui {
class ImageView;
class Label;
}  // namespace tavix::platform::ui

namespace tavix::views {

class LoginLoadingView final : public platform::ui::View, public tavix::LoginLoadingView {
public:
    static constexpr double kClockSeconds = 2.0;
    static constexpr const char* kBackground = "i_bg_login1.png";

    // The one overlay, made on first use, shown, and installed as the handlers' seam.
    static LoginLoadingView& getInstance();

    LoginLoadingView();  // hidden: its first showing needs it held (getInstance shows it)
    ~LoginLoadingView() override;

    void showLoading() override;
    void hideLoading() override;
    bool getIsLoading() const override { return isLoading_; }
    void changeText(std::string text) override;  // stays for later showings until changed again
    void removeFromSuperview() override;           // hidden as by hideLoading

private:
    void initClockView();

    std::shared_ptr<platform::ui::Label> loadingText_;
    bool isLoading_ = false;
    AnswerWait serverWait_{PlayerWait::whileBusy};
    std::shared_ptr<platform::ui::ImageView> mClockView_;

public:
    // The part of this class's interface that only the tests use.
    static void reset();  // tests: forgets the overlay (hidden first) and the seam

    platform::ui::ImageView* clock() const { return mClockView_.get(); }
    platform::ui::Label* loadingText() const { return loadingText_.get(); }
};

}  // namespace tavix::views
