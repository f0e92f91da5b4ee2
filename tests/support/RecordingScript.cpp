/*
 * Writes small shell scripts that record their arguments, waits for those records and counts a
 * program's running child processes. A record is written to a side file and renamed, and the
 * waiter watches the folder for that rename. The held variant blocks on a named pipe only after it
 * has recorded, so a test can wait for the record first and release the run afterwards.
 */
#include "support/RecordingScript.h"

#include "platform/foundation/Files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::testing {

namespace fs = std::filesystem;

void writeRecordingScript(const fs::path& script, std::string_view printed) {
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' " << printed << " > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    fs::permissions(script, fs::perms::owner_all);
}

std::string waitForRecord(const fs::path& script, std::chrono::milliseconds timeout) {
    const fs::path out = script.string() + ".out";
    // The watch is set before the first look, so that a record moved in between is not missed.
    const int notices = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notices >= 0) ::inotify_add_watch(notices, script.parent_path().c_str(), IN_MOVED_TO | IN_CREATE);
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!fs::exists(out) && notices >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd waiting{notices, POLLIN, 0};
        if (::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
        char events[4096];
        // The descriptor does not block, so this empties the queue and stops; a notice left unread
        // would make poll() return at once each time.
        while (::read(notices, events, sizeof events) > 0) {
        }
    }
    if (notices >= 0) ::close(notices);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

HeldScript::HeldScript(fs::path script, std::string_view printed) : script_(std::move(script)) {
    const fs::path hold = script_.string() + ".hold";
    fs::remove(hold);
    ::mkfifo(hold.c_str(), 0600);
    hold_ = ::open(hold.c_str(), O_RDWR | O_CLOEXEC);  // a reader and a writer: opening it for reading never blocks
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s\\n' " << printed
                           << " > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\nread line < \"$0.hold\"\n";
    fs::permissions(script_, fs::perms::owner_all);
}

HeldScript::~HeldScript() {
    // The name goes first: a run that opened the pipe after its writer had closed would block
    // there.
    fs::remove(script_.string() + ".hold");  // a later run finds no pipe and ends
    if (hold_ >= 0) ::close(hold_);          // the waiting ones read its end
}

void HeldScript::release() {
    // One newline satisfies one read; with no run waiting it stays in the pipe for the next.
    if (hold_ >= 0) (void)!::write(hold_, "\n", 1);
}

int runningCopies(const fs::path& program) {
    int copies = 0;
    std::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
        // A process that ends while it is looked at is simply not counted.
        const auto status = platform::Files::read(process->path() / "status");
        if (!status) continue;
        std::istringstream lines(*status);
        std::string line, state;
        pid_t parent = -1;
        while (std::getline(lines, line)) {
            if (line.starts_with("State:")) state = line;
            if (line.starts_with("PPid:")) parent = static_cast<pid_t>(std::atol(line.c_str() + 5));
        }
        // A child that has ended but was not reaped still has its entry, in the zombie state.
        if (parent != ::getpid() || state.find("zombie") != std::string::npos) continue;
        const auto arguments = platform::Files::read(process->path() / "cmdline");
        // The kernel starts a script as /bin/sh with the script's path as an argument, so the path
        // is sought anywhere in the command line.
        if (arguments && arguments->find(program.string()) != std::string::npos) ++copies;
    }
    return copies;
}

}  // namespace tavix::testing
