// The sign-in, character and system requests, byte for byte, with the name each writes to
// the client log and what the login requests keep on the device.

#include "core/CoreTestSupport.h"
#include "core/GameResources.h"
#include "core/SettingsKeys.h"
#include "net/GlobalService.h"
#include "net/Message.h"
#include "support/RequestCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix {
namespace {

using testing::RecordingClient;
using testing::RequestCase;
using testing::checkRequests;
using testing::join;
using testing::utf;

// Sends sign-in, character and system requests to a recording client and compares each message and
// its log name with a table row. Further tests check what a login leaves behind in memory,
// settings, credentials and log, and read the client information message field by field. The login
// password is held outside the fixture, so it is forgotten both before and after a test to keep
// one test's login from showing up in the next.
class SessionRequestsTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        GlobalService::getInstance().setSession(&client_);
        SessionRequests::forgetLoginPassword();
    }
    // The service drops client_ while that member still exists, and the base fixture is taken down
    // after everything that was set up on top of it.
    void TearDown() override {
        SessionRequests::forgetLoginPassword();
        GlobalService::getInstance().setSession(nullptr);
        CoreFixture::TearDown();
        GameResources::reset();  // the text table of the language a test chose
    }
    std::string lastLogLine() const { return testing::lastLine(clientLogText()); }

    RecordingClient client_;
};

TEST_F(SessionRequestsTest, EveryRequestBuildsItsBodyAndLogsItsName) {
    // An empty body means the command number is the whole message, as for logout. The magic
    // element shows a sub-command followed by a full int: 0, then 0, 0, 0, 105.
    const std::vector<RequestCase> cases = {
        {"login", [](auto& s) { s.loginWithUsername("alice", "pw", "2.6.6"); }, 1, "CS_LOGIN",
         join({utf("alice"), utf("pw"), utf("2.6.6")})},
        {"registration with no referring friend", [](auto& s) { s.requestRegisterWithUsername("bob", "pw2", ""); },
         102, "CS_REGISTER_INFO", join({utf("bob"), utf("pw2"), {0, 0}})},
        {"logout", [](auto& s) { s.logout(); }, 2, "CS_LOGOUT", {}},
        {"language", [](auto& s) { s.setLanguageForApp("eng"); }, 16, "CS_SET_LANGUAGE_INFO", utf("eng")},
        {"create a girl", [](auto& s) { s.createCharacterWithName("carol", 0); }, 21, "CS_SYS_CREATE_CHARACTER",
         join({utf("carol"), {0}})},
        {"game type", [](auto& s) { s.setGameType(17); }, 61, "CS_GAME_TYPE", {0, 0, 0, 0x11}},
        {"element widened to an int", [](auto& s) { s.doChoseMagicElement(105); }, 111,
         "CS_SYS_SUB_CHOSE_MAGIC_ELEMENT", {0, 0, 0, 0, 105}},
        {"game configuration", [](auto& s) { s.getGameConfig(); }, 111, "CS_GAME_CONFIG", {1}},
        {"lobby list", [](auto& s) { s.getLobbyList(); }, 6, "CS_SYS_LOBBY_LIST", {}},
        {"password change", [](auto& s) { s.changePassWithPass("old", "new1"); }, 100, "CS_SYS_CHANGE_PASS",
         join({utf("old"), utf("new1")})},
        {"tutorial skipped", [](auto& s) { s.doSendTutorialStatus(0); }, 99, "CS_SYS_TUTORIAL", {2, 0}},
        {"tutorial done", [](auto& s) { s.doSendTutorialStatus(1); }, 99, "CS_SYS_TUTORIAL", {2, 1}},
    };
    checkRequests(cases, client_, [this] { return lastLogLine(); });
}

TEST_F(SessionRequestsTest, TheRequestsNoScreenSendsBuildTheirBodiesToo) {
    // The SMS key is cut to one byte, so 300 goes out as 300 - 256 = 44. The player id 258 keeps
    // all four bytes: 0, 0, 1, 2.
    const std::vector<RequestCase> cases = {
        {"channel list", [](auto& s) { s.requestChannelList(); }, 6, "CS_REQUEST_ROOMLIST", {}},
        {"user data", [](auto& s) { s.requestUserData(); }, 40, "CS_USER_DATA", {1}},
        {"a player's details", [](auto& s) { s.requestInfoOfWithIDDB(258); }, 34, "CS_REQUEST_DETAIL", {0, 0, 1, 2}},
        {"top-up options", [](auto& s) { s.requestChargeMoneyInfo(); }, 44, "CS_REQUEST_CHARGE_MONEY_INFO", {}},
        {"an SMS syntax by the key's low byte", [](auto& s) { s.getSMSInfoWithKey(300); }, 73, "CS_GET_SMS_SYNTAX",
         {44}},
        {"an image", [](auto& s) { s.getImageWithType(2, "31"); }, 96, "CS_SYS_GET_IMAGE", join({{17, 2}, utf("31")})},
        {"feedback", [](auto& s) { s.sendFeedBackWithSubject("s", "text"); }, 91, "CS_FEEDBACK",
         join({utf("s"), utf("text")})},
    };
    checkRequests(cases, client_, [this] { return lastLogLine(); });
}

// Follows a password to each place it could end up: memory, the credential store, the settings
// file and the client log. Only memory may hold it at this point.
TEST_F(SessionRequestsTest, LoginKeepsTheNameInTheSettingsAndThePasswordOnlyInMemory) {
    GlobalService::getInstance().loginWithUsername("alice", "s3cret-pw", "2.6.6");
    EXPECT_EQ(platform::Settings::getString(settings_keys::TAVIX_LOGIN_USERNAME), "alice");
    EXPECT_EQ(SessionRequests::loginPassword(), "s3cret-pw");
    // These are the keys under which a password could be stored; each has to be absent, not merely
    // different from the typed one.
    for (const char* key : {settings_keys::PASSWORD, settings_keys::TAVIX_LOGIN_OLDPASS,
                            settings_keys::REGISTER_PASSWORD_LOWER, settings_keys::TAVIX_REGISTER_PASSWORD})
        EXPECT_FALSE(credentials_->get(key)) << key;  // nothing stored before the server accepts the login

    GlobalService::getInstance().requestRegisterWithUsername("bob", "other-pw", "");
    EXPECT_EQ(platform::Settings::getString(settings_keys::UNAME), "bob");
    EXPECT_FALSE(credentials_->get(settings_keys::REGISTER_PASSWORD_LOWER));
    EXPECT_FALSE(credentials_->get(settings_keys::TAVIX_REGISTER_PASSWORD));

    // Writes the settings out first, so that the file searched below includes what the two
    // requests have just stored.
    platform::Settings::synchronize();
    EXPECT_EQ(settingsFileText().find("s3cret-pw"), std::string::npos);
    EXPECT_EQ(settingsFileText().find("other-pw"), std::string::npos);
    EXPECT_EQ(clientLogText().find("s3cret-pw"), std::string::npos);
    EXPECT_EQ(clientLogText().find("other-pw"), std::string::npos);
}

// Reads the message in wire order, so each read depends on the ones before it having taken the
// right number of bytes.
TEST_F(SessionRequestsTest, ClientInformationNamesTheLanguageAndEndsWithAnEmptyText) {
    // Two languages are needed to show that the code follows the chosen text table and is not
    // fixed.
    for (auto [table, code] : {std::pair{"EnglistTexts.plist", "eng"}, std::pair{"VNTexts.plist", "vie"}}) {
        GameController::setLanguage(table);
        client_.sent.clear();
        GlobalService::getInstance().sendClientInformation();
        ASSERT_EQ(client_.sent.size(), 1u);
        Message m = client_.sent[0];
        EXPECT_EQ(m.commandId(), -36);
        EXPECT_EQ(m.readByte(), 1);
        // The value is not checked, but it must be read to reach the version text behind it. The
        // same goes for the unchecked text further down.
        m.readInt();
        EXPECT_EQ(m.readUTF(), "2.6.6");
        m.readUTF();
        EXPECT_EQ(m.readInt(), 480);
        EXPECT_EQ(m.readInt(), 320);
        EXPECT_EQ(m.readByte(), 1);
        EXPECT_EQ(m.readUTF(), code);
        // Depends on the machine running the test, so either name is accepted.
        const std::string network = m.readUTF();
        EXPECT_TRUE(network == "wifi" || network == "3g") << network;
        // An empty text is just its two length bytes, so the body must end exactly two bytes after
        // this position. Reading the text alone would not reveal extra bytes behind it.
        const auto emptyTextAt = m.idx();
        EXPECT_EQ(m.readUTF(), "");
        EXPECT_EQ(m.data().size(), static_cast<std::size_t>(emptyTextAt) + 2);
        EXPECT_EQ(lastLogLine(), "CS_SET_CLIENT_INFO");
    }
}

}  // namespace
}  // namespace tavix
