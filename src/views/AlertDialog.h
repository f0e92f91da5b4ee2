#pragma once
// An alert on the dialog frame: the paper, an optional title plate, the message in the middle
// and one or two dialog buttons under it: a notice's one button, or a question's negative answer
// (Cancel, No) and then its positive one. Unlike the other dialogs a touch outside does not
// close it: only a button answers it, and Escape presses the first (the negative answer, or the
// notice's button). It is shown on top of the game view; a button takes it away, then runs the
// answer with the button's index (0 the first). The notices sink shows the handlers' alerts this
// way, and screens use it wherever they ask a short question. Main thread.

#include "views/DialogView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {
class TextField;
}

namespace tavix::views {

class AlertDialog : public DialogView {
public:
    static constexpr platform::Rect kMessage{70, 70, 340, 160};
    static constexpr float kButtonTop = 240;

    // Buttons by title, in order, the negative answer first (none: one, the text of "OK"); `onButton` may be empty.
    AlertDialog(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                std::function<void(int button)> onButton);

    // Made and shown at once, on top of the game view.
    static std::shared_ptr<AlertDialog> show(const std::string& title, const std::string& message,
                                             std::vector<std::string> buttons, std::function<void(int button)> onButton);

    void press(int index);  // what a button does: away, then the answer
    // A white text field under the title, to type into.
    void addTextField();
    void touchesBegan(const platform::ui::ViewTouch& touch) override {}  // a touch outside does not close an alert

private:
    std::shared_ptr<platform::ui::Label> message_;
    std::shared_ptr<platform::ui::TextField> textField_;
    std::vector<std::shared_ptr<platform::ui::Button>> buttons_;
    std::function<void(int)> onButton_;
    bool answered_ = false;

public:
    // The part of this class's interface that only the tests use.
    platform::ui::Label* message() const { return message_.get(); }
    platform::ui::Button* buttonAt(int index) const;
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }

    // The rest of this class's interface, which the game does not use.
    platform::ui::TextField* textField() const { return textField_.get(); }
};

}  // namespace tavix::views
