/*
 * Loads a controller's view on first use and shows one controller's view over another's, either at
 * once or with a 0.3 s slide. Presenting links the two controllers, an owning pointer down and a
 * weak one back up, and adds the view to the window's root view; dismissing cuts the links first
 * and takes the view away last. When the change slides, the closing callback waits for the
 * animation's completion.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"

namespace tavix::platform::ui {

ViewController::~ViewController() = default;

View& ViewController::view() { return *viewPointer(); }

std::shared_ptr<View> ViewController::viewPointer() {
    if (!view_) view_ = loadView();
    return view_;
}

std::shared_ptr<View> ViewController::loadView() { return make<View>(Rect{0, 0, kScreenWidth, kScreenHeight}); }

// The part of this class's interface that only the tests use.

void ViewController::presentModalViewController(std::shared_ptr<ViewController> controller, bool animated) {
    if (!controller || presented_ || controller.get() == this) return;
    Window* window = findWindow();
    if (!window) return;
    presented_ = controller;
    controller->presenting_ = this;
    auto view = controller->viewPointer();
    controller->viewWillAppear(animated);
    view->setFrame({0, 0, kScreenWidth, kScreenHeight});
    window->rootView().addSubview(view);
    if (!animated) {
        controller->viewDidAppear(false);
        return;
    }
    // A centre at 1.5 screen heights puts the view's top edge on the bottom of the screen, so the
    // slide starts just out of sight.
    view->setCenter({kScreenWidth / 2, kScreenHeight * 1.5f});
    AnimationOptions options;
    options.duration = 0.3;
    options.curve = AnimationCurve::EaseOut;
    // Held weakly: a controller freed before the slide ends gets no viewDidAppear.
    std::weak_ptr<ViewController> weak = controller;
    animate(
        options, [&] { view->setCenter({kScreenWidth / 2, kScreenHeight / 2}); },
        [weak](bool) {
            if (auto c = weak.lock()) c->viewDidAppear(true);
        });
}

void ViewController::dismissModalViewControllerAnimated(bool animated) {
    if (!presented_) {
        // The presenter has this controller in presented_, so the call there takes this one away.
        if (auto* presenting = presenting_.get()) presenting->dismissModalViewControllerAnimated(animated);
        return;
    }
    // A chain comes down from its far end; otherwise the view of the inner controller would stay
    // on the window.
    if (presented_->presented_) presented_->dismissModalViewControllerAnimated(false);
    // Moving it out empties presented_ before the callbacks run.
    auto controller = std::move(presented_);
    controller->presenting_ = nullptr;
    controller->viewWillDisappear(animated);
    auto view = controller->viewPointer();
    if (!animated) {
        view->removeFromSuperview();
        controller->viewDidDisappear(false);
        return;
    }
    AnimationOptions options;
    options.duration = 0.3;
    options.curve = AnimationCurve::EaseIn;
    // The animation's completion keeps the controller until its view has slid away.
    animate(
        options, [&] { view->setCenter({kScreenWidth / 2, kScreenHeight * 1.5f}); },
        [controller, view](bool) {
            view->removeFromSuperview();
            view->setCenter({kScreenWidth / 2, kScreenHeight / 2});
            controller->viewDidDisappear(true);
        });
}

Window* ViewController::findWindow() {
    // Only a root controller has window_; another one is found through its view, which is not
    // loaded for the purpose.
    if (window_) return window_;
    return view_ ? view_->window() : nullptr;
}

}  // namespace tavix::platform::ui
