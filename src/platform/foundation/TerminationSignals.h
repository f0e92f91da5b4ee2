#pragma once
// SIGTERM, SIGINT and SIGHUP (the terminal that started the game closed) end the game as the
// desktop's quit does, at any moment: the handler only notes the signal and writes a byte to a
// pipe (made before the handlers), whose watcher thread wakes a sleeping window loop through the
// main queue (MainQueue::wake and its wake hook). The start asks between its steps whether one was
// noted and goes no further (a quit while the first screen is built ends the start at its next
// step); the window loop quits at its next round. A signal the program was started to ignore
// (SIGHUP under nohup, say) stays ignored.
//
// The handlers are set while a holder lives, the earlier ones back after the last holder goes.
// The game holds one from its first statement to its end (app/main.cpp), so that a signal during
// a slow start is noted rather than ending the program by its default action; the window's run
// (AppHost::run) holds one too, which then only shares the game's, and which sets them for the
// run alone where nothing set them before (the tests' runs). Holders are made on the main thread.

namespace tavix::platform {

class TerminationSignals {
public:
    TerminationSignals();  // the first holder sets the handlers, with no signal noted yet
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    static bool received();  // a signal was noted since the handlers were set (forgotten when the last holder goes)
    // The window loop has ended: nothing needs waking any more (signals are still noted).
    static void stopWaking();
};

}  // namespace tavix::platform
