// A room and a two-turn battle played against the scripted game server, through the real
// request builder, connection, dispatcher and handlers, into fake screens. Every request the
// server receives is checked byte for byte.

#include "handlers/rooms/RoomFakes.h"

#include "support/ScriptedSession.h"

namespace tavix::testing::rooms {
namespace {

// Appends one occupied seat to a join answer: id, name, balance, a gender byte fixed at 1, look,
// level and ready flag. The message is taken by value, so the caller's object stays as it was and
// the returned message must be used. That also lets a call wrap a half-built message and add empty
// seats behind it.
Msg seatOf(Msg message, int id, const char* name, std::int64_t stone, const char* look, int level, bool ready) {
    return message.i32(id).utf(name).i64(stone).byte(1).utf(look).i32(level).boolean(ready);
}

// Appends one fighter to the start message. The same x goes out in both places where the entry
// carries a position, so the two agree. The start step nests two calls, which puts player 7 at x
// 100 and player 20 at x 700, the places nextTurn reports as well.
Msg fighterOf(Msg message, int id, float x) {
    return message.i32(id).f32(x).f32(300).f32(12).f32(4).i32(1000).i32(150).i32(20).i32(101).f32(x).f32(300)
        .byte(1).i32(0);
}

// Builds a turn message whose two player entries stand in a fixed order, player 7 first and player
// 20 second, whoever moves. The checks at the end rely on this when they read entry 1 as player
// 20. Just the mover, the wind and the two hit point values vary between turns.
Msg nextTurn(int mover, std::int8_t wind, int myHp, int hisHp) {
    return Msg(104).byte(14).i32(kRoom).i32(12).i32(mover).byte(wind).i32(45)
        .i32(kMe).f32(100).f32(300).f32(100).f32(288).i32(myHp).i32(150).utf("")
        .i32(20).f32(700).f32(300).f32(700).f32(288).i32(hisHp).i32(150).utf("2");
}

// Builds a shot of two bullets that differ in their hits. The first ends in a hit count of 1
// followed by target and damage; the second ends in a count of 0 with nothing after it, so a
// reader that expected a hit there would run past the message.
Msg shot(int shooter, int target, int damage) {
    return Msg(104).byte(4).i32(kRoom).i32(12).i32(shooter).i32(0).byte(0).byte(2)
        .byte(-1).f32(10).f32(-5).f32(100).f32(288).f32(690).f32(300).f32(1.5f).byte(1).i32(target).i32(damage)
        .byte(-1).f32(11).f32(-5).f32(100).f32(288).f32(710).f32(300).f32(1.6f).byte(0);
}

// Joins the fakes of RoomHandlerTest to a scripted session. The three screens are members, so they
// live through the base TearDown, which clears the screen pointer before they are destroyed.
class RoomBattleEndToEndTest : public RoomHandlerTest, protected ScriptedSession {
protected:
    // The base set-up must run first, because it resets the shared state that the lines after it
    // change.
    void SetUp() override {
        RoomHandlerTest::SetUp();
        // Replaces the table 9 of the base fixture, so the table 12 checked at the end has to come
        // from the session itself.
        GameController::setBoardID(0);
        me().setUsername("me");
        attach();
        // Chains the screens: a join moves from the list to the waiting room and a start moves on
        // to the battle, both from inside the callback. What the same answer triggers next is then
        // heard by the new screen.
        list.next = &waiting;
        waiting.next = &battle;
        GameController::setScreen(&list);
    }
    // Undoes SetUp in reverse: the session is detached while the handlers, screens and registry it
    // works with are still in place.
    void TearDown() override {
        detach();
        RoomHandlerTest::TearDown();
    }

    FakeRoomList list;
    FakeWaitingRoom waiting;
    FakeBattle battle;
};

// The steps form one story and depend on their order. Each starts from the screen, table, players
// and map that earlier answers left behind, so moving or removing a step changes what later steps
// and the final checks see.
TEST_F(RoomBattleEndToEndTest, ARoomAndATwoTurnBattlePlayedAgainstTheServer) {
    // One run of 6 to the right, from x 100 to x 106. The expected request carries the 106 and
    // closes with byte 2 and the count 6. The lambda that sends it captures this array by
    // reference, so it has to outlive the play call.
    const MoveItem walk[] = {MoveItem(MoveItem::kRight, 6)};
    // Each step gives a name, the call to make, the request the server must receive, the answers
    // it sends back and the condition that ends the step. Screens keep their calls across steps,
    // so a text that was already heard needs a count: the second join waits for two
    // onJoinBoardSuccess, as one is there from quick play.
    const std::vector<ScriptStep> steps = {
        {"room list", [](auto& s) { s.requestBoardListWithRoomId(kRoom); }, Msg(7).i32(kRoom),
         {Msg(7).i32(kRoom).i32(1).i32(11).i32(1).boolean(false).i32(9).i32(4).boolean(false).utf("Old").i32(4)
              .byte(0).i32(0)},
         [&] { return saw(list, "onReceiveRoomList 1 1"); }},
        {"quick play joins table 11", [](auto& s) { s.quickJoinRoomWithRoomId(kRoom); }, Msg(104).byte(37).i32(kRoom),
         {seatOf(Msg(104).byte(0).i32(kRoom).i32(11).i32(30).i32(4).utf("Old").utf("").i32(4).i32(0).i32(0), 30,
                 "host", 50, "1_0_3", 9, false)},
         [&] { return saw(waiting, "onJoinBoardSuccess"); }},
        {"leave it for the room list",
         [&](auto& s) {
             // Leaving has no scripted answer, so there is no callback to wait for and the step's
             // condition is simply true.
             s.leaveBoardWithRoomId(kRoom, 11);
             // No answer brings the list back, so the step does it. The create answer needs a
             // screen that hears onCreateRoomDone, and the next join needs the list again to
             // reopen the waiting room.
             GameController::setScreen(&list);
         }, Msg(15).i32(kRoom).i32(11), {},
         [] { return true; }},
        {"create a table", [](auto& s) { s.createRoomWithRoomId(kRoom, "Duel", ""); },
         Msg(104).byte(32).i32(kRoom).utf("Duel").utf(""), {Msg(104).byte(32).i32(12)},
         [&] { return saw(list, "onCreateRoomDone 12"); }},
        {"join it", [](auto& s) { s.joinBoardWithRoomId(kRoom, 12, ""); }, Msg(104).byte(0).i32(kRoom).i32(12).utf(""),
         {seatOf(Msg(104).byte(0).i32(kRoom).i32(12).i32(kMe).i32(4).utf("Duel").utf("").i32(4).i32(0).i32(0), kMe,
                 "me", 6'000'000'000LL, "1_0_5", 14, false)
              .i32(-1).i32(-1).i32(-1)},
         [&] { return saw(waiting, "onJoinBoardSuccess", 2); }},
        {"map list", [](auto& s) { s.requestMapList(0); }, Msg(104).byte(25).i32(0),
         {Msg(104).byte(25).i32(0).i32(21).utf("Cliffs").i32(1).i32(4).utf("Plain").i32(1)},
         [&] { return saw(waiting, "onGetMapList"); }},
        {"choose a map", [](auto& s) { s.requestChooseMapWithRoomId(kRoom, 12, 21); },
         Msg(104).byte(26).i32(kRoom).i32(12).i32(21),
         {Msg(104).byte(26).i32(kRoom).i32(12).i32(21).utf("Cliffs").i32(1600).i32(900).i32(1).byte(2)
              .i32(8).i32(0).i32(0).i32(-1).i32(7).i32(0).i32(200).i32(0)},
         [&] { return saw(waiting, "onChoseMap"); }},
        {"room name", [](auto& s) { s.setRoomNameWithRoomId(kRoom, 12, "Duel2"); },
         Msg(104).byte(40).i32(kRoom).i32(12).utf("Duel2"), {Msg(104).byte(40).byte(1).utf("Duel2")},
         [] { return GameController::getRoomName() == "Duel2"; }},
        {"password", [](auto& s) { s.setRoomPassword(kRoom, 12, "pw"); }, Msg(104).byte(10).i32(kRoom).i32(12).utf("pw"),
         {Msg(104).byte(10).byte(1).utf("pw")}, [] { return GameController::getRoomPass() == "pw"; }},
        {"two seats", [](auto& s) { s.setMaxPlayerWithRoomId(kRoom, 12, 2); }, Msg(104).byte(7).i32(kRoom).i32(12).byte(2),
         {Msg(104).byte(7).byte(1).i32(2)}, [&] { return saw(waiting, "onSetMaxRoomPlayer 1"); }},
        {"a bet", [](auto& s) { s.setBetMoneyWithRoomId(kRoom, 12, 1, 100); },
         Msg(104).byte(52).i32(kRoom).i32(12).byte(1).i32(100), {Msg(104).byte(52).byte(1).utf("ok").byte(1).i32(100)},
         [&] { return saw(waiting, "onUpdateBetMoney"); }},
        {"players to invite", [](auto& s) { s.getListUserOnline(); }, Msg(104).byte(43),
         {Msg(104).byte(43).i32(20).utf("ann").i32(12).boolean(true)},
         [&] { return saw(waiting, "onReceivePlayerListToInvite 1"); }},
        {"an invitation: she joins, gets ready, teams are dealt", [](auto& s) { s.inviteJoinRoomWithPlayerId(20); },
         Msg(104).byte(44).i32(20),
         {Msg(104).byte(6).i32(1).i32(20).utf("ann").i64(700).byte(0).utf("0_0_2").i32(12),
          Msg(108).i32(20).boolean(true),
          Msg(104).byte(18).i32(kRoom).i32(12).i32(kMe).byte(0).i64(6'000'000'000LL).i64(10).i32(20).byte(1).i64(700)
              .i64(20)},
         [&] { return saw(waiting, "onTeamInfo"); }},
        {"room chat", [](auto& s) { s.requestChatWithRoom(kRoom, 12, "hi"); }, Msg(104).byte(9).i32(kRoom).i32(12).utf("hi"),
         {Msg(104).byte(9).i32(kRoom).i32(12).i32(kMe).utf("hi")}, [&] { return saw(waiting, "onChat 7 hi"); }},
        {"start", [](auto& s) { s.startGameWithRoomId(kRoom, 12); }, Msg(104).byte(1).i32(kRoom).i32(12),
         {fighterOf(fighterOf(Msg(104).byte(1).i32(kRoom).i32(12).i32(30).i32(99).i32(kMe).byte(2).i32(45).byte(1), kMe, 100),
                    20, 700)},
         [&] { return saw(battle, "onBatleWithGameInfo"); }},
        {"loaded: the first turn is mine", [](auto& s) { s.doneLoadingWithRoomId(kRoom, 12); },
         Msg(104).byte(30).i32(kRoom).i32(12), {Msg(104).byte(30), nextTurn(kMe, 2, 1000, 1000)},
         [&] { return saw(battle, "onNextTurnHandler 7"); }},
        {"my walk comes back and is not replayed",
         [&](auto& s) { s.requestMoveWithRoomId(kRoom, 12, kMe, 106, 300, walk); },
         Msg(104).byte(2).i32(kRoom).i32(12).i32(kMe).f32(106).f32(300).byte(2).i32(6),
         {Msg(104).byte(2).i32(kRoom).i32(12).i32(kMe).f32(106).f32(300).byte(2).i32(6),
          Msg(104).byte(3).i32(kRoom).i32(12).i32(kMe).byte(1).i32(50)},
         [&] { return saw(battle, "onBonusWithType 1 50 7"); }},
        {"a spell", [](auto& s) { s.useItemWithId(88, kRoom, 12); }, Msg(104).byte(22).i32(kRoom).i32(12).i32(88),
         {Msg(104).byte(22).i32(kRoom).i32(12).i32(kMe).i32(88).byte(1).byte(0).byte(3).i32(20).i32(0)},
         [&] { return saw(battle, "onItemUseOnBattle 7 88 88 3 20 1"); }},
        {"my shot, then her turn: she walks, shoots, pushes me and teleports",
         [](auto& s) { s.requestFireWithRoomId(kRoom, 12, 45, 0.8f); },
         Msg(104).byte(4).i32(kRoom).i32(12).i32(45).f32(0.8f),
         {shot(kMe, 20, 250), nextTurn(20, -1, 1000, 750),
          Msg(104).byte(2).i32(kRoom).i32(12).i32(20).f32(690).f32(300).byte(1).i32(10),
          shot(20, kMe, 300),
          Msg(104).byte(68).i32(kRoom).i32(12).i32(kMe).f32(90.5f).f32(300).byte(1).i32(2),
          Msg(104).byte(45).i32(20).f32(650.25f).f32(280).f32(650).f32(268),
          Msg(104).byte(19).i32(kRoom).i32(12).i32(kMe).i32(700).i32(150).f32(90).f32(300),
          nextTurn(kMe, 0, 700, 750)},
         [&] { return saw(battle, "onNextTurnHandler 7", 2); }},
        {"my second shot ends the battle", [](auto& s) { s.requestFireWithRoomId(kRoom, 12, 50, 1.0f); },
         Msg(104).byte(4).i32(kRoom).i32(12).i32(50).f32(1.0f),
         {shot(kMe, 20, 750),
          Msg(104).byte(16).i32(kRoom).i32(12).byte(1).byte(0)
              .i32(kMe).i32(30).i32(70).i32(15).i64(6'000'000'500LL).i32(500).i32(40).i32(100).byte(1).i32(77).i32(1)
              .byte(1).byte(1)
              .i32(20).i32(5).i32(95).i32(12).i64(650).i32(-50).i32(10).i32(-100).byte(0)},
         [&] { return saw(battle, "onFinishGame"); }},
        {"back in the room, she is kicked",
         [&](auto& s) {
             // FakeBattle stays the current screen after onFinishGame, so the waiting room is set
             // by hand. Without this the kick callback would have no waiting room to land in.
             GameController::setScreen(&waiting);
             // The request is command 11, while the answer comes in the 104/11 form and is
             // followed by 14. The kick is just announced; it is the leave message that takes
             // player 20 off the list.
             s.kickPlayerWithRoomId(kRoom, 12, 20);
         },
         Msg(11).i32(kRoom).i32(12).i32(20), {Msg(104).byte(11).i32(kRoom).i32(12).i32(20), Msg(14).i32(20).i32(kMe)},
         [&] { return saw(waiting, "onSOLeaveBoard 20"); }},
        {"leave the lobby", [](auto& s) { s.leaveLobby(); }, Msg(104).byte(47), {}, [] { return true; }},
    };

    // A fatal failure inside play returns from play alone. This wrapper ends the test too, before
    // the lines below index requests and records that might not exist.
    ASSERT_NO_FATAL_FAILURE(play(steps));
    // The first request on record belongs to none of the steps, so it is checked here by its
    // command id.
    EXPECT_EQ(server.requests()[0].commandId(), -36);

    // What the screens heard.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"onReceiveRoomList 1 1", "onChoseRoom", "onCreateRoomDone 12",
                                                    "onChoseRoom"}));
    // The whole list is compared, so an extra or misplaced call fails too. The accepted room name
    // and password leave no entry here; their steps look at GameController instead. The invitation
    // step adds three entries and waits for the last of them, onTeamInfo.
    EXPECT_EQ(waiting.calls,
              (std::vector<std::string>{"onJoinBoardSuccess", "onJoinBoardSuccess", "onGetMapList", "onChoseMap",
                                        "onSetMaxRoomPlayer 1", "onUpdateBetMoney", "onReceivePlayerListToInvite 1",
                                        "onSomeOneJoinBoardWithId 20", "onReady 20 1", "onTeamInfo", "onChat 7 hi",
                                        "onStartGame", "onKickBySO 20", "onSOLeaveBoard 20"}));
    // There is no onMoveHandler 7: the echo of the player's own walk is dropped, while the walk of
    // player 20 is passed on. Fractions are gone by the time the screen hears of a position: 90.5
    // is sent and 90 recorded, 650.25 is sent and 650 recorded.
    EXPECT_EQ(battle.calls,
              (std::vector<std::string>{"initPhysicMapAndShooter", "onBatleWithGameInfo", "onDoneLoading",
                                        "onNextTurnHandler 7", "onBonusWithType 1 50 7",
                                        "onItemUseOnBattle 7 88 88 3 20 1", "onFireHandler 7", "onNextTurnHandler 20",
                                        "onMoveHandler 20", "onFireHandler 20", "onPushWithUserID 7 90 300 1 2",
                                        "onTranformationWithUser 20 650 280 650 268", "onPlayerInfoBattle 1",
                                        "onNextTurnHandler 7", "onFireHandler 7", "onFinishGame"}));

    // What the records hold.
    EXPECT_EQ(GameController::getRoomID(), kRoom);
    EXPECT_EQ(GameController::getBoardID(), 12);
    // The table was joined with 4 seats; the accepted change brought it to 2.
    EXPECT_EQ(GameController::getRoomSlot(), 2);
    EXPECT_EQ(GameController::getBetMoney(), 100);
    // Two layers were sent but three are stored: layer 7 with depth 0 is split in two, and layer 8
    // with depth -1 stays single.
    EXPECT_EQ(registry().map()->plans().size(), 3u);
    EXPECT_EQ(registry().shooterList().size(), 2u);
    // Two shots by player 7 and one by player 20. It is an assertion because the next line indexes
    // the list.
    ASSERT_EQ(battle.fires.size(), 3u);
    // Hits are stored flat, as target then damage, so one hit gives two numbers.
    EXPECT_EQ(battle.fires[0]->bullets()[0].person(), (std::vector<std::int32_t>{20, 250}));
    // Turn 1 is the one after the first shot: 1000 less 250 leaves 750 for player 20, the second
    // entry.
    EXPECT_EQ(battle.turns[1]->playerNextTurn()[1].pHP(), 750);
    // The final balance is above the 32-bit range, so it shows that the amount is not narrowed on
    // its way from the finish message.
    EXPECT_EQ(me().gameMoney(), 6'000'000'500LL);
    EXPECT_EQ(me().gold(), 100);
    EXPECT_EQ(me().level().lv(), 15);
    ASSERT_EQ(registry().playerWinList().size(), 1u);
    EXPECT_TRUE(registry().playerWinList()[0]->bonus()->isLevelUp());
    ASSERT_EQ(registry().playerLoseList().size(), 1u);
    EXPECT_EQ(registry().playerLoseList()[0]->username(), "ann");
    // The loss stays negative and matches the bet of 100.
    EXPECT_EQ(registry().playerLoseList()[0]->bonus()->gold(), -100);
    // Both players sat at the table; after the leave message just the signed-in one remains.
    EXPECT_EQ(std::vector<int>{kMe}, [&] {
        std::vector<int> ids;
        for (const auto& player : registry().playerList()) ids.push_back(player->IDDB());
        return ids;
    }());
}

}  // namespace
}  // namespace tavix::testing::rooms
