// Terrain physics benchmarks. Each case runs the client's code ("fast") and a plain per-point
// reference written here ("reference") taking turns in one loop, and reports both times, their
// ratio and the fast time per point.

#include "physics/BitVector.h"
#include "physics/Bitmap.h"
#include "physics/BitmapProcessing.h"
#include "physics/CollisionMapFile.h"
#include "physics/SkarnelPhysicSystem.h"

#include "TakeTurns.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace tavix {
namespace {

constexpr int kMaskSide = 101;  // the bundle's explosion mask and crater pictures

// Rolling ground filling about the lower half of the plan, with small bumps on every column.
BitData roughGround(int width, int height) {
    // Bits are stored column by column, row 0 lowest: the bit of a point is column * height + row.
    // The carve below counts its indexes the same way.
    BitData bits = BitVector::allocate(std::int64_t{width} * height);
    for (int column = 0; column < width; ++column) {
        // For a height of 1000 the ground lies between 350 and 652 rows. The last term goes 0, 2,
        // 1 from column to column, so neighbouring columns differ and no long flat stretch favours
        // either version.
        const int ground = static_cast<int>(height * 0.5 + height * 0.15 * std::sin(column * 0.005) +
                                            ((column * 7919) % 3));
        for (int row = 0; row < ground && row < height; ++row) {
            BitVector::setTrue(bits.get(), std::int64_t{column} * height + row);
        }
    }
    return bits;
}

// The bundled mask is used only if it loads and is 101 wide. Otherwise a disc of radius 50 about
// the middle takes its place, so the benchmarks also run without the file: (0, 50) is just inside
// it (2500 <= 2500), the corner (0, 0) is outside.
BitData roundMask() {
    const std::filesystem::path bundled = std::filesystem::path(TAVIX_BUNDLE_DIR) / "alphamap.bin";
    if (auto mask = CollisionMapFile::load(bundled); mask && mask->width == kMaskSide) {
        return mask->bits;
    }
    BitData bits = BitVector::allocate(kMaskSide * kMaskSide);
    for (int x = 0; x < kMaskSide; ++x)
        for (int y = 0; y < kMaskSide; ++y)
            if ((x - kMaskSide / 2) * (x - kMaskSide / 2) + (y - kMaskSide / 2) * (y - kMaskSide / 2) <=
                kMaskSide / 2 * (kMaskSide / 2))
                BitVector::setTrue(bits.get(), x * kMaskSide + y);
    return bits;
}

// A physics world with one piece of ground and one explosion mask, which the cases use as
// explosion 0. The plan pointer shares the world's own volume, so a carve made through the world
// shows in it. The walk takes the plan's rows and columns as world coordinates, so it depends on
// where the plan is placed here.
struct World {
    SkarnelPhysicSystem world;
    std::shared_ptr<BitmapVolume> plan;
    World(int width, int height) {
        const int index = world.registerPlan(roughGround(width, height), width, height);
        world.addPlan(index, Vector2(), Vector2(float(width / 2), float(height / 2)));
        plan = world.mListPlan().front();
        world.registerExplosion(roundMask(), kMaskSide, kMaskSide);
    }
};

// Runs the case's two versions taking turns and reports them.
template <class Fast, class Reference>
void compare(benchmark::State& state, double points, Fast&& fast, Reference&& reference) {
    // The client's code goes in as the first version, so a ratio above 1 means that it is the
    // faster one. The guards give 0 instead of a division by zero when nothing was timed or a case
    // has no points.
    const auto times = bench::takeTurns(state, fast, reference);
    state.counters["fast ns"] = times.firstNs;
    state.counters["reference ns"] = times.secondNs;
    state.counters["ratio"] = times.firstNs > 0 ? times.secondNs / times.firstNs : 0;
    state.counters["ns/point"] = points > 0 ? times.firstNs / points : 0;
}

// ---- carving -------------------------------------------------------------------------

// The carve as written point by point: every mask bit read and every plan bit cleared alone.
void referenceCarve(BitmapVolume& plan, const BitmapVolume& mask, const Vector2& position) {
    const int hw = mask.width / 2, hh = mask.height / 2;
    // The mask's lower corner in the plan's own coordinates, its fraction cut off. With the plan's
    // lower bound at 0, an explosion at x = 360.25 gives 360.25 - 50 = 310.25, so column 310.
    const int dx = static_cast<int>(position.x() - hw - plan.lowerBound.x());
    const int dy = static_cast<int>(position.y() - hh - plan.lowerBound.y());
    // The overlap of mask and plan. With dx = -30 on a plan 720 wide, w is min(720, 71) - 0 = 71
    // and the mask is read from its column 30 on. Without an overlap w or h is zero or less and
    // the loops do nothing, so no index leaves either bitmap.
    const int h = std::min(plan.height, dy + mask.height) - std::max(dy, 0);
    const int w = std::min(plan.width, dx + mask.width) - std::max(dx, 0);
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const std::int64_t maskIndex = std::int64_t{std::max(-dx, 0) + i} * mask.height + std::max(-dy, 0) + j;
            if (BitVector::get(mask.pData.get(), maskIndex)) {
                BitVector::setFalse(plan.pData.get(),
                                    std::int64_t{std::max(dx, 0) + i} * plan.height + std::max(dy, 0) + j);
            }
        }
    }
}

void carveCase(benchmark::State& state, int width, int height) {
    World fastWorld(width, height), referenceWorld(width, height);  // each version carves its own
    const Vector2 at(width * 0.5f + 0.25f, height * 0.5f);
    fastWorld.world.processExplosion(0, at, Vector2());  // the first carve makes the private copy
    // Every turn carves the same place, so from the second on the bits are already clear. The
    // reference still reads each mask bit and clears the plan bit again, so its work stays the
    // same from turn to turn.
    const BitmapVolume& mask = *referenceWorld.world.registeredExplosion(0);
    compare(
        state, kMaskSide * kMaskSide,
        [&] {
            fastWorld.world.processExplosion(0, at, Vector2());
            benchmark::DoNotOptimize(fastWorld.plan->pData.get());
        },
        [&] {
            referenceCarve(*referenceWorld.plan, mask, at);
            benchmark::DoNotOptimize(referenceWorld.plan->pData.get());
        });
}

// ---- bullet against terrain ------------------------------------------------------------

// The hit search as a plain per-point walk: every sample looks its plan up afresh and tests
// the point against the spheres by true distance.
float referenceFlight(const SkarnelPhysicSystem& world, const OrbitBullet& shape) {
    // Returns the time of the last sample before the hit, not of the hit itself, so a bullet that
    // starts in contact gives 0. The result is -1 when the bullet falls below y = 0 or the step
    // limit is reached first.
    float t = 0, lastFree = 0;
    Vector2 sample;
    for (int step = 0; step < OrbitBullet::kMaxSearchSteps; ++step) {
        shape.getPos(sample, t);
        if (sample.y() < 0) return -1;
        for (const auto& sphere : world.mListSphere()) {
            // sRadius holds the squared radius, hence the root for a comparison with the true
            // distance.
            Vector2 offset = sample;
            offset.subtract(sphere->center);
            if (offset.length() < std::sqrt(sphere->sRadius)) return lastFree;
        }
        for (const auto& plan : world.mListPlan()) {
            // The point one unit below the sample is tested, so a bullet just above the surface
            // already counts as a hit.
            Vector2 below(sample.x(), sample.y() - 1);
            if (SkarnelPhysicSystem::isInsideVolumeWithBitMap(*plan, below)) return lastFree;
        }
        lastFree = t;
        t += OrbitBullet::kSearchStep;
    }
    return -1;
}

// The ground, four bodies and a shot, shared by the search and the replay cases. The world is
// given each body by reference while the vector still grows, so the bodies are held by pointer,
// which keeps their addresses unchanged.
struct Flight {
    World w{2000, 1000};
    std::vector<std::unique_ptr<GamePlayer>> bodies;
    Vector2 start{150, 700}, velocity{420, 260};
    Flight() {
        for (float x : {400.f, 900.f, 1300.f, 1700.f}) {
            bodies.push_back(std::make_unique<GamePlayer>(Vector2(x, 980), 12, 12, 60, true));
            w.world.addPlayer(*bodies.back());
        }
    }
};

void flightCase(benchmark::State& state) {
    Flight flight;
    OrbitBullet orbit;
    flight.w.world.setupOrbit(orbit, flight.start, flight.velocity, 1);
    // The reference walks this copy, since the fast version sets up the other orbit anew on each
    // of its turns.
    const OrbitBullet searched = orbit;
    compare(
        state, std::floor(searched.mDurationMove() / OrbitBullet::kSearchStep) + 1,
        [&] {
            flight.w.world.setupOrbit(orbit, flight.start, flight.velocity, 1);
            benchmark::DoNotOptimize(orbit.mDurationMove());
        },
        [&] { benchmark::DoNotOptimize(referenceFlight(flight.w.world, searched)); });
}

// ---- walking ---------------------------------------------------------------------------

// A walk that finds the ground near the foot by testing world points one by one: the target
// column from four rows above the foot down to five below, and the same around the columns
// four to each side for the slope.
float groundNear(const BitmapVolume& plan, float x, float fromY, float toY) {
    // Goes downward and includes both ends. The result is the first free height above the solid
    // point: with ground solid up to 499, a search from 503 down to 495 stops at 499 and gives
    // 500. A solid point right at fromY gives fromY + 1.
    for (float y = fromY; y >= toY; --y) {
        if (SkarnelPhysicSystem::isInsideVolumeWithBitMap(plan, Vector2(x, y))) return y + 1;
    }
    return -1;
}

// Returns 1 for a step taken, 0 when a wall blocks it and -1 when there is no plan or no ground
// within reach. The foot is changed only on 1.
int referenceStep(const SkarnelPhysicSystem& world, Vector2& foot, float direction) {
    const float x = foot.x() + direction;
    const BitmapVolume* plan = world.planContaining(Vector2(x, foot.y())).get();
    if (plan == nullptr) return -1;
    // A solid point four above the foot is a wall. Together with the search below, this lets one
    // step climb or drop at most 4: from a foot at 500, the new height lies between 496 and 504.
    if (SkarnelPhysicSystem::isInsideVolumeWithBitMap(*plan, Vector2(x, foot.y() + 4))) return 0;
    const float top = groundNear(*plan, x, foot.y() + 3, foot.y() - 5);
    if (top < 0) return -1;
    const float left = groundNear(*plan, x - 4, top + 9, top - 9);
    const float right = groundNear(*plan, x + 4, top + 9, top - 9);
    // The line from the right column to the left one, 8 apart: heights of 498 and 502 give (-8,
    // -4). The walk has no use for it, so DoNotOptimize keeps the compiler from dropping the work.
    Vector2 slope(-8, left - right);
    slope.normalize();
    foot.setYValue(x, top);
    benchmark::DoNotOptimize(slope);
    return 1;
}

void walkCase(benchmark::State& state) {
    World w(2000, 1000);
    const float startX = 600;
    // The foot starts one above the highest solid row of its column. Column 600 has 500 + 150 *
    // sin(3) = 521 solid rows, 0 to 520, so the foot starts at 521 and the body's centre 12
    // higher, at 533.
    float startY = 0;
    for (int row = 0; row < w.plan->height; ++row)
        if (w.plan->solid(static_cast<int>(startX), row)) startY = float(row + 1);
    GamePlayer body(Vector2(startX, startY + 12), 12, 12, 60, true);
    body.setFootPosition(Vector2(startX, startY));
    w.world.addPlayer(body);
    int steps = 0;  // steps walked (300 unless the ground stopped the walk)
    // Puts the foot and the current plan back first, so that each turn walks the same stretch. A
    // step that breaks off the loop is not counted in steps.
    const auto fast = [&] {
        steps = 0;
        body.setFootPosition(Vector2(startX, startY));
        body.setMCurrentPlan(w.plan);
        for (int step = 0; step < 300; ++step, ++steps) {
            if (w.world.move(body, 1) != 1) break;
            w.world.setUpdirection(body);
            body.refreshPositionCenter();
        }
        benchmark::DoNotOptimize(body.mPosition());
    };
    // Walked once before the measurement, because compare takes the number of steps by value and
    // it would still be 0.
    fast();
    compare(state, steps, fast, [&] {
        Vector2 foot(startX, startY);
        for (int step = 0; step < 300; ++step)
            if (referenceStep(w.world, foot, 1) != 1) break;
        benchmark::DoNotOptimize(foot);
    });
}

// ---- crater blend ----------------------------------------------------------------------

MutablePicture picture(int width, int height, std::uint32_t (*colour)(int, int)) {
    MutablePicture result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) result.setPixel(x, y, colour(x, y));
    result.apply();
    return result;
}

// Rows up to 400 are empty, the rest opaque. The lowest byte runs from c0 to cf along x, with no
// carry into the next one.
std::uint32_t terrainColour(int x, int y) { return y > 400 ? 0xff3080c0u + std::uint32_t(x & 15) : 0; }
std::uint32_t craterColour(int x, int y) { return 0x80202020u; }
// Three bands around (100, 100): a lowest byte of 255 nearer than 80, of 64 nearer than 100, and 0
// beyond. The blend thus has pixels to erase, to fade and to leave at their alpha.
std::uint32_t craterMask(int x, int y) {
    const int d = (x - 100) * (x - 100) + (y - 100) * (y - 100);
    return d < 80 * 80 ? 0xff0000ffu : d < 100 * 100 ? 0x00000040u : 0;
}

// The blend pixel by pixel through single-pixel reads and writes, uploading once at the end.
void referenceBlend(const MutablePicture& source, MutablePicture& destination, const MutablePicture& mask,
                    int atX, int atY) {
    for (int x = 0; x < source.width(); ++x) {
        for (int y = 0; y < source.height(); ++y) {
            const int dx = atX + x, dy = atY + y;
            // Parts of the crater beyond the picture's edge are skipped, and so are empty terrain
            // pixels below, so the crater never paints into the air.
            if (!destination.contains(dx, dy)) continue;
            const std::uint32_t d = Bitmap::getColorOfImage(&destination, dx, dy);
            if ((d >> 24) == 0) continue;
            // The mask's red is taken off the terrain's alpha: 255 with a red of 64 leaves 191,
            // with a red of 255 nothing. At zero or less the whole pixel becomes 0, its colour
            // too.
            const int a = int(d >> 24) - int(Bitmap::getRedColorOfImage(&mask, x, y));
            std::uint32_t out = 0;
            if (a > 0) {
                const std::uint32_t s = Bitmap::getColorOfImage(&source, x, y);
                const int sa = int(s >> 24);
                for (int shift : {0, 8, 16}) {
                    // The crater's alpha weighs the two colours: with 128, the terrain counts 127
                    // and the crater 128 parts of 255. It does not enter the resulting alpha,
                    // which is a alone.
                    const int c = BitmapProcessing::mul255(int((d >> shift) & 0xff), 255 - sa) +
                                  BitmapProcessing::mul255(int((s >> shift) & 0xff), sa);
                    out |= std::uint32_t(c & 0xff) << shift;
                }
                out |= std::uint32_t(a) << 24;
            }
            Bitmap::setColorForImage(&destination, dx, dy, out);
        }
    }
    destination.apply();
}

void blendCase(benchmark::State& state) {
    // Each version blends into its own terrain, and the changes add up over the turns: where the
    // mask's red is 64, the alpha goes 255, 191, 127, 63 and then 0. As both get the same number
    // of turns, they meet the same states.
    MutablePicture fastTerrain = picture(2000, 1000, terrainColour);
    MutablePicture referenceTerrain = picture(2000, 1000, terrainColour);
    const MutablePicture crater = picture(kMaskSide, kMaskSide, craterColour);
    const MutablePicture mask = picture(kMaskSide, kMaskSide, craterMask);
    compare(
        state, kMaskSide * kMaskSide,
        [&] {
            BitmapProcessing::blendBitmap(&crater, &fastTerrain, &mask, 900, 380);
            benchmark::DoNotOptimize(fastTerrain.bytes());
        },
        [&] {
            referenceBlend(crater, referenceTerrain, mask, 900, 380);
            benchmark::DoNotOptimize(referenceTerrain.bytes());
        });
}

// ---- one shot replayed -------------------------------------------------------------------

// A server shot as the client replays it: trajectory set-up with the server's start and
// velocity, the carve at the explosion point, the flight frame by frame for the server's
// flight time, then the crater blended into the terrain picture.
void shotReplay(benchmark::State& state) {
    Flight flight;
    MutablePicture terrain = picture(2000, 1000, terrainColour);
    const MutablePicture crater = picture(kMaskSide, kMaskSide, craterColour);
    const MutablePicture mask = picture(kMaskSide, kMaskSide, craterMask);
    OrbitBullet orbit;
    flight.w.world.setupOrbit(orbit, flight.start, flight.velocity, 1);
    // The flight time and the explosion point are taken while the ground is still whole. Once the
    // crater is carved, a new search could pass through the place of the hit.
    const float serverDuration = orbit.mDurationMove();
    Vector2 explosion;
    flight.w.world.getCollisionPos(orbit, &explosion, nullptr);
    flight.w.world.processExplosion(0, explosion, Vector2());  // private copy made once
    int frames = 0;
    for (auto _ : state) {
        flight.w.world.setupOrbit(orbit, flight.start, flight.velocity, 1);
        // Must follow setupOrbit, which searches the ground already carved and so may end the
        // flight at another time. Each replay then has the same length.
        orbit.setMDurationMove(serverDuration);
        flight.w.world.processExplosion(0, explosion, Vector2());
        Vector2 position;
        // Counted anew in each replay, so the counter reports the frames of one flight and not
        // their sum.
        frames = 0;
        while (flight.w.world.getNextPos(orbit, &position, 1.0f / 60)) ++frames;
        // The picture's rows run downward while the world's y runs upward, so y is turned over
        // before half the crater is taken off: an explosion at (900, 520) puts the corner at (850,
        // 430).
        BitmapProcessing::blendBitmap(&crater, &terrain, &mask, static_cast<int>(explosion.x() - kMaskSide / 2),
                                      static_cast<int>(1000 - explosion.y() - kMaskSide / 2));
        benchmark::DoNotOptimize(terrain.bytes());
    }
    state.counters["frames"] = frames;
}

}  // namespace
}  // namespace tavix

int main(int argc, char** argv) {
    using namespace tavix;
    // The cases are registered here by hand, which allows names with spaces and one carve case at
    // two sizes. This has to come before RunSpecifiedBenchmarks, which runs what is registered by
    // then.
    benchmark::RegisterBenchmark("carve 101 into 720x720", [](benchmark::State& s) { carveCase(s, 720, 720); });
    benchmark::RegisterBenchmark("carve 101 into 2000x1000", [](benchmark::State& s) { carveCase(s, 2000, 1000); });
    benchmark::RegisterBenchmark("bullet flight hit search", flightCase);
    // 300 is the most a walk takes; the time per point is divided by the steps really walked.
    benchmark::RegisterBenchmark("walk 300 steps", walkCase);
    benchmark::RegisterBenchmark("crater blend 101 in 128 tiles", blendCase);
    benchmark::RegisterBenchmark("shot replay (search, carve, flight, blend)", shotReplay);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
