/*
 * Drives nodes once per frame: per-node updates, keyed timers and running actions. Scheduler
 * removes an entry by setting its flag; its tick walks copies of the shared entries, so a flag set
 * inside a callback counts at once, and the flagged entries are erased when the tick ends.
 * ActionManager erases from its lists right away, so its tick looks the target and action up again
 * around each step. Both key their state by raw Node pointers and lock the node's weak_from_this()
 * before calling into it, so a node has to take its entries out before it goes.
 */
#include "platform/engine/Scheduler.h"

#include "platform/engine/Action.h"
#include "platform/engine/Node.h"

#include <algorithm>

namespace tavix::platform {
namespace {
constexpr double kStepEpsilon = 1e-6;  // steps of 1/60 s summed in floating point
}

Scheduler& Scheduler::instance() {
    static auto* scheduler = new Scheduler;  // never destroyed: nodes may go at exit
    return *scheduler;
}

void Scheduler::scheduleUpdate(Node* target, int priority) {
    for (auto& u : updates_)
        if (u->target == target && !u->removed) {
            // Flagged, not erased: a tick may be walking a copy that shares this entry.
            u->removed = true;
        }
    auto entry = std::make_shared<Update>();
    entry->target = target;
    entry->priority = priority;
    entry->order = nextOrder_++;
    // upper_bound places the entry after those of equal priority, so equals run in the order they
    // were scheduled: adding priority 0 to 0, 0, 5 puts it third.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry, [](const auto& a, const auto& b) {
        return a->priority < b->priority;
    });
    updates_.insert(at, entry);
    // The pause mark belongs to the node, so it holds back its updates and its timers alike.
    if (!target->isRunning()) paused_.insert(target);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updates_)
        if (u->target == target) u->removed = true;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         double interval, unsigned repeat, double delay) {
    unschedule(target, key);
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    // A negative interval becomes 0, which is due on every tick.
    t->interval = std::max(0.0, interval);
    t->repeat = repeat;
    t->delay = delay;
    // Without a positive delay the first firing waits a full interval. With interval 2 and delay
    // 0.5 the timer fires at 0.5 s, then 2 s after each firing.
    t->useDelay = delay > 0;
    timers_.push_back(std::move(t));
    if (!target->isRunning()) paused_.insert(target);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->removed = true;
}

bool Scheduler::isScheduled(Node* target, const std::string& key) const {
    for (auto& t : timers_)
        if (t->target == target && t->key == key && !t->removed) return true;
    return false;
}

// The node's pause mark stays; resumeTarget or reset takes it away.
void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->removed = true;
    unscheduleUpdate(target);
}

void Scheduler::pauseTarget(Node* target) { paused_.insert(target); }
void Scheduler::resumeTarget(Node* target) { paused_.erase(target); }

void Scheduler::compact() {
    std::erase_if(timers_, [](const auto& t) { return t->removed; });
    std::erase_if(updates_, [](const auto& u) { return u->removed; });
}

void Scheduler::tick(double dt) {
    // Work on copies: callbacks may add and remove entries; those added now wait for the next tick.
    auto updates = updates_;
    for (auto& u : updates) {
        // The flag and the pause set are read live, so a callback earlier in this tick can still
        // stop this entry.
        if (u->removed || paused_.count(u->target)) continue;
        auto pin = u->target->weak_from_this().lock();  // the node stays alive while it runs
        if (!pin) continue;
        u->target->update(float(dt));
    }
    // Copied after the updates have run, so a timer scheduled by an update is in this list and
    // already counts this dt.
    auto timers = timers_;
    for (auto& t : timers) {
        // A paused timer gathers no time and goes on from where it stood.
        if (t->removed || paused_.count(t->target)) continue;
        auto pin = t->target->weak_from_this().lock();
        if (!pin) continue;
        t->elapsed += dt;
        double due = t->useDelay ? t->delay : t->interval;
        // Six steps of 1/60 s can sum to just under 0.1; the epsilon lets a 0.1 s timer fire on
        // the sixth tick, not the seventh.
        if (t->elapsed + kStepEpsilon < due) continue;
        // At most once per tick, with the time since the last firing.
        float since = float(t->elapsed);
        // Any overshoot goes to the callback and is not carried over: interval 0.1 with a dt of
        // 0.25 fires once with 0.25, then counts from 0.
        t->elapsed = 0;
        t->useDelay = false;
        ++t->times;
        // With repeat 2, times reaches 3 on the third firing, which is the last; with repeat 0 the
        // first is.
        bool last = t->repeat != kRepeatForever && t->times > t->repeat;
        // Flagged before the call, so isScheduled already answers false inside the final callback.
        if (last) t->removed = true;
        auto callback = t->callback;  // the entry may be replaced inside the callback
        callback(since);
    }
    compact();
}

// Entries go without being flagged, so call this between ticks: one under way would carry on
// through its copies.
void Scheduler::reset() {
    timers_.clear();
    updates_.clear();
    paused_.clear();
}

// ---------------------------------------------------------------------------------------------

ActionManager& ActionManager::instance() {
    static auto* manager = new ActionManager;  // never destroyed: nodes may go at exit
    return *manager;
}

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target, bool paused) {
    if (!action || !target) return;
    auto [it, inserted] = targets_.try_emplace(target);
    // The paused argument counts only for a target with no entry yet; an existing entry keeps its
    // own state.
    if (inserted) {
        it->second.order = nextOrder_++;
        it->second.paused = paused;
    }
    it->second.actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    // The list is taken out and the entry erased first, so a stop() that calls back into the
    // manager cannot disturb this loop.
    auto actions = std::move(it->second.actions);
    targets_.erase(it);
    for (auto& a : actions) a->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& [target, entry] : targets_) {
        auto& list = entry.actions;
        for (auto i = list.begin(); i != list.end(); ++i) {
            if (i->get() == action) {
                // Keeps the action alive for stop(), since the list may hold the last reference.
                auto keep = *i;
                list.erase(i);
                keep->stop();
                return;
            }
        }
    }
}

std::size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.actions.size();
}

// A target without an entry is not remembered as paused, unlike in Scheduler.
void ActionManager::pauseTarget(Node* target) {
    if (auto it = targets_.find(target); it != targets_.end()) it->second.paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (auto it = targets_.find(target); it != targets_.end()) it->second.paused = false;
}

void ActionManager::tick(double dt) {
    // Targets in the order they first ran an action; each target's actions in order of start.
    std::vector<std::pair<std::uint64_t, Node*>> order;
    order.reserve(targets_.size());
    for (auto& [target, entry] : targets_)
        if (!entry.paused) order.emplace_back(entry.order, target);
    // The map has no useful order of its own; the order numbers are unique, so the pointers never
    // decide.
    std::sort(order.begin(), order.end());
    for (auto& [ord, target] : order) {
        auto it = targets_.find(target);
        // A different order number means the entry was erased and made anew during this tick; it
        // waits for the next.
        if (it == targets_.end() || it->second.order != ord || it->second.paused) continue;
        auto pin = target->weak_from_this().lock();
        if (!pin) continue;
        // The pause state is not read again in this loop: pausing the target from a step takes
        // effect on the next tick.
        auto actions = it->second.actions;  // steps may start or stop actions
        for (auto& action : actions) {
            auto cur = targets_.find(target);
            if (cur == targets_.end()) break;
            auto& list = cur->second.actions;
            if (std::find(list.begin(), list.end(), action) == list.end()) continue;
            action->step(float(dt));
            if (action->isDone()) {
                auto again = targets_.find(target);
                if (again == targets_.end()) break;
                auto& l = again->second.actions;
                // An action removed during its own step has already been stopped, so it is stopped
                // here only if still listed.
                auto pos = std::find(l.begin(), l.end(), action);
                if (pos != l.end()) {
                    l.erase(pos);
                    action->stop();
                }
            }
        }
        if (auto cur = targets_.find(target); cur != targets_.end() && cur->second.actions.empty())
            targets_.erase(cur);
    }
}

// Drops the actions without calling stop() on them.
void ActionManager::reset() {
    targets_.clear();
}

// The part of this class's interface that only the tests use.

std::size_t Scheduler::entryCount() const {
    std::size_t n = 0;
    // Flagged entries stay in the lists until a tick ends, so the list sizes would count too many.
    for (auto& t : timers_) n += !t->removed;
    for (auto& u : updates_) n += !u->removed;
    return n;
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    auto& list = it->second.actions;
    for (auto i = list.begin(); i != list.end(); ++i) {
        // Only the earliest started action with the tag is removed.
        if ((*i)->getTag() == tag) {
            auto keep = *i;
            list.erase(i);
            keep->stop();
            return;
        }
    }
}

// The pointer is not an owning one: it is good only while something, such as the manager's list,
// holds the action.
Action* ActionManager::getActionByTag(int tag, Node* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (auto& a : it->second.actions)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t ActionManager::actionCount() const {
    std::size_t count = 0;
    for (const auto& [target, entry] : targets_) count += entry.actions.size();
    return count;
}

// The rest of this class's interface, which the game does not use.

bool Scheduler::isTargetPaused(Node* target) const { return paused_.count(target) != 0; }

}  // namespace tavix::platform
