// The stand-in's world: its accounts answer the login road as the game server would, refuse a
// wrong password and keep what a sign-up made, with no password in its file.

#include "standin/Accounts.h"
#include "standin/Characters.h"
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
        return ask(request.message());
    }
    std::vector<Message> ask(const Message& request) {
        answers_.clear();
        Message message = Message::fromRawData(std::span<const std::uint8_t>(request.plaintext()));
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
    Session session_{[this](const Message& answer) { answers_.push_back(answer); }, 1, [this] { ++closed_; }};
    int closed_ = 0;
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
    EXPECT_EQ(character.readByte(), 0);        // no character yet: it is made next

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

TEST_F(StandinWorldTest, ANewCharacterChoosesItsElementLoadsTheTownAndTakesItsArrivalGift) {
    ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    // Made once, with the account's name: a second one is refused with a reason.
    EXPECT_EQ(commands(ask(Msg(21).utf("tavix").byte(0))), (std::vector<int>{21}));
    EXPECT_EQ(answers_[0].readByte(), 1);
    ASSERT_EQ(commands(ask(Msg(21).utf("tavix").byte(1))), (std::vector<int>{21}));
    EXPECT_EQ(answers_[0].readByte(), 2);

    // An element outside the five is refused; the first choice brings the arrival gift offer.
    ASSERT_EQ(commands(ask(Msg(111).byte(0).i32(99))), (std::vector<int>{111}));
    answers_[0].readByte();
    EXPECT_EQ(answers_[0].readByte(), 0);
    ASSERT_EQ(commands(ask(Msg(111).byte(0).i32(102))), (std::vector<int>{111, 111}));
    answers_[0].readByte();
    EXPECT_EQ(answers_[0].readByte(), 1);
    Message offer = answers_[1];
    EXPECT_EQ(offer.readByte(), 3);    // the gift message
    EXPECT_EQ(offer.readByte(), 1);    // for a level
    EXPECT_EQ(offer.readByte(), 100);  // an offer
    EXPECT_EQ(offer.readByte(), 3);    // of three gifts

    // The load chain: each request has its answer; the inbox brings the new-message counts.
    const struct {
        Msg request;
        std::vector<int> answers;
    } chain[] = {{Msg(111).byte(1), {111}},   {Msg(104).byte(36), {104}},      {Msg(104).byte(34), {104}},
                 {Msg(104).byte(27).i32(1001), {104}}, {Msg(121).byte(1).i32(0), {121}}, {Msg(19).byte(5).i32(0), {19, 19}},
                 {Msg(6), {6}}};
    for (const auto& step : chain) {
        SCOPED_TRACE(step.request.message().commandId());
        EXPECT_EQ(commands(ask(step.request)), step.answers);
    }
    Message own = ask(Msg(104).byte(27).i32(1001))[0];
    own.readByte();
    EXPECT_EQ(own.readInt(), 1001);
    EXPECT_EQ(own.readInt(), 0);  // the girl made first
    EXPECT_EQ(own.readUTF(), "tavix");
    EXPECT_EQ(own.readInt(), characters::kStartLevel);  // at the boss gate's level
    for (int i = 0; i < 2 + 12; ++i) i < 2 ? (void)own.readLong() : (void)own.readInt();  // money, stats, extras
    own.readInt();
    EXPECT_EQ(own.readInt(), characters::kPassportItemId) << "with a boss passport";
    EXPECT_TRUE(ask(Msg(104).byte(27).i32(5)).empty()) << "nobody else's character";

    // The offered stone is granted once; a gift never offered is refused.
    ASSERT_EQ(commands(ask(Msg(111).byte(3).byte(1).byte(1).i32(500))), (std::vector<int>{111}));
    Message granted = answers_[0];
    granted.readByte();
    granted.readByte();
    EXPECT_EQ(granted.readByte(), 1);
    ASSERT_EQ(commands(ask(Msg(111).byte(3).byte(1).byte(1).i32(500))), (std::vector<int>{111}));
    answers_[0].readByte();
    answers_[0].readByte();
    EXPECT_EQ(answers_[0].readByte(), 0);
    EXPECT_EQ(accounts::find("tavix")->stone, 5500);

    // A logged-in player comes back straight to the town.
    EXPECT_EQ(commands(ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"))), (std::vector<int>{3, 21}));
    EXPECT_EQ(answers_[1].readByte(), 1);
}

TEST_F(StandinWorldTest, APasswordChangeNeedsTheOldOneAndASignOutEndsTheConnection) {
    ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    const struct {
        const char* old;
        const char* fresh;
        int result;
    } changes[] = {{"wrong", "newpass", 0}, {"tavix", "", 0}, {"tavix", "newpass", 1}};
    for (const auto& change : changes) {
        ASSERT_EQ(commands(ask(Msg(100).utf(change.old).utf(change.fresh))), (std::vector<int>{100}));
        EXPECT_EQ(answers_[0].readByte(), change.result) << change.old << " / " << change.fresh;
    }
    EXPECT_EQ(commands(ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"))), (std::vector<int>{4}));
    EXPECT_EQ(commands(ask(Msg(1).utf("tavix").utf("newpass").utf("2.6.6"))), (std::vector<int>{3, 21}));

    // Feedback comes back to its sender as a sent private line.
    ASSERT_EQ(commands(ask(Msg(19).byte(2).i32(21651404).utf("velkor").utf("IOS v:2.6.6 hi"))), (std::vector<int>{19}));
    Message echo = answers_[0];
    echo.readByte();
    EXPECT_EQ(echo.readByte(), 1);
    echo.readInt();
    EXPECT_EQ(echo.readInt(), 1001);
    EXPECT_EQ(echo.readUTF(), "tavix");
    EXPECT_EQ(echo.readInt(), 21651404);
    EXPECT_EQ(echo.readUTF(), "velkor");
    EXPECT_EQ(echo.readUTF(), "IOS v:2.6.6 hi");

    EXPECT_TRUE(ask(Msg(2)).empty());
    EXPECT_EQ(closed_, 1) << "the server ends a signed-out connection";
}

TEST_F(StandinWorldTest, ARequestCutShortOrUnknownChangesNothing) {
    EXPECT_TRUE(ask(Msg(1).utf("tavix")).empty());  // no password field
    EXPECT_EQ(session_.player, 0);
    EXPECT_TRUE(ask(Msg(120).byte(3)).empty());     // no area answers it
}

}  // namespace
}  // namespace tavix::standin
