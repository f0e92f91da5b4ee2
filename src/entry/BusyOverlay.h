#pragma once
// The busy overlay as the entry screens show and hide it: the installed one, if any.

#include "handlers/LoginLoadingView.h"

namespace tavix::entry {

inline void showOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
}

inline void hideOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

}  // namespace tavix::entry
