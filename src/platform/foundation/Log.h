#pragma once
// The console log: one whole line per call, safe from any thread. Its lines, and the client
// log's, carry outside text made safe by escapeLogText: every control character as \n, \r, \t or
// \xNN, the backslash as \\, and the characters that break a line or turn the reading order (C1
// controls, the line and paragraph separators, the bidirectional embeddings, overrides, isolates
// and marks, the byte-order mark) as the \xNN of their UTF-8 bytes. One entry stays one line,
// reads in the order it was written, and no text reads like an escape it is not.

#include <string>
#include <string_view>

namespace tavix::platform {

void consoleLog(std::string_view line);  // escaped as below

std::string escapeLogText(std::string_view outside);
bool logTextNeedsEscape(std::string_view text);  // false: escapeLogText would change nothing

}  // namespace tavix::platform
