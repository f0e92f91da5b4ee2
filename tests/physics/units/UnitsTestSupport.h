/*
 * Gives the unit tests a clean engine for each test and the material to fill it. SetUp empties the
 * process-wide state (director, caches, registries, physics world), points the data paths at a
 * temporary folder and runs an empty scene; TearDown empties the same state again and deletes the
 * folder. In between, the helpers write pictures, cut files and collision maps into that folder
 * and hand them to the code under test by the routes it reads from: the resource cache, the sprite
 * frame cache and the picture loader of the map unit. A derived fixture that overrides SetUp has
 * to call this one first, since the helpers need the folder and the fresh world.
 */
#pragma once
// The battle units' tests: a headless engine (opened once per test binary) with the bundle's
// art, a data root of the test's own, a fresh physics world and store, a sound output that
// records, and helpers that draw small figure parts and maps.

#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/model/Player.h"
#include "core/UIController.h"
#include "core/resources/ResourceCache.h"
#include "physics/CollisionMapFile.h"
#include "physics/PhysicsWorld.h"
#include "physics/UnitMap.h"
#include "physics/units/UnitBullet.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Random.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Timers.h"
#include "support/Pump.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavix::test {

// The 1.5 s flight of the scene test, for example, is 90 of these steps.
inline constexpr float kFrame = 1.0f / 60;  // one engine step

// Keeps the file names of played effects in call order; music and vibration calls are accepted and
// dropped. Each name is copied into a string, so the list does not depend on the caller's buffer.
struct RecordingSound : SoundOutput {
    std::vector<std::string> effects;
    void playEffect(std::string_view file) override { effects.emplace_back(file); }
    void playMusic(std::string_view, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void vibrate() override {}
};

using PixelFunction = std::function<platform::Color4B(int x, int y)>;

class UnitsTest : public ::testing::Test {
protected:
    // Both partFile() and listParts() build on this base, so the links handed to the cache match
    // the names the files were stored under. The .test domain is reserved and belongs to no real
    // host.
    static constexpr const char* kLinkBase = "http://res.test/r/";

    // The test framework calls this once per suite, before its first test, so start() is reached
    // again for each further suite in the same binary.
    static void SetUpTestSuite() {
        platform::DirectorOptions options;
        options.headless = true;
        ASSERT_TRUE(platform::Director::instance().start(options));
    }

    void SetUp() override {
        platform::Director::instance().reset();
        ASSERT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read from before still runs";
        // The process id and the test name keep parallel runs of the binary out of each other's
        // folders.
        root_ = std::filesystem::temp_directory_path() /
                ("tavix-units-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process with the same id would otherwise bring its old files
        // into this test.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        platform::Paths::setRoot(root_);
        platform::Settings::reset();
        GameController::reset();
        UIController::reset();
        ObjectRegistry::reset();
        ResourceCache::reset();
        GameResources::reset();
        clearEngineCaches();
        sound_ = std::make_shared<RecordingSound>();
        CoreServices::setSoundOutput(sound_);
        // A fixed seed makes draws from the engine's random source repeat from run to run.
        platform::Random::seed(7);
        platform::Clock::setSource({});
        UnitBullet::forgetCraterPictures();
        world().reset();
        world().cleanRegistry();
        scene_ = platform::Scene::create();
        platform::Director::instance().runWithScene(scene_);
    }

    void TearDown() override {
        // The fixture's own reference goes first, so that it does not keep the scene alive through
        // the director's reset.
        scene_ = nullptr;
        platform::Director::instance().reset();
        // An expectation rather than an assertion, because the cleaning below must still run when
        // this fails.
        EXPECT_TRUE(tavix::testing::emptyTextureCache()) << "a picture read outlived the test";
        UnitBullet::forgetCraterPictures();
        world().reset();
        world().cleanRegistry();
        clearEngineCaches();
        CoreServices::reset();
        ObjectRegistry::reset();
        ResourceCache::reset();
        GameResources::reset();
        GameController::reset();
        UIController::reset();
        platform::Settings::reset();
        platform::Paths::reset();
        std::filesystem::remove_all(root_);
    }

    // Sprite frames go too, so each test loads the sheets it needs itself, as the scene test does
    // in its SetUp.
    static void clearEngineCaches() {
        platform::ResourcePaths::clearSearchPaths();
        platform::SpriteFrameCache::removeAllSpriteFrames();
        platform::AnimationCache::removeAll();
        platform::TextureCache::removeAllTextures();
        platform::LabelBMFont::purgeCachedData();
    }

    static SkarnelPhysicSystem& world() { return *physicsWorld(); }

    // One engine step (queue, timers, scheduler, actions) without drawing.
    static void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) platform::Director::instance().tick();
    }

    // A PNG of width x height pixels coloured by `pixel`, drawn through the engine itself.
    static void writePicture(const std::filesystem::path& path, int width, int height, const PixelFunction& pixel) {
        auto pixels = platform::MutableTexture::create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels->setPixelAt(x, y, pixel(x, y));
        auto sprite = platform::Sprite::createWithTexture(pixels->texture());
        sprite->setAnchorPoint({0, 0});
        sprite->setFlipY(true);  // the render texture keeps its bottom row first
        auto target = platform::RenderTexture::create(width, height);
        target->beginWithClear({0, 0, 0, 0});
        target->visitNode(*sprite);
        target->end();
        ASSERT_TRUE(target->saveToFile(path.string())) << path;
    }
    static void writeSolid(const std::filesystem::path& path, int width, int height, platform::Color4B colour) {
        writePicture(path, width, height, [colour](int, int) { return colour; });
    }

    // Passing n as both ends yields a list of exactly one name, so front() is valid:
    // "FireHit_0%d.png" with 3 looks up "FireHit_03.png".
    static platform::SpriteFramePtr frameNamed(const char* pattern, int n) {
        return platform::SpriteFrameCache::spriteFrameByName(numbered(pattern, n, n).front());
    }
    // Both ends are included, and a last below first gives an empty list. The pattern must hold a
    // single int conversion; names are cut at 95 characters by the buffer.
    static std::vector<std::string> numbered(const char* pattern, int first, int last) {
        std::vector<std::string> names;
        for (int n = first; n <= last; ++n) {
            char name[96];
            std::snprintf(name, sizeof name, pattern, n);
            names.emplace_back(name);
        }
        return names;
    }

    // A downloaded figure part: its picture (kind "character1") and cut file (kind "text1") in
    // the caches folder under their links' names. Call listParts() once all are written.
    void addPart(int itemId, int width, int height, platform::Color4B colour, const std::string& cutText) {
        writeSolid(partFile(itemId, "character1", "png"), width, height, colour);
        ASSERT_TRUE(platform::Files::writeAtomically(partFile(itemId, "text1", "txt"), cutText));
    }
    // The same from the files of a resource folder laid out as the resource host serves it.
    void copyPart(int itemId, const std::filesystem::path& resources) {
        // copy_file throws when the source is missing or the target already exists, so an item can
        // be copied only once per test.
        const std::string name = std::to_string(itemId);
        std::filesystem::copy_file(resources / "character1" / (name + ".png"), partFile(itemId, "character1", "png"));
        std::filesystem::copy_file(resources / "text1" / (name + ".txt"), partFile(itemId, "text1", "txt"));
    }
    // Besides returning the path, this records the link in partLinks_, which is how listParts()
    // later knows the part. Call it only for files that are really going to be written.
    std::filesystem::path partFile(int itemId, const std::string& folder, const std::string& suffix) {
        const std::string link = std::string(kLinkBase) + folder + "/" + std::to_string(itemId) + "." + suffix;
        partLinks_.push_back(link);
        std::filesystem::create_directories(ResourceCache::getResourceFolder());
        return ResourceCache::getResourceFolder() / ResourceCache::cacheName(link);
    }
    // partLinks_ is not emptied here, so a second call passes the earlier links again along with
    // the new ones.
    void listParts() {
        ResourceCache::appendResourceLink("ITEM", kLinkBase, partLinks_);
        ResourceCache::setResourceFolderContents();
    }

    // The terrain: a registered and placed plan from the bits, shown by a map unit whose
    // picture is `picture` (or opaque green at the plan's size).
    std::shared_ptr<UnitMap> addMap(const CollisionMap& map, Vector2 at = {}, std::shared_ptr<MutablePicture> picture = {}) {
        // The counter gives each map of a test its own file.
        const auto file = root_ / ("map-" + std::to_string(mapCount_++) + ".bin");
        // Both encoded temporaries live until the end of this full expression, so the view stays
        // valid while the file is written.
        EXPECT_TRUE(platform::Files::writeAtomically(
            file, std::string_view(reinterpret_cast<const char*>(CollisionMapFile::encode(map.width, map.height, map.bits.get()).data()),
                                   CollisionMapFile::encode(map.width, map.height, map.bits.get()).size())));
        if (picture == nullptr) {
            std::vector<std::uint8_t> green(std::size_t(map.width) * std::size_t(map.height) * 4);
            // The vector starts zeroed, so only green and alpha need setting.
            for (std::size_t i = 0; i < green.size(); i += 4) {
                green[i + 1] = 160;
                green[i + 3] = 255;
            }
            picture = std::make_shared<MutablePicture>(map.width, map.height, std::move(green));
        }
        // The loader is shared by all map units: it is in place just while this one is created and
        // initialised, then cleared so that a later map cannot pick up this picture.
        UnitMap::setPictureLoader([picture](const std::string&) { return picture; });
        auto unit = UnitMap::create(at, "terrain.png", file);
        EXPECT_TRUE(unit->initPhysicMap(world()));
        UnitMap::setPictureLoader({});
        return unit;
    }
    // Flat ground `ground` rows thick over a plan of width x height.
    static CollisionMap flatGround(int width, int height, int ground) {
        // Bits run column by column with y upwards: point (x, y) is bit x * height + y. For width
        // 4, height 10 and ground 3, the set bits are 0-2, 10-12, 20-22 and 30-32. The product is
        // taken in 64 bits so that a large plan does not overflow int.
        CollisionMap map{width, height, BitVector::allocate(std::int64_t{width} * height)};
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < ground; ++y) BitVector::setTrue(map.bits.get(), std::int64_t{x} * height + y);
        return map;
    }
    static bool solid(const BitmapVolume& plan, int x, int y) { return plan.solid(x, y); }

    // A player at the current table.
    static void listPlayer(int id, int team, const std::string& name) {
        // The entry is held by ObjectRegistry, which SetUp and TearDown reset, so it lasts for one
        // test.
        auto player = std::make_shared<Player>();
        player->setIDDB(id);
        player->setTeam(team);
        player->setUsername(name);
        ObjectRegistry::getInstance().playerList().push_back(player);
    }

    static bool shows(const platform::Sprite& sprite, const std::string& frame) {
        return sprite.isFrameDisplayed(platform::SpriteFrameCache::spriteFrameByName(frame));
    }
    // A sprite without a texture gives an empty string.
    static std::string fileOf(const platform::Sprite& sprite) {
        return sprite.getTexture() ? sprite.getTexture()->name() : "";
    }
    // What a render texture holds, read back as the upright picture.
    platform::MutableTexture::Ptr readBack(platform::RenderTexture& target, const std::string& name) const {
        // The PNG lands in the test's folder and is deleted with it; the returned texture is made
        // from the file, so it also covers the save path.
        const auto path = root_ / (name + ".png");
        EXPECT_TRUE(target.saveToFile(path.string()));
        return platform::MutableTexture::createFromImage(path.string());
    }

    const std::vector<std::string>& effects() const { return sound_->effects; }

    std::filesystem::path root_;
    std::shared_ptr<platform::Scene> scene_;
    std::shared_ptr<RecordingSound> sound_;
    std::vector<std::string> partLinks_;
    int mapCount_ = 0;
};

}  // namespace tavix::test
