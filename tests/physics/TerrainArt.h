#pragma once
// Test terrain drawn as text: the first string is the top row, '#' is solid ground.

#include "physics/BitVector.h"
#include "physics/SkarnelPhysicSystem.h"

#include <string>
#include <vector>

namespace tavix::test {

struct Terrain {
    int width = 0;
    int height = 0;
    BitData bits;
};

inline Terrain terrainFromArt(const std::vector<std::string>& rows) {
    Terrain terrain;
    terrain.height = static_cast<int>(rows.size());
    terrain.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    terrain.bits = BitVector::allocate(std::int64_t{terrain.width} * terrain.height);
    for (int line = 0; line < terrain.height; ++line) {
        const int row = terrain.height - 1 - line;
        for (int column = 0; column < terrain.width; ++column) {
            if (rows[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] == '#') {
                BitVector::setTrue(terrain.bits.get(), std::int64_t{column} * terrain.height + row);
            }
        }
    }
    return terrain;
}

// Flat ground `groundRows` thick across a plan of the given size.
inline Terrain flatTerrain(int width, int height, int groundRows) {
    std::vector<std::string> rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), '.'));
    for (int row = 0; row < groundRows; ++row) {
        rows[static_cast<std::size_t>(height - 1 - row)] = std::string(static_cast<std::size_t>(width), '#');
    }
    return terrainFromArt(rows);
}

// Registers the terrain and places it with its lower-left corner at `at`.
inline std::shared_ptr<BitmapVolume> place(SkarnelPhysicSystem& world, const Terrain& terrain,
                                           Vector2 at = {}) {
    const int index = world.registerPlan(terrain.bits, terrain.width, terrain.height);
    world.addPlan(index, at, Vector2(float(terrain.width / 2), float(terrain.height / 2)));
    return world.mListPlan().back();
}

}  // namespace tavix::test
