/*
 * Delivers touches and zoom steps to registered receivers, held in two lists sorted by priority. A
 * touch phase passes through the targeted list first, where a swallowed touch drops out, and what
 * remains goes to the standard list as one set. Receivers may register or leave from inside a
 * callback: while the delivery counter is above zero, removals only set a flag and additions queue
 * up, and the end of the outermost delivery applies both.
 */
#include "platform/engine/Touch.h"

#include <algorithm>

namespace tavix::platform {

TouchDispatcher& TouchDispatcher::instance() {
    static auto* dispatcher = new TouchDispatcher;  // never destroyed: layers may go at exit
    return *dispatcher;
}

void TouchDispatcher::insert(std::shared_ptr<Handler> handler) {
    auto& list = handler->targeted ? targeted_ : standard_;
    // upper_bound finds the place after all equal priorities, which keeps registration order: with
    // 0, 5, 5 in the list, a new 5 goes to index 3 and a new 0 to index 1.
    auto at = std::upper_bound(list.begin(), list.end(), handler,
                               [](const auto& a, const auto& b) { return a->priority < b->priority; });
    list.insert(at, std::move(handler));
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate) return;
    // Registering the same pointer again replaces its earlier entry, so it never receives an event
    // twice.
    removeDelegate(delegate);
    auto h = std::make_shared<Handler>();
    h->key = delegate;
    h->standard = delegate;
    h->priority = priority;
    if (dispatching_) toAdd_.push_back({h});
    else insert(h);
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) return;
    removeDelegate(delegate);
    auto h = std::make_shared<Handler>();
    h->key = delegate;
    h->targeted = delegate;
    h->priority = priority;
    h->swallows = swallows;
    if (dispatching_) toAdd_.push_back({h});
    else insert(h);
}

void TouchDispatcher::removeDelegate(const void* delegate) {
    for (auto* list : {&targeted_, &standard_}) {
        for (auto& h : *list)
            if (h->key == delegate) h->removed = true;
        if (!dispatching_) std::erase_if(*list, [](const auto& h) { return h->removed; });
    }
    // An addition still queued must go too, or it would come in when the delivery ends.
    std::erase_if(toAdd_, [delegate](const Pending& p) { return p.handler->key == delegate; });
}

void TouchDispatcher::dispatch(Phase phase, const TouchSet& touches) {
    if (!enabled_ || touches.empty()) return;
    ++dispatching_;
    TouchSet remaining = touches;
    auto targeted = targeted_;
    for (auto& h : targeted) {
        if (remaining.empty()) break;
        // A copy, because swallowing erases from remaining while this loop runs.
        TouchSet current = remaining;
        for (auto& touch : current) {
            // Asked before each touch, since the callback for the previous one may have removed
            // this receiver.
            if (h->removed) break;
            bool swallow = false;
            if (phase == Phase::Began) {
                if (h->targeted->touchBegan(*touch)) {
                    h->claimed.push_back(touch);
                    swallow = h->swallows;
                }
            } else {
                auto pos = std::find(h->claimed.begin(), h->claimed.end(), touch);
                if (pos == h->claimed.end()) continue;
                // An ended or cancelled touch gives up its claim before the callback; a moved one
                // keeps it.
                if (phase != Phase::Moved) h->claimed.erase(pos);
                swallow = h->swallows;
                if (phase == Phase::Moved) h->targeted->touchMoved(*touch);
                else if (phase == Phase::Ended) h->targeted->touchEnded(*touch);
                else h->targeted->touchCancelled(*touch);
            }
            if (swallow) std::erase(remaining, touch);
        }
    }
    if (!remaining.empty()) {
        auto standard = standard_;
        for (auto& h : standard) {
            if (h->removed) continue;
            switch (phase) {
                case Phase::Began: h->standard->touchesBegan(remaining); break;
                case Phase::Moved: h->standard->touchesMoved(remaining); break;
                case Phase::Ended: h->standard->touchesEnded(remaining); break;
                case Phase::Cancelled: h->standard->touchesCancelled(remaining); break;
            }
        }
    }
    endDispatch();
}

bool TouchDispatcher::dispatchZoom(Point centre, int steps) {
    if (!enabled_ || steps == 0) return false;
    ++dispatching_;
    bool taken = false;
    auto standard = standard_;
    for (auto& h : standard) {
        if (!h->removed && h->standard->zoomBy(centre, steps)) {
            taken = true;
            // Leaves the loop rather than the method, so that endDispatch still lowers the
            // counter.
            break;
        }
    }
    endDispatch();
    return taken;
}

void TouchDispatcher::endDispatch() {
    // A delivery started inside a callback takes the counter from 2 to 1 and stops here; only the
    // step to 0 changes the lists.
    if (--dispatching_ != 0) return;
    std::erase_if(targeted_, [](const auto& h) { return h->removed; });
    std::erase_if(standard_, [](const auto& h) { return h->removed; });
    auto adds = std::move(toAdd_);
    toAdd_.clear();
    for (auto& p : adds) insert(p.handler);
}

void TouchDispatcher::reset() {
    targeted_.clear();
    standard_.clear();
    toAdd_.clear();
    enabled_ = true;
}

// The rest of this class's interface, which the game does not use.

void TouchDispatcher::removeAllDelegates() {
    for (auto* list : {&targeted_, &standard_}) {
        // Flagged even when the list is kept, so a delivery under way skips them.
        for (auto& h : *list) h->removed = true;
        if (!dispatching_) list->clear();
    }
    toAdd_.clear();
}

void TouchDispatcher::setPriority(const void* delegate, int priority) {
    for (auto* list : {&targeted_, &standard_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->key == delegate && !(*it)->removed) {
                auto h = *it;
                if (dispatching_) {
                    h->removed = true;
                    // The copy carries the touches claimed so far, so their later phases still
                    // reach the receiver at its new priority.
                    auto copy = std::make_shared<Handler>(*h);
                    copy->removed = false;
                    copy->priority = priority;
                    toAdd_.push_back({copy});
                } else {
                    // Taken out before its priority changes, because insert relies on a sorted
                    // list; h keeps the handler alive meanwhile.
                    list->erase(it);
                    h->priority = priority;
                    insert(h);
                }
                return;
            }
        }
    }
}

}  // namespace tavix::platform
