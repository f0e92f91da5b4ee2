#pragma once
// The battle scene under test: the room screens' fixture (headless director and window, the
// recorded requests, busy overlay, toasts and screen kinds) with the real handlers, the battle
// units and the battle's own kind installed; a flat terrain of 800 x 400 points whose ground
// is 100 rows thick, on a map of that size; the signed-in player 77 at a table of the game
// channel. A battle starts the way the game starts it: the start message reaches a waiting
// room, which opens the battle, and the battle takes the rest of the start.

#include "rooms/RoomsFixture.h"

#include "battle/BatleScreen.h"
#include "battle/BattleScreens.h"
#include "battle/CameraView.h"
#include "battle/HUDLayer.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "core/model/RoomRecords.h"
#include "handlers/BattleCallbacks.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/HandlerFakes.h"
#include "physics/CollisionMapFile.h"
#include "physics/PhysicsWorld.h"
#include "physics/UnitMap.h"
#include "physics/units/UnitBullet.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Random.h"
#include "platform/foundation/Files.h"
#include "support/BattleMessages.h"
#include "support/TableMessages.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tavix::battle::test {

namespace fight = tavix::testing::fight;
namespace table = tavix::testing::table;
using Lines = std::vector<std::string>;

// A waiting room as far as the start is concerned: it opens the battle.
class StartingRoom : public Screen, public OnStartGame {
public:
    void onStartGame() override { GameController::openScreen(ScreenScenes::Kind::BatleScreen); }
};

class BattleTest : public rooms::test::RoomsTest {
protected:
    static constexpr int kMe = 77;
    static constexpr int kFoe = 88;
    static constexpr int kBoard = 4;
    static constexpr int kMapWidth = 800, kMapHeight = 400, kGround = 100;

    void SetUp() override {
        RoomsTest::SetUp();
        GlobalLogicHandler::install();
        installBattleUnits();
        BattleScreens::install();
        CameraView::reset();
        // The turns' time is the machine's as the game reads it, arrivals included; here the frames,
        // idle time and stops move it.
        stoppedFor_ = 0;
        BatleScreen::setTurnClock(TurnClock(&machineTime, true));
        platform::Random::seed(5);
        physicsWorld()->reset();
        physicsWorld()->cleanRegistry();
        UnitBullet::forgetCraterPictures();
        UIController::setMyInfo(nullptr);
        UIController::myInfo()->setIDDB(kMe);
        UIController::myInfo()->setUsername("alice");
        GameController::setBoardID(kBoard);
        seat(kMe, 0, "alice");
        seat(kFoe, 1, "bruno");
        useMap(flatTerrain());
    }
    void TearDown() override {
        room_.reset();
        UnitMap::setPictureLoader({});
        physicsWorld()->reset();
        physicsWorld()->cleanRegistry();
        UnitCharacter::setRingMaker({});
        BatleScreen::setTurnClock(std::nullopt);
        RoomsTest::TearDown();
    }

    // A player at the table.
    static void seat(int id, int team, const std::string& name) {
        auto player = std::make_shared<Player>();
        player->setIDDB(id);
        player->setTeam(team);
        player->setUsername(name);
        ObjectRegistry::getInstance().playerList().push_back(player);
    }

    static CollisionMap flatTerrain() {
        CollisionMap map{kMapWidth, kMapHeight, BitVector::allocate(std::int64_t{kMapWidth} * kMapHeight)};
        for (int x = 0; x < kMapWidth; ++x)
            for (int y = 0; y < kGround; ++y) BitVector::setTrue(map.bits.get(), std::int64_t{x} * kMapHeight + y);
        return map;
    }

    // The table's map: the terrain's collision file with a plain picture over it, and a sky.
    void useMap(const CollisionMap& terrain, bool colourLayer = true) {
        const auto file = root_ / "terrain.bin";
        const auto bytes = CollisionMapFile::encode(terrain.width, terrain.height, terrain.bits.get());
        ASSERT_TRUE(platform::Files::writeAtomically(
            file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        std::vector<std::uint8_t> green(std::size_t(terrain.width) * std::size_t(terrain.height) * 4);
        for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = 160, green[i + 3] = 255;
        auto picture = std::make_shared<MutablePicture>(terrain.width, terrain.height, std::move(green));
        UnitMap::setPictureLoader([picture](const std::string&) { return picture; });

        auto map = std::make_shared<Map>();
        map->setMapID(2);
        map->setMapName("Desert Ruins");
        map->setMapWidth(terrain.width);
        map->setMapHeight(terrain.height);
        MapPlan sky, ground;
        sky.setImgID(9);
        sky.setPosZ(-1);
        ground.setImgID(10);
        ground.setPosZ(0);
        map->setReceivedPlans(colourLayer ? std::vector<MapPlan>{sky, ground} : std::vector<MapPlan>{sky});
        for (auto& plan : map->plans()) plan.setPlanSrcLink(plan.imgID() < 0 ? file.string() : "terrain.png");
        if (!colourLayer) {
            // The collision layer alone, with nothing after it.
            MapPlan collision;
            collision.setImgID(-10);
            collision.setPosZ(0);
            collision.setPlanSrcLink(file.string());
            map->plans().push_back(collision);
        }
        ObjectRegistry::getInstance().setMap(map);
    }

    static fight::Fighter fighter(int id, float x, int element = 101, int hp = 1000) {
        fight::Fighter f;
        f.id = id;
        f.x = x;
        f.y = kGround + 40;  // dropped onto the ground
        f.element = element;
        f.hp = hp;
        return f;
    }

    // The start message at the current table, reaching a waiting room; the battle it opens.
    BatleScreen* start(const fight::Settings& settings, const std::vector<fight::Fighter>& fighters) {
        GameController::setScreen(nullptr);
        room_ = std::make_unique<StartingRoom>();
        GameController::setScreen(room_.get());
        testing::deliver(fight::start(GameController::getRoomID(), kBoard, settings, fighters));
        room_.reset();
        return battle();
    }
    // Two fighters, the player at x 200 and his foe at x 600; whose turn it is first.
    BatleScreen* startDuel(int firstTurn = kFoe, std::int8_t windForce = 0, int windAngle = 0) {
        fight::Settings settings;
        settings.whoFire = firstTurn;
        settings.windForce = windForce;
        settings.windAngle = windAngle;
        return start(settings, {fighter(kMe, 200, 101), fighter(kFoe, 600, 102)});
    }
    // ... and every player loaded: the battle has begun once the queue is empty.
    BatleScreen* begin(int firstTurn = kFoe) {
        auto* screen = startDuel(firstTurn);
        testing::deliver(fight::doneLoading());
        drain();
        return screen;
    }

    // The machine's time here: the frames' clock and the seconds the program was stopped for.
    static TurnClock::Time machineTime() {
        using namespace std::chrono;
        return TurnClock::Time{} + duration_cast<TurnClock::Time::duration>(duration<double>(platform::Clock::now() + stoppedFor_));
    }
    static inline double stoppedFor_ = 0;

    static BatleScreen* battle() { return dynamic_cast<BatleScreen*>(GameController::getScreen()); }
    static UnitCharacter* fighterOf(int id) { return battle() ? battle()->findCharacter(id) : nullptr; }
    // The turn's arrow over a fighter shows.
    static bool arrowShown(int id) {
        const auto* c = fighterOf(id);
        return c != nullptr && c->nowPlayer() != nullptr && c->nowPlayer()->isVisible();
    }

    // Frames until the queue is empty and idle (at most `limit`); the frames it took.
    static int drain(int limit = 2000) {
        int n = 0;
        while (n < limit && battle() != nullptr &&
               !(battle()->actionList().empty() && battle()->actionStatus() == BattleActionStatus::ACTION_IDLE)) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Frames until `done` holds (at most `limit`); whether it came. A wait on the state the test
    // needs, which fails where that never comes instead of hanging.
    template <class Condition>
    static bool stepUntil(Condition done, int limit = 2000) {
        for (int n = 0; n < limit && battle() != nullptr && !done(); ++n) frames(1);
        return done();
    }
    // Frames until one has counted the turn's time anew (its whole seconds differ from `before`):
    // after a pause, a stop or a stall, the frame that catches up has been played.
    static bool stepUntilTheTurnClockMoves(int before) {
        return stepUntil([before] { return battle()->turnTime() != before; });
    }
    // The frames after which the queue holds `left` events (at most `limit`).
    static int framesUntil(std::size_t left, int limit = 600) {
        int n = 0;
        while (n < limit && battle() != nullptr && battle()->actionList().size() > left) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Frames until the fighters have landed and the camera rests.
    static void settleFighters(int limit = 600) {
        for (int n = 0; n < limit; ++n) {
            frames(1);
            bool still = CameraView::isFinish();
            if (battle() != nullptr)
                for (const auto& c : battle()->characterList()) still = still && !c->isDroping();
            if (still) return;
        }
    }

    // The battle requests sent since the last call, as short lines.
    Lines requests() {
        Lines lines;
        for (Message m : client_.sent) {
            const int command = m.commandId();
            const auto at = [&m] {
                const int channel = m.readInt();
                return std::to_string(channel) + " " + std::to_string(m.readInt());
            };
            if (command == 104) {
                const int sub = m.readByte();
                if (sub == 30) lines.push_back("done loading " + at());
                else if (sub == 47) lines.push_back("leave lobby");
                else lines.push_back("in room " + std::to_string(sub));
            } else if (command == 15) {
                lines.push_back("leave board " + at());
            } else {
                lines.push_back("command " + std::to_string(command));
            }
        }
        client_.sent.clear();
        return lines;
    }

    std::unique_ptr<StartingRoom> room_;
};

}  // namespace tavix::battle::test
