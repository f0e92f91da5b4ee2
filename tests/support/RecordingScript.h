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

}  // namespace tavix::testing
