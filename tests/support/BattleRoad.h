#pragma once
// The road to a battle for end-to-end tests, shared by the battle's tests: the road to a table
// (support/TownRoad.h), and the ground of a table's map as every client builds it (where a foot
// comes to rest, where a walk leads). Header only: the tests that use it link the physics.

#include "net/Message.h"
#include "physics/CollisionMapFile.h"
#include "physics/GamePlayer.h"
#include "physics/Orbit.h"
#include "physics/SkarnelPhysicSystem.h"
#include "support/ResourceFolder.h"
#include "support/ScriptedGameServer.h"
#include "support/TownRoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavix::testing::road {

// A terrain (a stand-in map's collision file, "object/-<layer>.bin", or any other) placed at `at`
// in a world of its own, as every client places it.
class Ground {
public:
    static constexpr float kRadius = 12, kFootLength = 12;  // a fighter's body, as the start message gives it

    Ground(int layer, Vector2 at)
        : Ground(standinResourceFolder() / "object" / ("-" + std::to_string(layer) + ".bin"), at) {}
    // `footLength`: the walking body's (the tutorial's characters stand on longer feet).
    Ground(const std::filesystem::path& collisionFile, Vector2 at, float footLength = kFootLength)
        : at_(at), footLength_(footLength) {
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
    // Where a shot from `from` at `velocity` ends on this ground (no wind), after the terrain was
    // carved at each of `craters` with the bundle's explosion mask; nothing when it leaves the map.
    std::optional<Vector2> shotEnd(Vector2 from, Vector2 velocity, const std::vector<Vector2>& craters = {}) {
        SkarnelPhysicSystem world;
        place(world, craters);
        OrbitBullet orbit;
        world.setupOrbit(orbit, from, velocity, 1.0f);
        Vector2 end;
        if (orbit.mDurationMove() < 0 || !world.getCollisionPos(orbit, &end, nullptr)) return std::nullopt;
        return end;
    }
    // Whether a foot at (x, y) stands on this ground after the terrain was carved at `craters`.
    bool standsAfter(float x, float y, const std::vector<Vector2>& craters) {
        SkarnelPhysicSystem world;
        place(world, craters);
        OrbitPlayer fall(true);
        fall.setupOrbit(world, Vector2(x, y), Vector2(), 0);
        return fall.y1 == y;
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
        GamePlayer body(Vector2(x, top), kRadius, footLength_, 60, true);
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
    // The terrain in `world`, carved at each of `craters` with the bundle's explosion mask.
    void place(SkarnelPhysicSystem& world, const std::vector<Vector2>& craters = {}) const {
        if (!terrain_) return;
        const int index = world.registerPlan(terrain_->bits, terrain_->width, terrain_->height);
        world.addPlan(index, at_, Vector2(float(terrain_->width / 2), float(terrain_->height / 2)));
        if (craters.empty()) return;
        if (const auto mask = CollisionMapFile::loadFromBundle("alphamap.bin"))
            world.registerExplosion(mask->bits, mask->width, mask->height);
        for (const auto& at : craters) world.processExplosion(0, at, Vector2());
    }

    Vector2 at_;
    float footLength_ = kFootLength;
    std::optional<CollisionMap> terrain_;
};

}  // namespace tavix::testing::road
