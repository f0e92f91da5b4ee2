#pragma once
// When a message reached this machine: the connection marks the message its reading thread
// hands on, for as long as that is handled, and the hand-over to the main thread carries the mark
// to the message's companion there. The time is the transport's own account of the bytes'
// arrival, so a message that waited in the connection while the program was stopped (a frozen
// machine, a debugger) keeps the time it came, not the time it was read. Per thread.

#include <chrono>
#include <optional>

namespace tavix {

class MessageArrival {
public:
    using Time = std::chrono::steady_clock::time_point;

    MessageArrival() = delete;
    // The arrival of the message this thread handles now; none outside one, or when the
    // transport could not tell.
    static std::optional<Time> current();

    // Marks this thread's message while it lives; the mark before it comes back after.
    class Scope {
    public:
        explicit Scope(std::optional<Time> arrival);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::optional<Time> before_;
    };
};

}  // namespace tavix
