#pragma once
// The console log: one whole line per call, safe from any thread.

#include <string_view>

namespace tavix::platform {

void consoleLog(std::string_view line);

}  // namespace tavix::platform
