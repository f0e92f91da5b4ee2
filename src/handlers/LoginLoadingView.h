#pragma once
// The shared busy overlay: shown, it blocks every touch until the screen that waits hides it.
// The common views install the real one at start-up; tests install a recording one. Main
// thread only. With nothing installed, showing it does nothing.

#include <memory>
#include <string>

namespace tavix {

class LoginLoadingView {
public:
    virtual ~LoginLoadingView() = default;
    virtual void showLoading() = 0;
    virtual void hideLoading() = 0;
    virtual void changeText(std::string text) {}  // its caption, for this and later showings
    virtual bool getIsLoading() const { return false; }  // whether it shows

    static std::shared_ptr<LoginLoadingView> getInstance();  // nullptr when none is installed
    static void install(std::shared_ptr<LoginLoadingView> view);  // nullptr removes
};

}  // namespace tavix
