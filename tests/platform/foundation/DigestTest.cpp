/*
 * Checks the MD5 and Base64 helpers against fixed input and output pairs, then checks Base64
 * decoding on wrapped and on malformed text, where a refusal is an empty result and not an
 * exception.
 */
#include "platform/foundation/Base64.h"
#include "platform/foundation/Md5.h"

#include <gtest/gtest.h>

#include <numeric>

using tavix::platform::Base64;
using tavix::platform::Md5;

TEST(Md5, KnownDigestsInUpperCaseHex) {
    // The last text is 80 bytes, past MD5's 64-byte block, so the digest has to carry its state
    // into a second block.
    const std::pair<std::string, std::string> cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Md5::hexUpper(text), digest) << text;
}

TEST(Base64, KnownVectorsBothWays) {
    // Lengths 0 to 6 meet each remainder of three: one byte over gives "==", two give "=", none
    // gives no padding.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::encode(bytes), text);
        const auto decoded = Base64::decode(text);
        // Stops here on a refusal, since the next line dereferences the result.
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), bytes);
    }
}

TEST(Base64, EveryByteValueRoundTripsAndLineBreaksAreSkipped) {
    std::vector<std::uint8_t> bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    std::string text = Base64::encode(bytes);
    EXPECT_EQ(Base64::decode(text), bytes);
    // The 344 characters get breaks at 76, 153, 230 and 307; each insertion adds two, so later
    // lines hold 75 characters and breaks also fall inside a group of four.
    for (std::size_t at = 76; at < text.size(); at += 77) text.insert(at, "\r\n");
    EXPECT_EQ(Base64::decode(text), bytes);
}

TEST(Base64, MalformedTextIsRefused) {
    // A lone "Z" carries six bits, too few for a byte; the cases with "=" have it short,
    // misplaced, in excess or followed by more text.
    for (const char* text : {"Zm9v!", "Z", "Zg=", "Zg=a", "=Zg=", "Zm9vY===", "Zg==Zg=="})
        EXPECT_FALSE(Base64::decode(text)) << text;
}
