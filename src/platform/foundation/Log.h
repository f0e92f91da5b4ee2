#pragma once
// The console log: one whole line per call on standard error, safe from any thread.
// Warnings (something went wrong, or the game runs without something) always show. Debug lines
// (each message sent and received, screens and units torn down, memory figures) show only when
// the player asks for them with TAVIX_VERBOSE=1 in the environment.
// Every line, and the client log's, carries outside text made safe by escapeLogText: every
// control character as \n, \r, \t or \xNN, the backslash as \\, and the characters that break a
// line or turn the reading order (C1 controls, the line and paragraph separators, the
// bidirectional embeddings, overrides, isolates and marks, the byte-order mark) as the \xNN of
// their UTF-8 bytes. One entry stays one line, reads in the order it was written, and no text
// reads like an escape it is not.

#include <string>
#include <string_view>

namespace tavix::platform {

enum class ConsoleLevel { debug, warning };

void consoleLog(ConsoleLevel level, std::string_view line);  // written when the level shows
inline void consoleDebug(std::string_view line) { consoleLog(ConsoleLevel::debug, line); }
inline void consoleWarning(std::string_view line) { consoleLog(ConsoleLevel::warning, line); }

bool consoleShows(ConsoleLevel level);
// Debug lines on or off, over what TAVIX_VERBOSE says (tests).
void setConsoleVerbose(bool verbose);

std::string escapeLogText(std::string_view outside);
bool logTextNeedsEscape(std::string_view text);  // false: escapeLogText would change nothing

}  // namespace tavix::platform
