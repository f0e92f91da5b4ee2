/*
 * Keeps one mutex-guarded list of observers and matches each post against it by name. Delivery
 * copies the matching entries under the lock and calls them after releasing it, so an observer may
 * itself post, register or remove. Posts from other threads reach the same delivery step as a
 * main-queue task.
 */
#include "platform/foundation/NotificationCenter.h"

#include "platform/foundation/MainQueue.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tavix::platform {
namespace {

struct Observation {
    std::uint64_t token;
    std::string name;
    std::shared_ptr<NotificationCenter::Observer> observer;
};

struct ObserverState {
    std::mutex mutex;
    std::vector<Observation> entries;  // in registration order
    // Starts at 1 because 0 marks a Registration that holds nothing.
    std::uint64_t nextToken = 1;
};

ObserverState& observerState() {
    static auto* instance = new ObserverState;  // never destroyed: views that observe may go at exit, after it
    return *instance;
}

bool stillRegistered(std::uint64_t token) {
    auto& s = observerState();
    std::lock_guard lock(s.mutex);
    for (const auto& entry : s.entries)
        if (entry.token == token) return true;
    return false;
}

void deliver(const Notification& notification) {
    std::vector<std::pair<std::uint64_t, std::shared_ptr<NotificationCenter::Observer>>> targets;
    {
        auto& s = observerState();
        std::lock_guard lock(s.mutex);
        for (const auto& entry : s.entries)
            if (entry.name == notification.name) targets.emplace_back(entry.token, entry.observer);
    }
    // Each token is checked again just before its call: if observer 1 removes observer 2, 2 is
    // skipped and 3 still runs. One added meanwhile waits for the next post.
    for (const auto& [token, observer] : targets)
        if (stillRegistered(token)) (*observer)(notification);
}

}  // namespace

std::uint64_t NotificationCenter::addObserver(std::string_view name, Observer observer) {
    auto& s = observerState();
    std::lock_guard lock(s.mutex);
    const auto token = s.nextToken++;
    s.entries.push_back({token, std::string(name), std::make_shared<Observer>(std::move(observer))});
    return token;
}

void NotificationCenter::removeObserver(std::uint64_t token) {
    if (token == 0) return;
    // Destroying a callback can destroy a Registration it captured, which calls back in here and
    // would lock the mutex twice.
    std::shared_ptr<Observer> removed;  // released outside the lock
    auto& s = observerState();
    std::lock_guard lock(s.mutex);
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it) {
        if (it->token == token) {
            removed = std::move(it->observer);
            s.entries.erase(it);
            return;
        }
    }
}

void NotificationCenter::post(std::string_view name, std::any object) {
    Notification notification{std::string(name), std::move(object)};
    if (MainQueue::isMainThread()) {
        deliver(notification);
        return;
    }
    // Observers are looked up when this task runs, so one added after the post but before the
    // drain is called too.
    MainQueue::post([notification = std::move(notification)] { deliver(notification); });
}

NotificationCenter::Registration& NotificationCenter::Registration::operator=(Registration&& other) noexcept {
    if (this != &other) {
        // The observer held until now is removed first; zeroing the source then leaves its
        // destructor nothing to remove.
        removeObserver(token_);
        token_ = std::exchange(other.token_, 0);
    }
    return *this;
}

// The part of this class's interface that only the tests use.

void NotificationCenter::reset() {
    // Declared before the lock, so the callbacks are destroyed after it is released.
    std::vector<Observation> dropped;
    auto& s = observerState();
    std::lock_guard lock(s.mutex);
    dropped.swap(s.entries);
}

}  // namespace tavix::platform
