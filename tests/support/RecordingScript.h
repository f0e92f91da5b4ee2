#pragma once
// A stand-in for a program the client starts (the desktop's opener, its telephone program): a
// shell script that writes what it was given to "<script>.out", aside first and then moved in
// place, so that the record appears whole. Waiting for the record listens to the folder's change
// notices, so a test waits for the script to have run, not for a length of time.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavix::testing {

// Writes the script, runnable by its owner. `printed` is the printf arguments of its record, one
// a line: its arguments themselves by default, or, say, "\"$#\" \"$1\"" for their count and the
// first.
void writeRecordingScript(const std::filesystem::path& script, std::string_view printed = "\"$@\"");

// The script's record once it is there; empty when it has not run within `timeout`.
std::string waitForRecord(const std::filesystem::path& script, std::chrono::milliseconds timeout);

// A stand-in that records as above and then hangs, as a stalled program does, until it is let
// go: it waits for a line on a named pipe ("<script>.hold") that this object keeps open.
// release() lets one waiting run end with success; when this object goes, every run still
// waiting ends with a failure, and a later run ends at once.
class HeldScript {
public:
    explicit HeldScript(std::filesystem::path script, std::string_view printed = "\"$@\"");
    ~HeldScript();
    HeldScript(const HeldScript&) = delete;
    HeldScript& operator=(const HeldScript&) = delete;

    const std::filesystem::path& path() const { return script_; }
    void release();

private:
    std::filesystem::path script_;
    int hold_ = -1;
};

// The copies of `program` this process has started that are running now (not yet ended).
int runningCopies(const std::filesystem::path& program);

}  // namespace tavix::testing
