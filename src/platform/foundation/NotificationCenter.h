#pragma once
// The app-wide notification centre: observers register for a name and are called with the
// notification (its name and an optional object) on the main thread. A post on the main thread
// calls the observers at once, in the order they registered; a post from another thread is
// delivered through MainQueue. An observer removed before its turn is not called.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace tavix::platform {

struct Notification {
    std::string name;
    std::any object;  // what the poster passed along; empty when nothing
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static std::uint64_t addObserver(std::string_view name, Observer observer);  // returns a token (never 0)
    static void removeObserver(std::uint64_t token);                             // unknown tokens are ignored
    static void post(std::string_view name, std::any object = {});

    // Removes its observer when it goes, so an owner cannot leave a callback that outlives it.
    class Registration {
    public:
        Registration() = default;
        Registration(std::string_view name, Observer observer) : token_(addObserver(name, std::move(observer))) {}
        Registration& operator=(Registration&& other) noexcept;
        ~Registration() { removeObserver(token_); }

    private:
        std::uint64_t token_ = 0;

    public:
        // The rest of this class's interface, which the game does not use.
        Registration(Registration&& other) noexcept : token_(std::exchange(other.token_, 0)) {}
        std::uint64_t token() const { return token_; }
    };

    // The part of this class's interface that only the tests use.
    static void reset();                                                         // tests: drops every observer
};

}  // namespace tavix::platform
