#pragma once
// The road to a battle for end-to-end tests, shared by the battle's tests: the scripted server's
// answers on the way (the login, the town's load chain, the channels' table lists, the boss
// gate's passport), the input script from the login form to a table of a channel's list, and the
// ground of a table's map as every client builds it (where a foot comes to rest, where a walk
// leads). Header only: the tests that use it link the physics.

#include "net/Message.h"
#include "physics/CollisionMapFile.h"
#include "physics/GamePlayer.h"
#include "physics/Orbit.h"
#include "physics/SkarnelPhysicSystem.h"
#include "support/ResourceFolder.h"
#include "support/ScriptedGameServer.h"
#include "support/TownMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavix::testing::road {

// Who plays and where: the signed-in player, the two channels of the lobby list, the table of
// the channels' lists and the player's friends.
struct Town {
    std::int32_t me = 77;
    std::string name = "alice";
    std::int32_t gameChannel = 7, bossChannel = 8;
    std::int32_t table = 1;
    std::vector<town::Friend> friends;
};

// The one table of a channel's list (the game channel's or the boss gate's).
inline Msg boardList(const Town& t, std::int32_t channel) {
    return Msg(7).i32(channel).i32(1).i32(t.table).i32(1).boolean(false).i32(12).i32(1).boolean(false)
        .utf(channel == t.gameChannel ? "Sunrise Duel" : "Dragon Hunt").i32(4).byte(0).i32(0);
}

// Answers the login road, the town's load chain and the room lists; false for anything else.
inline bool townAnswer(const Town& t, ScriptedGameServer::Connection& c, Message& request) {
    const auto data = request.data();
    const int command = request.commandId();
    const int sub = data.empty() ? -1 : data[0];
    const town::Character player{t.me, 1, t.name, 12, 0, 1200};
    if (command == 1) {
        c.send(Msg(3).i32(t.me).utf(t.name).utf("session-77"));
        c.send(Msg(21).byte(1));
    } else if (command == 61) {
        c.send(Msg(61).utf(t.name).i32(12).i32(2500).i64(1200).i64(0).utf(""));
    } else if (command == 104 && sub == 27) {
        Msg own = town::ownCharacter(player);
        c.send(town::withOwnedStone(own, 501, 223, "Passport", 1));
    } else if (command == 6) {
        c.send(town::lobbyList({{t.gameChannel, 100, 12, 0}, {t.bossChannel, 100, 3, 1}}));
    } else if (command == 121 && sub == 1) {
        c.send(town::friendList(t.friends));
    } else if (auto answer = town::loadChainAnswer(request, player)) {
        c.send(*answer);
    } else if (command == 7) {
        c.send(boardList(t, request.readInt()));
    } else if (command == 46 && sub == 24) {
        c.send(Msg(46).byte(24).byte(1).i32(223).i32(1));
    } else {
        return false;
    }
    return true;
}

// The input script from the login form to the town; then to the channel's list (the town's arena
// or the boss gate) and into its table, until the table's map is chosen and the map list is in.
inline std::string toTheTown() {
    return "until RESOURCES UP TO DATE\nwait 60\n"
           "tap 230 133\nwait 30\ntype alice\n"
           "tap 230 63\nwait 30\ntype secret\nkey return\nwait 30\n"
           "tap 240 255\n"
           "until SC_SYS_LOBBY_LIST\nwait 40\n";
}
inline std::string toTheTable(bool bossGate) {
    std::string script = toTheTown();
    script += bossGate ? "tap 79 240\nwait 30\ntap 249 253\nuntil SC_CHECK_PASSPORT\nuntil SC_BOARD_LIST\nwait 30\n"
                       : "tap 175 120\nwait 40\n";
    return script + "tap 343 162\nuntil SC_BOARD_LIST\nwait 20\ntap 95 142\nuntil SC_TEAM_INFOR\nuntil SC_CHOOSE_MAP\n"
                    "until SC_GET_LIST_MAP\n";
}

// A terrain (a stand-in map's collision file, "object/-<layer>.bin", or any other) placed at `at`
// in a world of its own, as every client places it.
class Ground {
public:
    static constexpr float kRadius = 12, kFootLength = 12;  // a fighter's body, as the start message gives it

    Ground(int layer, Vector2 at)
        : Ground(standinResourceFolder() / "object" / ("-" + std::to_string(layer) + ".bin"), at) {}
    Ground(const std::filesystem::path& collisionFile, Vector2 at) : at_(at) {
        terrain_ = CollisionMapFile::load(collisionFile);
        EXPECT_TRUE(terrain_) << collisionFile;
    }
    // Where a foot dropped at x from `top` comes to rest.
    float restAt(float x, float top) {
        SkarnelPhysicSystem world;
        place(world);
        OrbitPlayer fall(true);
        fall.setupOrbit(world, Vector2(x, top), Vector2(), 0);
        return fall.y1;
    }
    // A fighter standing at x (dropped from `top`) that walks `steps` steps to the right (or
    // left): its foot and body centre afterwards, as the client walks it.
    struct Walked {
        Vector2 foot, centre;
    };
    Walked walk(float x, float top, int steps, bool right = true) {
        return walkWhile(x, top, [steps, done = 0](const GamePlayer&) mutable { return done++ < steps; }, right);
    }
    // The same walk, on while `more` says so (asked before each step).
    template <class More>
    Walked walkWhile(float x, float top, More more, bool right = true) {
        SkarnelPhysicSystem world;
        place(world);
        GamePlayer body(Vector2(x, top), kRadius, kFootLength, 60, true);
        body.setFootPosition(Vector2(x, restAt(x, top)));
        world.addPlayer(body);
        world.setUpdirection(body);
        body.refreshPositionCenter();
        while (more(body)) {
            if (world.move(body, right ? 1.0f : -1.0f) != 1) break;
            world.setUpdirection(body);
            body.refreshPositionCenter();
        }
        return {Vector2(body.mFootPosition()), Vector2(body.mPosition())};
    }

private:
    void place(SkarnelPhysicSystem& world) const {
        if (!terrain_) return;
        const int index = world.registerPlan(terrain_->bits, terrain_->width, terrain_->height);
        world.addPlan(index, at_, Vector2(float(terrain_->width / 2), float(terrain_->height / 2)));
    }

    Vector2 at_;
    std::optional<CollisionMap> terrain_;
};

}  // namespace tavix::testing::road
