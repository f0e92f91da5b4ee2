/*
 * Ties a screen's overlay views and slots to its life: construction makes it current, and both
 * onExit() and the destructor take the views down and empty the slots.
 */
#include "core/ScreenLayer.h"

#include "core/GameController.h"
#include "platform/ui/Window.h"

namespace tavix {

ScreenLayer::ScreenLayer() { GameController::setScreen(this); }

ScreenLayer::~ScreenLayer() {
    removeViews();
    leave();
}

void ScreenLayer::addView(std::shared_ptr<platform::ui::View> view) {
    if (!view) return;
    platform::ui::Window::shared().engineView().addSubview(view);
    views_.push_back(std::move(view));
}

void ScreenLayer::keepView(std::shared_ptr<platform::ui::View> view) {
    if (view) views_.push_back(std::move(view));
}

void ScreenLayer::removeViews() {
    // The local list keeps the views alive through the loop, while views_ is already empty should
    // a removal call back.
    const auto views = std::move(views_);
    views_.clear();
    for (const auto& view : views) view->removeFromSuperview();
}

void ScreenLayer::onExit() {
    removeViews();
    leave();
    platform::Layer::onExit();
}

}  // namespace tavix
