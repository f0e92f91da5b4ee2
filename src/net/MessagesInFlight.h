#pragma once
// The messages between their client log line and the end of their work on the sending or
// reading thread: a received message from the dispatcher's line until its handler returned
// (its companion handed over to the main thread), a request from its line until it is queued
// for the writer. An input script's until asks `settled` before it goes on, so that what a
// log line it read stands for has happened (app/main.cpp installs it).

#include <atomic>

namespace tavix {

class MessagesInFlight {
public:
    // Held from before the log line is written until the work that follows it is done.
    class Scope {
    public:
        Scope() { count().fetch_add(1); }
        ~Scope() { count().fetch_sub(1); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Main thread: no message in flight and the main queue empty, so every message whose line
    // stood in the client log before the call has been handled and its companion has run.
    static bool settled();

private:
    static std::atomic<int>& count();
};

}  // namespace tavix
