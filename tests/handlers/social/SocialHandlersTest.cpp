// The profile, search, ranking and friend answers: what they change in the friends store and
// which screen hears of them.

#include "handlers/social/SocialFakes.h"

namespace tavix::testing::social {
namespace {

// Feeds hand-built server answers to the message handlers and compares the calls recorded by fake
// screens, and the contents of the friends store, with what should follow. The number given to Msg
// and the byte after it select the answer; the rest is its payload, read in the order written.
// GameController holds the screens that may be told, so a test registers its fakes before it
// delivers. Profile and search answers share the block of fields appended here.
Msg& profileFields(Msg& m) {
    // Gold comes first and game money second, both too large for a signed 32-bit integer, so a
    // narrowed read would show. The six extras run attack, accuracy, defence, evasion, hp,
    // strength, which is not the order of the six base values before them.
    return m.i32(1).utf("ann").i32(14).i64(5'000'000'000LL).i64(3'000'000'000LL)
        .i32(10).i32(11).i32(12).i32(13).i32(14).i32(15)   // attack, defence, hp, strength, accuracy, evasion
        .i32(20).i32(5).i32(7).f32(80.5f)                   // wins, losses, given up, win rate
        .i32(1).i32(2).i32(3).i32(4).i32(5).i32(6);         // extras
}

class SocialHandlersTest : public SocialHandlerTest {};

TEST_F(SocialHandlersTest, AProfileReachesThePlayerCardWholeOrTheWaitingRoom) {
    FakeSocialScreen social;
    FakeWaitingRoom waiting;
    Msg profile = Msg(104).byte(38).i32(42);
    profileFields(profile);

    // With both screens registered the social screen takes the profile alone; the waiting room
    // gets it only once the social screen is null.
    GameController::setScreen(&waiting);
    GameController::setSocialScreen(&social);
    deliver(profile);
    // An assertion rather than an expectation, because the next line dereferences the player that
    // this call leaves behind.
    ASSERT_EQ(social.calls, std::vector<std::string>{"socialShowUserInfo 42"});
    const Player& p = *social.shown;
    EXPECT_EQ(p.userProfile().gender(), 1);
    EXPECT_EQ(p.username(), "ann");
    EXPECT_EQ(p.level().lv(), 14);
    EXPECT_EQ(p.gold(), 5'000'000'000LL);
    EXPECT_EQ(p.gameMoney(), 3'000'000'000LL);
    EXPECT_EQ((std::vector<int>{p.attack(), p.defend(), p.hp(), p.streng(), p.accurcy(), p.evade()}),
              (std::vector<int>{10, 11, 12, 13, 14, 15}));
    EXPECT_EQ((std::vector<int>{p.win(), p.lose(), p.giveUp()}), (std::vector<int>{20, 5, 7}));
    EXPECT_FLOAT_EQ(p.winRate(), 80.5f);
    EXPECT_EQ((std::vector<int>{p.extraAttack(), p.extraAccuaracy(), p.extraDefend(), p.extraAvade(), p.extraHp(),
                                p.extraSrength()}),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(waiting.calls.empty());

    deliver(Msg(104).byte(38).i32(-1));  // no such player
    EXPECT_EQ(social.calls.back(), "socialShowUserInfoFail");

    GameController::setSocialScreen(nullptr);  // social screen closed
    deliver(profile);
    deliver(Msg(104).byte(38).i32(-1));        // outside the social screen: nothing shown
    // The same profile now lands here, while the -1 answer adds no second entry.
    EXPECT_EQ(waiting.calls, std::vector<std::string>{"onUserInfomation 42"});
    EXPECT_EQ(social.calls.size(), 2u);
}

TEST_F(SocialHandlersTest, ASearchAnswersTheSocialScreenWithTheFoundPlayerOrAnEmptyRecord) {
    FakeSocialScreen social;
    GameController::setSocialScreen(&social);
    Msg found = Msg(104).byte(41).i32(42);
    // profileFields returns the message it was given, so the avatar string is appended to found
    // itself, after the last extra.
    profileFields(found).utf("1_1_305");
    deliver(found);
    deliver(Msg(104).byte(41).i32(-1));
    // With the id missing too, the screen is still called, with a player whose id is 0.
    deliver(Msg(104).byte(41));
    EXPECT_EQ(social.calls, (std::vector<std::string>{"onPlayerInfoWithName 42", "onPlayerInfoWithName -1",
                                                      "onPlayerInfoWithName 0"}));
    GameController::setSocialScreen(nullptr);
    deliver(found);
    EXPECT_EQ(social.calls.size(), 3u);
}

TEST_F(SocialHandlersTest, EachRankingKindReachesItsListAndOtherKindsNothing) {
    FakeSocialScreen social;
    GameController::setSocialScreen(&social);
    const auto ranking = [](std::int8_t kind) {
        // The chained calls return a reference to the temporary Msg, so it is moved into the
        // lambda's return value before the temporary ends. A row holds id, name, avatar, level,
        // game money, gold and win rate; money precedes gold here, the reverse of a profile.
        return std::move(Msg(104).byte(23).byte(kind)
                             .i32(1).utf("ann").utf("1_1").i32(30).i64(4'000'000'000LL).i64(9).f32(75.0f)
                             .i32(2).utf("bob").utf("0_1").i32(20).i64(5).i64(6).f32(50.0f));
    };
    // Kind 0 is level, 2 win percentage, 3 stone and 4 gold. Kind 1 has no list, so five
    // deliveries here give four calls, and the empty one below makes five.
    for (std::int8_t kind : {0, 2, 3, 4, 1}) deliver(ranking(kind));
    deliver(Msg(104).byte(23).byte(3));  // no rows: still called, with none
    EXPECT_EQ(social.calls, (std::vector<std::string>{"getListTopUserLevel ann,bob", "getListTopUserPercent ann,bob",
                                                      "getListTopStone ann,bob", "getListTopGold ann,bob",
                                                      "getListTopStone "}));
    const Player& first = *social.ranking[0];
    EXPECT_EQ(first.IDDB(), 1);
    EXPECT_EQ(first.avatar(), "1_1");
    EXPECT_EQ(first.level().lv(), 30);
    EXPECT_EQ(first.gameMoney(), 4'000'000'000LL);
    EXPECT_EQ(first.gold(), 9);
    EXPECT_FLOAT_EQ(first.winRate(), 75.0f);

    GameController::setSocialScreen(nullptr);
    deliver(ranking(0));
    EXPECT_EQ(social.calls.size(), 5u);
}

TEST_F(SocialHandlersTest, FriendListsMergeIntoTheStoreAndTellTheCurrentScreen) {
    FakeMainScreen menu;
    GameController::setScreen(&menu);
    Msg list = Msg(121).byte(1);
    friendRecord(list, 10, "bob", 8, FriendTypeFriend, "", false);
    friendRecord(list, 20, "cy", 3, FriendTypeRequest, "add me", true);
    deliver(list);
    EXPECT_TRUE(friends().loadFriendsList());
    // The message lists 10 before 20, but the store puts the pending request ahead of the friend.
    EXPECT_EQ(friendIds(), (std::vector<std::int32_t>{20, 10}));
    EXPECT_EQ(friends().getFriendWithId(20)->message(), "add me");
    EXPECT_EQ(friends().getFriendWithId(10)->avatarString(), "1_1_300");

    // Cleared by hand so that the check after the next answer proves that this answer sets the
    // flag as well.
    friends().setLoadFriendsList(false);
    // Rows of id, name and level that mark a known friend online: 10 goes from level 8 to 9.
    // Player 99 is not in the store and is not added, so the size stays 2.
    deliver(Msg(121).byte(13).i32(10).utf("new").i32(9).i32(99).utf("x").i32(1));
    EXPECT_TRUE(friends().loadFriendsList());
    const auto bob = friends().getFriendWithId(10);
    EXPECT_TRUE(bob->isOnline());
    EXPECT_EQ(bob->level(), 9);
    EXPECT_EQ(friends().friendList().size(), 2u);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"responseGetFriendsListSuccess", "responseGetFriendsListSuccess"}));
}

TEST_F(SocialHandlersTest, FriendRequestsBothWays) {
    FakeMainScreen menu;
    GameController::setScreen(&menu);
    // A friend already in the store, to show that a later request is placed in front of him.
    friends().friendList().push_back([] {
        auto e = std::make_shared<FriendPlayer>();
        e->setIDDB(5);
        e->setName("amy");
        e->setFriendType(FriendTypeFriend);
        return e;
    }());

    deliver(Msg(121).byte(3).byte(0).i32(30).boolean(false).utf("Already asked"));  // my own request's answer
    EXPECT_EQ(notices->toasts, std::vector<std::string>{"Already asked"});
    EXPECT_TRUE(menu.calls.empty());

    Msg asks = Msg(121).byte(3).byte(1);
    friendRecord(asks, 30, "zed", 4, FriendTypeRequest, "hello", false);
    deliver(asks);
    Msg again = Msg(121).byte(3).byte(1);
    friendRecord(again, 30, "zed", 6, FriendTypeRequest, "hello again", true);
    // The second request overwrites the first in place: message and level change, the position and
    // the count of new requests do not.
    deliver(again);  // asked twice: still one entry
    deliver(Msg(121).byte(3).byte(2).i32(99));  // another kind: nothing
    EXPECT_EQ(friendIds(), (std::vector<std::int32_t>{30, 5}));
    EXPECT_EQ(friends().getFriendWithId(30)->message(), "hello again");
    EXPECT_EQ(friends().getFriendWithId(30)->level(), 6);
    EXPECT_EQ(friends().countNewRequest(), 1);
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"responseGetFriendsListSuccess", "responseGetFriendsListSuccess"}));
}

TEST_F(SocialHandlersTest, AcceptDenyAndRemoveChangeTheListOnlyWhenTheServerDidIt) {
    struct Case {
        const char* what;
        Msg answer;
        std::vector<std::int32_t> ids;  // the friend list afterwards
        int type10;                     // 10's type afterwards (0: gone)
        bool told;
        std::size_t rows;               // inbox rows left
    };
    // Every case starts from 10 as a request and 20 as a friend, in that order, with two inbox
    // rows. Accepting turns 10 (level 1) into a friend, who then stands behind 20 (level 50),
    // hence {20, 10}. Accept and remove carry a boolean result, deny a byte: 3 removes the entry,
    // 0 leaves it.
    const Case cases[] = {
        {"accept", Msg(121).byte(4).i32(10).boolean(true), {20, 10}, FriendTypeFriend, true, 2},
        {"accept refused", Msg(121).byte(4).i32(10).boolean(false), {10, 20}, FriendTypeRequest, false, 2},
        {"accept of an unknown player", Msg(121).byte(4).i32(99).boolean(true), {10, 20}, FriendTypeRequest, false, 2},
        {"deny", Msg(121).byte(5).i32(10).byte(3), {20}, 0, true, 2},
        {"deny refused", Msg(121).byte(5).i32(10).byte(0), {10, 20}, FriendTypeRequest, false, 2},
        {"remove takes the mail too", Msg(121).byte(6).i32(10).boolean(true), {20}, 0, true, 1},
        {"remove of an unknown player still deletes his mail", Msg(121).byte(6).i32(30).boolean(true), {10, 20},
         FriendTypeRequest, false, 1},
        {"remove refused", Msg(121).byte(6).i32(10).boolean(false), {10, 20}, FriendTypeRequest, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store is shared between cases, so friends and inbox rows of the previous one would
        // spoil the counts.
        FriendController::reset();
        FakeMainScreen menu;
        GameController::setScreen(&menu);
        Msg list = Msg(121).byte(1);
        friendRecord(list, 10, "bob", 1, FriendTypeRequest, "hi", true);
        friendRecord(list, 20, "cy", 50, FriendTypeFriend, "", true);
        deliver(list);
        // Delivering the starting list already told the menu; cleared, the count covers the tested
        // answer alone.
        menu.calls.clear();
        // Partner 30 has mail but no friend entry, which shows that a removal deletes mail by
        // partner id even when the friend list stays as it was and the screen is not told.
        for (std::int32_t partner : {10, 30}) {  // a conversation with him and one with a stranger
            auto row = std::make_shared<MailMessage>();
            row->setFriendId(partner);
            friends().mailList().push_back(row);
        }

        deliver(c.answer);
        EXPECT_EQ(friendIds(), c.ids);
        const auto bob = friends().getFriendWithId(10);
        // A removed friend is looked up as null, which the table writes as 0.
        EXPECT_EQ(bob ? bob->friendType() : 0, c.type10);
        EXPECT_EQ(menu.calls.size(), c.told ? 1u : 0u);
        EXPECT_EQ(friends().mailList().size(), c.rows);
    }
}

}  // namespace
}  // namespace tavix::testing::social
