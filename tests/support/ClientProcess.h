#pragma once
// The real client as a process of its own, for end-to-end tests: started with its arguments
// and extra environment, and waited for.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavix::testing {

// Starts the program (args[0]) with the test's environment, less its TAVIX_ROOT, its session
// bus (the client never reaches the desktop's secret store) and its TAVIX_VERBOSE (the test says
// what the console shows), with layout records on (TAVIX_LAYOUT_RECORD=1: each screenshot comes
// with its record), plus `extraEnv` ("NAME=value"), which replaces an inherited variable of the
// same name.
// The process id, or -1 when it could not be started.
pid_t launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv);
// The same, with the program's standard output and error (its console log) appended to `output`.
pid_t launch(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
             const std::filesystem::path& output);

// Whether the process has ended (it is not reaped: waitForExit still reads its code).
bool hasExited(pid_t pid);

// Waits until the process has written the file (a screenshot its script takes); false when the
// process ended first.
bool waitForFile(pid_t pid, const std::filesystem::path& file);

// The most memory the running process has held so far (its VmHWM, in KiB); nullopt once it has
// ended or when the system does not say.
std::optional<std::int64_t> peakMemoryKiB(pid_t pid);

// The exit code, or -1 when it ended by a signal or had to be stopped after the time-out.
int waitForExit(pid_t pid, std::chrono::seconds timeout);

}  // namespace tavix::testing
