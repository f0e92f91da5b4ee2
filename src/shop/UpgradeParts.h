#pragma once
// What the workshop menu and the workshop screen share: the busy overlay they show before a
// switch, and their back button (the pictures of "BACK_BUTTON" and "BACK_BUTTON_ACTIVE" of
// "ShopResourceList.plist", at the top left). Main thread.

#include "platform/ui/Trackable.h"

#include <functional>
#include <memory>

namespace tavix::platform::ui {
class Button;
}

namespace tavix::shop::upgrade_parts {

void showOverlay();
void hideOverlay();

// The back button, at half its picture's size at (0, 0); `back` runs on touch up inside while
// `target` lives.
std::shared_ptr<platform::ui::Button> backButton(const platform::ui::LifeGuard& target, std::function<void()> back);

}  // namespace tavix::shop::upgrade_parts
