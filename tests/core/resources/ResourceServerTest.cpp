/*
 * Checks the rules for the addresses an update depends on: the host and port of the game server,
 * the base link of the resource files, and the link of the index. Each rule is a static function
 * of ResourceServer, fed with a table of inputs or with a changed setting or language.
 */
#include "core/resources/ResourceServer.h"

#include "core/CoreTestSupport.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

using ResourceServerTest = testing::CoreFixture;

TEST_F(ResourceServerTest, TheAddressFileIsReadStrictly) {
    // The address is the second field between the bars, and a third field may be missing. Blanks
    // and line ends around host and port are dropped, but one inside either refuses the whole
    // text. Ports run from 1 to 65535.
    const std::vector<std::pair<std::string, std::optional<ServerAddress>>> cases{
        {"x|game.test:3000|y", ServerAddress{"game.test", 3000}},
        {"x|127.0.0.1:65535", ServerAddress{"127.0.0.1", 65535}},
        {"x| game-1.test : 1 \r\n|y", ServerAddress{"game-1.test", 1}},
        {"|host:80|", ServerAddress{"host", 80}},
        {"host:80", std::nullopt},               // no second field
        {"x|host", std::nullopt},                // no port
        {"x|host:", std::nullopt},
        {"x|:80", std::nullopt},
        {"x|host:0", std::nullopt},
        {"x|host:65536", std::nullopt},          // never cut to 16 bits (would be 0)
        {"x|host:70000", std::nullopt},          // (would be 4464)
        {"x|host:-1", std::nullopt},
        {"x|host:80abc", std::nullopt},
        {"x|host:8 0", std::nullopt},
        {"x|ho st:80", std::nullopt},
        {"x|host/evil:80", std::nullopt},
        {"x|host:80:90", std::nullopt},
        {"x|h\xc3\xa9st:80", std::nullopt},      // not ASCII
        {"", std::nullopt},
    };
    for (const auto& [text, address] : cases) EXPECT_EQ(ResourceServer::parseServerAddress(text), address) << text;
}

TEST_F(ResourceServerTest, OnlyHttpLinksWithAHostAreABaseLink) {
    // The scheme may be in capitals, and a port or a bracketed IPv6 host is allowed; a user name,
    // a blank or a missing host is refused.
    const std::vector<std::pair<std::string, bool>> cases{
        {"http://res.test/r/", true},
        {"HTTPS://res.test:8443/r/", true},
        {"http://127.0.0.1:9/", true},
        {"http://[::1]:9/r/", true},
        {"ftp://res.test/r/", false},
        {"file:///etc/", false},
        {"http:///r/", false},
        {"http://:80/r/", false},
        {"http://user@res.test/", false},
        {"res.test/r/", false},
        {"http://res.test/a b/", false},
        {"", false},
    };
    for (const auto& [link, accepted] : cases)
        EXPECT_EQ(ResourceServer::acceptSourceLink(link).has_value(), accepted) << link;
}

TEST_F(ResourceServerTest, TheResourceHostsComeFromTheSettingsWithADefault) {
    EXPECT_EQ(ResourceServer::indexLink(true),
              std::string(ResourceServer::kVietnameseHostDefault) + "/resources/velkor/res1.json");
    EXPECT_EQ(ResourceServer::indexLink(false),
              std::string(ResourceServer::kEnglishHostDefault) + "/resources/velkor/res1.json");
    platform::Settings::setString(ResourceServer::kEnglishHostKey, "http://127.0.0.1:8080/");
    // The setting ends in a slash and the path starts with one, yet the link has a single slash
    // between them.
    EXPECT_EQ(ResourceServer::indexLink(false), "http://127.0.0.1:8080/resources/velkor/res1.json");
    GameController::setLanguage("EnglistTexts.plist");
    EXPECT_EQ(ResourceServer::indexLink(), "http://127.0.0.1:8080/resources/velkor/res1.json");
    GameController::setLanguage("VNTexts.plist");
    // The call without an argument follows the language. Only the English host was overridden, so
    // the Vietnamese link is unchanged.
    EXPECT_EQ(ResourceServer::indexLink(), ResourceServer::indexLink(true));
}

}  // namespace
}  // namespace tavix
