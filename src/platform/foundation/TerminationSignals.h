#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal that started the game closed) end the game as the
// desktop's quit does, at any moment: the handler only notes the signal and writes a byte to a
// pipe (made before the handlers), whose watcher thread wakes a sleeping window loop through the
// main queue (MainQueue::wake and its wake hook). The start asks between its steps whether one was
// noted and goes no further (a quit while the first screen is built ends the start at its next
// step); the window loop quits at its next round. A signal the program was started to ignore
// (SIGHUP under nohup, say) stays ignored.
// A quit ends the game whatever its main thread is doing: when the window loop has not ended
// within 5 s of the signal (the main thread stuck in a call that does not return), the watcher
// says so on standard error and ends the program as the signal's default action would. The
// handlers restart the calls they interrupt: a process's signal reaches any of its threads, so
// failing the call under way would not free the main thread, and would fail another thread's
// call that its library does not try again.
//
// The handlers are set while a holder lives, the earlier ones back after the last holder goes.
// The game holds one from its first statement to its end (app/main.cpp), so that a signal during
// a slow start is noted rather than ending the program by its default action; the window's run
// (AppHost::run) holds one too, which then only shares the game's, and which sets them for the
// run alone where nothing set them before (the tests' runs). Holders are made on the main thread.

#include <chrono>

namespace tavix::platform {

class TerminationSignals {
public:
    TerminationSignals();  // the first holder sets the handlers, with no signal noted yet
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    static bool received();  // a signal was noted since the handlers were set (forgotten when the last holder goes)
    // The window loop has ended: nothing needs waking any more (signals are still noted), and no
    // answer is awaited.
    static void stopWaking();

    // The part of this class's interface that only the tests use.
    static void setAnswerTime(std::chrono::milliseconds time);  // tests: the main thread's time to answer; 0: 5 s
};

}  // namespace tavix::platform
