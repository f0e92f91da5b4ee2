#include "views/LoginLoadingView.h"

#include "core/GameResources.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "views/Toast.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

std::shared_ptr<LoginLoadingView>& instance() {
    static auto* overlay = new std::shared_ptr<LoginLoadingView>;  // never destroyed: views may go at exit
    return *overlay;
}

}  // namespace

LoginLoadingView& LoginLoadingView::getInstance() {
    auto& overlay = instance();
    if (!overlay) {
        overlay = std::make_shared<LoginLoadingView>();
        overlay->showLoading();
        tavix::LoginLoadingView::install(overlay);
    }
    return *overlay;
}

LoginLoadingView::LoginLoadingView() : View(Rect(0, 0, kScreenWidth, kScreenHeight)) {
    setFrontLevel(Toast::kFrontLevel);  // no dialog opens over the wait; a later toast does
    auto left = make<ImageView>(Rect(0, 0, 240, 320));
    left->setImage(picture(kBackground));
    addSubview(left);
    auto right = make<ImageView>(Rect(240, 0, 240, 320));
    right->setImage(picture(kBackground));
    right->setTransform(ViewTransform::scale(-1, 1));  // the same picture, mirrored
    addSubview(right);
    initClockView();
    loadingText_ = make<Label>(Rect(0, 200, kScreenWidth, 20), GameResources::textOf("LOADING"));
    GameResources::resetUI(*loadingText_, "POPUP_ITEM", "LOADING_TEXT");
    loadingText_->setTextAlignment(TextAlign::Center);
    loadingText_->setTextColor(Color4B{114, 149, 174, 255});
    loadingText_->setBackgroundColor(std::nullopt);
    addSubview(loadingText_);
}

LoginLoadingView::~LoginLoadingView() = default;

void LoginLoadingView::initClockView() {
    // 1, 2 ... 9, then back down to 2: one turn of the clock every 2.0 s.
    std::vector<Image> frames;
    for (int i = 1; i <= 9; ++i) frames.push_back(picture("loading_anim_" + std::to_string(i) + ".png"));
    for (int i = 8; i >= 2; --i) frames.push_back(picture("loading_anim_" + std::to_string(i) + ".png"));
    const Size size = frames.front().size().empty() ? Size{60, 60} : frames.front().size();
    mClockView_ = make<ImageView>(Rect(240 - size.width / 2, 160 - size.height / 2, size.width, size.height));
    mClockView_->setAnimationImages(std::move(frames));
    mClockView_->setAnimationDuration(kClockSeconds);
    mClockView_->setAnimationRepeatCount(0);
    addSubview(mClockView_);
    mClockView_->startAnimating();
}

void LoginLoadingView::showLoading() {
    if (isLoading_) return;
    mClockView_->startAnimating();
    Window::beginIgnoringInteractionEvents();
    glView().addSubview(shared_from_this());  // on top of everything on the game view, toasts included
    isLoading_ = true;
    serverWait_.begin();
}

void LoginLoadingView::hideLoading() {
    if (!isLoading_) return;
    removeFromSuperview();
}

void LoginLoadingView::removeFromSuperview() {
    // However it leaves the game view, the wait ends with it and touches come back.
    if (isLoading_) {
        mClockView_->stopAnimating();
        Window::endIgnoringInteractionEvents();
        isLoading_ = false;
        serverWait_.end();
    }
    View::removeFromSuperview();
}

void LoginLoadingView::changeText(std::string text) { loadingText_->setText(std::move(text)); }

// The part of this class's interface that only the tests use.

void LoginLoadingView::reset() {
    if (auto& overlay = instance()) {
        overlay->hideLoading();
        if (tavix::LoginLoadingView::getInstance() == overlay) tavix::LoginLoadingView::install(nullptr);
        overlay.reset();
    }
}

}  // namespace tavix::views
