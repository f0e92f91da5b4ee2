#include "views/CommonViews.h"

#include "platform/ui/Window.h"
#include "views/AlertDialog.h"
#include "views/AvatarCharacter.h"
#include "views/LoginLoadingView.h"
#include "views/Toast.h"

namespace tavix::views {

using namespace platform::ui;

void CommonNotices::makeText(const std::string& text, int seconds) { Toast::makeText(text, seconds); }

void CommonNotices::makeGlobalMessText(const std::string& text) { Toast::makeGlobalMessText(text); }

void CommonNotices::showAlert(Alert alert) {
    // On the game's dialog frame, like every other dialog of the game.
    auto dialog = AlertDialog::show(alert.title, alert.message, std::move(alert.buttons), std::move(alert.onButton));
    dialog->setTag(alert.tag);
    if (alert.textField) dialog->addTextField();
    if (alert.inFront) {
        // Over the toasts too, which otherwise stay in front of every dialog opened after them.
        dialog->setFrontLevel(Toast::kFrontLevel + 1);
        if (auto* parent = dialog->superview()) parent->bringSubviewToFront(dialog.get());
    }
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
