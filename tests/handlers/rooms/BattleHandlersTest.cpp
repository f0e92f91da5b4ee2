// The battle messages: the records the battle screen gets, the stores they fill, and the
// room and board drop rule.

#include "handlers/rooms/RoomFakes.h"

#include "core/model/ItemInfo.h"
#include "net/GlobalService.h"
#include "support/RecordingClient.h"

namespace tavix::testing::rooms {
namespace {

// One character record of the start message; a non-zero boss type brings name, look and team.
Msg& fighter(Msg& message, int id, int bossType, const char* bossName = "", int team = 0) {
    // The values differ from field to field so that a swapped read shows: position 10.5 and 20,
    // radii 12 and 4, then hp, strength, armor and element, and a second point, 11 and 19. The
    // gravity byte and the boss type close the fixed part.
    message.i32(id).f32(10.5f).f32(20.0f).f32(12.0f).f32(4.0f).i32(1000).i32(150).i32(30).i32(102)
        .f32(11.0f).f32(19.0f).byte(1).i32(bossType);
    // The test is on the whole int, as the reader's must be. A type of 256 has a zero low byte and
    // still brings the name, look and team.
    if (bossType != 0) message.utf(bossName).utf("0_1_77").byte(static_cast<std::int8_t>(team));
    return message;
}

// No fighter count is written. The records appended by the caller run to the end of the body, so a
// start without any is also a complete message.
Msg start(int board, int room = kRoom) {
    Msg message(104);
    message.byte(1).i32(room).i32(board).i32(30).i32(99).i32(7).byte(-3).i32(270).byte(1);
    return message;
}

// One bullet of the fire message with its damage pairs.
Msg& bullet(Msg& message, std::int8_t effect, const std::vector<std::pair<int, int>>& damage) {
    // The pair count goes out as a signed byte, so a list of more than 127 pairs would be written
    // as a negative count.
    message.byte(effect).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6).f32(0.75f).byte(static_cast<std::int8_t>(damage.size()));
    for (auto [id, amount] : damage) message.i32(id).i32(amount);
    return message;
}

// The bullet count is given separately from the bullets appended later, which lets a test announce
// more than it sends.
Msg fireHeader(int board, std::int8_t bulletCount) {
    return Msg(104).byte(4).i32(kRoom).i32(board).i32(9).i32(301).byte(2).byte(bulletCount);
}

// The battle is made the current screen after the base set-up. A test that needs another screen
// sets its own in its body.
class BattleHandlerTest : public RoomHandlerTest {
protected:
    void SetUp() override {
        RoomHandlerTest::SetUp();
        GameController::setScreen(&battle);
    }
    FakeBattle battle;
};

TEST_F(BattleHandlerTest, TheStartBuildsTheFightersAndTheWaitingRoomHandsOverToTheBattle) {
    FakeWaitingRoom waiting;
    // The fake waiting room passes control to this screen when the game starts. The calls after
    // onStartGame must therefore go to the screen that is current by then, not to the one found
    // when the message arrived.
    waiting.next = &battle;
    GameController::setScreen(&waiting);
    Msg message = start(kBoard);
    fighter(message, 7, 0);
    fighter(message, 500, 256, "Golem", 1);  // non-zero: the boss tail is read; its low byte is 0
    fighter(message, 501, 7, "Gate", 2);
    deliver(message);

    EXPECT_EQ(waiting.calls, std::vector<std::string>{"onStartGame"});
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"initPhysicMapAndShooter", "onBatleWithGameInfo"}));
    EXPECT_EQ(battle.gameInfo.timeInTurn(), 30);
    EXPECT_EQ(battle.gameInfo.maxTimes(), 99);
    EXPECT_EQ(battle.gameInfo.whoFire(), 7);
    EXPECT_EQ(battle.gameInfo.windForce(), -3);
    EXPECT_EQ(battle.gameInfo.windAngle(), 270);
    EXPECT_TRUE(battle.gameInfo.explosionAllow());

    const auto& shooters = registry().shooterList();
    // An ASSERT rather than an EXPECT, because the lines below index the list and must not run if
    // it is short.
    ASSERT_EQ(shooters.size(), 3u);
    const FighterSetup& player = fighterOf(shooters[0]);
    EXPECT_EQ(player.playerId, 7);
    EXPECT_EQ(player.x, 10.5f);
    EXPECT_EQ(player.radiusR1, 12.0f);
    EXPECT_EQ(player.radiusR2, 4.0f);
    EXPECT_EQ(player.hp, 1000);
    EXPECT_EQ(player.strength, 150);
    EXPECT_EQ(player.armor, 30);
    EXPECT_EQ(player.elementType, 102);
    EXPECT_EQ(player.checkY, 19.0f);
    EXPECT_EQ(player.gravityEffect, 1);
    EXPECT_FALSE(player.isBoss);
    const FighterSetup& golem = fighterOf(shooters[1]);
    // The stored type is the low byte of 256, which is 0, while isBoss comes out true. Deciding
    // isBoss from the stored type would make the golem an ordinary player.
    EXPECT_EQ(golem.bossType, 0);
    EXPECT_TRUE(golem.isBoss);
    EXPECT_EQ(golem.bossName, "Golem");
    EXPECT_EQ(golem.bossAvatar, "0_1_77");
    EXPECT_EQ(golem.teamID, 1);
    EXPECT_EQ(fighterOf(shooters[2]).bossType, 7);
    EXPECT_EQ(fighterOf(shooters[2]).playerId, 501);
}

TEST_F(BattleHandlerTest, AStartForAnotherTableLeavesTheCurrentFightersAndTellsNoScreen) {
    Msg first = start(kBoard);
    fighter(first, 7, 0);
    deliver(first);
    ASSERT_EQ(registry().shooterList().size(), 1u);
    // Kept for comparison: another table's start could leave a list of the same size, and only the
    // entry itself shows whether it was rebuilt.
    const auto current = registry().shooterList()[0];
    battle.calls.clear();

    // Another table's start, in either channel: the battle under way keeps its fighters.
    for (const auto& [room, board] : {std::pair{kRoom, kBoard + 1}, std::pair{kRoom + 1, kBoard}}) {
        // The helper takes the board first and the room second, the reverse of the order in the
        // pair.
        Msg other = start(board, room);
        fighter(other, 40, 0);
        fighter(other, 41, 0);
        deliver(other);
        EXPECT_TRUE(battle.calls.empty());
        ASSERT_EQ(registry().shooterList().size(), 1u);
        EXPECT_EQ(registry().shooterList()[0], current);
    }

    deliver(start(kBoard));  // no fighters at all
    EXPECT_TRUE(registry().shooterList().empty());
    // Here the battle itself was the current screen when the start arrived, so onStartGame is
    // recorded on it along with the two calls that follow.
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"onStartGame", "initPhysicMapAndShooter", "onBatleWithGameInfo"}));
}

TEST_F(BattleHandlerTest, NextTurnsAndMovesReachTheBattleWithTheirLists) {
    // After the wind angle come player records up to the end of the body, with no count: id, foot
    // point, centre point, hp, strength and a status text. The second record covers zero hp and an
    // empty status.
    deliver(Msg(104).byte(14).i32(kRoom).i32(kBoard).i32(9).byte(-5).i32(90)
                .i32(7).f32(1).f32(2).f32(3).f32(4).i32(800).i32(120).utf("1;103")
                .i32(9).f32(5).f32(6).f32(7).f32(8).i32(0).i32(0).utf(""));
    deliver(Msg(104).byte(14).i32(kRoom).i32(kBoard).i32(7).byte(0).i32(0));  // ends after its fixed fields
    // Same board number but another room, so it is dropped. Two of the three messages reach the
    // battle.
    deliver(Msg(104).byte(14).i32(kRoom + 1).i32(kBoard).i32(7).byte(0).i32(0));

    ASSERT_EQ(battle.turns.size(), 2u);
    const NextturnData& turn = *battle.turns[0];
    EXPECT_EQ(turn.whoMove(), 9);
    EXPECT_EQ(turn.windForce(), -5);
    EXPECT_EQ(turn.windAngle(), 90);
    ASSERT_EQ(turn.playerNextTurn().size(), 2u);
    const PlayerDataNextTurn& mine = turn.playerNextTurn()[0];
    EXPECT_EQ(mine.pID(), 7);
    EXPECT_EQ(mine.footX(), 1.0f);
    EXPECT_EQ(mine.fooxY(), 2.0f);
    EXPECT_EQ(mine.centerX(), 3.0f);
    EXPECT_EQ(mine.centerY(), 4.0f);
    EXPECT_EQ(mine.pHP(), 800);
    EXPECT_EQ(mine.pStrength(), 120);
    EXPECT_EQ(mine.status(), "1;103");
    EXPECT_TRUE(battle.turns[1]->playerNextTurn().empty());

    // A walk by the player's own id is not passed on, although room and board match.
    deliver(Msg(104).byte(2).i32(kRoom).i32(kBoard).i32(kMe).f32(1).f32(2).byte(2).i32(5));  // the own walk
    // Steps are pairs of a direction byte and an int time, read to the end of the body: 2 becomes
    // right and 1 becomes left.
    deliver(Msg(104).byte(2).i32(kRoom).i32(kBoard).i32(9).f32(3).f32(4).byte(2).i32(5).byte(1).i32(2));
    // A walk without steps still reaches the battle, with an empty list. The next one, for another
    // board, does not, which leaves two moves out of four messages.
    deliver(Msg(104).byte(2).i32(kRoom).i32(kBoard).i32(9).f32(3).f32(4));
    deliver(Msg(104).byte(2).i32(kRoom).i32(kBoard - 1).i32(9).f32(3).f32(4));
    ASSERT_EQ(battle.moves.size(), 2u);
    const CharacterMoveData& walk = *battle.moves[0];
    EXPECT_EQ(walk.whoMove(), 9);
    EXPECT_EQ(walk.posY(), 4.0f);
    ASSERT_EQ(walk.moveArray().size(), 2u);
    EXPECT_EQ(walk.moveArray()[0].direction(), MoveItem::kRight);
    EXPECT_EQ(walk.moveArray()[0].time(), 5);
    EXPECT_EQ(walk.moveArray()[1].direction(), MoveItem::kLeft);
    EXPECT_TRUE(battle.moves[1]->moveArray().empty());
}

TEST_F(BattleHandlerTest, AShotCarriesItsBulletsDamagePairsAndOptionalSpecialMark) {
    Msg twoBullets = fireHeader(kBoard, 2);
    bullet(twoBullets, -1, {{7, 120}, {9, 80}, {12, 5}});
    bullet(twoBullets, 20, {});
    deliver(twoBullets);  // ends right after the last bullet

    Msg special = fireHeader(kBoard, 1);
    bullet(special, 0, {{9, 1}});
    // The special mark is an optional int after the last bullet. It is 3 in this shot and reads as
    // 0 in the first one, whose body ends before it.
    special.i32(3);
    deliver(special);

    deliver(fireHeader(kBoard, static_cast<std::int8_t>(0x80)));  // a count of 128 reads as negative: no bullets
    // Another table's shot, dropped even though its body is well formed, so three of the four
    // messages are recorded.
    deliver(fireHeader(kBoard + 1, 0));

    ASSERT_EQ(battle.fires.size(), 3u);
    const BulletFireData& shot = *battle.fires[0];
    EXPECT_EQ(shot.whoFire(), 9);
    EXPECT_EQ(shot.itemID(), 301);
    EXPECT_EQ(shot.type(), 2);
    EXPECT_EQ(shot.shootSpecial(), 0);
    ASSERT_EQ(shot.bullets().size(), 2u);
    const BulletDataNextTurn& first = shot.bullets()[0];
    EXPECT_EQ(first.effType(), -1);
    EXPECT_EQ(first.dirX(), 1.0f);
    EXPECT_EQ(first.dirY(), 2.0f);
    EXPECT_EQ(first.posX(), 3.0f);
    EXPECT_EQ(first.posY(), 4.0f);
    EXPECT_EQ(first.expX(), 5.0f);
    EXPECT_EQ(first.expY(), 6.0f);
    EXPECT_EQ(first.durMove(), 0.75f);
    // The pairs are stored flat, id and amount in turn, so three pairs make six numbers. Code that
    // walks the list has to go in steps of two.
    EXPECT_EQ(first.person(), (std::vector<std::int32_t>{7, 120, 9, 80, 12, 5}));
    EXPECT_TRUE(shot.bullets()[1].person().empty());
    EXPECT_EQ(battle.fires[1]->shootSpecial(), 3);
    EXPECT_TRUE(battle.fires[2]->bullets().empty());
}

TEST_F(BattleHandlerTest, ACountThatCannotFitTheRestOfTheBodyEndsTheMessage) {
    Msg shortShot = fireHeader(kBoard, 3);  // three bullets announced, one sent
    bullet(shortShot, -1, {{7, 1}});
    EXPECT_THROW(deliver(shortShot), MessageRangeError);

    Msg shortPairs = fireHeader(kBoard, 1);
    // Announces 100 damage pairs, which would need 800 bytes, and sends one pair of 8 bytes.
    shortPairs.byte(-1).f32(1).f32(2).f32(3).f32(4).f32(5).f32(6).f32(1).byte(100).i32(7).i32(1);
    EXPECT_THROW(deliver(shortPairs), MessageRangeError);

    // Five winners announced, none sent.
    EXPECT_THROW(deliver(Msg(104).byte(16).i32(kRoom).i32(kBoard).byte(5).byte(1).byte(0).byte(0)), MessageRangeError);
    // Runs whatever was queued before the exceptions, so the empty call list also covers work that
    // would have reached the screen late.
    platform::MainQueue::drain();
    EXPECT_TRUE(battle.calls.empty());

    Msg fine = fireHeader(kBoard, 1);  // the next message is handled as usual
    bullet(fine, -1, {});
    deliver(fine);
    EXPECT_EQ(battle.calls, std::vector<std::string>{"onFireHandler 9"});
}

// A result row of the finish message: id, experience, level, stone, rewards, reward items.
Msg& resultRow(Msg& message, int id, int level, std::int64_t stone, int gold, const std::vector<std::pair<int, int>>& items = {}) {
    // The stone is 64 bits wide, unlike the fields around it. The 15, 40 and gold that follow are
    // the rewards, and the last byte counts the item pairs after the row.
    message.i32(id).i32(30).i32(70).i32(level).i64(stone).i32(15).i32(40).i32(gold)
        .byte(static_cast<std::int8_t>(items.size()));
    for (auto [image, amount] : items) message.i32(image).i32(amount);
    return message;
}

TEST_F(BattleHandlerTest, TheFinishCreditsTheOwnGoldOnceAndFillsTheResultLists) {
    // The player's own seat is a separate object from me(), with its own 1000 gold, and is added
    // first so that it is at index 0 below. The starting levels, 4 and 6, decide which row counts
    // as a level-up.
    for (auto [id, name, level] : {std::tuple{kMe, "me", 4}, std::tuple{9, "nine", 6}}) {
        auto player = std::make_shared<Player>();
        player->setIDDB(id);
        player->setUsername(name);
        player->level().setLv(level);
        player->setGold(1000);
        registry().playerList().push_back(player);
    }
    // Above the 32-bit range, so a narrowed gold value would fail the check.
    me().setGold(3'000'000'000LL);
    me().level().setLv(4);

    const auto finish = [](int board) {
        Msg message(104);
        // Each list opens with its count and one more byte: here one winner, and below two losers,
        // of whom one is not seated.
        message.byte(16).i32(kRoom).i32(board).byte(1).byte(1);
        resultRow(message, kMe, 5, 6'000'000'000LL, 250, {{77, 2}, {78, 1}});
        message.byte(2).byte(0);
        resultRow(message, 9, 6, 10, 0);
        resultRow(message, 123, 1, 10, 0);  // not at the table: not listed
        return message;
    };
    deliver(finish(kBoard + 1));  // another table: the stores change, the screen does not hear

    EXPECT_TRUE(battle.calls.empty());
    // The gold in the row is a reward and is added: 3'000'000'000 + 250.
    EXPECT_EQ(me().gold(), 3'000'000'250LL);
    // The stone in the row is the new balance, so it replaces the old value instead of being added
    // to it.
    EXPECT_EQ(me().gameMoney(), 6'000'000'000LL);
    EXPECT_EQ(me().level().lv(), 5);
    EXPECT_EQ(me().level().expRemain(), 30);
    EXPECT_EQ(me().level().expRequire(), 70);
    // The percentage is 30 out of 30 + 70. Dividing 30 by 70 would give about 42.9.
    EXPECT_FLOAT_EQ(me().level().percent(), 30.0f);
    EXPECT_EQ(GameController::getWinTeam(), 1.0f);

    ASSERT_EQ(registry().playerWinList().size(), 1u);
    const Player& winner = *registry().playerWinList()[0];
    EXPECT_EQ(winner.username(), "me");
    ASSERT_TRUE(winner.bonus().has_value());
    EXPECT_TRUE(winner.bonus()->isWin());
    // The row says level 5 against a stored 4. The comparison needs the old level, so it has to be
    // made before the new one is written to the player.
    EXPECT_TRUE(winner.bonus()->isLevelUp());
    EXPECT_EQ(winner.bonus()->stone(), 15);
    EXPECT_EQ(winner.bonus()->exp(), 40);
    EXPECT_EQ(winner.bonus()->gold(), 250);
    EXPECT_EQ(winner.bonus()->numItems(), 2);
    ASSERT_EQ(winner.bonus()->arrItems().size(), 2u);
    EXPECT_EQ(winner.bonus()->arrItems()[1].imageId(), 78);

    ASSERT_EQ(registry().playerLoseList().size(), 1u);
    EXPECT_EQ(registry().playerLoseList()[0]->username(), "nine");
    EXPECT_FALSE(registry().playerLoseList()[0]->bonus()->isWin());
    // The row repeats level 6, which this player already had.
    EXPECT_FALSE(registry().playerLoseList()[0]->bonus()->isLevelUp());

    const Player& seatedMe = *registry().playerList()[0];
    // The seat is credited from its own balance, 1000 + 250, and does not take over the total in
    // me().
    EXPECT_EQ(seatedMe.gold(), 1250);
    EXPECT_EQ(seatedMe.gameMoney(), 6'000'000'000LL);
    EXPECT_EQ(seatedMe.level().lv(), 5);

    // The same result for the current table, sent to show that the screen now hears of it. The
    // amounts are not checked again after this second delivery.
    deliver(finish(kBoard));
    EXPECT_EQ(battle.calls, std::vector<std::string>{"onFinishGame"});
}

TEST_F(BattleHandlerTest, InBattleEventsReachTheBattleOnlyForTheCurrentTable) {
    // One message for the current table and the single call it must cause. The copy for another
    // table is made from it in the loop.
    struct Case {
        Msg here;
        std::string call;
    };
    // The expected texts also fix conversions. The push truncates towards zero, 120.75 to 120 and
    // -3.5 to -3. The player info counts two records of five fields each, and the voice message
    // passes the length of its raw bytes, 3.
    const std::vector<Case> cases = {
        {Msg(104).byte(3).i32(kRoom).i32(kBoard).i32(9).byte(2).i32(50), "onBonusWithType 2 50 9"},
        {Msg(104).byte(68).i32(kRoom).i32(kBoard).i32(9).f32(120.75f).f32(-3.5f).byte(1).i32(-4),
         "onPushWithUserID 9 120 -3 1 -4"},
        {Msg(104).byte(19).i32(kRoom).i32(kBoard).i32(7).i32(500).i32(90).f32(1).f32(2).i32(9).i32(0).i32(0).f32(3).f32(4),
         "onPlayerInfoBattle 2"},
        {Msg(104).byte(9).i32(kRoom).i32(kBoard).i32(9).utf("gg"), "onChat 9 gg"},
        {Msg(104).byte(50).i32(kRoom).i32(kBoard).i32(9).utf("caf").data(std::vector<std::uint8_t>{1, 2, 3}),
         "onChatVoice 3 9 caf"},
        {Msg(104).byte(22).i32(kRoom).i32(kBoard).i32(9).i32(88).byte(-1).byte(0).byte(3).i32(25).i32(0),
         "onItemUseOnBattle 9 88 88 3 25 0"},
        {Msg(104).byte(22).i32(kRoom).i32(kBoard).i32(9).i32(88).byte(0).byte(0).byte(-2).i32(25).i32(0),
         "onItemUseOnBattle 9 88 88 -2 25 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        battle.calls.clear();
        Message elsewhere = c.here;  // the same message for table kBoard + 1
        auto body = elsewhere.data();
        // The body starts with the one-byte subcommand, then the room in bytes 1 to 4 and the
        // board in 5 to 8, high byte first. Byte 8 is thus the low byte of the board, and the
        // patch works only while kBoard + 1 fits in one byte.
        body[8] = static_cast<std::uint8_t>(kBoard + 1);
        elsewhere.setData(body);
        deliver(elsewhere);
        EXPECT_TRUE(battle.calls.empty());
        deliver(c.here);
        // Compares the whole list, so a second call from the same message would fail as well.
        EXPECT_EQ(battle.calls, std::vector<std::string>{c.call});
    }
}

TEST_F(BattleHandlerTest, TeleportsAndAllLoadedApplyWhateverTheTable) {
    // Moves the current room away from the one the fixture uses. The two messages below carry
    // neither room nor board and must still reach the battle.
    GameController::setRoomID(50);
    deliver(Msg(104).byte(45).i32(9).f32(120.75f).f32(-3.5f).f32(0.5f).f32(-0.5f));
    deliver(Msg(104).byte(30));
    // The -0 shows that the coordinates are truncated but stay floating point: -0.5 becomes
    // negative zero, which an int could not hold.
    EXPECT_EQ(battle.calls, (std::vector<std::string>{"onTranformationWithUser 9 120 -3 0 -0", "onDoneLoading"}));
}

// A reward item record of 104/46; a staff carries four magic numbers before its count.
Msg& rewardItem(Msg& message, int inventoryId, int itemId, int type, int count) {
    message.i32(inventoryId).i32(itemId).i32(type).utf("item").i32(1).i32(0).i32(0).boolean(false);
    for (int i = 0; i < 6; ++i) message.i32(i + 1);  // stats
    message.i32(10).i32(500).i32(2);                  // level required, price, upgrade level
    // Writes 10 to 15. The test expects 15 as the extra evade, so evade comes last in this record.
    for (int i = 0; i < 6; ++i) message.i32(10 + i);  // extras
    if (type == ItemInfo::kStaff) message.i32(101).i32(3).i32(40).i32(5);
    // The count comes after the optional magic numbers, so reading them for the wrong item type
    // would also spoil the count and the records behind it.
    return message.i32(count);
}

TEST_F(BattleHandlerTest, RewardItemsRaiseAnOwnedStackOrJoinTheOwnItems) {
    auto stones = std::make_shared<ItemInfo>();
    stones->setInventoryItemId(500);
    stones->setCount(4);
    me().itemList().push_back(stones);

    Msg message(104);
    message.byte(46);
    // Inventory id 500 is already owned, so its count is added to the stack, 4 + 3 = 7, and the
    // list does not grow. The staff with id 501 is new and is appended.
    rewardItem(message, 500, 240, ItemInfo::kMagicStone, 3);
    rewardItem(message, 501, 12, ItemInfo::kStaff, 1);
    message.i32(502);  // a short last record: the ones before it are still merged
    EXPECT_THROW(deliver(message), MessageRangeError);
    // The exception ended the delivery early, so the queue is run here before the merged items are
    // checked.
    platform::MainQueue::drain();

    ASSERT_EQ(me().itemList().size(), 2u);
    EXPECT_EQ(stones->count(), 7);
    const ItemInfo& staff = *me().itemList()[1];
    EXPECT_EQ(staff.inventoryItemId(), 501);
    EXPECT_EQ(staff.itemIdForImage(), 12);
    EXPECT_EQ(staff.magicType(), 101);
    EXPECT_EQ(staff.magicExtraPoint(), 5);
    EXPECT_EQ(staff.extraEvade(), 15);
    EXPECT_EQ(staff.count(), 1);
}

TEST_F(BattleHandlerTest, SpellAnswersFillTheSpellStores) {
    FakeSpellMenu menu;
    GameController::setScreen(&menu);
    // Holds the leading number alone and no spell. The screen call gives the number of spells
    // first and this number second, hence "0 12", and "1 2" for the message after it.
    deliver(Msg(104).byte(36).i32(12));
    deliver(Msg(104).byte(36).i32(2).boolean(true).i32(5).utf("Fire").utf("burns").i32(10).i32(200).i32(30).i32(3));
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"onReceiveSpellList 0 12", "onReceiveSpellList 1 2"}));
    ASSERT_EQ(registry().allSpellList().size(), 1u);
    const ItemInfo& spell = *registry().allSpellList()[0];
    EXPECT_TRUE(spell.isSkill());
    EXPECT_EQ(spell.itemIdForImage(), 5);
    EXPECT_EQ(spell.itemDescription(), "burns");
    EXPECT_EQ(spell.itemGoldCost(), 10);
    EXPECT_EQ(spell.itemCost(), 200);
    EXPECT_EQ(spell.strengRequire(), 30);
    EXPECT_EQ(spell.cooldownForShow(), 3);

    // Filled beforehand so that the next answer, which has a maximum but no ids, has to empty the
    // list rather than leave it.
    registry().setPlayerSpellList({1, 2});
    deliver(Msg(104).byte(34).byte(3));
    EXPECT_TRUE(registry().playerSpellList().empty());
    EXPECT_EQ(registry().maxPlayerSpell(), 3);
    // The leading byte is the maximum and not a length. The ids run to the end of the body, as the
    // answer with 3 and no ids shows.
    deliver(Msg(104).byte(34).byte(2).i32(5).i32(9));
    EXPECT_EQ(registry().playerSpellList(), (std::vector<std::int32_t>{5, 9}));

    RecordingClient client;
    GlobalService::getInstance().setSession(&client);
    deliver(Msg(104).byte(35).byte(0));  // refused: nothing asked
    deliver(Msg(104).byte(35).byte(1));  // accepted: the chosen spells are asked for again
    // Cleared before the ASSERT below, which may leave the test early. The client is a local
    // object, and the session must not keep pointing at it.
    GlobalService::getInstance().setSession(nullptr);
    ASSERT_EQ(client.sent.size(), 1u);
    // The request is just the subcommand 34, the same number that marks the chosen-spells answer
    // above.
    EXPECT_EQ(client.sent[0].data(), (std::vector<std::uint8_t>{34}));
}

}  // namespace
}  // namespace tavix::testing::rooms
