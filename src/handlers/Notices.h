#pragma once
// Short messages and alerts that handlers show. The common views install the real sink at
// start-up; tests install a recording one. Main thread only. With nothing installed, notices
// are dropped.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

struct Alert {
    std::string title;                          // empty for every handler alert
    std::string message;
    std::vector<std::string> buttons;           // titles, index 0 first
    int tag = 0;                                // 10 link alert, 11 disconnect alert
    std::function<void(int button)> onButton;   // runs when a button is pressed; may be empty
    bool textField = false;                     // a text field to type into, under the title
    bool inFront = false;                       // in front of every view, the toasts shown included
};

class Notices {
public:
    virtual ~Notices() = default;
    virtual void makeText(const std::string& text, int seconds) = 0;  // a toast, unless the same one shows
    virtual void showAlert(Alert alert) = 0;

    static std::shared_ptr<Notices> installed();
    static void install(std::shared_ptr<Notices> notices);  // nullptr removes
};

}  // namespace tavix
