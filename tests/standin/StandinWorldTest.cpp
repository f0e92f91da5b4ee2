// The stand-in's world: its accounts answer the login road as the game server would, refuse a
// wrong password and keep what a sign-up made, with no password in its file.

#include "handlers/ItemMessages.h"
#include "standin/Accounts.h"
#include "standin/Characters.h"
#include "standin/Shop.h"
#include "standin/World.h"
#include "platform/foundation/Json.h"
#include "support/NotAFile.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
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
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.plaintext()));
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

// The accounts' file (under scripts/run, in the player's data root) is kept as the client's stores
// are: one that is there but cannot be read, or holds what is not the stand-in's list of accounts
// (damaged text, JSON of another shape), is told once on the console, naming it, and not written
// over; that run's changes, and the accounts of the file that read whole, serve from memory.
TEST_F(StandinWorldTest, AnAccountsFileThatCannotBeReadIsToldOnceAndNotWrittenOver) {
    namespace fs = std::filesystem;
    const fs::path file = root_.path() / accounts::kFileName;
    const std::string beside = std::string(".") + accounts::kFileName;  // a temporary file's start (Files::temporaryBeside)
    const auto contents = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The file as a run that made "alba" leaves it.
    ASSERT_EQ(ask(Msg(102).utf("alba").utf("secret1").utf(""))[0].readByte(), 1);
    const std::string written = contents();
    const nlohmann::json whole = nlohmann::json::parse(written);
    ASSERT_EQ(whole["accounts"].size(), 2u);  // the starter, then alba
    const auto text = [](std::string bytes) { return [bytes](const fs::path& at) { std::ofstream(at, std::ios::binary) << bytes; }; };
    const auto changed = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json document = whole;
        change(document);
        return text(document.dump(1));
    };
    std::string randomBytes;
    std::uint32_t seed = 12345;
    for (int i = 0; i < 600; ++i) randomBytes += char((seed = seed * 1103515245u + 12345u) >> 24);

    struct Case {
        testing::InPlaceOfAFile damage;
        bool albaServes;  // alba's account read whole
    };
    std::vector<Case> cases;
    for (auto& thing : testing::notRegularFiles()) cases.push_back({thing, false});
    cases.push_back({testing::pastTheBound(platform::Json::kMaxFileBytes, "{\"accounts\": []}"), false});
    cases.push_back({{"random bytes", text(randomBytes), "not JSON"}, false});
    cases.push_back({{"cut in half", text(written.substr(0, written.size() / 2)), "not JSON"}, false});
    cases.push_back({{"a list alone", text(whole["accounts"].dump()), "no list of accounts"}, false});
    cases.push_back({{"no accounts", text("{\"players\": []}"), "no list of accounts"}, false});
    cases.push_back({{"an id in words", changed([](auto& d) { d["accounts"][0]["id"] = "1001"; }),
                      "account 1 of 2 has no id"},
                     true});
    cases.push_back({{"an account without its password",
                      changed([](auto& d) { d["accounts"].push_back({{"id", 1003}, {"name", "dora"}, {"stone", 5}}); }),
                      "account 3 of 3 has no password"},
                     true});
    cases.push_back({{"stone in words", changed([](auto& d) { d["accounts"][1]["stone"] = "lots"; }),
                      "account 2 of 2 has stone that is not a whole number"},
                     false});
    cases.push_back({{"an account that is a name", changed([](auto& d) { d["accounts"][0] = "tavix"; }),
                      "account 1 of 2 has not an object"},
                     true});
    for (const auto& [c, albaServes] : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.make(file);
        const auto kind = fs::symlink_status(file).type();
        const std::string before = kind == fs::file_type::regular ? contents() : "";
        accounts::forget();
        ::testing::internal::CaptureStderr();
        for (const char* name : {"bruna", "carla"}) {
            auto answer = ask(Msg(102).utf(name).utf("hunter22").utf(""));
            ASSERT_EQ(commands(answer), (std::vector<int>{102}));
            EXPECT_EQ(answer[0].readByte(), 1) << name;
        }
        EXPECT_EQ(commands(ask(Msg(1).utf("bruna").utf("hunter22").utf("2.6.6"))), (std::vector<int>{3, 21}))
            << "the run's accounts serve from memory";
        EXPECT_EQ(commands(ask(Msg(1).utf("alba").utf("secret1").utf("2.6.6"))),
                  (albaServes ? std::vector<int>{3, 21} : std::vector<int>{4}));
        const std::string said = ::testing::internal::GetCapturedStderr();
        const std::string told = file.string() + " could not be read: " + c.reason + "; nothing is saved over it";
        const auto first = said.find(told);
        EXPECT_NE(first, std::string::npos) << said;
        EXPECT_EQ(said.find(told, first + 1), std::string::npos) << "once";
        EXPECT_EQ(fs::symlink_status(file).type(), kind) << "left as it was";
        if (kind == fs::file_type::regular) {
            EXPECT_TRUE(contents() == before) << "unchanged";
        }
        for (const auto& entry : fs::directory_iterator(root_.path()))
            EXPECT_NE(entry.path().filename().string().rfind(beside, 0), 0u) << "nothing written beside it: " << entry.path();

        // The next run has only what the file holds.
        accounts::forget();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(commands(ask(Msg(1).utf("bruna").utf("hunter22").utf("2.6.6"))), (std::vector<int>{4}));
        ::testing::internal::GetCapturedStderr();
    }
    fs::remove_all(file);
}

// The stand-in speaks the language the client's language request names: its own words and the
// world's names and descriptions, in Vietnamese for "vie" and in English otherwise.
TEST_F(StandinWorldTest, AClientInVietnameseHearsTheStandinsWordsAndTheWorldsNamesInVietnamese) {
    const auto holds = [](const Message& answer, const std::string& text) {
        const std::string bytes(answer.data().begin(), answer.data().end());
        return bytes.find(text) != std::string::npos;
    };
    const struct {
        const char* code;
        const char* welcome;
        const char* passport;
        const char* description;
    } languages[] = {{"vie", "Chào mừng bạn!", "Hộ chiếu săn boss", "Mở cổng săn boss."},
                     {"eng", "Welcome!", "Boss passport", "Opens the gate to the boss hunt."}};
    int account = 0;
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        EXPECT_TRUE(ask(Msg(16).utf(language.code)).empty());
        auto signUp = ask(Msg(102).utf("speaker" + std::to_string(++account)).utf("secret1").utf(""));
        ASSERT_EQ(commands(signUp), (std::vector<int>{102}));
        EXPECT_EQ(signUp[0].readByte(), 1);
        EXPECT_EQ(signUp[0].readUTF(), language.welcome);
        const auto stones = ask(Msg(46).byte(1).byte(4).byte(0).byte(100));
        ASSERT_EQ(commands(stones), (std::vector<int>{46}));
        EXPECT_TRUE(holds(stones[0], language.passport));
        EXPECT_TRUE(holds(stones[0], language.description));
    }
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

    // The game type tells how far the character has come toward its next level (and that his
    // lesson waits).
    accounts::find("tavix")->areas["character"]["exp"] = 20;
    auto type = ask(Msg(61).i32(17));
    ASSERT_EQ(commands(type), (std::vector<int>{61, 99}));
    type[0].readUTF();
    EXPECT_EQ(type[0].readInt(), 20);
    EXPECT_EQ(type[0].readInt(), 2000) << "20 of 100, in hundredths of a percent";

    // A logged-in player comes back straight to the town.
    EXPECT_EQ(commands(ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"))), (std::vector<int>{3, 21}));
    EXPECT_EQ(answers_[1].readByte(), 1);
}

// A character made in the world has a lesson waiting: the end of each login road (the game type)
// tells the client so, as the tutorial flag, until the tutorial reports it finished or skipped;
// only a finished one hears the closing text. A character from before (the starter's, as the
// end-to-end tests write it) has none.
TEST_F(StandinWorldTest, ANewCharactersLessonWaitsUntilTheTutorialAnswersIt) {
    const auto flag = [](std::vector<Message> answers) {
        if (answers.size() < 2 || answers[1].commandId() != 99) return -1;
        EXPECT_EQ(answers[1].readByte(), 1);  // the tutorial flag
        return int(answers[1].readByte());
    };
    const struct {
        const char* name;
        std::int8_t report;
        std::vector<int> answered;
    } cases[] = {{"finisher", 1, {99}}, {"skipper", 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ask(Msg(102).utf(c.name).utf("secret").utf(""));
        ask(Msg(1).utf(c.name).utf("secret").utf("2.6.6"));
        EXPECT_EQ(flag(ask(Msg(61).i32(17))), -1) << "no character yet";
        ask(Msg(21).utf(c.name).byte(1));
        EXPECT_EQ(flag(ask(Msg(61).i32(17))), 1) << "the new character's lesson";
        accounts::forget();
        ask(Msg(1).utf(c.name).utf("secret").utf("2.6.6"));
        EXPECT_EQ(flag(ask(Msg(61).i32(17))), 1) << "at the next login, until it is answered";
        EXPECT_EQ(commands(ask(Msg(99).byte(2).byte(c.report))), c.answered);
        EXPECT_EQ(flag(ask(Msg(61).i32(17))), -1) << "answered";
        ask(Msg(1).utf(c.name).utf("secret").utf("2.6.6"));
        EXPECT_EQ(flag(ask(Msg(61).i32(17))), -1) << "answered, at the next login";
    }
    accounts::find("tavix")->areas["character"] = {{"gender", 1}, {"element", 101}, {"level", 10}};
    ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    EXPECT_EQ(flag(ask(Msg(61).i32(17))), -1) << "a character from before";
}

TEST_F(StandinWorldTest, GiftsLeftUnpickedAreOfferedAgainOnceAtEachLogin) {
    // Sessions of their own: what a session was offered lasts until it ends.
    std::vector<Message> got;
    const auto on = [&got](Session& session, const Msg& request) {
        got.clear();
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session, message);
        return commands(got);
    };
    Session first([&got](const Message& m) { got.push_back(m); }, 11);
    on(first, Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    on(first, Msg(21).utf("tavix").byte(1));
    EXPECT_EQ(on(first, Msg(111).byte(0).i32(102)), (std::vector<int>{111, 111})) << "the arrival's offer";
    EXPECT_EQ(on(first, Msg(104).byte(27).i32(1001)), (std::vector<int>{104})) << "offered in this session already";
    World::instance().closed(first);

    // The next login: the town's own character brings the offer again, once.
    Session second([&got](const Message& m) { got.push_back(m); }, 12);
    on(second, Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    ASSERT_EQ(on(second, Msg(104).byte(27).i32(1001)), (std::vector<int>{104, 111}));
    Message offer = got[1];
    EXPECT_EQ(offer.readByte(), 3);
    EXPECT_EQ(offer.readByte(), 1);    // for a level
    EXPECT_EQ(offer.readByte(), 100);  // an offer
    EXPECT_EQ(offer.readByte(), 3);    // of the three gifts
    EXPECT_EQ(on(second, Msg(104).byte(27).i32(1001)), (std::vector<int>{104})) << "once a session";
    // Picked (three water cards, into the bag as three): no offer at the login after.
    ASSERT_EQ(on(second, Msg(111).byte(3).byte(1).byte(3).i32(204)), (std::vector<int>{111}));
    got[0].readByte();  // the gift message
    const auto granted = item_messages::readGiftMessage(got[0]);
    ASSERT_TRUE(granted && granted->item);
    EXPECT_EQ(granted->item->itemGenderRequire(), -1) << "for both genders, as the bag lists a card";
    EXPECT_EQ(granted->item->itemType(), 4);
    EXPECT_EQ(granted->item->count(), 3);
    const auto cards = shop::bag(*accounts::find("tavix")).back();
    EXPECT_EQ(cards.item.id, 204);
    EXPECT_EQ(cards.count, 3);
    World::instance().closed(second);
    Session third([&got](const Message& m) { got.push_back(m); }, 13);
    on(third, Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    EXPECT_EQ(on(third, Msg(104).byte(27).i32(1001)), (std::vector<int>{104}));
    World::instance().closed(third);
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

// A logged-in boy with his first character (at the stand-in's starting level).
class StandinShopTest : public StandinWorldTest {
protected:
    void SetUp() override {
        StandinWorldTest::SetUp();
        ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
        ask(Msg(21).utf("tavix").byte(1));
    }
    static Account& tavix() { return *accounts::find("tavix"); }
    // The only answer to a request, with its cursor after the sub-command.
    Message only(const Msg& request, int command = 46) {
        const auto answers = ask(request);
        EXPECT_EQ(commands(answers), std::vector<int>{command});
        Message answer = answers.empty() ? Message(0) : answers[0];
        if (command == 46 || command == 104) answer.readByte();
        return answer;
    }
    static Msg buy(std::int8_t moneyType, std::int32_t itemId, std::int32_t amount) {
        return Msg(46).byte(2).i32(1).byte(moneyType).i32(itemId).i32(amount);
    }
    // The six totals of a gear answer: attack, defend, hp, strength, accuracy, evade.
    static std::vector<int> six(Message& answer) {
        std::vector<int> out;
        for (int i = 0; i < 6; ++i) out.push_back(answer.readInt());
        return out;
    }
};

TEST_F(StandinShopTest, TheCatalogueIsTheWorldsAndPurchasesAreChargedOnceFromTheRightBalance) {
    Message staffs = only(Msg(46).byte(1).byte(0).byte(0).byte(100));
    EXPECT_EQ(staffs.readByte(), 0);
    EXPECT_EQ(staffs.readInt(), 16);  // the world's sixteen staffs
    staffs.readUTF();
    EXPECT_EQ(staffs.readInt(), 81);  // the oak staff first
    Message stones = only(Msg(46).byte(1).byte(4).byte(2).byte(3));
    stones.readByte();
    EXPECT_EQ(stones.readInt(), 3) << "from the third stone, three of them";

    const struct {
        const char* what;
        Msg request;
        int result;
        std::int64_t stone, gold;
    } purchases[] = {
        {"an ember staff for stone", buy(1, 82, 1), 1, 4500, 0},
        {"a moon staff for gold without gold", buy(0, 85, 1), 0, 4500, 0},
        {"two staffs at once", buy(1, 82, 2), 0, 4500, 0},
        {"three fire cards", buy(1, 199, 3), 1, 4350, 0},
        {"two more", buy(1, 199, 2), 1, 4250, 0},
        {"what the world does not have", buy(1, 9999, 1), 0, 4250, 0},
    };
    for (const auto& p : purchases) {
        Message answer = only(p.request);
        EXPECT_EQ(answer.readInt(), p.result) << p.what;
        EXPECT_EQ(tavix().stone, p.stone) << p.what;
        EXPECT_EQ(tavix().gold, p.gold) << p.what;
    }
    Message more = only(buy(1, 199, 2));
    more.readInt();
    EXPECT_EQ(more.readInt(), 100);  // stone spent
    EXPECT_EQ(more.readInt(), 0);
    const std::int32_t stack = more.readInt();
    EXPECT_EQ(more.readInt(), 199);

    // The own character lists the bag: the passport, the starter staff (worn) and hat, the new staff, one stack of seven cards.
    Message own = only(Msg(104).byte(27).i32(tavix().id), 104);
    own.readInt(), own.readInt(), own.readUTF(), own.readInt(), own.readLong();
    EXPECT_EQ(own.readLong(), 4150);
    EXPECT_EQ(six(own), (std::vector<int>{20, 10, 10, 11, 12, 10})) << "the base stats and the oak staff";
    six(own);
    std::vector<std::string> bag;
    while (own.available()) {
        const int inventory = own.readInt(), itemId = own.readInt(), type = own.readInt();
        own.readUTF(), own.readInt(), own.readInt(), own.readInt();
        const bool worn = own.readBool();
        for (int i = 0; i < 6 + 3 + 6; ++i) own.readInt();
        if (type == 0) for (int i = 0; i < 4; ++i) own.readInt();
        const int count = own.readInt();
        own.readInt();
        bag.push_back(std::to_string(inventory) + ":" + std::to_string(itemId) + (worn ? " worn" : "") + " x" + std::to_string(count));
        if (itemId == 199) {
            EXPECT_EQ(inventory, stack);
        }
    }
    EXPECT_EQ(bag, (std::vector<std::string>{"5000:223 x1", "5001:81 worn x1", "5002:61 x1", "5003:82 x1", "5004:199 x7"}));
}

// A bag of 5,000 items (the most a player record keeps): the own character lists every one,
// the worn staff's stats in the totals.
TEST_F(StandinShopTest, TheOwnCharacterOfABagOfFiveThousandItemsListsThemAll) {
    only(Msg(104).byte(27).i32(tavix().id), 104);  // the new character's bag, made on first use
    auto& items = tavix().areas["bag"]["items"];
    for (int i = static_cast<int>(items.size()); i < 5000; ++i)
        items.push_back({{"inventory", 9000 + i}, {"item", 82 + i % 3}, {"worn", false}, {"count", 1}});
    const auto started = std::chrono::steady_clock::now();
    Message own = only(Msg(104).byte(27).i32(tavix().id), 104);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("the own character of 5,000 items: %lld ms\n", static_cast<long long>(took.count()));
    own.readInt(), own.readInt(), own.readUTF(), own.readInt(), own.readLong(), own.readLong();
    EXPECT_EQ(six(own), (std::vector<int>{20, 10, 10, 11, 12, 10})) << "the base stats and the oak staff";
    six(own);
    int listed = 0;
    while (own.available()) {
        own.readInt(), own.readInt();
        const int type = own.readInt();
        own.readUTF(), own.readInt(), own.readInt(), own.readInt(), own.readBool();
        for (int i = 0; i < 6 + 3 + 6; ++i) own.readInt();
        if (type == 0) for (int i = 0; i < 4; ++i) own.readInt();
        own.readInt(), own.readInt();
        ++listed;
    }
    EXPECT_EQ(listed, 5000);
}

TEST_F(StandinShopTest, WearingSellingAndExchangingFollowTheRules) {
    const struct {
        const char* what;
        Msg request;
        bool success;
        const char* reason;  // or the six totals when it is worn
    } wearing[] = {
        {"the ice crystal asks level 12", Msg(46).byte(5).i32(5005), false, "You need level 12 for this."},
        {"a stone is not worn", Msg(46).byte(5).i32(5004), false, "A magic stone is not worn."},
        {"nothing of that id", Msg(46).byte(5).i32(77), false, "You do not have that item."},
        {"the wizard hat", Msg(46).byte(5).i32(5002), true, nullptr},
    };
    only(buy(1, 82, 1));
    only(buy(1, 199, 5));
    only(buy(1, 92, 1));  // the ice crystal
    for (const auto& w : wearing) {
        Message answer = only(w.request);
        answer.readInt();
        EXPECT_EQ(answer.readBool() != 0, w.success) << w.what;
        if (w.reason) EXPECT_EQ(answer.readUTF(), w.reason) << w.what;
        else EXPECT_EQ(six(answer), (std::vector<int>{20, 11, 15, 11, 13, 10})) << "the hat's defence, accuracy and hp";
    }
    Message off = only(Msg(46).byte(6).i32(5002));
    off.readInt();
    EXPECT_EQ(off.readBool(), 1);
    EXPECT_EQ(six(off), (std::vector<int>{20, 10, 10, 11, 12, 10}));
    Message notWorn = only(Msg(46).byte(6).i32(5002));
    notWorn.readInt();
    EXPECT_EQ(notWorn.readBool(), 0);
    EXPECT_FALSE(notWorn.available());

    const std::int64_t before = tavix().stone;
    const struct {
        Msg request;
        bool success;
        std::int32_t price;
    } sales[] = {{Msg(46).byte(3).i32(5002).i32(1), true, 100},    // half the hat's 200
                 {Msg(46).byte(3).i32(5001).i32(1), true, 150},    // the oak staff, taken off as it goes
                 {Msg(46).byte(3).i32(5003).i32(2), false, 0},     // a staff is sold one at a time
                 {Msg(46).byte(3).i32(5004).i32(6), false, 0},     // five owned
                 {Msg(46).byte(3).i32(5004).i32(2), true, 50},     // 2 x 25
                 {Msg(46).byte(3).i32(5004).i32(3), true, 75}};    // the last three: the stack goes
    std::int32_t earned = 0;
    for (const auto& sale : sales) {
        Message answer = only(sale.request);
        EXPECT_EQ(answer.readBool() != 0, sale.success);
        if (!sale.success) continue;
        answer.readInt();
        EXPECT_EQ(answer.readInt(), sale.price);
        earned += sale.price;
    }
    EXPECT_EQ(tavix().stone, before + earned);
    EXPECT_FALSE(only(Msg(46).byte(3).i32(5004).i32(1)).readBool()) << "no stones left";
    EXPECT_EQ(shop::totals(tavix()), (shop::answers::PlayerStats{10, 10, 10, 10, 10, 10})) << "nothing worn is left";

    // The exchange: 1 gold for 100 stone; 120 stone for 1 gold.
    EXPECT_EQ(commands(ask(Msg(79).byte(0).i64(1))), std::vector<int>{10}) << "no gold to change";
    tavix().gold = 3;
    tavix().stone = 1000;
    Message toStone = only(Msg(79).byte(0).i64(2), 79);
    EXPECT_EQ(toStone.readLong(), 1);
    EXPECT_EQ(toStone.readLong(), 1200);
    Message toGold = only(Msg(79).byte(1).i64(250), 79);
    EXPECT_EQ(toGold.readLong(), 3);
    EXPECT_EQ(toGold.readLong(), 960) << "only whole gold is bought";
    EXPECT_EQ(commands(ask(Msg(79).byte(1).i64(100))), std::vector<int>{10}) << "less than one gold's worth";
}

// The price the bag shows for each owned item (the own character's answer, as the client reads
// it) is what a sale of one pays; the last boss passport is not bought.
TEST_F(StandinShopTest, ASalePaysThePriceTheBagShowsAndTheLastPassportStays) {
    tavix().gold = 200;
    Message moon = only(buy(0, 85, 1));  // the moon staff, priced in gold only
    const BuyAnswer bought = item_messages::readBuy(moon);
    ASSERT_TRUE(bought.success);
    ASSERT_EQ(bought.items.size(), 1u);
    const std::int32_t moonId = bought.items[0]->inventoryItemId();
    EXPECT_EQ(bought.items[0]->itemCost(), 120 * shop::kGoldToStone / 2) << "the bought copy shows its sale price";
    const auto shown = [this] {
        std::map<std::int32_t, std::int32_t> prices;  // inventory id -> price
        Message own = only(Msg(104).byte(27).i32(tavix().id), 104);
        for (const auto& item : item_messages::readOwnCharacter(own).items) prices[item->inventoryItemId()] = item->itemCost();
        return prices;
    };
    auto prices = shown();
    EXPECT_EQ(prices[5002], 100) << "half the wizard hat's 200 stone";
    EXPECT_EQ(prices[moonId], 6000) << "half the moon staff's 120 gold, as stone";
    EXPECT_EQ(prices[5000], 50);

    const auto sell = [this](std::int32_t inventoryId, std::int32_t amount) {
        Message answer = only(Msg(46).byte(3).i32(inventoryId).i32(amount));
        return item_messages::readSell(answer);
    };
    for (const std::int32_t id : {5002, moonId}) {
        const std::int64_t before = tavix().stone;
        const SellAnswer sale = sell(id, 1);
        ASSERT_TRUE(sale.success) << id;
        EXPECT_EQ(sale.sellCost, prices[id]) << id;
        EXPECT_EQ(tavix().stone, before + prices[id]) << id;
    }

    // The only passport: refused, for nothing; of two, one is bought, the last not.
    const std::int64_t before = tavix().stone;
    EXPECT_EQ(sell(5000, 1).reason, "Keep your last boss passport: the boss gate asks for it.");
    EXPECT_EQ(tavix().stone, before);
    only(buy(1, characters::kPassportItemId, 1));  // onto the stack: two
    EXPECT_EQ(sell(5000, 2).reason, "Keep your last boss passport: the boss gate asks for it.");
    // The stand-in answers in the language the client's requests carry.
    EXPECT_TRUE(ask(Msg(16).utf("vie")).empty());
    EXPECT_EQ(sell(5000, 2).reason, "Hãy giữ lại hộ chiếu săn boss cuối cùng: cổng boss cần đến nó.");
    ask(Msg(16).utf("eng"));
    const std::int32_t passportPrice = shown()[5000];
    const SellAnswer one = sell(5000, 1);
    ASSERT_TRUE(one.success);
    EXPECT_EQ(one.sellCost, passportPrice);
    EXPECT_FALSE(sell(5000, 1).success);
    ASSERT_TRUE(shop::ownedItem(tavix(), 5000));
    EXPECT_EQ(shop::ownedItem(tavix(), 5000)->count, 1);
}

TEST_F(StandinShopTest, TheShopSellsSpeakers) {
    Message others = only(Msg(46).byte(1).byte(4).byte(0).byte(100));
    bool speaker = false;
    for (const auto& item : item_messages::readShopList(others).items) speaker = speaker || item->itemId() == 240;
    EXPECT_TRUE(speaker);
    ASSERT_EQ(only(buy(1, 240, 3)).readInt(), 1);
    EXPECT_EQ(shop::ownedItem(tavix(), 5003)->count, 3);
}

TEST_F(StandinShopTest, WhatTheBagLendsOutComesBackUnderItsOwnId) {
    only(buy(1, 199, 5));  // a stack of five fire cards: 5003
    const auto bag = [] {
        std::vector<std::string> out;
        for (const auto& owned : shop::bag(tavix()))
            out.push_back(std::to_string(owned.inventoryId) + (owned.worn ? " worn" : "") + " x" + std::to_string(owned.count));
        return out;
    };
    const auto staff = shop::take(tavix(), 5001, 1);  // worn: taken off as it goes
    ASSERT_TRUE(staff);
    EXPECT_EQ(staff->item.id, 81);
    EXPECT_FALSE(staff->worn);
    const auto cards = shop::take(tavix(), 5003, 2);
    ASSERT_TRUE(cards);
    EXPECT_EQ(cards->count, 2);
    EXPECT_EQ(bag(), (std::vector<std::string>{"5000 x1", "5002 x1", "5003 x3"}));
    for (const auto& [inventoryId, count] : std::vector<std::pair<int, int>>{{5003, 4}, {5003, 0}, {5002, 2}, {5001, 1}, {77, 1}})
        EXPECT_FALSE(shop::take(tavix(), inventoryId, count)) << inventoryId << " x" << count;
    EXPECT_EQ(bag(), (std::vector<std::string>{"5000 x1", "5002 x1", "5003 x3"})) << "a refused take changes nothing";

    shop::putBack(tavix(), *cards);
    shop::putBack(tavix(), *staff);
    EXPECT_EQ(bag(), (std::vector<std::string>{"5000 x1", "5002 x1", "5003 x5", "5001 x1"}));
    const auto all = shop::take(tavix(), 5003, 5);
    ASSERT_TRUE(all);
    EXPECT_EQ(bag(), (std::vector<std::string>{"5000 x1", "5002 x1", "5001 x1"})) << "the last card takes its entry";
    shop::putBack(tavix(), *all);
    shop::putBack(tavix(), shop::answers::Owned{6000, *shop::catalogueItem(82), true, 1});  // an id from elsewhere
    EXPECT_EQ(bag(), (std::vector<std::string>{"5000 x1", "5002 x1", "5001 x1", "5003 x5", "6000 x1"}));
    EXPECT_EQ(shop::give(tavix(), 61, 1)->inventoryId, 6001) << "ids are not handed out twice";
}

}  // namespace
}  // namespace tavix::standin
