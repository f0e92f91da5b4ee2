#pragma once
// What the room screens tell the player while they wait or are refused: the busy overlay on
// and off (the one the common views install; nothing without one) and a toast. Main thread.

#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"

#include <string>

namespace tavix::rooms {

inline void showBusy() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
}

inline void hideBusy() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

inline void toast(const std::string& text, int seconds) {
    if (auto notices = Notices::installed()) notices->makeText(text, seconds);
}

}  // namespace tavix::rooms
