/*
 * Checks that JSON text and files come back as an optional value, and that lookups on it answer
 * with a fallback instead of failing. Bad or absent input gives an empty optional, so the result
 * is asserted or unwrapped before anything is looked up in it. The lookups also convert between
 * kinds where the value allows it.
 */
#include "platform/foundation/Json.h"

#include "TemporaryRoot.h"

#include <gtest/gtest.h>

using tavix::platform::Json;
using tavix::platform::testing::TemporaryRoot;

TEST(Json, ReadsAResourceIndex) {
    const auto index = Json::parse(R"({"source": "http://127.0.0.1/res/",
        "map": {"id": "1,2.3,12", "version": 4}, "exchange": "100", "gift": {}})");
    ASSERT_TRUE(index);
    EXPECT_EQ(Json::stringAt(*index, "source"), "http://127.0.0.1/res/");
    EXPECT_EQ(Json::stringAt((*index)["map"], "id"), "1,2.3,12");
    EXPECT_EQ(Json::intAt((*index)["map"], "version"), 4);
    EXPECT_EQ(Json::intAt(*index, "exchange"), 100);         // a number sent as text
    EXPECT_EQ(Json::stringAt((*index)["gift"], "id", "none"), "none");
}

TEST(Json, LookupsGiveTheFallbackForMissingKeysAndOtherKinds) {
    const auto value = Json::parse(R"({"list": [1, 2], "text": "abc", "real": 2.9, "flag": true, "big": 1e300})").value();
    struct Case {
        const char* key;
        std::int64_t expected;
    };
    // A real loses its fraction (2.9 gives 2) and a flag counts as 1. 1e300 is far past the 64-bit
    // range, which ends near 9.2e18, so it gives the fallback, not a clamped number.
    for (const auto& [key, expected] : {Case{"missing", -1}, Case{"list", -1}, Case{"text", -1}, Case{"real", 2},
                                        Case{"flag", 1}, Case{"big", -1}})
        EXPECT_EQ(Json::intAt(value, key, -1), expected) << key;
    EXPECT_EQ(Json::stringAt(value, "list", "fallback"), "fallback");
    EXPECT_EQ(Json::intAt(value["list"], "anything", -1), -1);  // not an object
}

TEST(Json, BadInputGivesNothingAndNeverThrows) {
    const std::string cases[] = {
        "",
        "{",
        R"({"source": "http://x/",})",
        R"({"a": 1} trailing)",
        "\xff\xfe{}",
        std::string("{\"a\": \"\xc3\x28\"}"),  // invalid UTF-8 inside a text
        std::string(100000, '['),            // very deep nesting
        std::string(65, '[') + std::string(65, ']'),  // deeper than allowed, though whole
    };
    for (const auto& text : cases) {
        std::optional<nlohmann::json> parsed;
        // A throw would leave `parsed` empty, which the next check alone would take for a proper
        // refusal.
        EXPECT_NO_THROW(parsed = Json::parse(text));
        EXPECT_FALSE(parsed) << text.substr(0, 40);
    }
    // With the 65 brackets refused above, this pins the depth limit from both sides.
    EXPECT_TRUE(Json::parse(std::string(64, '[') + std::string(64, ']'))) << "as deep as allowed";
}

TEST(Json, ReadsAFileAndReportsAMissingOneAsNothing) {
    TemporaryRoot root;
    TemporaryRoot::write(root.path() / "payments1.json", R"({"sms": [{"code": "A"}]})");
    const auto payments = Json::readFile(root.path() / "payments1.json");
    ASSERT_TRUE(payments);
    EXPECT_EQ(Json::stringAt((*payments)["sms"][0], "code"), "A");
    EXPECT_FALSE(Json::readFile(root.path() / "missing.json"));
}
