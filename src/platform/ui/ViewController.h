#pragma once
// A controller of one full-screen view that can present another controller modally above
// everything it shows, and dismiss it again. The presenting controller owns the presented one.

#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <memory>

namespace tavix::platform::ui {

class Window;

class ViewController : public Trackable, public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController();

    View& view();                      // made by loadView on first use
    std::shared_ptr<View> viewPointer();
    void setView(std::shared_ptr<View> view) { view_ = std::move(view); }

protected:
    virtual std::shared_ptr<View> loadView();  // a plain view of the whole screen
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}

private:
    friend class Window;
    Window* window_ = nullptr;  // set on the window's root controller
    std::shared_ptr<View> view_;
    std::shared_ptr<ViewController> presented_;
    WeakRef<ViewController> presenting_;

public:
    // The part of this class's interface that only the tests use.
    // Shows the controller's view above this one's (sliding up from the bottom when animated).
    void presentModalViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Takes away what this controller presented (or, when it presented nothing, itself).
    void dismissModalViewControllerAnimated(bool animated);
    ViewController* presentedViewController() const { return presented_.get(); }
    ViewController* presentingViewController() const { return presenting_.get(); }
    Window* findWindow();

    // The rest of this class's interface, which the game does not use.
    bool isViewLoaded() const { return view_ != nullptr; }
};

}  // namespace tavix::platform::ui
