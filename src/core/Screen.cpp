#include "core/Screen.h"

#include <algorithm>

namespace tavix {

Screen::~Screen() { leave(); }

void Screen::leave() {
    // Copy first: clearing a slot does not touch slots_, but keep the walk independent of it.
    const auto slots = std::move(slots_);
    slots_.clear();
    for (auto* slot : slots) slot->screen_ = nullptr;
}

ScreenSlotBase::~ScreenSlotBase() { point(nullptr); }

void ScreenSlotBase::point(Screen* screen) {
    if (screen_ == screen) return;
    if (screen_ != nullptr) {
        auto& list = screen_->slots_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    screen_ = screen;
    if (screen_ != nullptr) screen_->slots_.push_back(this);
}

}  // namespace tavix
