// The stand-in's world: its accounts answer the login road as the game server would, refuse a
// wrong password and keep what a sign-up made, with no password in its file.

#include "standin/Accounts.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;

class StandinWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
    }
    void TearDown() override {
        accounts::forget();
        World::setDataFolder({});
    }

    // The commands of the answers to one request, and the answers themselves.
    std::vector<Message> ask(const Msg& request) {
        answers_.clear();
        Message message = Message::fromRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session_, message);
        return answers_;
    }
    static std::vector<int> commands(const std::vector<Message>& answers) {
        std::vector<int> out;
        for (const auto& answer : answers) out.push_back(answer.commandId());
        return out;
    }

    testing::TempRoot root_;
    std::vector<Message> answers_;
    Session session_{[this](const Message& answer) { answers_.push_back(answer); }};
};

TEST_F(StandinWorldTest, TheLoginRoadTakesTheRightPasswordOnly) {
    EXPECT_EQ(commands(ask(Msg(-36).utf("client"))), (std::vector<int>{-36}));
    EXPECT_EQ(answers_[0].data(), (std::vector<std::uint8_t>{1}));  // accepted
    EXPECT_TRUE(ask(Msg(16).utf("eng")).empty());

    const struct {
        const char* name;
        const char* password;
        std::vector<int> answers;
    } logins[] = {
        {"tavix", "wrong", {4}},
        {"nobody", "tavix", {4}},
        {"tavix", "", {4}},
        {"TAVIX", "tavix", {4}},  // names are exact
        {"tavix", "tavix", {3, 21}},
    };
    for (const auto& login : logins) {
        SCOPED_TRACE(std::string(login.name) + " / " + login.password);
        EXPECT_EQ(commands(ask(Msg(1).utf(login.name).utf(login.password).utf("2.6.6"))), login.answers);
    }
    Message accepted = answers_[0];
    EXPECT_EQ(accepted.readInt(), 1001);
    EXPECT_EQ(accepted.readUTF(), "tavix");
    EXPECT_FALSE(accepted.readUTF().empty());  // a session key
    Message character = answers_[1];
    EXPECT_EQ(character.readByte(), 1);        // the character exists

    auto type = ask(Msg(61).i32(17));
    ASSERT_EQ(commands(type), (std::vector<int>{61}));
    EXPECT_EQ(type[0].readUTF(), "tavix");
    type[0].readInt();
    type[0].readInt();
    EXPECT_EQ(type[0].readLong(), 5000);

    EXPECT_TRUE(ask(Msg(2)).empty());          // logged out: no game type any more
    EXPECT_TRUE(ask(Msg(61).i32(17)).empty());
}

TEST_F(StandinWorldTest, ASignUpMakesAnAccountThatLastsWithoutItsPassword) {
    const struct {
        const char* name;
        const char* password;
        int status;
    } signUps[] = {
        {"bruna", "hunter22", 1},
        {"bruna", "other", 0},               // taken
        {"tavix", "x", 0},                   // the starter account
        {"", "x", 0},
        {"sixteen-letters!", "x", 0},        // longer than the form allows
        {"nopassword", "", 0},
    };
    for (const auto& signUp : signUps) {
        SCOPED_TRACE(signUp.name);
        auto answer = ask(Msg(102).utf(signUp.name).utf(signUp.password).utf(""));
        ASSERT_EQ(commands(answer), (std::vector<int>{102}));
        EXPECT_EQ(answer[0].readByte(), signUp.status);
        EXPECT_FALSE(answer[0].readUTF().empty());  // a notice either way
    }

    // A later run reads the account back; the file keeps a salted hash only.
    accounts::forget();
    EXPECT_EQ(commands(ask(Msg(1).utf("bruna").utf("hunter22").utf("2.6.6"))), (std::vector<int>{3, 21}));
    EXPECT_EQ(commands(ask(Msg(1).utf("bruna").utf("hunter2").utf("2.6.6"))), (std::vector<int>{4}));
    std::ifstream in(root_.path() / accounts::kFileName);
    std::stringstream file;
    file << in.rdbuf();
    EXPECT_NE(file.str().find("bruna"), std::string::npos);
    EXPECT_EQ(file.str().find("hunter22"), std::string::npos);
}

TEST_F(StandinWorldTest, ARequestCutShortOrUnknownChangesNothing) {
    EXPECT_TRUE(ask(Msg(1).utf("tavix")).empty());  // no password field
    EXPECT_EQ(session_.player, 0);
    EXPECT_TRUE(ask(Msg(120).byte(3)).empty());     // no area answers it
}

}  // namespace
}  // namespace tavix::standin
