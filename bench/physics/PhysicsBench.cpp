// Terrain physics benchmarks. Each case runs the client's code ("fast") and a plain per-point
// reference written here ("reference"); the summary prints the ratio and ns per point.

#include "physics/BitVector.h"
#include "physics/Bitmap.h"
#include "physics/BitmapProcessing.h"
#include "physics/CollisionMapFile.h"
#include "physics/SkarnelPhysicSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace tavix {
namespace {

constexpr int kMaskSide = 201;

// Rolling ground filling about the lower half of the plan, with small bumps on every column.
BitData roughGround(int width, int height) {
    BitData bits = BitVector::allocate(std::int64_t{width} * height);
    for (int column = 0; column < width; ++column) {
        const int ground = static_cast<int>(height * 0.5 + height * 0.15 * std::sin(column * 0.005) +
                                            ((column * 7919) % 3));
        for (int row = 0; row < ground && row < height; ++row) {
            BitVector::setTrue(bits.get(), std::int64_t{column} * height + row);
        }
    }
    return bits;
}

BitData roundMask() {
    const std::filesystem::path bundled = std::filesystem::path(TAVIX_BUNDLE_DIR) / "alphamap.bin";
    if (auto mask = CollisionMapFile::load(bundled); mask && mask->width == kMaskSide) {
        return mask->bits;
    }
    BitData bits = BitVector::allocate(kMaskSide * kMaskSide);
    for (int x = 0; x < kMaskSide; ++x)
        for (int y = 0; y < kMaskSide; ++y)
            if ((x - 100) * (x - 100) + (y - 100) * (y - 100) <= 100 * 100)
                BitVector::setTrue(bits.get(), x * kMaskSide + y);
    return bits;
}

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

// ---- carving -------------------------------------------------------------------------

// The carve as written point by point: every mask bit read and every plan bit cleared alone.
void referenceCarve(BitmapVolume& plan, const BitmapVolume& mask, const Vector2& position) {
    const int hw = mask.width / 2, hh = mask.height / 2;
    const int dx = static_cast<int>(position.x() - hw - plan.lowerBound.x());
    const int dy = static_cast<int>(position.y() - hh - plan.lowerBound.y());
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

void carveCase(benchmark::State& state, int width, int height, bool fast) {
    World w(width, height);
    const Vector2 at(width * 0.5f + 0.25f, height * 0.5f);
    w.world.processExplosionPositionCenter(0, at, Vector2());  // the first carve makes the private copy
    const BitmapVolume& mask = *w.world.registeredExplosion(0);
    for (auto _ : state) {
        if (fast) {
            w.world.processExplosionPositionCenter(0, at, Vector2());
        } else {
            referenceCarve(*w.plan, mask, at);
        }
        benchmark::DoNotOptimize(w.plan->pData.get());
    }
    state.counters["points"] = kMaskSide * kMaskSide;
}

// ---- bullet against terrain ------------------------------------------------------------

// The hit search as a plain per-point walk: every sample looks its plan up afresh and tests
// the point against the spheres by true distance.
float referenceFlight(const SkarnelPhysicSystem& world, const OrbitBullet& shape) {
    float t = 0, lastFree = 0;
    Vector2 sample;
    for (int step = 0; step < OrbitBullet::kMaxSearchSteps; ++step) {
        shape.getPos(sample, t);
        if (sample.y() < 0) return -1;
        for (const auto& sphere : world.mListSphere()) {
            Vector2 offset = sample;
            offset.subtract(sphere->center);
            if (offset.length() < std::sqrt(sphere->sRadius)) return lastFree;
        }
        for (const auto& plan : world.mListPlan()) {
            Vector2 below(sample.x(), sample.y() - 1);
            if (SkarnelPhysicSystem::isInsideVolumeWithBitMap(*plan, below)) return lastFree;
        }
        lastFree = t;
        t += OrbitBullet::kSearchStep;
    }
    return -1;
}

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

void flightCase(benchmark::State& state, bool fast) {
    Flight flight;
    OrbitBullet orbit;
    flight.w.world.setupOrbit(orbit, flight.start, flight.velocity, 1);
    const float duration = orbit.mDurationMove();
    for (auto _ : state) {
        if (fast) {
            flight.w.world.setupOrbit(orbit, flight.start, flight.velocity, 1);
            benchmark::DoNotOptimize(orbit.mDurationMove());
        } else {
            benchmark::DoNotOptimize(referenceFlight(flight.w.world, orbit));
        }
    }
    state.counters["points"] = std::floor(duration / OrbitBullet::kSearchStep) + 1;
}

// ---- walking ---------------------------------------------------------------------------

// A walk that finds the ground near the foot by testing world points one by one: the target
// column from four rows above the foot down to five below, and the same around the columns
// four to each side for the slope.
float groundNear(const BitmapVolume& plan, float x, float fromY, float toY) {
    for (float y = fromY; y >= toY; --y) {
        if (SkarnelPhysicSystem::isInsideVolumeWithBitMap(plan, Vector2(x, y))) return y + 1;
    }
    return -1;
}

int referenceStep(const SkarnelPhysicSystem& world, Vector2& foot, float direction) {
    const float x = foot.x() + direction;
    const BitmapVolume* plan = world.planContaining(Vector2(x, foot.y())).get();
    if (plan == nullptr) return -1;
    if (SkarnelPhysicSystem::isInsideVolumeWithBitMap(*plan, Vector2(x, foot.y() + 4))) return 0;
    const float top = groundNear(*plan, x, foot.y() + 3, foot.y() - 5);
    if (top < 0) return -1;
    const float left = groundNear(*plan, x - 4, top + 9, top - 9);
    const float right = groundNear(*plan, x + 4, top + 9, top - 9);
    Vector2 slope(-8, left - right);
    slope.normalize();
    foot.setYValue(x, top);
    benchmark::DoNotOptimize(slope);
    return 1;
}

void walkCase(benchmark::State& state, bool fast) {
    World w(2000, 1000);
    const float startX = 600;
    float startY = 0;
    for (int row = 0; row < w.plan->height; ++row)
        if (w.plan->solid(static_cast<int>(startX), row)) startY = float(row + 1);
    GamePlayer body(Vector2(startX, startY + 12), 12, 12, 60, true);
    body.setFootPosition(Vector2(startX, startY));
    w.world.addPlayer(body);
    int steps = 0;
    for (auto _ : state) {
        steps = 0;
        if (fast) {
            body.setFootPosition(Vector2(startX, startY));
            body.setMCurrentPlan(w.plan);
            for (int step = 0; step < 300; ++step, ++steps) {
                if (w.world.move(body, 1) != 1) break;
                w.world.setUpdirection(body);
                body.refreshPositionCenter();
            }
            benchmark::DoNotOptimize(body.mPosition());
        } else {
            Vector2 foot(startX, startY);
            for (int step = 0; step < 300; ++step, ++steps) {
                if (referenceStep(w.world, foot, 1) != 1) break;
            }
            benchmark::DoNotOptimize(foot);
        }
    }
    state.counters["points"] = steps;  // steps walked (300 unless the ground stopped the walk)
}

// ---- crater blend ----------------------------------------------------------------------

MutablePicture picture(int width, int height, std::uint32_t (*colour)(int, int)) {
    MutablePicture result(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) result.setPixel(x, y, colour(x, y));
    result.apply();
    return result;
}

std::uint32_t terrainColour(int x, int y) { return y > 400 ? 0xff3080c0u + std::uint32_t(x & 15) : 0; }
std::uint32_t craterColour(int x, int y) { return 0x80202020u; }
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
            if (!destination.contains(dx, dy)) continue;
            const std::uint32_t d = Bitmap::getColorOfImage(&destination, dx, dy);
            if ((d >> 24) == 0) continue;
            const int a = int(d >> 24) - int(Bitmap::getRedColorOfImage(&mask, x, y));
            std::uint32_t out = 0;
            if (a > 0) {
                const std::uint32_t s = Bitmap::getColorOfImage(&source, x, y);
                const int sa = int(s >> 24);
                for (int shift : {0, 8, 16}) {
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

void blendCase(benchmark::State& state, bool fast) {
    MutablePicture terrain = picture(2000, 1000, terrainColour);
    const MutablePicture crater = picture(kMaskSide, kMaskSide, craterColour);
    const MutablePicture mask = picture(kMaskSide, kMaskSide, craterMask);
    for (auto _ : state) {
        if (fast) {
            BitmapProcessing::blendBitmap(&crater, &terrain, &mask, 900, 380);
        } else {
            referenceBlend(crater, terrain, mask, 900, 380);
        }
        benchmark::DoNotOptimize(terrain.bytes());
    }
    state.counters["points"] = kMaskSide * kMaskSide;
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
    const float serverDuration = orbit.mDurationMove();
    Vector2 explosion;
    flight.w.world.getCollisionPos(orbit, &explosion, nullptr);
    flight.w.world.processExplosionPositionCenter(0, explosion, Vector2());  // private copy made once
    int frames = 0;
    for (auto _ : state) {
        flight.w.world.setupOrbit(orbit, flight.start, flight.velocity, 1);
        orbit.setMDurationMove(serverDuration);
        flight.w.world.processExplosionPositionCenter(0, explosion, Vector2());
        Vector2 position;
        frames = 0;
        while (flight.w.world.getNextPos(orbit, &position, 1.0f / 60)) ++frames;
        BitmapProcessing::blendBitmap(&crater, &terrain, &mask, static_cast<int>(explosion.x() - kMaskSide / 2),
                                      static_cast<int>(1000 - explosion.y() - kMaskSide / 2));
        benchmark::DoNotOptimize(terrain.bytes());
    }
    state.counters["frames"] = frames;
}

// ---- ratios -----------------------------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double ns = run.real_accumulated_time * 1e9 / double(run.iterations);
            const auto points = run.counters.find("points");
            results_[run.benchmark_name()] = {ns, points == run.counters.end() ? 1.0 : double(points->second)};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-34s %12s %12s %10s %12s\n", "case", "fast ns", "reference ns", "ratio", "ns/point");
        for (const auto& [name, result] : results_) {
            const auto slash = name.rfind("/fast");
            if (slash == std::string::npos) continue;
            const auto reference = results_.find(name.substr(0, slash) + "/reference");
            if (reference == results_.end()) continue;
            std::printf("%-34s %12.0f %12.0f %9.1fx %12.3f\n", name.substr(0, slash).c_str(), result.ns,
                        reference->second.ns, reference->second.ns / result.ns, result.ns / result.points);
        }
        for (const auto& [name, result] : results_) {
            if (name.find('/') == std::string::npos) std::printf("%-34s %12.0f ns\n", name.c_str(), result.ns);
        }
    }

private:
    struct Result { double ns; double points; };
    std::map<std::string, Result> results_;
};

}  // namespace
}  // namespace tavix

int main(int argc, char** argv) {
    using namespace tavix;
    for (bool fast : {false, true}) {
        const std::string kind = fast ? "/fast" : "/reference";
        benchmark::RegisterBenchmark(("carve 201 into 720x720" + kind).c_str(),
                                     [fast](benchmark::State& s) { carveCase(s, 720, 720, fast); });
        benchmark::RegisterBenchmark(("carve 201 into 2000x1000" + kind).c_str(),
                                     [fast](benchmark::State& s) { carveCase(s, 2000, 1000, fast); });
        benchmark::RegisterBenchmark(("bullet flight hit search" + kind).c_str(),
                                     [fast](benchmark::State& s) { flightCase(s, fast); });
        benchmark::RegisterBenchmark(("walk 300 steps" + kind).c_str(),
                                     [fast](benchmark::State& s) { walkCase(s, fast); });
        benchmark::RegisterBenchmark(("crater blend 201 in 128 tiles" + kind).c_str(),
                                     [fast](benchmark::State& s) { blendCase(s, fast); });
    }
    benchmark::RegisterBenchmark("shot replay (search, carve, flight, blend)", shotReplay);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
