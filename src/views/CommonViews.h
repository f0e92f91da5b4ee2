#pragma once
// Start-up of the common views: the overlay window, and the seams through which the handlers
// and the core reach them: the notices sink (toasts and alerts), the busy overlay (hidden until
// a screen shows it), the world-chat banner and the dressed avatars. Main thread, once, before
// the first screen is made.

#include "core/social/ChatController.h"
#include "handlers/Notices.h"

#include <memory>

namespace tavix::views {

// Toasts through Toast, alerts on the dialog frame (AlertDialog), world-chat lines as the banner.
class CommonNotices final : public Notices, public WorldChatBanner {
public:
    void makeText(const std::string& text, int seconds) override;
    void showAlert(Alert alert) override;
    void makeGlobalMessText(const std::string& text) override;
};

class CommonViews {
public:
    static void install();
};

}  // namespace tavix::views
