// Limits on typed texts count UTF-16 code units and cut only between whole characters; a
// shortened text marks its cut.

#include "core/social/TypedText.h"

#include <gtest/gtest.h>

#include <string>

namespace tavix {
namespace {

TEST(TypedTextTest, CutsBetweenWholeCharactersCountingUtf16Units) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t limit;
        std::string kept;
    };
    const std::string e = "\xC3\xA9";             // é: 2 bytes, 1 unit
    const std::string viet = "\xE1\xBB\x87";      // ệ: 3 bytes, 1 unit
    const std::string smile = "\xF0\x9F\x98\x80";  // an emoji: 4 bytes, 2 units (a surrogate pair)
    const Case cases[] = {
        {"short text stays whole", "hello", 160, "hello"},
        {"plain text cut at the limit", "hello", 3, "hel"},
        {"a two-byte letter is not split", "a" + e + e, 2, "a" + e},
        {"a three-byte letter counts one unit", viet + viet + viet, 2, viet + viet},
        {"a pair that does not fit goes whole", "ab" + smile, 3, "ab"},
        {"a pair that fits stays", "ab" + smile + "c", 4, "ab" + smile},
        {"a stray byte counts one unit", std::string("a\x80" "b"), 2, std::string("a\x80")},
        {"limit zero", "abc", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::string(cutTypedText(c.text, c.limit)), c.kept);
        EXPECT_LE(utf16Length(cutTypedText(c.text, c.limit)), c.limit);
    }
    EXPECT_EQ(utf16Length("a" + e + viet + smile), 5u);
}

TEST(TypedTextTest, AShortenedTextEndsInAMarkOnlyWhenItWasCut) {
    const std::string viet = "\xE1\xBB\x87";  // ệ: 3 bytes, 1 unit
    EXPECT_EQ(shortenedText("Keeper", 8), "Keeper");
    EXPECT_EQ(shortenedText("Gatekeep", 8), "Gatekeep") << "exactly its place";
    EXPECT_EQ(shortenedText("Gatekeeper", 8), "Gatekeep...");
    EXPECT_EQ(shortenedText(viet + viet + viet, 2), viet + viet + "...") << "whole letters";
    EXPECT_EQ(shortenedText("", 8), "");
}

}  // namespace
}  // namespace tavix
