/*
 * Holds the one shared overlay in a function-local static, which stays empty until install fills
 * it; the slot has no lock, so both accessors assert the main thread.
 */
#include "handlers/LoginLoadingView.h"

#include "platform/foundation/MainQueue.h"

#include <cassert>

namespace tavix {
namespace {

std::shared_ptr<LoginLoadingView>& installed() {
    static std::shared_ptr<LoginLoadingView> view;
    return view;
}

}  // namespace

std::shared_ptr<LoginLoadingView> LoginLoadingView::getInstance() {
    assert(platform::MainQueue::isMainThread());
    return installed();
}

void LoginLoadingView::install(std::shared_ptr<LoginLoadingView> view) {
    assert(platform::MainQueue::isMainThread());
    installed() = std::move(view);
}

}  // namespace tavix
