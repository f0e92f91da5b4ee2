#pragma once
// The console log: one whole line per call on standard error, safe from any thread.
// Warnings (something went wrong, or the game runs without something) always show. Debug lines
// (each message sent and received, screens and units torn down, memory figures) show only when
// the player asks for them with TAVIX_VERBOSE=1 in the environment.

#include <string_view>

namespace tavix::platform {

enum class ConsoleLevel { debug, warning };

void consoleLog(ConsoleLevel level, std::string_view line);  // written when the level shows
inline void consoleDebug(std::string_view line) { consoleLog(ConsoleLevel::debug, line); }
inline void consoleWarning(std::string_view line) { consoleLog(ConsoleLevel::warning, line); }

bool consoleShows(ConsoleLevel level);
// Debug lines on or off, over what TAVIX_VERBOSE says (tests).
void setConsoleVerbose(bool verbose);

}  // namespace tavix::platform
