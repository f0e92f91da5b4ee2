/*
 * Follows a single touch and turns it into events for the registered actions. touchesBegan claims
 * the touch by its id, and the later handlers ignore other ids until it ends or is cancelled. The
 * highlight follows whether the finger is inside the widened bounds, and each handler updates the
 * flags before it sends, so actions see the new state.
 */
#include "platform/ui/Control.h"

#include "platform/engine/LayoutRecord.h"

namespace tavix::platform::ui {

void Control::addTarget(LifeGuard target, std::uint32_t events, Action action) {
    // Calling an empty std::function would throw, and an entry without events could never match.
    if (!action || !events) return;
    actions_.push_back({std::move(target), events, std::move(action)});
}

void Control::sendActionsForControlEvents(std::uint32_t events) {
    std::erase_if(actions_, [](const Entry& e) { return !e.target.alive(); });
    // An action may change the list or let the control go: call from a copy, keep it alive.
    auto keep = weak_from_this().lock();
    auto entries = actions_;
    // The guard is checked again before each call, because an earlier action may have ended a
    // later target.
    for (auto& e : entries)
        if ((e.events & events) && e.target.alive()) e.action(*this);
}

std::uint32_t Control::state() const {
    std::uint32_t s = Normal;
    if (highlighted_) s |= Highlighted;
    if (!enabled_) s |= Disabled;
    if (selected_) s |= Selected;
    return s;
}

bool Control::insideForTracking(Point windowPoint) const {
    Point p = convertFromWindow(windowPoint);
    Rect b = bounds();
    // With bounds from 0 to 100, positions from -70 to 170 still count as inside.
    return p.x >= b.minX() - kTouchSlop && p.x <= b.maxX() + kTouchSlop && p.y >= b.minY() - kTouchSlop &&
           p.y <= b.maxY() + kTouchSlop;
}

void Control::touchesBegan(const ViewTouch& touch) {
    // A disabled control swallows the touch and does nothing.
    if (!enabled_ || tracking_) return;
    tracking_ = true;
    trackedTouch_ = touch.id;
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(TouchDown);
}

void Control::touchesMoved(const ViewTouch& touch) {
    if (!tracking_ || touch.id != trackedTouch_) return;
    bool inside = insideForTracking(touch.location);
    std::uint32_t events = inside ? TouchDragInside : TouchDragOutside;
    // Crossing the edge adds a bit to the same send, so an action registered for both the drag and
    // the exit is called once.
    if (inside != touchInside_) events |= inside ? TouchDragEnter : TouchDragExit;
    touchInside_ = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const ViewTouch& touch) {
    if (!tracking_ || touch.id != trackedTouch_) return;
    bool inside = insideForTracking(touch.location);
    // Released before the send: an action that calls tap() on this control would otherwise be
    // ignored.
    tracking_ = false;
    trackedTouch_ = -1;
    touchInside_ = inside;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? TouchUpInside : TouchUpOutside);
}

void Control::tap() {
    if (!enabled_ || tracking_) return;
    // Needed across both sends, since the members are used again after the first.
    auto keep = weak_from_this().lock();  // an action may let the control go
    setHighlighted(true);
    sendActionsForControlEvents(TouchDown);
    setHighlighted(false);
    sendActionsForControlEvents(TouchUpInside);
}

void Control::touchesCancelled(const ViewTouch& touch) {
    if (!tracking_ || touch.id != trackedTouch_) return;
    tracking_ = false;
    trackedTouch_ = -1;
    setHighlighted(false);
    sendActionsForControlEvents(TouchCancel);
}

void Control::describeLayout(LayoutElement& element) const {
    element.control = isUserInteractionEnabled();
    element.enabled = enabled_;
}

// The rest of this class's interface, which the game does not use.

void Control::removeTarget(const LifeGuard& target, std::uint32_t events) {
    // Clears only the given bits; an entry for touch down and touch up inside (65) that loses 64
    // remains with 1.
    for (auto& e : actions_)
        if (e.target.watches(target)) e.events &= ~events;
    std::erase_if(actions_, [](const Entry& e) { return e.events == 0; });
}

}  // namespace tavix::platform::ui
