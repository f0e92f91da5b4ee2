#pragma once
// A program the game starts (the desktop's opener, notifier, service manager, type database): run
// directly with its arguments, the first one naming the program (looked up on the PATH unless it
// is a path), never through a shell, in a process group of its own, given none of the game's
// descriptors but its standard input, output and errors. The ones still running when the game
// quits are stopped (stopAll, at the quit once the jobs given to a line before it have run): what
// they would answer no longer matters, and one that hangs must neither keep the game nor outlive
// it. An opener is stopped alone, so that the browser it may have started stays open.
// Any thread; one thread waits for a given program.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavix::platform {

class Subprocess {
public:
    using Deadline = std::chrono::steady_clock::time_point;

    struct Options {
        bool quiet = false;           // its input, output and errors go nowhere (else: the game's)
        bool capturesOutput = false;  // its standard output is read through output()
        bool stopsAlone = false;      // stopped alone, not what it started (else: its whole group)
    };

    // Nothing when the program cannot start, or the game is quitting.
    static std::optional<Subprocess> start(const std::vector<std::string>& arguments, const Options& options);
    Subprocess(Subprocess&& other) noexcept;
    Subprocess& operator=(Subprocess&&) = delete;
    ~Subprocess();  // one still running is stopped, and collected

    int output() const { return output_; }  // the read end of its standard output (capturesOutput), else -1
    // Waits until it has ended, until `deadline` at most (false when that passes first). It stays
    // uncollected until finish(), so that its id goes to no other process meanwhile.
    bool awaitEnd(std::optional<Deadline> deadline = std::nullopt);
    void stop();    // kills it (SIGKILL), with its group unless it stops alone; nothing once it has ended
    bool finish();  // waits for its end and collects it: true when it ended with status 0

    static void stopAll();  // the game quits: every program still running is stopped, none starts after

private:
    Subprocess(pid_t id, int output) : id_(id), output_(output) {}

    pid_t id_ = -1;
    int output_ = -1;
    bool ended_ = false;      // seen to have ended (no longer listed for stopping)
    bool collected_ = false;  // reaped
    int status_ = -1;         // as waitpid gave it; -1 (no exit) until collected

public:
    // The part of this class's interface that only the tests use.
    static void reset();  // tests: programs start again after stopAll
};

}  // namespace tavix::platform
