// Battle units on the headless engine: one whole replayed shot with its units (two bullets'
// flights, explosions, carves, crater blends, the changed rectangles of the terrain texture
// uploaded) on a 2000 x 1000 map, and one drawn battle frame with four fighters, two bullets
// in flight and their particles on a 720 x 720 map (software renderer, 480 x 320), alone and
// over its map's backdrop under the HUD; the same on the stand-in's Sky Islands in windows of
// 1280 x 800 and 1920 x 1080 pixels. The terrain's picture read as the battle waits for it, for
// the place it was asked for before and as it is now.

#include "TakeTurns.h"
#include "battle/BackGroundLayer.h"
#include "battle/HUDLayer.h"
#include "core/ObjectRegistry.h"
#include "core/resources/ResourceCache.h"
#include "physics/CollisionMapFile.h"
#include "physics/PhysicsWorld.h"
#include "physics/ScaledPicture.h"
#include "physics/UnitMap.h"
#include "physics/units/UnitBullet.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tavix {
namespace {

constexpr float kFrame = 1.0f / 60;

// A folder of the run's own (data root, map files), removed when the run ends.
std::filesystem::path runFolder() {
    static const struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("tavix-units-bench-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    } folder;
    return folder.path;
}

const std::filesystem::path kStandinResources = std::filesystem::path(TAVIX_BUNDLE_DIR).parent_path() / "tools/standin/resources";

// The engine, a data root and the fighters' figure parts as the stand-in's resource host
// serves them; once per run.
void prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::DirectorOptions options;
    options.headless = true;
    platform::Director::instance().start(options);
    platform::Paths::setRoot(runFolder() / "root");
    const auto& resources = kStandinResources;
    const auto folder = ResourceCache::getResourceFolder();
    std::filesystem::create_directories(folder);
    std::vector<std::string> links;
    for (int item : {-6, -7, -1, -2, -3, -4, 81, 35, 63, 13}) {
        for (auto [kind, suffix] : {std::pair{"character1", "png"}, {"text1", "txt"}}) {
            const std::string link = "http://bench/r/" + std::string(kind) + "/" + std::to_string(item) + "." + suffix;
            std::filesystem::copy_file(resources / kind / (std::to_string(item) + "." + suffix),
                                       folder / ResourceCache::cacheName(link), std::filesystem::copy_options::overwrite_existing);
            links.push_back(link);
        }
    }
    ResourceCache::appendResourceLink("ITEM", "http://bench/r/", links);
    ResourceCache::setResourceFolderContents();
}

// A picture of the stand-in's resources (its path in them) downloaded: a file of the caches
// folder, as the battle's backdrop reads its pictures.
std::string downloaded(const std::string& file) {
    prepare();
    std::string name = "standin-" + file;
    std::replace(name.begin(), name.end(), '/', '-');
    const auto path = ResourceCache::getResourceFolder() / name;
    std::filesystem::copy_file(kStandinResources / file, path, std::filesystem::copy_options::overwrite_existing);
    return path.string();
}

// Rolling ground over the lower half, and its picture: earth below a grass edge, clear sky.
CollisionMap rollingGroundMap(int width, int height) {
    CollisionMap map{width, height, BitVector::allocate(std::int64_t{width} * height)};
    for (int x = 0; x < width; ++x) {
        const int top = int(height * 0.45 + height * 0.1 * std::sin(x * 0.01));
        for (int y = 0; y < top; ++y) BitVector::setTrue(map.bits.get(), std::int64_t{x} * height + y);
    }
    return map;
}

std::shared_ptr<MutablePicture> groundPicture(const CollisionMap& map) {
    std::vector<std::uint8_t> rgba(std::size_t(map.width) * std::size_t(map.height) * 4);
    for (int x = 0; x < map.width; ++x)
        for (int y = 0; y < map.height; ++y) {
            if (!BitVector::get(map.bits.get(), std::int64_t{x} * map.height + y)) continue;
            std::uint8_t* p = rgba.data() + (std::size_t(map.height - 1 - y) * std::size_t(map.width) + std::size_t(x)) * 4;
            p[0] = 120, p[1] = std::uint8_t(80 + (x + y) % 40), p[2] = 40, p[3] = 255;
        }
    return std::make_shared<MutablePicture>(map.width, map.height, std::move(rgba));
}

// The ground a battle stands on: its collision map and file, its picture and where it lies on
// the map.
struct Ground {
    CollisionMap bits;
    std::filesystem::path file;
    std::shared_ptr<MutablePicture> picture;
    Vector2 at;

    // The height of the ground's top at x (map points), its lowest row where none lies there.
    float topAt(float x) const {
        const int column = std::clamp(int(x - at.x()), 0, bits.width - 1);
        int top = bits.height;
        while (top > 0 && !BitVector::get(bits.bits.get(), std::int64_t{column} * bits.height + top - 1)) --top;
        return at.y() + float(top);
    }
};

// A rolling ground of the given size over the whole map.
Ground rollingGround(int width, int height) {
    CollisionMap ground = rollingGroundMap(width, height);
    const auto file = runFolder() / ("map-" + std::to_string(width) + ".bin");
    const auto bytes = CollisionMapFile::encode(ground.width, ground.height, ground.bits.get());
    platform::Files::writeAtomically(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    auto picture = groundPicture(ground);
    return {std::move(ground), file, std::move(picture), Vector2()};
}

// The stand-in's Sky Islands (1600 x 900 points, the largest map in use): its terrain layer,
// 1600 x 560 points at 60 up, and its sky and middle plan.
Ground skyIslands() {
    const auto file = kStandinResources / "object/-18.bin";
    auto bits = CollisionMapFile::load(file);
    if (!bits) return {};
    return {std::move(*bits), file, readPicture((kStandinResources / "object/18.png").string()), Vector2(0, 60)};
}

struct Battle {
    std::shared_ptr<platform::Scene> scene = platform::Scene::create();
    platform::Node::Ptr layer = platform::Node::create();
    std::shared_ptr<UnitMap> map;
    std::shared_ptr<MutablePicture> picture;
    std::vector<std::uint8_t> cleanPicture;

    Battle(int width, int height) : Battle(rollingGround(width, height)) {}
    explicit Battle(const Ground& ground) {
        prepare();
        platform::Director::instance().reset();
        ObjectRegistry::reset();
        SkarnelPhysicSystem& world = *physicsWorld();
        world.reset();
        world.cleanRegistry();
        auto mask = CollisionMapFile::loadFromBundle("alphamap.bin");
        if (!mask) {
            mask = CollisionMap{101, 101, BitVector::allocate(101 * 101)};  // as the bundle's
            for (int x = 0; x < 101; ++x)
                for (int y = 0; y < 101; ++y)
                    if ((x - 50) * (x - 50) + (y - 50) * (y - 50) <= 2500) BitVector::setTrue(mask->bits.get(), x * 101 + y);
        }
        world.registerExplosion(mask->bits, mask->width, mask->height);
        for (const char* sheet : {"FireBullet.plist", "WaterBullet.plist", "PoisonBullet.plist", "wind.plist", "FireHit.plist",
                                  "WaterHit.plist", "PoisonHit.plist", "EarthHit.plist", "explosionSprite.plist"})
            platform::SpriteFrameCache::addSpriteFramesWithFile(sheet);  // as the battle's set-up loads them
        picture = ground.picture;
        cleanPicture.assign(picture->bytes(), picture->bytes() + std::size_t(picture->width()) * std::size_t(picture->height()) * 4);
        UnitMap::setPictureLoader([this](const std::string&) { return picture; });
        map = UnitMap::create(ground.at, "ground.png", ground.file);
        map->initPhysicMap(world);
        UnitMap::setPictureLoader({});
        layer->addChild(map);
        scene->addChild(layer);
        platform::Director::instance().runWithScene(scene);
        platform::Director::instance().drawFrame();
    }

    UnitBullet::Ptr bullet(int element, int delay, Vector2 from, Vector2 velocity, float duration, Vector2 explosion) {
        auto made = UnitBullet::create(1, explosion.x(), explosion.y(), 0, {map}, {2, 40}, delay, from.x(), from.y(),
                                       velocity.x(), velocity.y(), duration, map->contentWidth(), map->contentHeight(), 1.0f);
        made->setIsExplosion(true);
        made->setCanExplosion(true);
        made->setBulletEffectType(element);
        layer->addChild(made);
        return made;
    }
};

// The shot of the server: both bullets from (300, 700) landing on the ground at x = 1000.
void BM_ShotReplayWithUnits(benchmark::State& state) {
    Battle battle(2000, 1000);
    SkarnelPhysicSystem& world = *physicsWorld();
    const float groundAt1000 = float(int(1000 * 0.45 + 1000 * 0.1 * std::sin(1000 * 0.01)));
    const float duration = 2.0f;
    const Vector2 from(300, 700);
    const Vector2 velocity(350, (groundAt1000 - 700 + 100 * duration * duration) / duration);
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(battle.picture->mutableBytes(), battle.cleanPicture.data(), battle.cleanPicture.size());
        world.reset();
        world.addPlan(0, Vector2(), Vector2(1000, 500));  // the uncarved terrain again
        state.ResumeTiming();
        std::vector<UnitBullet::Ptr> bullets{battle.bullet(101, 31, from, velocity, duration, Vector2(1000, groundAt1000)),
                                             battle.bullet(0, 91, from, velocity, duration, Vector2(1000, groundAt1000))};
        frames = 0;
        // The fire replay's frame: each bullet steps; an arrival ends the frame's bullets.
        while (!bullets.empty()) {
            platform::Director::instance().tick();
            for (const auto& shot : bullets) {
                shot->update(kFrame);
                if (shot->isFinishMove()) {
                    shot->setIsFinishMove(false);
                    break;
                }
                shot->shot();
            }
            for (auto it = bullets.begin(); it != bullets.end(); ++it) {
                if ((*it)->isEnd()) {
                    (*it)->removeFromParent();
                    bullets.erase(it);
                    break;
                }
            }
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    state.counters["uploads"] = battle.picture->applyCount() / double(state.iterations());
}

// Four fighters and two bullets crossing the sky with their trails, the bullets sent again as
// they land; frame() steps them and draws the scene. By default on the 720 x 720 map, the view
// 120 points in and 200 up.
struct Skirmish {
    Battle battle;
    std::vector<UnitCharacter::Ptr> fighters;
    std::vector<UnitBullet::Ptr> bullets;

    float bulletsAt = 470;  // the height the bullets cross at (map points)

    Skirmish() : Skirmish(rollingGround(720, 720), {-120, -200}, {150, 290, 430, 570}) {}
    // The fighters stand on the ground at the given x (map points); the layer is at `view`.
    Skirmish(const Ground& ground, platform::Point view, std::array<float, 4> fightersAt, float bulletsHeight = 470)
        : battle(ground), bulletsAt(bulletsHeight) {
        physicsWorld()->setWind(Vector2(0, 200));  // gravity cancelled: the bullets cross slowly and stay up
        battle.layer->setPosition(view);
        for (int i = 0; i < 4; ++i) {
            const float x = fightersAt[std::size_t(i)];
            auto fighter = UnitCharacter::initwithPlayerID(i + 1, Vector2(x, ground.topAt(x) + 20), 12, 12, true);
            fighter->player().setHeal(300);
            fighter->player().setStrength(60);
            fighter->setElementType(101 + i);
            fighter->initShooter(i == 3 ? "0" : "1_0_81_1_35_2_63_3_13");
            fighter->addPlayerToMap();
            battle.layer->addChild(fighter);
            fighters.push_back(fighter);
        }
    }
    // Until the fighters have landed and the trails are full, and one fighter is hurt.
    void settle() {
        for (int i = 0; i < 120; ++i) frame();
        fighters[1]->damdage(40, false);
    }
    void frame() {
        for (const auto& fighter : fighters) fighter->update(kFrame);
        while (bullets.size() < 2) {
            const float y = bulletsAt - 40.0f * float(bullets.size());
            bullets.push_back(battle.bullet(101 + int(bullets.size()), 1, Vector2(130, y), Vector2(8, 0), 50, Vector2(600, 300)));
        }
        for (const auto& shot : bullets) {
            shot->update(kFrame);
            if (!shot->isFinishMove()) shot->shot();
        }
        std::erase_if(bullets, [](const UnitBullet::Ptr& shot) {
            if (!shot->isFinishMove()) return false;
            shot->removeFromParent();
            return true;
        });
        platform::Director::instance().drawFrame();
    }
};

void screenshotIfAsked(const char* variable) {
    if (const char* shot = std::getenv(variable)) platform::Director::instance().saveScreenshot(shot);
}

// Four fighters, two bullets crossing the sky with their trails, drawn every frame.
void BM_BattleFrame(benchmark::State& state) {
    Skirmish skirmish;
    skirmish.settle();
    screenshotIfAsked("TAVIX_BENCH_SCREENSHOT");
    for (auto _ : state) skirmish.frame();
    state.counters["fighters"] = double(skirmish.fighters.size());
}

// Every sprite of the tree draws its picture scaled in every frame, as all did before.
void scaleEveryFrame(platform::Node& node) {
    if (auto* sprite = dynamic_cast<platform::Sprite*>(&node)) sprite->setKeepsScaledCopy(false);
    for (const auto& child : node.getChildren()) scaleEveryFrame(*child);
}

// The backdrop as it was drawn before: both pictures stretched over the screen in every frame,
// blended.
platform::Node::Ptr backdropScaledEveryFrame(const std::string& sky, const std::string& middle) {
    auto backdrop = platform::Node::create();
    for (const auto& file : {sky, middle}) {
        auto sprite = platform::Sprite::create(file);
        const platform::Size picture = sprite->getContentSize();
        sprite->setScaleX(platform::kScreenWidth / picture.width);
        sprite->setScaleY(platform::kScreenHeight / picture.height);
        sprite->setAnchorPoint({0, 0});
        backdrop->addChild(sprite);
    }
    return backdrop;
}

// The battle frame of BM_BattleFrame over its map's backdrop (the stand-in's Green Valley: its
// sky, 960 x 640 without an alpha channel, and its middle plan, 960 x 640 with one) and under the
// HUD, its CPU time on this thread, drawn two ways taking turns in one loop: as the battle draws
// it (BackGroundLayer: both pictures scaled to the screen once, the sky drawn without blending;
// the HUD's pictures scaled once) and as it was drawn before (every picture scaled in every
// frame, blended), BM_BattleFrame's skirmish alike. TAVIX_BENCH_SCREENSHOT_NOW and _BEFORE name
// PNG files for one frame drawn both ways.
void BM_BattleFrameOverItsBackdrop(benchmark::State& state) {
    Skirmish skirmish;
    const std::string sky = downloaded("map/1.png"), middle = downloaded("object/7.png");
    struct Looks {
        platform::Node::Ptr backdrop, hud;
        void show(bool shown) const {
            backdrop->setVisible(shown);
            hud->setVisible(shown);
        }
    };
    const Looks now{battle::BackGroundLayer::createWithPictures(sky, middle),
                    battle::HUDLayer::initAt({0, 0}, battle::HUDLayer::kSize)};
    const Looks before{backdropScaledEveryFrame(sky, middle), battle::HUDLayer::initAt({0, 0}, battle::HUDLayer::kSize)};
    scaleEveryFrame(*before.hud);
    auto& scene = *skirmish.battle.scene;
    for (const Looks* looks : {&now, &before}) {
        scene.addChild(looks->backdrop, -1);
        scene.addChild(looks->hud, 1);
    }
    skirmish.settle();
    const auto frameOf = [&](const Looks& shown, const Looks& hidden) {
        hidden.show(false);
        shown.show(true);
        skirmish.frame();
    };
    frameOf(now, before);
    screenshotIfAsked("TAVIX_BENCH_SCREENSHOT_NOW");
    now.show(false);  // the same frame drawn again, the old way
    before.show(true);
    screenshotIfAsked("TAVIX_BENCH_SCREENSHOT_BEFORE");
    const auto times = bench::takeTurns<bench::ThreadCpuClock>(
        state, [&] { frameOf(now, before); }, [&] { frameOf(before, now); });
    state.counters["now_ms"] = times.firstNs / 1e6;
    state.counters["before_ms"] = times.secondNs / 1e6;
    state.counters["before_per_now"] = times.firstNs > 0 ? times.secondNs / times.firstNs : 0;
}

// The skirmish's frames, their CPU time on this thread, drawn two ways taking turns in one loop:
// as the renderer draws them now and with every picture handed to SDL as it is given, as it drew
// before. TAVIX_BENCH_SCREENSHOT_NOW and _BEFORE name PNG files for one frame drawn both ways.
void drawNowAndAsGiven(benchmark::State& state, Skirmish& skirmish) {
    auto& director = platform::Director::instance();
    const auto frameOf = [&](bool asGiven) {
        director.setDrawsEveryPictureAsGiven(asGiven);
        skirmish.frame();
    };
    frameOf(false);
    screenshotIfAsked("TAVIX_BENCH_SCREENSHOT_NOW");
    director.setDrawsEveryPictureAsGiven(true);  // the same frame drawn again, as before
    screenshotIfAsked("TAVIX_BENCH_SCREENSHOT_BEFORE");
    const auto times = bench::takeTurns<bench::ThreadCpuClock>(
        state, [&] { frameOf(false); }, [&] { frameOf(true); });
    director.setDrawsEveryPictureAsGiven(false);
    state.counters["now_ms"] = times.firstNs / 1e6;
    state.counters["before_ms"] = times.secondNs / 1e6;
    state.counters["before_per_now"] = times.firstNs > 0 ? times.secondNs / times.firstNs : 0;
}

// The battle frame of BM_BattleFrameOverItsBackdrop at the own turn, the HUD's controls shown
// (its left walk button a mirrored picture, the fire button's ring turning, the own turn's banner
// parked off the screen) and its chat's views on the screen's overlay, parked off the screen until
// the chat opens, and a fifth fighter out of view on the right; drawn now and as before
// (drawNowAndAsGiven): now a picture wholly outside the drawing area left out and the mirrored
// button drawn plain from its copy made mirrored, before every picture to SDL and the copy
// mirrored in each draw.
void BM_BattleFrameAtTheOwnTurnNowAndBefore(benchmark::State& state) {
    Skirmish skirmish;
    platform::ui::Window::install();  // the overlay the HUD lays its views on
    auto& scene = *skirmish.battle.scene;
    scene.addChild(battle::BackGroundLayer::createWithPictures(downloaded("map/1.png"), downloaded("object/7.png")), -1);
    auto hud = battle::HUDLayer::initAt({0, 0}, battle::HUDLayer::kSize);
    scene.addChild(hud, 1);
    hud->showHud(true);
    hud->showMyTurn();
    auto away = UnitCharacter::initwithPlayerID(5, Vector2(700, 420), 12, 12, false);
    away->setElementType(101);
    away->initShooter("1_0_81_1_35_2_63_3_13");
    away->addPlayerToMap();
    skirmish.battle.layer->addChild(away);
    skirmish.fighters.push_back(away);
    skirmish.settle();
    drawNowAndAsGiven(state, skirmish);
}

// The director in a window of the given size on SDL's software renderer (the offscreen video
// driver) while this lives; headless at the game's own size again after.
struct SoftwareWindow {
    SoftwareWindow(int width, int height) { open(width, height); }
    ~SoftwareWindow() { open(0, 0); }
    SoftwareWindow(const SoftwareWindow&) = delete;
    SoftwareWindow& operator=(const SoftwareWindow&) = delete;
    static void open(int width, int height) {
        prepare();
        auto& director = platform::Director::instance();
        director.end();
        platform::DirectorOptions options;
        options.headless = true;
        options.sizeGiven = width > 0;
        options.windowWidth = width;
        options.windowHeight = height;
        director.start(options);
    }
};

// A battle on the stand-in's Sky Islands in a window of the given size on the software renderer
// (the client's renderer when no accelerated one can be made): its sky and middle plan behind
// (BackGroundLayer), its terrain (1600 x 560 points, several times the window's pixels at the
// window's scale), BM_BattleFrame's four fighters (two in view) and two bullets with their trails,
// and the HUD; drawn now and as before (drawNowAndAsGiven): now a picture reaching past the
// drawing area cut to it, before the terrain scaled whole in every frame, through a scratch
// picture of its scaled size. Arguments: the window's width and height.
void BM_SkyIslandsInASoftwareWindowNowAndBefore(benchmark::State& state) {
    const SoftwareWindow window(int(state.range(0)), int(state.range(1)));
    const Ground ground = skyIslands();
    if (!ground.picture) return state.SkipWithError("no Sky Islands");
    Skirmish skirmish(ground, {-100, -300}, {130, 300, 540, 700}, 640);
    auto& scene = *skirmish.battle.scene;
    scene.addChild(battle::BackGroundLayer::createWithPictures(downloaded("map/6.png"), downloaded("object/17.png")), -1);
    scene.addChild(battle::HUDLayer::initAt({0, 0}, battle::HUDLayer::kSize), 1);
    skirmish.settle();
    drawNowAndAsGiven(state, skirmish);
}

// The terrain's picture of the stand-in's map read as the battle waits for it (off the main thread,
// its pixels handed over on the main queue), wall time, two ways taking turns in one loop: for the
// collision map's place as it is read now (filled: scaled down or up to the map's size, each side
// on its own) and as it was read before (scaled down to fit inside it when larger, else kept at
// its size). Arguments: the map's terrain layer and, for the third case, a smaller picture of
// another map read for it (scaled up now, kept before).
void BM_TerrainPictureReadNowAndBefore(benchmark::State& state) {
    prepare();
    const auto objects = kStandinResources / "object";
    const auto map = CollisionMapFile::load(objects / ("-" + std::to_string(state.range(0)) + ".bin"));
    const std::string picture = (objects / (std::to_string(state.range(1)) + ".png")).string();
    if (!map) return state.SkipWithError("no collision map");
    const platform::Size place(float(map->width), float(map->height));
    int width = 0, height = 0;
    const auto read = [&](platform::PicturePlace::Fit fit) {
        bool done = false;
        platform::MutableTexture::readImageAsync(picture, platform::PicturePlace(place, fit), {},
                                                 [&](platform::MutableTexture::Ptr pixels) {
                                                     done = true;
                                                     width = pixels ? pixels->pixelWidth() : 0;
                                                     height = pixels ? pixels->pixelHeight() : 0;
                                                 });
        platform::MainQueue::drainUntil([&] { return done; }, std::chrono::steady_clock::now() + std::chrono::minutes(1));
    };
    read(platform::PicturePlace::Fit::Fill);
    state.counters["now_width"] = width;
    state.counters["now_height"] = height;
    read(platform::PicturePlace::Fit::Inside);
    state.counters["before_width"] = width;
    state.counters["before_height"] = height;
    const auto times = bench::takeTurns(
        state, [&] { read(platform::PicturePlace::Fit::Fill); }, [&] { read(platform::PicturePlace::Fit::Inside); });
    state.counters["now_ms"] = times.firstNs / 1e6;
    state.counters["before_ms"] = times.secondNs / 1e6;
    state.counters["now_per_before"] = times.secondNs > 0 ? times.firstNs / times.secondNs : 0;
}

BENCHMARK(BM_ShotReplayWithUnits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameOverItsBackdrop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameAtTheOwnTurnNowAndBefore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkyIslandsInASoftwareWindowNowAndBefore)->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
// Sky Islands (1600 x 560, the largest map in use), Green Valley (622 x 440), and Sky Islands'
// place with Green Valley's smaller picture.
BENCHMARK(BM_TerrainPictureReadNowAndBefore)->Args({18, 18})->Args({8, 8})->Args({18, 8})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavix
