// The stand-in's social world: a new account's friends and request, conversations answered by
// their players, the inbox with its counts, rankings in order, profiles, a friend's table and
// world chat answered by a stand-in player, each line spending one of the speakers the first
// visit brings into the bag.

#include "handlers/ItemMessages.h"
#include "standin/Accounts.h"
#include "standin/Shop.h"
#include "standin/World.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;

class StandinSocialTest : public ::testing::Test {
protected:
    // The folder is set before the accounts are forgotten, so they are next read from this test's
    // root. The request then signs in on session_, which the tests' later requests rely on.
    void SetUp() override {
        World::setDataFolder(root_.path());
        accounts::forget();
        ask(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    }
    // Runs before root_ is destroyed, so the world has let go of the temporary folder by the time
    // it goes.
    void TearDown() override {
        accounts::forget();
        World::setDataFolder({});
    }
    // Answers count only if they arrive before handle returns. The vector is returned by value, so
    // an earlier result keeps its entries when the next call clears answers_.
    std::vector<Message> ask(const Msg& request) {
        answers_.clear();
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(session_, message);
        return answers_;
    }
    // Takes the sub-command byte out of the message, so call it once, before the other fields; a
    // second call would swallow part of the next field.
    static std::string head(Message& m) {  // "command/sub-command"
        return std::to_string(m.commandId()) + "/" + std::to_string(m.readByte());
    }

    testing::TempRoot root_;
    std::vector<Message> answers_;
    // The callback writes to answers_, which is declared earlier and so outlives the session.
    Session session_{[this](const Message& answer) { answers_.push_back(answer); }};
};

TEST_F(StandinSocialTest, ANewAccountHasTwoFriendsARequestAndTwoUnreadLetters) {
    auto list = ask(Msg(121).byte(1).i32(0));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(head(list[0]), "121/1");
    std::vector<std::string> entries;
    // The entries carry no count: they run to the end of the message. Every field must be read,
    // even the unused ones, or the next entry would start in the wrong place.
    while (list[0].available()) {
        const auto id = list[0].readInt();
        const auto name = list[0].readUTF();
        list[0].readUTF();
        list[0].readInt();
        const auto type = list[0].readByte();
        list[0].readUTF();
        const bool online = list[0].readBool();
        entries.push_back(std::to_string(id) + " " + name + " " + std::to_string(type) + (online ? " on" : " off"));
    }
    // Type 2 marks the two friends and type 1 the request: "2003 cid 1 on" is id 2003, name cid,
    // type 1, online.
    EXPECT_EQ(entries, (std::vector<std::string>{"2001 ann 2 on", "2002 bob 2 off", "2003 cid 1 on"}));

    auto inbox = ask(Msg(19).byte(5).i32(0));
    ASSERT_EQ(inbox.size(), 2u);
    EXPECT_EQ(head(inbox[0]), "19/5");
    EXPECT_EQ(inbox[0].readInt(), 2) << "the welcome letter and ann";
    EXPECT_EQ(head(inbox[1]), "19/4");
    EXPECT_EQ(inbox[1].readInt(), 2) << "unread lines";
    EXPECT_EQ(inbox[1].readInt(), 1) << "the request";

    // The first visit to the social screen brings speakers once.
    EXPECT_EQ(ask(Msg(121).byte(13).i32(0)).size(), 2u);
    EXPECT_EQ(ask(Msg(121).byte(13).i32(0)).size(), 1u);
}

TEST_F(StandinSocialTest, ALineComesBackAndItsPartnerAnswers) {
    auto sent = ask(Msg(19).byte(2).i32(2001).utf("ann").utf("hello"));
    ASSERT_EQ(sent.size(), 2u);
    for (auto& line : sent) {
        EXPECT_EQ(head(line), "19/2");
        EXPECT_EQ(line.readByte(), 1);
    }
    // The loop above has already taken the sub-command and the result byte, so this skips one int
    // to reach the sender's id.
    sent[0].readInt();
    EXPECT_EQ(sent[0].readInt(), 1001) << "mine first";
    auto history = ask(Msg(19).byte(1).i32(2001));
    EXPECT_EQ(head(history[0]), "19/1");
    EXPECT_EQ(history[0].readInt(), 2001);
    int lines = 0;
    std::int32_t last = 0;
    // Eight fields make a line, the first being its id. After the loop, last holds the id of the
    // newest line read, which the deletion below names.
    while (history[0].available()) {
        last = history[0].readInt();
        history[0].readInt(), history[0].readUTF(), history[0].readInt(), history[0].readUTF(), history[0].readUTF();
        history[0].readByte(), history[0].readLong();
        ++lines;
    }
    EXPECT_EQ(lines, 3) << "her greeting, my line, her answer";
    auto deleted = ask(Msg(19).byte(7).i32(last).i32(2001));
    EXPECT_EQ(head(deleted[0]), "19/7");
    EXPECT_EQ(deleted[0].readInt(), last);
    EXPECT_EQ(deleted[0].readByte(), 1);
    // The whole body is compared: sub-command 2, then result 0 where an accepted line has 1, and
    // nothing after it.
    EXPECT_EQ(ask(Msg(19).byte(2).i32(9999).utf("x").utf("hi"))[0].data(), (std::vector<std::uint8_t>{2, 0}))
        << "nobody of that id: refused";
}

TEST_F(StandinSocialTest, RankingsProfilesTablesAndWorldChat) {
    auto top = ask(Msg(104).byte(23).byte(3));
    EXPECT_EQ(head(top[0]), "104/23");
    EXPECT_EQ(top[0].readByte(), 3);
    std::vector<std::int64_t> stones;
    while (top[0].available()) {
        top[0].readInt(), top[0].readUTF(), top[0].readUTF(), top[0].readInt();
        stones.push_back(top[0].readLong());
        top[0].readLong(), top[0].readFloat();
    }
    EXPECT_EQ(stones.size(), 6u);
    // Sorted when read backwards means descending from the front; equal neighbours pass, as in
    // 900, 500, 500.
    EXPECT_TRUE(std::is_sorted(stones.rbegin(), stones.rend())) << "richest first";

    auto found = ask(Msg(104).byte(41).utf("dora"));
    EXPECT_EQ(head(found[0]), "104/41");
    EXPECT_EQ(found[0].readInt(), 2004);
    auto missing = ask(Msg(104).byte(41).utf("nobody"));
    // Steps over the sub-command, so that the next int is the id, -1 when no player has the name.
    missing[0].readByte();
    EXPECT_EQ(missing[0].readInt(), -1);

    auto table = ask(Msg(104).byte(39).i32(2001));
    EXPECT_EQ(head(table[0]), "104/39");
    table[0].readInt(), table[0].readInt();
    EXPECT_EQ(table[0].readByte(), 1) << "ann's table has a password";
    auto none = ask(Msg(104).byte(39).i32(2002));
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[1].commandId(), 10) << "the server's notice";
}

// The first visit's five speakers lie in the bag like any item, and last from session to
// session; each world line spends one, and a line without one is refused.
TEST_F(StandinSocialTest, TheFirstVisitsSpeakersLieInTheBagAndEachWorldLineSpendsOne) {
    // Asked before any visit, so the bag holds no speaker yet. The notice has no sub-command: its
    // text is read at once, without head.
    auto refused = ask(Msg(111).byte(2).utf("hi all"));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].commandId(), 10);
    EXPECT_EQ(refused[0].readUTF(), "You need a speaker to talk on the world channel.");

    auto visit = ask(Msg(121).byte(13));
    ASSERT_EQ(visit.size(), 2u) << "the online friends, then the speakers";
    EXPECT_EQ(head(visit[1]), "111/3");
    const auto gift = item_messages::readGiftMessage(visit[1]);
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->result, 1);
    ASSERT_TRUE(gift->item);
    EXPECT_EQ(gift->item->itemId(), 240);
    EXPECT_EQ(gift->item->count(), 5);
    // Looks the account and its bag up anew on each call, so it shows the count after the latest
    // spending.
    const auto speakers = [] {  // the bag's speakers (a count of 0 when there are none)
        for (const auto& owned : shop::bag(*accounts::find("tavix")))
            if (owned.item.id == 240) return owned;
        shop::answers::Owned none;
        none.count = 0;
        return none;
    };
    EXPECT_EQ(speakers().inventoryId, gift->item->inventoryItemId()) << "the bag's own entry";
    EXPECT_EQ(gift->item->itemCost(), speakers().shownPrice());
    EXPECT_EQ(ask(Msg(121).byte(13)).size(), 1u) << "the first visit only";

    for (int line = 0; line < 2; ++line) {
        auto world = ask(Msg(111).byte(2).utf("hi all"));
        ASSERT_EQ(world.size(), 2u);
        EXPECT_EQ(head(world[0]), "111/2");
        EXPECT_EQ(world[0].readInt(), 1001);
        world[0].readUTF();
        EXPECT_EQ(world[0].readUTF(), "hi all");
        // Called only to step past the sub-command, so that the next int is the speaker's id.
        head(world[1]);
        EXPECT_EQ(world[1].readInt(), 2004) << "a stand-in player answers";
    }
    // Another session, the accounts read again from their file: three left.
    accounts::forget();
    Session later{[this](const Message& answer) { answers_.push_back(answer); }, 2};
    // Does what ask does, but through the later session, since ask is tied to session_.
    const auto askLater = [&](const Msg& request) {
        answers_.clear();
        Message message = Message::initWithRawData(std::span<const std::uint8_t>(request.message().plaintext()));
        World::instance().handle(later, message);
        return answers_;
    };
    askLater(Msg(1).utf("tavix").utf("tavix").utf("2.6.6"));
    // Five given less the two spent above; the three lines that follow bring it to 0.
    EXPECT_EQ(speakers().count, 3);
    for (int line = 0; line < 3; ++line) EXPECT_EQ(askLater(Msg(111).byte(2).utf("again")).size(), 2u);
    EXPECT_EQ(speakers().count, 0);
    EXPECT_EQ(askLater(Msg(111).byte(2).utf("one more")).at(0).commandId(), 10) << "all spent";
    // The world outlives this local session, so it is told of the closing while the session still
    // exists.
    World::instance().closed(later);
}

}  // namespace
}  // namespace tavix::standin
