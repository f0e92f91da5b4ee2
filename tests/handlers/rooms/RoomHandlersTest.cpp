// The room list, joining and waiting-room messages: what they do to the table's players,
// avatars, maps and settings, and which screen hears of them.

#include "handlers/rooms/RoomFakes.h"

#include "core/ClientLog.h"
#include "core/GameResources.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace tavix::testing::rooms {
namespace {

// Narrowed to 32 bits this would turn into 705,032,704, so a check for the full value exposes a
// lost upper half.
constexpr std::int64_t kAbove32Bits = 5'000'000'000LL;

// A seat entry of the join-board answer: id, name, stone, gender, avatar, level, ready.
Msg& seat(Msg& message, int id, const char* name, std::int64_t stone, int gender, const char* look, int level,
          bool ready) {
    // Appends to the caller's own message, so the result can be ignored. The gender is sent as a
    // single byte, hence the cast.
    return message.i32(id).utf(name).i64(stone).byte(static_cast<std::int8_t>(gender)).utf(look).i32(level).boolean(ready);
}

// 104/0 for channel 3, table 12: owner 9, map 21, "Arena", password "pw", 4 seats, a gold bet
// of 300, and the seats [-1, 7, -1, 9].
Msg joinBoardAnswer(const char* password = "pw") {
    Msg message(104);
    // The fields that belong to the table come before the seats. The 4 is the number of seats, so
    // four seat entries have to follow, empty ones included.
    message.byte(0).i32(3).i32(12).i32(9).i32(21).utf("Arena").utf(password).i32(4).i32(1).i32(300);
    // An empty seat is a lone -1. The next number already belongs to the next seat, so a reader
    // that took name and balance here would lose its place.
    message.i32(-1);
    // The signed-in player's seat, with a balance above 32 bits.
    seat(message, 7, "me", kAbove32Bits, 1, "1_0_5", 14, false);
    message.i32(-1);
    // The table's owner; gender, level and ready flag differ from the other seat, so mixed-up
    // entries show.
    seat(message, 9, "owner", 1200, 0, "0_1_8", 20, true);
    return message;
}

// Announces a player who sits down. The message has no ready flag, so the handler has to settle
// that state itself.
Msg someoneJoins(int id, const char* name, std::int64_t stone, const char* look, int level) {
    return Msg(104).byte(6).i32(2).i32(id).utf(name).i64(stone).byte(1).utf(look).i32(level);
}

// Keeps the order of the list, so comparing the result checks the seating order as well as who is
// there.
std::vector<int> idsOf(const ObjectRegistry::PlayerList& players) {
    std::vector<int> ids;
    for (const auto& player : players) ids.push_back(player->IDDB());
    return ids;
}

// Follows one join answer through everything it touches: screens, table settings, player list,
// avatars and the player's own record.
TEST_F(RoomHandlerTest, JoiningATableSeatsTheOccupiedSeatsInOrderAndOpensTheWaitingRoom) {
    FakeWaitingRoom waiting;
    FakeRoomList list;
    list.next = &waiting;
    GameController::setScreen(&list);

    deliver(joinBoardAnswer());

    // The list hears that a room was chosen and opens the waiting room from inside that callback.
    // The success of the same answer is therefore recorded by the waiting room alone.
    EXPECT_EQ(list.calls, std::vector<std::string>{"onChoseRoom"});
    EXPECT_EQ(waiting.calls, std::vector<std::string>{"onJoinBoardSuccess"});
    EXPECT_EQ(GameController::getRoomID(), 3);
    // The fixture starts at table 9, so 12 can come from the answer alone.
    EXPECT_EQ(GameController::getBoardID(), 12);
    EXPECT_EQ(GameController::getOwnerID(), 9);
    EXPECT_EQ(GameController::getRoomName(), "Arena");
    EXPECT_EQ(GameController::getRoomPass(), "pw");
    EXPECT_EQ(GameController::getRoomSlot(), 4);
    EXPECT_EQ(GameController::getBetType(), 1);
    EXPECT_EQ(GameController::getBetMoney(), 300);
    EXPECT_EQ(registry().map()->mapID(), 21);

    // Four seats were sent and two were occupied. Positions in the list count players, not seats:
    // the owner sits in the fourth seat and has index 1. The assertion protects the indexing
    // below.
    ASSERT_EQ(idsOf(registry().playerList()), (std::vector<int>{7, 9}));
    const auto& owner = *registry().playerList()[1];
    EXPECT_EQ(owner.username(), "owner");
    EXPECT_EQ(owner.userProfile().gender(), 0);
    EXPECT_EQ(owner.level().lv(), 20);
    EXPECT_TRUE(owner.isReady());
    EXPECT_EQ(registry().playerList()[0]->gameMoney(), kAbove32Bits);

    const auto& avatars = registry().playerAvataList();
    // Avatars are made for the occupied seats too, in the same order as the players.
    ASSERT_EQ(avatars.size(), 2u);
    EXPECT_EQ(fake(avatars[0]).id, 7);
    EXPECT_EQ(fake(avatars[0]).stone, kAbove32Bits);  // the balance reaches the avatar whole
    // A seat entry carries a stone balance and no gold, so the avatar starts with 0.
    EXPECT_EQ(fake(avatars[0]).gold, 0);
    // Set after creation, since the factory receives no gender; the fake's initial value is -1.
    EXPECT_EQ(fake(avatars[0]).gender, 1);
    // The key belongs to the avatar whose id equals the table's owner, here 9 and not 7.
    EXPECT_FALSE(fake(avatars[0]).ownerKey);
    EXPECT_EQ(fake(avatars[1]).id, 9);
    EXPECT_TRUE(fake(avatars[1]).ownerKey);

    // The signed-in player's own seat updates the own record.
    EXPECT_EQ(me().level().lv(), 14);
    EXPECT_EQ(me().gameMoney(), kAbove32Bits);
    EXPECT_EQ(me().avatar(), "1_0_5");
}

// Both screens can hear onChoseRoom, so the test shows which one takes precedence when both are
// set.
TEST_F(RoomHandlerTest, AJoinWithTheSocialScreenOpenGoesToTheSocialScreen) {
    FakeRoomList list;
    FakeSocial social;
    GameController::setScreen(&list);
    GameController::setSocialScreen(&social);
    deliver(joinBoardAnswer());
    EXPECT_EQ(social.calls, std::vector<std::string>{"onChoseRoom"});
    // The call goes to one screen, not to both.
    EXPECT_TRUE(list.calls.empty());
}

// No screen is set here, so nobody can hear that a room was chosen.
TEST_F(RoomHandlerTest, AJoinNoScreenAnswersShowsTheBusyOverlayAndResetsTheWayBack) {
    // This value and the next start away from their defaults, as otherwise the reset could not be
    // seen.
    GameController::setShowWinnerScreen(true);
    GameController::setBackTypeInWaiting(1);
    deliver(joinBoardAnswer());
    // One show and no hide: the overlay is still up after the answer has been handled.
    EXPECT_EQ(busy->shown, 1);
    EXPECT_FALSE(GameController::getShowWinnerScreen());
    EXPECT_EQ(GameController::getBackTypeInWaiting(), 0);
}

// Looks for the password in both outputs, the client log file and the console, and makes sure that
// it was still stored.
TEST_F(RoomHandlerTest, TheRoomPasswordIsKeptButNeverLogged) {
    platform::setConsoleVerbose(true);  // not even among the debug lines
    ::testing::internal::CaptureStderr();
    // A distinctive password, so that a match cannot come from other log text.
    deliver(joinBoardAnswer("hunter2-secret"));
    const std::string console = ::testing::internal::GetCapturedStderr();
    // Put back before the checks, since the setting is not part of the fixture and would carry
    // over to later tests.
    platform::setConsoleVerbose(false);
    EXPECT_EQ(GameController::getRoomPass(), "hunter2-secret");
    EXPECT_EQ(root.clientLog().find("hunter2"), std::string::npos);
    EXPECT_EQ(console.find("hunter2"), std::string::npos);
    // Proves that the answer was logged at all. With an empty log the searches above would pass
    // without showing anything.
    EXPECT_NE(root.clientLog().find("SC_JOIN_BOARD"), std::string::npos);  // the answer's own log line
}

TEST_F(RoomHandlerTest, TheBoardListReachesTheRoomListOnlyForTheCurrentChannel) {
    FakeRoomList list;
    GameController::setScreen(&list);
    // Builds the same two entries for any channel, so the channel number alone decides between the
    // two deliveries.
    const auto boardList = [](int channel) {
        // The 40 is the server's total and is independent of the two entries that follow it.
        return Msg(7).i32(channel).i32(40)
            .i32(12).i32(2).boolean(true).i32(15).i32(21).boolean(false).utf("Arena").i32(4).byte(1).i32(500)
            .i32(13).i32(1).boolean(false).i32(3).i32(22).boolean(true).utf("B").i32(2).byte(0).i32(0);
    };
    // The player is in channel 3, so a list for channel 4 is dropped without a callback.
    deliver(boardList(4));
    EXPECT_TRUE(list.calls.empty());

    deliver(boardList(kRoom));
    EXPECT_EQ(list.calls, std::vector<std::string>{"onReceiveRoomList 2 40"});
    ASSERT_EQ(list.rooms.size(), 2u);
    // The numbers in this entry all differ and its two flags are opposite, so fields read in the
    // wrong order would be noticed.
    const RoomInfo& first = list.rooms[0];
    EXPECT_EQ(first.roomID(), 12);
    EXPECT_EQ(first.countPlayer(), 2);
    EXPECT_TRUE(first.checkPass());
    EXPECT_EQ(first.ownerLevel(), 15);
    EXPECT_EQ(first.mapID(), 21);
    EXPECT_FALSE(first.isPlaying());
    EXPECT_EQ(first.roomName(), "Arena");
    EXPECT_EQ(first.limitPlayer(), 4);
    EXPECT_EQ(first.betType(), 1);
    EXPECT_EQ(first.betMoney(), 500);
    // The second entry has its flags the other way round, so a constant value would not pass.
    EXPECT_TRUE(list.rooms[1].isPlaying());
}

// Joins the same player twice and lets her leave once. If the second join had added an entry, one
// copy would still be listed after the leave.
TEST_F(RoomHandlerTest, ASecondJoinOfAListedPlayerUpdatesItAndALaterLeaveLeavesNoGhost) {
    FakeWaitingRoom waiting;
    GameController::setScreen(&waiting);
    // One less than the later balance, 4,999,999,999 against 5,000,000,000, so it is clear which
    // join a stored value came from.
    deliver(someoneJoins(20, "ann", kAbove32Bits - 1, "1_0_1", 3));
    // Marks her ready, which gives the second join something to reset.
    deliver(Msg(108).i32(20).boolean(true));
    ASSERT_TRUE(registry().playerList()[0]->isReady());

    deliver(someoneJoins(20, "ann", kAbove32Bits, "1_0_2", 4));
    ASSERT_EQ(idsOf(registry().playerList()), std::vector<int>{20});
    const Player& ann = *registry().playerList()[0];
    EXPECT_EQ(ann.gameMoney(), kAbove32Bits);
    EXPECT_EQ(ann.avatar(), "1_0_2");
    EXPECT_EQ(ann.level().lv(), 4);
    // A new join starts as not ready, whatever was marked before.
    EXPECT_FALSE(ann.isReady());
    ASSERT_EQ(registry().playerAvataList().size(), 1u);  // no second avatar
    // The player record takes the new balance, while the avatar still shows the one it was created
    // with.
    EXPECT_EQ(fake(registry().playerAvataList()[0]).stone, kAbove32Bits - 1);  // whole, not narrowed

    // The first number is the player who leaves, the second the owner of the table afterwards.
    deliver(Msg(14).i32(20).i32(kMe));
    EXPECT_TRUE(registry().playerList().empty());
    EXPECT_EQ(waiting.calls, (std::vector<std::string>{"onSomeOneJoinBoardWithId 20", "onReady 20 1",
                                                       "onSomeOneJoinBoardWithId 20", "onSOLeaveBoard 20"}));
}

// Covers both cases of a leave message that names the signed-in player as owner: she was not the
// owner before, or she already was.
TEST_F(RoomHandlerTest, BecomingOwnerByALeaveTakesThePasswordTypedWhenJoining) {
    // The two passwords differ, so the result tells which of them was used.
    GameController::setRoomPass("from-join");
    GameController::setOtherRoomPass("typed");
    GameController::setOwnerID(9);
    deliver(Msg(14).i32(9).i32(kMe));  // the owner left: the signed-in player owns the table now
    EXPECT_EQ(GameController::getOwnerID(), kMe);
    EXPECT_EQ(GameController::getRoomPass(), "typed");

    GameController::setRoomPass("changed-by-me");
    // The typed password is still stored, but the owner does not change with this message, so it
    // is not copied again.
    deliver(Msg(14).i32(30).i32(kMe));  // already the owner: the password stays
    EXPECT_EQ(GameController::getRoomPass(), "changed-by-me");
}

TEST_F(RoomHandlerTest, TeamInformationUpdatesThePlayersEvenForAnotherTable) {
    FakeWaitingRoom waiting;
    GameController::setScreen(&waiting);
    // The players are listed by hand as 7 and then 9, without a join, so they have no avatars
    // here.
    for (int id : {7, 9}) {
        auto player = std::make_shared<Player>();
        player->setIDDB(id);
        registry().playerList().push_back(player);
    }
    // The entries come as 9, 7 and 55, a different order from the list, so they have to be matched
    // by id. Each holds a team, then the stone balance, then the gold.
    const auto teams = [](int board) {
        return Msg(104).byte(18).i32(kRoom).i32(board).i32(9).byte(1).i64(kAbove32Bits).i64(kAbove32Bits + 1)
            .i32(7).byte(0).i64(5).i64(6).i32(55).byte(1).i64(1).i64(1);
    };
    // Table 10 is not the player's own: the screen is not told, yet the values are stored.
    deliver(teams(kBoard + 1));
    EXPECT_TRUE(waiting.calls.empty());
    const Player& nine = *registry().playerList()[1];
    EXPECT_EQ(nine.team(), 1);
    EXPECT_EQ(nine.gameMoney(), kAbove32Bits);
    // One more than the stone balance, so a swap of the two amounts would fail.
    EXPECT_EQ(nine.gold(), kAbove32Bits + 1);
    EXPECT_EQ(registry().playerList()[0]->gold(), 6);
    EXPECT_EQ(registry().playerList().size(), 2u);  // an unknown player adds nobody

    // The same data for table 9 is announced to the screen.
    deliver(teams(kBoard));
    EXPECT_EQ(waiting.calls, std::vector<std::string>{"onTeamInfo"});
}

TEST_F(RoomHandlerTest, TheChosenMapSplitsEachTerrainLayerAndIsStoredEvenForAnotherTable) {
    FakeWaitingRoom waiting;
    GameController::setScreen(&waiting);
    // Three layers of image, x, y and depth: 7 and 9 have depth 0 and 8 has depth 1.
    const auto chosen = [](int board) {
        return Msg(104).byte(26).i32(kRoom).i32(board).i32(21).utf("Cliffs").i32(1600).i32(900).i32(5).byte(3)
            .i32(7).i32(10).i32(20).i32(0)
            .i32(8).i32(0).i32(0).i32(1)
            .i32(9).i32(30).i32(40).i32(0);
    };
    // Another table's map is stored without a word to the screen.
    deliver(chosen(kBoard + 1));
    EXPECT_TRUE(waiting.calls.empty());
    const Map& map = *registry().map();
    EXPECT_EQ(map.mapID(), 21);
    EXPECT_EQ(map.mapName(), "Cliffs");
    EXPECT_EQ(map.mapWidth(), 1600);
    EXPECT_EQ(map.mapHeight(), 900);
    // Keeps the number of layers in the message, 3, even though more are stored after the split.
    EXPECT_EQ(map.numOfPlan(), 3);
    // The 5 sent after the height does not become the map's level.
    EXPECT_EQ(map.mapLevel(), 0);
    std::vector<std::pair<int, int>> layers;  // image id, depth
    for (const auto& plan : map.plans()) layers.emplace_back(plan.imgID(), plan.posZ());
    // A layer at depth 0 gives two entries, first with the negated image id and then with the
    // plain one; a layer at depth 1 gives one. That makes 2 + 1 + 2 = 5.
    EXPECT_EQ(layers, (std::vector<std::pair<int, int>>{{-7, 0}, {7, 0}, {8, 1}, {-9, 0}, {9, 0}}));
    // Index 3 is the negated half of layer 9 and has taken over that layer's x of 30.
    EXPECT_EQ(map.plans()[3].posX(), 30);
    for (const auto& plan : map.plans()) EXPECT_FALSE(plan.planSrcLink().empty());  // a file path, or the stand-in

    deliver(chosen(kBoard));
    EXPECT_EQ(waiting.calls, std::vector<std::string>{"onChoseMap"});

    // A terrain layer whose id cannot be negated is refused with its message: nothing changes.
    EXPECT_THROW(deliver(Msg(104).byte(26).i32(kRoom).i32(kBoard).i32(22).utf("Bad").i32(1600).i32(900).i32(5).byte(1)
                             .i32(std::numeric_limits<std::int32_t>::min()).i32(0).i32(0).i32(0)),
                 MessageValueError);  // the reader logs it and reads the next frame
    // The smallest 32-bit number has no positive counterpart, so splitting this layer would
    // overflow. The refusal comes before anything is stored: the id is still 21, not 22.
    EXPECT_EQ(registry().map()->mapID(), 21);
    EXPECT_EQ(waiting.calls, std::vector<std::string>{"onChoseMap"});
}

TEST_F(RoomHandlerTest, MapListsAreFilledByKindAndSorted) {
    FakeWaitingRoom waiting;
    GameController::setScreen(&waiting);
    // Kind 1 goes to the boss list. Each map is sent as id, name and level: 9 at level 5, 3 at
    // level 5 and 4 at level 4.
    deliver(Msg(104).byte(25).i32(1).i32(9).utf("n9").i32(5).i32(3).utf("n3").i32(5).i32(4).utf("n4").i32(4));
    // Kind 2 belongs to neither list, yet the screen is told all the same.
    deliver(Msg(104).byte(25).i32(2).i32(1).utf("x").i32(1));
    std::vector<int> boss;
    for (const auto& map : registry().bossMapList()) boss.push_back(map->mapID());
    // Sorted by level and then by id: 4 comes first with level 4, followed by 3 and 9, which share
    // level 5.
    EXPECT_EQ(boss, (std::vector<int>{4, 3, 9}));
    EXPECT_TRUE(registry().normalMapList().empty());
    EXPECT_EQ(waiting.calls, (std::vector<std::string>{"onGetMapList", "onGetMapList"}));
}

// Sends each setting a refusal and an acceptance. The first byte decides: 0 leaves the stored
// value alone, 1 takes over the new one.
TEST_F(RoomHandlerTest, OwnerSettingsAnswers) {
    FakeWaitingRoom waiting;
    GameController::setScreen(&waiting);
    // Known starting values, different from what the answers carry, so a refusal that changed
    // something would show.
    GameController::setRoomSlot(4);
    GameController::setBetType(0);
    GameController::setBetMoney(50);
    GameController::setRoomName("old");

    // A refusal has no seat count behind the 0, so none may be read.
    deliver(Msg(104).byte(7).byte(0));                        // seats refused
    EXPECT_EQ(GameController::getRoomSlot(), 4);
    deliver(Msg(104).byte(7).byte(1).i32(2));                 // two seats
    EXPECT_EQ(GameController::getRoomSlot(), 2);
    // A refused bet still carries a type and an amount; they must not reach the stored bet.
    deliver(Msg(104).byte(52).byte(0).utf("too poor").byte(1).i32(900));  // bet refused
    EXPECT_EQ(GameController::getBetType(), 0);
    EXPECT_EQ(GameController::getBetMoney(), 50);
    deliver(Msg(104).byte(52).byte(1).utf("bet set").byte(1).i32(900));
    EXPECT_EQ(GameController::getBetType(), 1);
    EXPECT_EQ(GameController::getBetMoney(), 900);
    deliver(Msg(104).byte(10).byte(1).utf("newpass"));
    EXPECT_EQ(GameController::getRoomPass(), "newpass");
    deliver(Msg(104).byte(10).byte(0));                       // refused: nothing to read, nothing changes
    EXPECT_EQ(GameController::getRoomPass(), "newpass");
    deliver(Msg(104).byte(40).byte(1).utf("Duel"));
    EXPECT_EQ(GameController::getRoomName(), "Duel");
    deliver(Msg(104).byte(40).byte(0));
    EXPECT_EQ(GameController::getRoomName(), "Duel");

    // The seat answer passes its result on, 0 or 1. The bet callback comes for a refusal as well,
    // so a screen has to read the stored bet. Password and name answers do not reach the screen.
    EXPECT_EQ(waiting.calls, (std::vector<std::string>{"onSetMaxRoomPlayer 0", "onSetMaxRoomPlayer 1",
                                                       "onUpdateBetMoney", "onUpdateBetMoney"}));
    // The server's bet texts always show; the refused room name shows the text table's text.
    EXPECT_EQ(notices->toasts, (std::vector<std::string>{"toast too poor 2", "toast bet set 2",
                                                         "toast " + GameResources::textOf("CHANGE_ROOM_NAME_FAIL") + " 2"}));
}

// Kick messages exist in two forms, 11 and 104/11, and both end in the same callback.
TEST_F(RoomHandlerTest, KicksReadyMarksAndAvatarsReachTheirPlayers) {
    FakeWaitingRoom waiting;
    GameController::setScreen(&waiting);
    deliver(someoneJoins(20, "ann", 1, "1_0_1", 3));
    deliver(Msg(11).i32(kRoom).i32(kBoard + 1).i32(kMe));         // another table: dropped
    deliver(Msg(104).byte(11).i32(kRoom).i32(kBoard).i32(kMe));   // the in-room form
    deliver(Msg(11).i32(kRoom).i32(kBoard).i32(20));
    deliver(Msg(104).byte(21).i32(20).utf("1_2_44"));
    // Player 20 was kicked two messages ago and is still listed, so a kick by itself removes
    // nobody. The new look goes to the player record and to the avatar view.
    EXPECT_EQ(registry().playerList()[0]->avatar(), "1_2_44");
    EXPECT_EQ(fake(registry().playerAvataList()[0]).avatarString, "1_2_44");
    deliver(Msg(108).i32(99).boolean(true));                      // nobody listed: the screen still hears
    EXPECT_EQ(waiting.calls, (std::vector<std::string>{"onSomeOneJoinBoardWithId 20", "onKickBySO 7",
                                                       "onKickBySO 20", "onReady 99 1"}));
}

TEST_F(RoomHandlerTest, PlayersToInviteAreSortedByLevelThenName) {
    FakeWaitingRoom waiting;
    GameController::setScreen(&waiting);
    // Sent as cat at level 5, bob at level 9 and abe at level 5, which is neither the order by
    // level nor the order by name.
    deliver(Msg(104).byte(43).i32(1).utf("cat").i32(5).boolean(false).i32(2).utf("bob").i32(9).boolean(true)
                .i32(3).utf("abe").i32(5).boolean(true));
    ASSERT_EQ(waiting.invitable.size(), 3u);
    // The highest level comes first. The two players at level 5 then follow by name, abe before
    // cat.
    EXPECT_EQ(waiting.invitable[0]->name(), "bob");
    EXPECT_EQ(waiting.invitable[1]->name(), "abe");
    EXPECT_EQ(waiting.invitable[2]->name(), "cat");
    EXPECT_EQ(waiting.invitable[1]->IDDB(), 3);
    EXPECT_EQ(waiting.invitable[1]->level(), 5);
    // The flag at the end of each entry decides between friend and stranger.
    EXPECT_EQ(waiting.invitable[1]->friendType(), FriendTypeFriend);
    EXPECT_EQ(waiting.invitable[2]->friendType(), FriendTypeStranger);
}

TEST_F(RoomHandlerTest, RoomListAnswersAndInvitations) {
    FakeRoomList list;
    FakeSocial social;
    GameController::setScreen(&list);
    // The -1 is handed to the screen unchanged, so the screen has to deal with it.
    deliver(Msg(104).byte(32).i32(-1));
    deliver(Msg(104).byte(33).boolean(true));
    // Kept in a variable because the same message is delivered twice, with the upgrade screen
    // closed and then open.
    const auto invitation = Msg(104).byte(44).utf("ann").i32(kRoom).i32(15).utf("Arena").i32(12).byte(1);
    deliver(invitation);
    // It is enough that an upgrade screen is set; the fake put here is not asked anything.
    GameController::setUpgradeScreen(&social);  // the workshop is open: invitations are dropped
    deliver(invitation);
    // Cleared by the test itself, before the fake is set as the social screen.
    GameController::setUpgradeScreen(nullptr);
    // One invitation out of two deliveries, with room 3, table 15, level 12 and type 1 in the
    // order of the callback's parameters.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"onCreateRoomDone -1", "onGotoRoomDone 1",
                                                    "onReceiveInviteJoinRoomByPlayer ann 3 15 Arena 12 1"}));

    deliver(Msg(104).byte(39).i32(kRoom).i32(15).byte(1));  // no social screen: nothing
    GameController::setSocialScreen(&social);
    // The last byte says whether the table has a password. With 0 there is nothing to ask for, so
    // no prompt appears.
    deliver(Msg(104).byte(39).i32(kRoom).i32(16).byte(0));  // no password: nothing
    deliver(Msg(104).byte(39).i32(kRoom).i32(15).byte(1));
    // Of the three messages one leads to a prompt: table 15, sent while a social screen was set
    // and with the password byte at 1.
    EXPECT_EQ(social.calls, std::vector<std::string>{"showAlertViewWithTextField nhap pass 3 15"});
}

}  // namespace
}  // namespace tavix::testing::rooms
