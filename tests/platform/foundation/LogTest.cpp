// Outside text in a log line: the characters that would forge a line or make a log viewer show
// the line in another order are written as escapes, everything else as it came.

#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix::platform {
namespace {

TEST(LogTest, ReadingOrderControlsAreEscapedLikeTheOtherControls) {
    struct Case {
        std::string outside;
        std::string escaped;
    };
    const std::vector<Case> cases = {
        {"Sai mật khẩu", "Sai mật khẩu"},
        // Embeddings and overrides U+202A..U+202E: the right-to-left override would show
        // "gol.exe" for "exe.log".
        {"a\xE2\x80\xAA" "b", "a\\xE2\\x80\\xAAb"},
        {"a\xE2\x80\xAB" "b", "a\\xE2\\x80\\xABb"},
        {"a\xE2\x80\xAC" "b", "a\\xE2\\x80\\xACb"},
        {"a\xE2\x80\xAD" "b", "a\\xE2\\x80\\xADb"},
        {"evil\xE2\x80\xAEgol.exe", "evil\\xE2\\x80\\xAEgol.exe"},
        // Isolates U+2066..U+2069.
        {"\xE2\x81\xA6x\xE2\x81\xA9", "\\xE2\\x81\\xA6x\\xE2\\x81\\xA9"},
        {"\xE2\x81\xA7x\xE2\x81\xA8", "\\xE2\\x81\\xA7x\\xE2\\x81\\xA8"},
        // The marks: left-to-right, right-to-left, Arabic letter; the byte-order mark.
        {"L\xE2\x80\x8ER\xE2\x80\x8F", "L\\xE2\\x80\\x8ER\\xE2\\x80\\x8F"},
        {"\xD8\x9C" "1", "\\xD8\\x9C1"},
        {"\xEF\xBB\xBFstart", "\\xEF\\xBB\\xBFstart"},
        // Their neighbours stay: the en dash U+2013, the ellipsis U+2026, U+2065, U+206A, an
        // Arabic letter, a full-width letter.
        {"a\xE2\x80\x93" "b\xE2\x80\xA6", "a\xE2\x80\x93" "b\xE2\x80\xA6"},
        {"\xE2\x81\xA5\xE2\x81\xAA", "\xE2\x81\xA5\xE2\x81\xAA"},
        {"\xD8\xA8\xEF\xBC\xA1", "\xD8\xA8\xEF\xBC\xA1"},
        // The line breakers and the backslash, as before.
        {"bad\nCS_LOGIN", "bad\\nCS_LOGIN"},
        {"next\xC2\x85line", "next\\xC2\\x85line"},
        {"sep\xE2\x80\xA8x\xE2\x80\xA9", "sep\\xE2\\x80\\xA8x\\xE2\\x80\\xA9"},
        {"A\\nB", "A\\\\nB"},
        // A sequence cut short at the end is no control and stays.
        {"end\xE2\x80", "end\xE2\x80"},
        {"end\xD8", "end\xD8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapeLogText(c.outside), c.escaped) << c.escaped;
        EXPECT_EQ(logTextNeedsEscape(c.outside), c.escaped != c.outside) << c.escaped;
    }
}

TEST(LogTest, TheConsoleWritesOneEscapedLinePerCall) {
    ::testing::internal::CaptureStderr();
    consoleWarning("server says \xE2\x80\xAEtxt.exe\nFAKE");
    consoleWarning("plain");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "server says \\xE2\\x80\\xAEtxt.exe\\nFAKE\nplain\n");
}

}  // namespace
}  // namespace tavix::platform
