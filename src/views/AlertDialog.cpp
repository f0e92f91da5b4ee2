/*
 * Lays out a modal question once, in the constructor, then waits for a single answer. Both the
 * dialog's buttons and any outside caller answer through press, which latches, takes the dialog
 * off the screen and only then calls back. The dialog must be owned by a shared_ptr, as show
 * arranges, because press calls shared_from_this.
 */
#include "views/AlertDialog.h"

#include "core/GameResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr Color4B kMessageColour{74, 44, 22, 255};
constexpr float kButtonGap = 10;
}  // namespace

AlertDialog::AlertDialog(const std::string& title, const std::string& text, std::vector<std::string> titles,
                         std::function<void(int)> onButton)
    : onButton_(std::move(onButton)) {
    setOutsideTapPoint(std::nullopt);  // a touch outside does nothing
    setTitle(title);
    message_ = gameLabel(kMessage, text, 13, kMessageColour);
    message_->setNumberOfLines(0);
    message_->setLineBreakMode(LineBreak::WordWrap);
    addSubview(message_);
    // At least one title from here on, so the unsigned titles.size() - 1 below cannot wrap round.
    if (titles.empty()) titles.push_back(GameResources::textOf("OK"));
    if (titles.size() > 2) titles.resize(2);  // the frame has room for two
    const Size size = imageSize(kButtonImage, {115, 30});
    // Two buttons 115 wide make a row of 2 x 115 + 10 = 240, one makes 115; the row is then
    // centred in the frame.
    const float row = titles.size() * size.width + (titles.size() - 1) * kButtonGap;
    float x = (kFrame.size.width - row) / 2;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = make<Button>();
        const int index = static_cast<int>(i);
        // The handler holds a plain this: shared_from_this does not work inside a constructor, and
        // an owning pointer would tie the dialog and its button into a cycle.
        setButtonPropertiesWithText(titles[i], Rect(x, kButtonTop, size.width, size.height),
                                    [this, index] { press(index); }, *button);
        button->setCancelControl(i == 0);  // the negative answer, or the one button of a notice: Escape's
        addSubview(button);
        buttons_.push_back(std::move(button));
        x += size.width + kButtonGap;
    }
}

std::shared_ptr<AlertDialog> AlertDialog::show(const std::string& title, const std::string& message,
                                               std::vector<std::string> buttons, std::function<void(int)> onButton) {
    auto alert = std::make_shared<AlertDialog>(title, message, std::move(buttons), std::move(onButton));
    alert->addToOpenGLView();
    return alert;
}

void AlertDialog::addTextField() {
    if (textField_) return;
    // With kMessage at (70, 70) the field stands at (82, 115), over the message's area.
    textField_ = make<TextField>(Rect(kMessage.minX() + 12, kMessage.minY() + 45, 260, 25));
    textField_->setBackgroundColor(Color4B{255, 255, 255, 255});
    addSubview(textField_);
}

void AlertDialog::press(int index) {
    // A second press, whether a double tap or Escape after a tap, must not run the answer twice.
    if (answered_) return;
    answered_ = true;
    auto keep = shared_from_this();  // removing itself must not end it while it still runs
    set_isShow(false);
    removeFromSuperview();
    if (onButton_) onButton_(index);
}

// The part of this class's interface that only the tests use.

Button* AlertDialog::buttonAt(int index) const {
    return index >= 0 && index < numberOfButtons() ? buttons_[index].get() : nullptr;
}

}  // namespace tavix::views
