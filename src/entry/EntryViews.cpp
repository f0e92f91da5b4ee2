/*
 * Supplies the entry screens' shared widgets and the app-wide overlay, toasts and alerts. The
 * overlay and the toasts put their views straight on the shared window's engine view, so they do
 * not belong to any one scene. BusyOverlay uses view_ both as its view and as its "showing" flag.
 * ToastNotices keeps a list of what is on screen, and each toast removes itself through a timer
 * and a fade, after which the rest are laid out again.
 */
#include "entry/EntryViews.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/resources/ResourceServer.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

std::string text(std::string_view key) { return GameResources::getText(key).value_or(std::string(key)); }

Size imageSize(const std::string& name, Size fallback) {
    const Size size = Image::named(name).size();
    return size.empty() ? fallback : size;
}

// The button takes its size from the normal picture alone. With an empty pressed name it keeps the
// default highlight; with one, the automatic highlight is turned off so that only the pressed
// picture shows the touch.
std::shared_ptr<Button> imageButton(const std::string& normal, const std::string& pressed, Point origin, Size fallback) {
    auto button = make<Button>(Rect(origin, imageSize(normal, fallback)));
    button->setBackgroundImage(Image::named(normal));
    if (!pressed.empty()) {
        button->setBackgroundImage(Image::named(pressed), Highlighted);
        button->setAdjustsImageWhenHighlighted(false);
    }
    return button;
}

std::shared_ptr<Label> gameLabel(const Rect& frame, std::string caption, float size, Color4B colour) {
    auto label = make<Label>(frame, std::move(caption));
    label->setFont({"Windsor", size});
    label->setTextColor(colour);
    label->setTextAlignment(TextAlign::Center);
    label->setUserInteractionEnabled(false);
    return label;
}

bool isLoopbackLink(std::string_view link) {
    const auto scheme = link.find("://");
    if (scheme != std::string_view::npos) link.remove_prefix(scheme + 3);
    link = link.substr(0, link.find_first_of(":/"));
    return link == "127.0.0.1" || link == "localhost" || link == "[::1]";
}

namespace {
bool resourceHostIsLocal() { return isLoopbackLink(ResourceServer::resourceHost(GameController::isServerVietNam())); }
}  // namespace

bool serversReachable() { return GameController::checkConnected() || resourceHostIsLocal(); }
bool localNetworkReachable() { return GameController::checkWifiNetwork() || resourceHostIsLocal(); }

// ---- busy overlay

void BusyOverlay::showLoading() {
    // Repeated calls do nothing, so touches are blocked once for each time the overlay appears.
    // Calls are not counted: a single hideLoading() ends any number of showLoading() calls.
    if (view_) return;
    view_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
    view_->setBackgroundColor(Color4B{0, 0, 0, 120});
    std::vector<Image> frames;
    for (int i = 1; i <= 9; ++i) frames.push_back(Image::named("loading_anim_" + std::to_string(i) + ".png"));
    // The frames run 1 to 9 and back to 2, so the repeat starts at 1 without showing a frame
    // twice. That makes 16 frames in 2 seconds, 0.125 seconds each.
    for (int i = 8; i >= 2; --i) frames.push_back(Image::named("loading_anim_" + std::to_string(i) + ".png"));
    const Size clock = imageSize("loading_anim_1.png", {60, 60});
    auto clockView = make<ImageView>(Rect(240 - clock.width / 2, 160 - clock.height / 2, clock.width, clock.height));
    clockView->setAnimationImages(std::move(frames));
    clockView->setAnimationDuration(2.0);
    clockView->startAnimating();
    view_->addSubview(clockView);
    caption_ = gameLabel(Rect(0, 160 + clock.height / 2 + 4, kScreenWidth, 20), text_, 13, kGold);
    view_->addSubview(caption_);
    Window::beginIgnoringInteractionEvents();
    Window::shared().engineView().addSubview(view_);
}

void BusyOverlay::hideLoading() {
    // Without this check an extra call would end a block on touches that this overlay had not
    // begun.
    if (!view_) return;
    view_->removeFromSuperview();
    view_.reset();
    caption_.reset();
    Window::endIgnoringInteractionEvents();
}

void BusyOverlay::changeText(std::string caption) {
    // The text is kept even while nothing is shown, and the next showLoading() uses it.
    text_ = std::move(caption);
    if (caption_) caption_->setText(text_);
}

// ---- toasts and alerts

namespace {

class AlertRelay final : public AlertViewDelegate {
public:
    explicit AlertRelay(std::function<void(int)> onButton) : onButton_(std::move(onButton)) {}
    void alertViewClickedButtonAtIndex(AlertView&, int index) override {
        // keep_ may be the last reference, so this local one keeps the relay and its onButton_
        // alive until the handler has returned.
        auto self = keep_;  // the relay lives until its alert has answered
        keep_.reset();
        if (onButton_) onButton_(index);
    }
    std::shared_ptr<AlertRelay> keep_;

private:
    std::function<void(int)> onButton_;
};

}  // namespace

// A caption already on screen is dropped, and the toast that shows it keeps its original time.
// Durations below one second are raised to one.
void ToastNotices::makeText(const std::string& caption, int seconds) {
    if (caption.empty()) return;
    for (const auto& shown : toasts_)
        if (shown.text == caption) return;
    auto label = gameLabel(Rect(0, 0, 0, 0), caption, 13, Color4B{255, 255, 255, 255});
    label->setNumberOfLines(0);
    Size size = label->sizeThatFits({360, 0});
    // Very short captions still get a box of readable width. The 24 and 12 added below are the
    // margins, 12 points at each side and 6 above and below.
    size.width = std::max(size.width, 40.0f);
    auto view = make<View>(Rect(0, 0, size.width + 24, size.height + 12));
    view->setBackgroundColor(Color4B{20, 20, 28, 215});
    view->setCornerRadius(8);
    view->setBorderWidth(1);
    view->setBorderColor(Color4B{247, 227, 121, 160});
    view->setUserInteractionEnabled(false);
    label->setFrame(Rect(12, 6, size.width, size.height));
    view->addSubview(label);
    Window::shared().engineView().addSubview(view);
    toasts_.push_back({caption, view});
    layout();
    // The timer holds weak references, so it prolongs neither the toast nor this object. If this
    // object is gone by then, the view is still taken off the screen.
    std::weak_ptr<View> weak = view;
    std::weak_ptr<ToastNotices> self = weak_from_this();
    Timers::after(std::max(seconds, 1), [self, weak] {
        auto shown = weak.lock();
        if (!shown) return;
        animate(0.25, [&] { shown->setAlpha(0); }, [self, weak](bool) {
            auto gone = weak.lock();
            auto notices = self.lock();
            if (!gone) return;
            gone->removeFromSuperview();
            if (!notices) return;
            // The entry goes only after the fade, so the other toasts close the gap once this one
            // is invisible.
            std::erase_if(notices->toasts_, [&](const Shown& s) { return s.view == gone; });
            notices->layout();
        });
    });
}

// Works from the newest toast upwards, leaving 6 points between neighbours. On a screen 320 high,
// a newest toast 28 high spans 268 to 296, and an older one 30 high spans 232 to 262.
void ToastNotices::layout() {
    float bottom = kScreenHeight - 24;
    for (auto it = toasts_.rbegin(); it != toasts_.rend(); ++it) {
        const Rect frame = it->view->frame();
        it->view->setFrame(Rect((kScreenWidth - frame.size.width) / 2, bottom - frame.size.height, frame.size.width,
                                frame.size.height));
        bottom -= frame.size.height + 6;
    }
}

std::vector<std::string> ToastNotices::shownTexts() const {
    std::vector<std::string> texts;
    for (const auto& shown : toasts_) texts.push_back(shown.text);
    return texts;
}

void ToastNotices::showAlert(Alert alert) {
    auto relay = std::make_shared<AlertRelay>(std::move(alert.onButton));
    // The alert gets only a bare pointer to the relay, so the relay holds itself until a button is
    // pressed.
    relay->keep_ = relay;
    std::vector<std::string> others;
    // The first button is passed apart from the rest, and an alert without buttons gets a single
    // "OK".
    std::string first = alert.buttons.empty() ? std::string("OK") : alert.buttons.front();
    for (std::size_t i = 1; i < alert.buttons.size(); ++i) others.push_back(alert.buttons[i]);
    auto view = std::make_shared<AlertView>(alert.title, alert.message, relay.get(), first, std::move(others));
    view->setTag(alert.tag);
    view->show();
}

}  // namespace tavix::entry
