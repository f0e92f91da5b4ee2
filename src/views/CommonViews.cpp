#include "views/CommonViews.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"
#include "views/AvatarCharacter.h"
#include "views/LoginLoadingView.h"
#include "views/Toast.h"

namespace tavix::views {

using namespace platform::ui;

namespace {

// Answers an alert's buttons; it lives until its alert has answered.
class AlertRelay final : public AlertViewDelegate {
public:
    explicit AlertRelay(std::function<void(int)> onButton) : onButton_(std::move(onButton)) {}
    void alertViewClickedButtonAtIndex(AlertView&, int index) override {
        auto self = keep_;
        keep_.reset();
        if (onButton_) onButton_(index);
    }
    std::shared_ptr<AlertRelay> keep_;

private:
    std::function<void(int)> onButton_;
};

}  // namespace

void CommonNotices::makeText(const std::string& text, int seconds) { Toast::makeText(text, seconds); }

void CommonNotices::makeGlobalMessText(const std::string& text) { Toast::makeGlobalMessText(text); }

void CommonNotices::showAlert(Alert alert) {
    auto relay = std::make_shared<AlertRelay>(std::move(alert.onButton));
    relay->keep_ = relay;
    std::vector<std::string> others;
    const std::string first = alert.buttons.empty() ? std::string("OK") : alert.buttons.front();
    for (std::size_t i = 1; i < alert.buttons.size(); ++i) others.push_back(alert.buttons[i]);
    auto view = std::make_shared<AlertView>(alert.title, alert.message, relay.get(), first, std::move(others));
    view->setTag(alert.tag);
    view->show();
}

void CommonViews::install() {
    Window::install();
    auto notices = std::make_shared<CommonNotices>();
    Notices::install(notices);
    ChatController::setBanner(notices);
    AvatarCharacter::installFactory();
    // Made (in its shown state) and hidden at once: the first screen of the run hides it in any
    // case, and a splash shown before that screen stays in sight.
    LoginLoadingView::getInstance().hideLoading();
}

}  // namespace tavix::views
