#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal that started the game closed) end the game as the
// desktop's quit does, at any moment: the handler only notes the signal and its moment and writes
// a byte to a pipe (made before the handlers), whose watcher thread wakes a sleeping window loop
// through the main queue (MainQueue::wake and its wake hook). The start asks between its steps
// whether one was noted and goes no further (a quit while the first screen is built ends the start
// at its next step); the window loop quits at its next round. A signal the program was started to
// ignore (SIGHUP under nohup, say) stays ignored.
// A quit ends the game whatever it is doing: when the program has not ended within 5 s of the
// signal (its main thread stuck in a call that does not return, in the window loop or in any step
// of the quit after it, up to the program's exit), the watcher says so on standard error and ends
// the program as the signal's default action would. The window's close that quits the game is
// watched the same way from the moment the window loop takes it (windowClosed), and ended as
// SIGTERM would end it. The quit's own waits (AppHost) end well within that bound. What the bound
// cannot shorten is the kernel's: a process has ended once each of its threads has run its own
// end, so a thread inside a call the kernel does not interrupt (a flush to a slow disk) ends when
// the call returns, and one the machine gives hardly any time (a library's thread at the lowest
// priority, on a machine kept busy) when it next runs; its last thread frees its memory.
// The handlers restart the calls they interrupt: a process's signal reaches
// any of its threads, so failing the call under way would not free the main thread, and would
// fail another thread's call that its library does not try again.
//
// The handlers are set while a holder lives, the earlier ones back after the last holder goes.
// The game holds the program's from its first statement (app/main.cpp), so that a signal during a
// slow start is noted rather than ending the program by its default action; that holder is never
// given back, so that the bound covers the program's exit too (its statics' destructors, its
// libraries' ends). The window's run (AppHost::run) holds one too, which then only shares the
// game's, and which sets them for the run alone where nothing set them before (the tests' runs:
// the bound then ends with the run). Holders are made on the main thread.

#include <chrono>
#include <optional>

namespace tavix::platform {

class TerminationSignals {
public:
    TerminationSignals();  // the first holder sets the handlers, with no signal noted yet
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // The program's holder (app/main.cpp): set at once, never given back, so that a quit noted is
    // watched until the program has ended.
    static void holdForTheProgram();

    static bool received();  // a signal was noted since the handlers were set (forgotten when the last holder goes)
    // The window's close quits the game (main thread, while a holder lives): its quit is watched
    // from now on as a signal's is. A quit a signal began keeps its start.
    static void windowClosed();
    // When the quit began, from which its bound counts: the first signal noted, or the window's
    // close; none: no quit has begun.
    static std::optional<std::chrono::steady_clock::time_point> quitStart();
    // The window loop has ended: nothing needs waking any more (signals are still noted, and a
    // quit's bound is still watched).
    static void stopWaking();
    // The quit's bound; 0: 5 s. The executable takes it from its environment for tests, which
    // lengthen it so that only a quit that hangs meets it, however busy the machine.
    static void setAnswerTime(std::chrono::milliseconds time);
};

}  // namespace tavix::platform
