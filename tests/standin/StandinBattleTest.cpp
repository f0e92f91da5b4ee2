// The stand-in's battles: fighters on the table's ground, turns only once every player has
// loaded, a computer's walk and shot that fly and carve on a client's physics as they did on
// the server's, a player's walk and shot, leavers, the end, and the boss table's story and boss;
// a table's voice clips and the tutorial's report.

#include "core/model/RoomRecords.h"
#include "handlers/BattleMessages.h"
#include "handlers/BattleUnits.h"
#include "handlers/RoomMessages.h"
#include "net/requests/BattleRequests.h"
#include "physics/Blast.h"
#include "physics/CollisionMapFile.h"
#include "physics/GamePlayer.h"
#include "physics/Orbit.h"
#include "physics/PhysicsWorld.h"
#include "physics/SkarnelPhysicSystem.h"
#include "physics/UnitMap.h"
#include "physics/Wind.h"
#include "physics/units/UnitCharacter.h"
#include "standin/TableSessions.h"
#include "support/HudButtons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tavix::standin {
namespace {

using testing::Msg;
using Kinds = std::vector<std::string>;
using namespace std::chrono_literals;

class StandinBattleTest : public TableSessionsTest {
protected:
    // The messages the session got since the last call, by kind ("104/4", "108", ...).
    std::vector<Message> take(Session& session, Kinds* kinds = nullptr) {
        auto& box = inbox(session);
        std::vector<Message> got;
        for (auto message : box) {
            const int command = message.commandId();
            if (kinds) kinds->push_back(command == 104 ? "104/" + std::to_string(int(message.data()[0])) : std::to_string(command));
            got.push_back(message);
        }
        box.clear();
        return got;
    }
    // The first message of a kind among those taken, its sub-command read.
    static std::optional<Message> first(std::vector<Message>& messages, int sub) {
        for (auto message : messages)
            if (message.commandId() == 104 && message.data()[0] == sub) {
                message.readByte();
                return message;
            }
        return std::nullopt;
    }
    // Alice makes a boss table and sits at it; its number, or nullopt when it was not made.
    std::optional<std::int32_t> bossTable() {
        handle(alice_, Msg(104).byte(32).i32(lobby::kBossChannel).utf("Raid").utf(""));
        auto made = take(alice_);
        auto created = first(made, 32);
        if (!created) return std::nullopt;
        const std::int32_t number = created->readInt();
        handle(alice_, Msg(104).byte(0).i32(lobby::kBossChannel).i32(number).utf(""));
        take(alice_);
        channel_ = lobby::kBossChannel;
        return number;
    }
    // Ticks half a second at a time until the session gets a message of that kind.
    std::optional<Message> until(Session& session, int sub, int limit = 200) {
        for (int n = 0; n < limit; ++n) {
            advance(500ms);
            auto got = take(session);
            if (auto found = first(got, sub)) return found;
        }
        return std::nullopt;
    }

    // The player's own table of the game channel, Kim the computer player facing him.
    lobby::Table* duel(std::int32_t channel = lobby::kGameChannel) {
        handle(alice_, Msg(104).byte(32).i32(channel).utf("Dragons").utf(""));
        lobby::Table* own = lobby::tableOf(alice_, &channel_);
        lobby::Seat kim;
        kim.id = 9150;
        kim.name = "Kim";
        EXPECT_TRUE(lobby::addComputerPlayer(channel_, *own, kim));
        own->players.back().ready = true;
        take(alice_);
        return own;
    }
    // The owner starts the table's battle.
    BattleStart started(lobby::Table& at) {
        handle(alice_, Msg(104).byte(1).i32(channel_).i32(at.number));
        auto got = take(alice_);
        auto start = first(got, 1);
        EXPECT_TRUE(start.has_value());
        return start ? battle_messages::readStart(*start) : BattleStart{};
    }
    void loaded(Session& session) { handle(session, Msg(104).byte(30).i32(channel_).i32(1)); }
    void ready(Session& session) { handle(session, Msg(108).i32(channel_).i32(0).boolean(true)); }

    // The table's map as a client builds it: the terrain in its place, the explosion mask, the wind.
    void buildWorld(SkarnelPhysicSystem& world, std::int32_t mapId) {
        const auto* map = waiting_room::worldMap(mapId);
        ASSERT_NE(map, nullptr);
        for (const auto& layer : map->layers) {
            if (layer.z != 0) continue;
            const auto terrain = CollisionMapFile::load(std::filesystem::path(TAVIX_STANDIN_RESOURCES) / "object" /
                                                        (std::to_string(-layer.id) + ".bin"));
            ASSERT_TRUE(terrain);
            const int index = world.registerPlan(terrain->bits, terrain->width, terrain->height);
            world.addPlan(index, Vector2(float(layer.x), float(layer.y)),
                          Vector2(float(terrain->width / 2), float(terrain->height / 2)));
        }
        const auto mask = CollisionMapFile::loadFromBundle("alphamap.bin");
        ASSERT_TRUE(mask);
        world.registerExplosion(mask->bits, mask->width, mask->height);
    }
    // A client's fighter whose foot is put there does not fall: it stands where a fall ends.
    static bool standsOnGround(SkarnelPhysicSystem& world, float x, float y) {
        return y > 0 && landing(world, x, y) == y;
    }
    // Where a client's fall from a foot at (x, y) ends: below 0 when nothing is under it.
    static float landing(SkarnelPhysicSystem& world, float x, float y) {
        OrbitPlayer fall(true);
        fall.setupOrbit(world, Vector2(x, y), Vector2(), 0);
        return fall.y1;
    }
    // The centre of a client's body standing with its foot at (x, y).
    static Vector2 centreAt(SkarnelPhysicSystem& world, float x, float y, float radius, float footLength) {
        GamePlayer body(Vector2(x, y + footLength), radius, footLength, 60, true);
        body.setFootPosition(Vector2(x, y));
        world.setUpdirection(body);
        body.refreshPositionCenter();
        return body.mPosition();
    }
    // Where a shot at that angle and power, fired by a body of that radius centred there, explodes.
    static std::optional<Vector2> explosionOf(SkarnelPhysicSystem& world, Vector2 from, float radius, int degrees, float power) {
        const float radians = float(degrees) * 3.14159265f / 180;
        const Vector2 velocity(std::cos(radians) * power * battle::kSpeedPerPower, std::sin(radians) * power * battle::kSpeedPerPower);
        const float speed = std::hypot(velocity.x(), velocity.y());
        from.addOtherY(velocity.x() / speed * (radius + 4), velocity.y() / speed * (radius + 4));
        OrbitBullet orbit;
        world.setupOrbit(orbit, from, velocity, 1.0f);
        Vector2 end;
        if (!world.getCollisionPos(orbit, &end, nullptr)) return std::nullopt;
        return end;
    }

    // The dial's first reading for each fighter of a start as the client lands it, with the
    // client's own code: the map's layers read from the table's message into the map record, its
    // terrain built by the client's terrain unit into the client's physics world, each fighter made
    // by the start's maker, put on the map and stepped a frame at a time until its fall ends, then
    // dropped once more as every player's loading ends; the reading is the ground's tilt under
    // the fighter as the dial takes it (a whole number of degrees; 0 on level ground).
    std::vector<int> dialsAsTheClientLands(Message chosenMap, const std::vector<FighterSetup>& fighters) {
        std::vector<int> dials;
        const ChosenMap read = room_messages::readChosenMap(chosenMap);
        Map map;
        map.setReceivedPlans(read.plans);
        const MapPlan* collision = map.terrainCollisionPlan();
        const MapPlan* colour = map.terrainColourPlan();
        if (collision == nullptr || colour == nullptr) {
            ADD_FAILURE() << "the map has no terrain";
            return dials;
        }
        const auto world = physicsWorld();
        world->reset();
        world->cleanRegistry();
        UnitMap::setPictureLoader([](const std::string&) { return std::make_shared<MutablePicture>(1, 1); });
        const auto terrain = UnitMap::create(
            Vector2(float(colour->posX()), float(colour->posY())), "terrain.png",
            std::filesystem::path(TAVIX_STANDIN_RESOURCES) / "object" / (std::to_string(collision->imgID()) + ".bin"));
        EXPECT_TRUE(terrain->initPhysicMap());
        installBattleUnits();
        for (const auto& setup : fighters) {
            const auto fighter = BattleUnits::makeCharacter(setup);
            fighter->addPlayerToMap();
            for (int drop = 0; drop < 2; ++drop) {
                fighter->resetOrbir();
                for (int frame = 0; frame < 600 && fighter->isDroping(); ++frame) fighter->update(1.0f / 60);
            }
            const Vector2& slope = fighter->player().mDirection();
            dials.push_back(slope.x() == 0 ? 0 : -int(std::trunc(std::atan(slope.y() / slope.x()) * 57.29578f)));
        }
        BattleUnits::setCharacterMaker({});
        UnitMap::setPictureLoader({});
        world->reset();
        world->cleanRegistry();
        return dials;
    }

    std::int32_t channel_ = 0;
};

TEST_F(StandinBattleTest, TheStartStandsEveryFighterOnTheGroundAndTheTurnsWaitForEveryPlayerToLoad) {
    lobby::Table* own = duel();
    const BattleStart start = started(*own);
    EXPECT_TRUE(own->playing);
    EXPECT_EQ(start.roomId, channel_);
    EXPECT_EQ(start.gameInfo.whoFire(), alice_.player) << "the first seat of the first side";
    EXPECT_EQ(start.gameInfo.timeInTurn(), battle::kTurnSeconds);
    EXPECT_TRUE(start.gameInfo.explosionAllow());
    ASSERT_EQ(start.fighters.size(), 2u);
    SkarnelPhysicSystem world;
    buildWorld(world, own->mapId);
    const auto* map = waiting_room::worldMap(own->mapId);
    for (const auto& f : start.fighters) {
        EXPECT_TRUE(standsOnGround(world, f.x, f.y)) << f.playerId << " at " << f.x << "," << f.y;
        EXPECT_EQ(f.hp, 1000);
        EXPECT_FALSE(f.isBoss);
    }
    EXPECT_LT(start.fighters[0].x, map->width / 2.0f) << "the player's side from the left";
    EXPECT_GT(start.fighters[1].x, map->width / 2.0f) << "Kim's from the right";

    // Nothing happens until the player has loaded, however long it takes him.
    for (int n = 0; n < 20; ++n) advance(1s);
    EXPECT_TRUE(take(alice_).empty());
    loaded(alice_);
    Kinds kinds;
    take(alice_, &kinds);
    EXPECT_EQ(kinds, Kinds{"104/30"});
}

// On every map of the world, with two or four at the table and against the boss, the start puts
// every fighter on level ground (the aim, which the dial measures against the ground and shows in
// whole degrees, starts at 0: level, once the client's own physics has landed him) and, with the
// camera on any one of them as each turn begins, no fighter under the HUD's buttons.
TEST_F(StandinBattleTest, EveryStartStandsTheFightersOnLevelGroundAndNoneUnderTheHudsButtons) {
    struct Case {
        std::int32_t channel, mapId;
        int players;
    };
    std::vector<Case> cases;
    for (std::int32_t mapId = 1; mapId <= 6; ++mapId)
        for (int players : {2, 4}) cases.push_back({lobby::kGameChannel, mapId, players});
    cases.push_back({lobby::kBossChannel, 7, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.mapId) + ", " + std::to_string(c.players) + " at the table");
        TearDown();
        SetUp();
        std::vector<Message> got;
        if (c.channel == lobby::kBossChannel) {
            const auto number = bossTable();
            ASSERT_TRUE(number);
            handle(alice_, Msg(104).byte(1).i32(lobby::kBossChannel).i32(*number));
            got = take(alice_);
        } else {
            lobby::Table* own = duel();
            own->mapId = c.mapId;
            for (int extra = 2; extra < c.players; ++extra) {
                lobby::Seat seat;
                seat.id = 9150 + extra;
                seat.name = "Kim" + std::to_string(extra);
                ASSERT_TRUE(lobby::addComputerPlayer(channel_, *own, seat));
                own->players.back().ready = true;
            }
            take(alice_);
            handle(alice_, Msg(104).byte(1).i32(channel_).i32(own->number));
            got = take(alice_);
        }
        auto start = first(got, 1);
        auto chosenMap = first(got, 26);
        ASSERT_TRUE(start);
        ASSERT_TRUE(chosenMap);
        const std::vector<FighterSetup> fighters = battle_messages::readStart(*start).fighters;
        ASSERT_EQ(int(fighters.size()), std::max(c.players, 2));
        SkarnelPhysicSystem world;
        buildWorld(world, c.mapId);
        const auto* map = waiting_room::worldMap(c.mapId);
        const std::vector<int> dials = dialsAsTheClientLands(*chosenMap, fighters);
        ASSERT_EQ(dials.size(), fighters.size());
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const FighterSetup& f = fighters[i];
            EXPECT_TRUE(standsOnGround(world, f.x, f.y)) << f.playerId;
            EXPECT_EQ(dials[i], 0) << f.playerId << " at " << f.x << "," << f.y << ": the dial starts at " << dials[i];
        }
        for (const auto& centre : fighters) {
            for (const auto& f : fighters) {
                const auto* button = testing::hud::buttonOver(centre.x, centre.y, f.x, f.y, float(map->width), float(map->height));
                EXPECT_EQ(button, nullptr) << f.playerId << " at " << f.x << "," << f.y << " under the button at "
                                           << button->x << "," << button->y << " with the camera on " << centre.playerId;
            }
        }
    }
}

TEST_F(StandinBattleTest, AComputersShotFliesAndCarvesOnTheClientsPhysicsJustAsTheServerReckonedIt) {
    lobby::Table* own = duel();
    const BattleStart start = started(*own);
    loaded(alice_);
    take(alice_);
    // The player lets his turn run out: the next turn is Kim's, with its wind.
    auto turn = until(alice_, 14);
    ASSERT_TRUE(turn);
    const NextTurn kims = battle_messages::readNextTurn(*turn);
    EXPECT_EQ(kims.data->whoMove(), 9150);
    ASSERT_EQ(kims.data->playerNextTurn().size(), 2u);
    EXPECT_EQ(kims.data->playerNextTurn()[0].pHP(), 1000);
    auto shot = until(alice_, 4, 20);
    ASSERT_TRUE(shot) << "Kim fires within a few seconds";
    const Fire fire = battle_messages::readFire(*shot);
    EXPECT_EQ(fire.data->whoFire(), 9150);
    ASSERT_EQ(fire.data->bullets().size(), 1u);
    const auto& bullet = fire.data->bullets()[0];
    ASSERT_GT(bullet.durMove(), 0) << "a shot that lands";

    // A client's own physics, under the turn's wind: the flight ends on the server's point.
    SkarnelPhysicSystem world;
    buildWorld(world, own->mapId);
    world.setWind(windVector(kims.data->windForce(), kims.data->windAngle()));
    OrbitBullet orbit;
    world.setupOrbit(orbit, Vector2(bullet.posX(), bullet.posY()), Vector2(bullet.dirX(), bullet.dirY()), 1.0f);
    Vector2 end;
    orbit.getPos(end, bullet.durMove());
    EXPECT_NEAR(end.x(), bullet.expX(), 0.01);
    EXPECT_NEAR(end.y(), bullet.expY(), 0.01);
    EXPECT_NEAR(orbit.mDurationMove(), bullet.durMove(), 1e-4) << "the same hit, found the same way";
    EXPECT_LT(std::abs(bullet.expX() - start.fighters[0].x), 150) << "aimed at the player, near enough";

    // The next turn carries the damage the shot dealt, once its replay has had time.
    std::int32_t dealt = 0;
    for (const auto& [id, damage] : bullet.damagePairs())
        if (id == alice_.player) dealt = damage;
    auto after = until(alice_, 14);
    ASSERT_TRUE(after);
    const NextTurn mine = battle_messages::readNextTurn(*after);
    EXPECT_EQ(mine.data->whoMove(), alice_.player);
    EXPECT_EQ(mine.data->playerNextTurn()[0].pHP(), 1000 - dealt);
    // The player stands on the ground as carved by that shot.
    world.processExplosion(0, Vector2(bullet.expX(), bullet.expY()), Vector2());
    const auto& placed = mine.data->playerNextTurn()[0];
    if (placed.pHP() > 0) {
        EXPECT_TRUE(standsOnGround(world, placed.footX(), placed.fooxY()));
    }
}

// The blast reaches as far as the crater the bundle's explosion mask carves (physics/Blast.h):
// a shot landing 60 points from a fighter deals him nothing and leaves the ground under him.
TEST_F(StandinBattleTest, AShotSixtyPointsAwayHitsNothingAndLeavesTheFightersGround) {
    lobby::Table* own = duel();
    const BattleStart start = started(*own);
    loaded(alice_);
    take(alice_);
    ASSERT_EQ(start.gameInfo.whoFire(), alice_.player);
    const FighterSetup &me = start.fighters[0], &kim = start.fighters[1];
    // The first turn blows no wind; the client's world and bodies as the start gives them.
    SkarnelPhysicSystem world;
    buildWorld(world, own->mapId);
    ASSERT_LT(blastReach(CollisionMapFile::loadFromBundle("alphamap.bin"), 0), 55.0f) << "a crater narrower than the gap";
    const auto centreOf = [&world](const FighterSetup& f) { return centreAt(world, f.x, f.y, f.radiusR1, f.radiusR2); };
    const Vector2 from = centreOf(me), target = centreOf(kim);
    // The player's angle and power whose shot lands 60 points from Kim's centre.
    std::optional<std::pair<int, float>> aim;
    for (int degrees = 30; degrees <= 75 && !aim; ++degrees) {
        for (float power = 0.3f; power <= 1.5f && !aim; power += 0.001f) {
            const auto end = explosionOf(world, from, me.radiusR1, degrees, power);
            if (!end) continue;
            const float distance = std::hypot(end->x() - target.x(), end->y() - target.y());
            if (distance > 59.5f && distance < 60.5f) aim = {degrees, power};
        }
    }
    ASSERT_TRUE(aim) << "no shot lands 60 points from Kim";

    handle(alice_, Msg(104).byte(4).i32(channel_).i32(own->number).i32(aim->first).f32(aim->second));
    auto got = take(alice_);
    auto shot = first(got, 4);
    ASSERT_TRUE(shot);
    const auto bullet = battle_messages::readFire(*shot).data->bullets().at(0);
    EXPECT_NEAR(std::hypot(bullet.expX() - target.x(), bullet.expY() - target.y()), 60, 1) << "as the client reckoned it";
    EXPECT_TRUE(bullet.damagePairs().empty()) << "nobody within the crater";
    world.processExplosion(0, Vector2(bullet.expX(), bullet.expY()), Vector2());
    EXPECT_TRUE(standsOnGround(world, kim.x, kim.y)) << "the crater leaves Kim's ground";
    EXPECT_FALSE(standsOnGround(world, bullet.expX(), bullet.expY() + 1)) << "where it landed, the ground went";

    auto turn = until(alice_, 14);
    ASSERT_TRUE(turn);
    const NextTurn next = battle_messages::readNextTurn(*turn);
    ASSERT_EQ(next.data->playerNextTurn().size(), 2u);
    const auto& kimAfter = next.data->playerNextTurn()[1];
    EXPECT_EQ(kimAfter.pHP(), 1000);
    EXPECT_FLOAT_EQ(kimAfter.footX(), kim.x);
    EXPECT_FLOAT_EQ(kimAfter.fooxY(), kim.y) << "he did not fall";
}

// A shot whose crater takes the last of a fighter's ground drops him out of the world, which
// takes all he had left: the shot's message tells it as his damage, so a client, which sees no
// more of the battle when that was his side's last fighter, shows him die and fall out.
TEST_F(StandinBattleTest, AShotThatDropsAFighterOutOfTheWorldDealsHimAllHeHadLeft) {
    lobby::Table* own = duel();
    own->mapId = 6;  // islands in the sky, thin at their ends
    const BattleStart start = started(*own);
    loaded(alice_);
    take(alice_);
    ASSERT_EQ(start.gameInfo.whoFire(), alice_.player);
    const FighterSetup& me = start.fighters[0];
    ASSERT_GT(start.fighters[1].x, 1000) << "Kim far from the island's end";

    // On a client's world, the end of an island where the player's shot straight down, from
    // where he stands, carves away all the ground under him.
    const auto* map = waiting_room::worldMap(own->mapId);
    ASSERT_NE(map, nullptr);
    std::optional<Vector2> foot, blast;
    for (float x = 500; x < 540 && !foot; x += 1) {
        SkarnelPhysicSystem world;
        buildWorld(world, own->mapId);
        const float y = landing(world, x, float(map->height));
        if (y <= 0) continue;
        const auto end = explosionOf(world, centreAt(world, x, y, me.radiusR1, me.radiusR2), me.radiusR1, -90, 0.1f);
        if (!end) continue;
        world.processExplosion(0, *end, Vector2());
        if (landing(world, x, y) < 0) foot = Vector2(x, y), blast = end;
    }
    ASSERT_TRUE(foot) << "no place at the island's end to fall from";

    handle(alice_, Msg(104).byte(2).i32(channel_).i32(own->number).i32(alice_.player).f32(foot->x()).f32(foot->y())
                    .byte(2).i32(1));
    handle(alice_, Msg(104).byte(4).i32(channel_).i32(own->number).i32(-90).f32(0.1f));
    auto got = take(alice_);
    auto shot = first(got, 4);
    ASSERT_TRUE(shot);
    const auto bullet = battle_messages::readFire(*shot).data->bullets().at(0);
    EXPECT_NEAR(bullet.expX(), blast->x(), 0.01);
    EXPECT_NEAR(bullet.expY(), blast->y(), 0.01);
    EXPECT_EQ(bullet.damagePairs(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{alice_.player, 1000}}))
        << "the blast's damage and the fall's, in one";

    // His side has nobody left: Kim's side wins, with no turn between.
    Kinds kinds;
    advance(500ms);
    got = take(alice_, &kinds);
    auto finish = first(got, 16);
    ASSERT_TRUE(finish) << ::testing::PrintToString(kinds);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "104/14"), 0);
    finish->readInt();
    finish->readInt();
    EXPECT_EQ(finish->readByte(), 1) << "one winner";
    EXPECT_EQ(finish->readByte(), 1) << "Kim's team";
    EXPECT_EQ(finish->readInt(), 9150);
}

TEST_F(StandinBattleTest, APlayersWalkGoesToTheOthersAndHisShotLeavesAtHisAngleAndPower) {
    handle(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf(""));
    lobby::Table* own = lobby::tableOf(alice_, &channel_);
    handle(bruna_, Msg(104).byte(0).i32(channel_).i32(own->number).utf(""));
    ready(bruna_);
    take(alice_);
    take(bruna_);
    const BattleStart start = started(*own);
    loaded(alice_);
    EXPECT_TRUE(take(alice_).empty()) << "bruna has not loaded yet";
    loaded(bruna_);
    take(bruna_);
    take(alice_);
    // Out of turn, nothing counts.
    handle(bruna_, Msg(104).byte(4).i32(channel_).i32(own->number).i32(45).f32(1.0f));
    EXPECT_TRUE(take(alice_).empty());
    // The player's walk reaches bruna, not himself.
    const float x = start.fighters[0].x;
    handle(alice_, Msg(104).byte(2).i32(channel_).i32(own->number).i32(alice_.player).f32(x + 3).f32(start.fighters[0].y)
                    .byte(2).i32(3));
    EXPECT_TRUE(take(alice_).empty());
    auto walked = take(bruna_);
    auto move = first(walked, 2);
    ASSERT_TRUE(move);
    const Move read = battle_messages::readMove(*move);
    EXPECT_EQ(read.data->whoMove(), alice_.player);
    ASSERT_EQ(read.data->moveArray().size(), 1u);
    EXPECT_EQ(read.data->moveArray()[0].time(), 3);
    // His shot: 60 degrees at power 1.
    handle(alice_, Msg(104).byte(4).i32(channel_).i32(own->number).i32(60).f32(1.0f));
    auto got = take(bruna_);
    auto shot = first(got, 4);
    ASSERT_TRUE(shot);
    const Fire fire = battle_messages::readFire(*shot);
    EXPECT_EQ(fire.data->whoFire(), alice_.player);
    EXPECT_NEAR(fire.data->bullets()[0].dirX(), 0.5f * battle::kSpeedPerPower, 0.01);
    EXPECT_NEAR(fire.data->bullets()[0].dirY(), 0.8660254f * battle::kSpeedPerPower, 0.01);
    EXPECT_FALSE(take(alice_).empty()) << "the shooter replays his own shot too";
    handle(alice_, Msg(104).byte(4).i32(channel_).i32(own->number).i32(60).f32(1.0f));
    EXPECT_TRUE(take(bruna_).empty()) << "one shot a turn";
}

TEST_F(StandinBattleTest, ABattleEndsWhenASideHasNobodyLeftAndItsWinnersWin) {
    // Bruna gets up in the middle of the battle: the player's side wins.
    handle(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Dragons").utf(""));
    lobby::Table* own = lobby::tableOf(alice_, &channel_);
    const std::int32_t number = own->number;
    handle(bruna_, Msg(104).byte(0).i32(channel_).i32(number).utf(""));
    ready(bruna_);
    take(alice_);
    started(*own);
    loaded(alice_);
    loaded(bruna_);
    take(alice_);
    handle(bruna_, Msg(15).i32(channel_).i32(number));
    auto finish = until(alice_, 16, 2);
    ASSERT_TRUE(finish);
    finish->readInt();
    finish->readInt();
    EXPECT_EQ(finish->readByte(), 1) << "one winner";
    EXPECT_EQ(finish->readByte(), 0) << "the player's team";
    EXPECT_EQ(finish->readInt(), alice_.player);
    EXPECT_FALSE(battle::running(channel_, number));
    EXPECT_FALSE(lobby::findTable(channel_, number)->playing);
}

TEST_F(StandinBattleTest, ABattleThePlayerOnlyWatchesEndsAllTheSame) {
    lobby::Table* own = duel();
    started(*own);
    loaded(alice_);
    ASSERT_TRUE(until(alice_, 16, 4000)) << "over within the battle's longest";
    EXPECT_FALSE(battle::running(channel_, own->number));
    EXPECT_FALSE(own->playing);
}

TEST_F(StandinBattleTest, ABossTableHearsTheStoryThenFightsItsBossFromTheFarSide) {
    const auto table = bossTable();
    ASSERT_TRUE(table);
    const std::int32_t number = *table;
    Kinds kinds;
    handle(alice_, Msg(104).byte(1).i32(lobby::kBossChannel).i32(number));
    auto got = take(alice_, &kinds);
    EXPECT_EQ(kinds, (Kinds{"104/26", "104/48", "104/1"})) << "the map's layers, the story, then the start";
    auto start = first(got, 1);
    const BattleStart read = battle_messages::readStart(*start);
    ASSERT_EQ(read.fighters.size(), 2u);
    EXPECT_EQ(read.fighters[0].playerId, alice_.player);
    EXPECT_TRUE(read.fighters[1].isBoss);
    EXPECT_EQ(read.fighters[1].teamID, 1);
    EXPECT_GT(read.fighters[1].x, read.fighters[0].x);
}

// The client holds its loaded report while its player reads the stage's story: the turn clock
// starts on that report, as it starts in the client on the answer, so reading costs no turn time;
// a player who never reports is waited for longer than the client's longest reading.
TEST_F(StandinBattleTest, ABossTablesFirstTurnRunsFromThePlayersLoadedReportAfterTheStory) {
    const auto nextTurns = [this] {
        std::vector<Message> got = take(alice_);
        return std::count_if(got.begin(), got.end(), [](Message& m) { return m.commandId() == 104 && m.data()[0] == 14; });
    };
    for (const bool reports : {true, false}) {
        SCOPED_TRACE(reports ? "the player reports after reading" : "the player never reports");
        const auto table = bossTable();
        ASSERT_TRUE(table);
        handle(alice_, Msg(104).byte(1).i32(lobby::kBossChannel).i32(*table));
        take(alice_);
        advance(0ms);  // the battle's first tick
        for (int n = 0; n < BattleRequests::kLongestStoryReading; ++n) advance(1s);
        EXPECT_TRUE(take(alice_).empty()) << "no battle while the story is read";
        if (reports) {
            loaded(alice_);
        } else {
            ASSERT_GT(battle::kLoadingAtMost, std::chrono::seconds(BattleRequests::kLongestStoryReading));
            advance(battle::kLoadingAtMost - std::chrono::seconds(BattleRequests::kLongestStoryReading));
        }
        auto begun = take(alice_);
        ASSERT_TRUE(first(begun, 30)) << "every player loaded";
        // The first turn is the player's; it runs its whole time from the start of the battle.
        advance(std::chrono::seconds(battle::kTurnSeconds) - 500ms);
        EXPECT_EQ(nextTurns(), 0);
        advance(1s);
        EXPECT_EQ(nextTurns(), 1) << "his time ran out";
        // Done with this battle: the player gets up.
        handle(alice_, Msg(15).i32(lobby::kBossChannel).i32(*table));
        advance(1s);
        take(alice_);
    }
}

// A voice clip at a table goes to everyone else seated there, with the speaker's id; one larger
// than any recording, or empty, goes to nobody.
TEST_F(StandinBattleTest, AClipGoesToEveryoneElseAtTheTableWithTheSpeakersId) {
    handle(alice_, Msg(104).byte(32).i32(lobby::kGameChannel).utf("Voices").utf(""));
    lobby::Table* own = lobby::tableOf(alice_, &channel_);
    ASSERT_NE(own, nullptr);
    handle(bruna_, Msg(104).byte(0).i32(channel_).i32(own->number).utf(""));
    take(alice_), take(bruna_);

    const std::vector<std::uint8_t> clip = {0xFF, 0xF1, 0x6C, 0x40, 0x01, 0x1F, 0xFC};
    handle(alice_, Msg(104).byte(50).i32(channel_).i32(own->number).utf("acc").data(clip));
    EXPECT_TRUE(take(alice_).empty()) << "the speaker heard himself already";
    auto got = take(bruna_);
    ASSERT_EQ(got.size(), 1u);
    Message& voice = got.front();
    EXPECT_EQ(voice.commandId(), 104);
    EXPECT_EQ(voice.readByte(), 50);
    EXPECT_EQ(voice.readInt(), channel_);
    EXPECT_EQ(voice.readInt(), own->number);
    EXPECT_EQ(voice.readInt(), alice_.player);
    EXPECT_EQ(voice.readUTF(), "acc");
    EXPECT_EQ(voice.readData(), clip);

    const std::vector<std::uint8_t> huge(BattleRequests::kMaxVoiceClipBytes + 1, 0xFF);
    handle(alice_, Msg(104).byte(50).i32(channel_).i32(own->number).utf("acc").data(huge));
    handle(alice_, Msg(104).byte(50).i32(channel_).i32(own->number).utf("acc"));
    EXPECT_TRUE(take(bruna_).empty());
}

// The offline tutorial's report of its finished lessons gets the closing text; a skip gets nothing.
TEST_F(StandinBattleTest, TheTutorialsReportOfDoneLessonsIsAnsweredWithTheClosingText) {
    handle(alice_, Msg(99).byte(2).byte(0));
    EXPECT_TRUE(take(alice_).empty());
    handle(alice_, Msg(99).byte(2).byte(1));
    auto got = take(alice_);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got.front().commandId(), 99);
    EXPECT_EQ(got.front().readByte(), 2);
    EXPECT_FALSE(got.front().readUTF().empty());
}

}  // namespace
}  // namespace tavix::standin
