#include "physics/Blast.h"
#include "physics/CollisionMapFile.h"
#include "physics/PhysicsWorld.h"
#include "physics/UnitMap.h"

#include "core/ObjectRegistry.h"
#include "platform/engine/MutableTexture.h"
#include "support/NotAFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace tavix {
namespace {

std::vector<std::uint8_t> header(std::uint32_t width, std::uint32_t height) {
    return {std::uint8_t(width >> 24), std::uint8_t(width >> 16), std::uint8_t(width >> 8), std::uint8_t(width),
            std::uint8_t(height >> 24), std::uint8_t(height >> 16), std::uint8_t(height >> 8), std::uint8_t(height)};
}

class TempFile {
public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("tavix-map-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".bin")) {
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(MapFileTest, BitsRunColumnByColumnFromTheBottomRow) {
    // 3 columns of 5 rows: 15 bits in 2 bytes; the last byte's lowest bit is no pixel.
    std::vector<std::uint8_t> bytes = header(3, 5);
    bytes.push_back(0x84);  // bit 0: column 0 row 0; bit 5: column 1 row 0
    bytes.push_back(0x03);  // bit 14: column 2 row 4; bit 15: outside the map
    bytes.push_back(0xee);  // beyond the bits: ignored
    const std::optional<CollisionMap> map = CollisionMapFile::parse(bytes, "test");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 3);
    EXPECT_EQ(map->height, 5);
    BitmapVolume plan;
    plan.pData = map->bits;
    plan.width = 3;
    plan.height = 5;
    EXPECT_TRUE(plan.solid(0, 0));
    EXPECT_TRUE(plan.solid(1, 0));
    EXPECT_TRUE(plan.solid(2, 4));
    EXPECT_FALSE(plan.solid(0, 1));
    EXPECT_EQ(CollisionMapFile::encode(3, 5, map->bits.get()),
              std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1));
}

TEST(MapFileTest, CorruptFilesAreRefused) {
    const auto withBits = [](std::uint32_t w, std::uint32_t h, std::size_t count) {
        std::vector<std::uint8_t> bytes = header(w, h);
        bytes.resize(bytes.size() + count, 0xff);
        return bytes;
    };
    struct Case { const char* name; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"short header", {0, 0, 0, 1, 0, 0, 0}},
        {"zero width", withBits(0, 8, 4)},
        {"zero height", withBits(8, 0, 4)},
        {"width beyond the limit", withBits(20000, 1, 2500)},
        {"negative height", withBits(8, 0xfffffff8u, 4)},
        {"area beyond the limit", withBits(16384, 16384, 0)},
        {"bits one byte short", withBits(12, 10, 14)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CollisionMapFile::parse(c.bytes, c.name)) << c.name;
        TempFile file(c.bytes);
        SkarnelPhysicSystem world;
        const auto unit = UnitMap::create(Vector2(10, 10), "map.png", file.path());
        EXPECT_FALSE(unit->initPhysicMap(world)) << c.name;
        EXPECT_EQ(world.registeredPlanCount(), 0) << c.name;
        EXPECT_TRUE(world.mListPlan().empty()) << c.name;
    }
    EXPECT_FALSE(CollisionMapFile::load("/nonexistent/tavix/map.bin"));
}

// The map file is read as every file of the data root is: what is no regular file is refused at
// once (a pipe nobody writes to is not waited on, a link to /dev/zero not read without end), and
// so is a file longer than the largest map's, each with its reason on the console.
TEST(MapFileTest, WhatIsNoMapFileIsRefusedAtOnceWithItsReason) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("tavix-map-kinds-" + std::to_string(::getpid()) + ".bin");
    const auto oneByOne = header(1, 1);
    const std::string start(oneByOne.begin(), oneByOne.end());
    auto cases = testing::notRegularFiles();
    cases.push_back({"missing", [](const fs::path&) {}, "missing"});
    cases.push_back(testing::pastTheBound(CollisionMapFile::kMaxFileBytes, start));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        c.make(path);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(CollisionMapFile::load(path));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Collision map " + path.string() + " refused: cannot be read: " + c.reason), std::string::npos)
            << said;
    }
    // A file as long as the largest map's is read: the bytes after the bits are ignored.
    fs::remove_all(path);
    testing::pastTheBound(CollisionMapFile::kMaxFileBytes - 1, start).make(path);
    EXPECT_TRUE(CollisionMapFile::load(path));
    fs::remove_all(path);
}

// The file reader takes maps up to 2^27 bits (a file of 16 MiB); the terrain makes its pictures,
// four bytes a point several times over, only for maps up to 4096 a side and 8 Mi points. A
// larger map is refused as a damaged file is, before any picture is made and with the world left
// unchanged.
TEST(MapFileTest, MapUnitRefusesAMapLargerThanItsPicturesAreMadeFor) {
    const struct {
        int width, height;
        bool built;
    } cases[] = {
        {UnitMap::kMaxPictureSide + 1, 1, false},
        {1, UnitMap::kMaxPictureSide + 1, false},
        {UnitMap::kMaxPictureSide, UnitMap::kMaxPictureSide / 2 + 1, false},  // sides within, the area past
        {UnitMap::kMaxPictureSide, UnitMap::kMaxPictureSide / 2, true},
        {1, UnitMap::kMaxPictureSide, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        TempFile file(CollisionMapFile::encode(c.width, c.height, nullptr));
        ASSERT_TRUE(CollisionMapFile::load(file.path())) << "a map the file reader takes";
        SkarnelPhysicSystem world;
        const auto unit = UnitMap::create(Vector2(), "map.png", file.path());
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(unit->initPhysicMap(world), c.built);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(world.registeredPlanCount(), c.built ? 1 : 0);
        EXPECT_EQ(unit->colorMapTexture() != nullptr, c.built) << "no picture made";
        if (!c.built) {
            EXPECT_NE(said.find("Collision map " + file.path().string() + " refused: size " + std::to_string(c.width) +
                                " x " + std::to_string(c.height)),
                      std::string::npos)
                << said;
        } else {
            EXPECT_EQ(unit->colorMapTexture()->width(), c.width);
        }
    }
}

TEST(MapFileTest, MapUnitRegistersAndPlacesItsTerrainAtTheMapPosition) {
    std::vector<std::uint8_t> bytes = header(1200, 640);
    bytes.resize(8 + 96000, 0);
    bytes[8] = 0x80;  // the map's bottom-left pixel
    TempFile file(bytes);
    SkarnelPhysicSystem world;
    world.registerPlan(BitVector::allocate(8), 2, 4);  // an earlier template
    const auto unitPointer = UnitMap::create(Vector2(30, 40), "map.png", file.path());
    UnitMap& unit = *unitPointer;
    ASSERT_TRUE(unit.initPhysicMap(world));
    EXPECT_EQ(unit.planIndex(), 1);
    ASSERT_EQ(world.mListPlan().size(), 1u);
    const BitmapVolume& plan = *world.mListPlan().front();
    EXPECT_EQ(plan.lowerBound, Vector2(30, 40));
    EXPECT_EQ(plan.upperBound, Vector2(1230, 680));
    EXPECT_EQ(plan.pData, unit.colisionMap());
    EXPECT_TRUE(SkarnelPhysicSystem::isInsideVolumeWithBitMap(plan, Vector2(30.5f, 40.5f)));
    EXPECT_EQ(unit.contentWidth(), 1200);
    EXPECT_EQ(unit.contentHeight(), 640);
    ASSERT_NE(unit.colorMapTexture(), nullptr);
    EXPECT_EQ(unit.colorMapTexture()->width(), 1200) << "no picture: a clear one of the map's size";
}

TEST(MapFileTest, MapUnitShowsThePictureItsLoaderGives) {
    std::vector<std::uint8_t> bytes = header(4, 2);
    bytes.push_back(0);
    TempFile file(bytes);
    std::string asked;
    UnitMap::setPictureLoader([&asked](const std::string& name) {
        asked = name;
        return std::make_shared<MutablePicture>(4, 2, std::vector<std::uint8_t>(32, 200));
    });
    SkarnelPhysicSystem world;
    const auto unit = UnitMap::create(Vector2(), "forest.png", file.path());
    ASSERT_TRUE(unit->initPhysicMap(world));
    UnitMap::setPictureLoader({});
    EXPECT_EQ(asked, "forest.png");
    EXPECT_EQ(unit->colorMapTexture()->pixel(3, 1), 0xc8c8c8c8u);
    unit->colorMapTexture()->setPixel(0, 0, 0);
    unit->colorMapTexture()->apply();  // reaches the engine's texture without a window too
    EXPECT_EQ(unit->colorMapTexture()->applyCount(), 1);
}

TEST(MapFileTest, MapUnitLoadsIntoTheOneWorldOfTheAppWideStore) {
    ObjectRegistry::reset();
    installPhysicSystemMaker();
    const std::shared_ptr<SkarnelPhysicSystem> world = ObjectRegistry::getInstance().skarnelPhysicSystem();
    ASSERT_NE(world, nullptr);
    std::vector<std::uint8_t> bytes = header(8, 8);
    bytes.resize(16, 0xff);
    TempFile file(bytes);
    const auto unit = UnitMap::create(Vector2(5, 5), "map.png", file.path());
    ASSERT_TRUE(unit->initPhysicMap());
    EXPECT_EQ(world->mListPlan().size(), 1u);
    EXPECT_EQ(physicsWorld(), world) << "kept for the whole run";
    world->reset();
    world->cleanRegistry();
    ObjectRegistry::reset();
}

// The explosion mask is the crater's hole as the art tool draws it with the crater's pictures,
// at one pixel a point: 101 x 101, round, set exactly where the alpha picture eats the terrain,
// and no bit further from the explosion point than the blast's reach of 50 points.
TEST(MapFileTest, BundledExplosionMaskIsTheCratersRoundHole) {
    const std::optional<CollisionMap> mask = CollisionMapFile::loadFromBundle("alphamap.bin");
    ASSERT_TRUE(mask);
    ASSERT_EQ(mask->width, 101);
    ASSERT_EQ(mask->height, 101);
    EXPECT_EQ(blastReach(mask, 12), 50);
    BitmapVolume volume;
    volume.pData = mask->bits;
    volume.width = volume.height = 101;
    const struct {
        int x, y;
        bool solid;
    } cases[] = {{50, 50, true}, {50, 5, true}, {5, 50, true}, {95, 50, true}, {50, 95, true},
                 {50, 0, false}, {0, 50, false}, {100, 50, false}, {0, 0, false}, {100, 100, false}, {20, 20, true}, {14, 14, false}};
    for (const auto& c : cases) EXPECT_EQ(volume.solid(c.x, c.y), c.solid) << c.x << "," << c.y;

    const auto alpha = platform::MutableTexture::createFromImage((std::filesystem::path(TAVIX_BUNDLE_DIR) / "alphaExplosion.png").string());
    ASSERT_TRUE(alpha);
    ASSERT_EQ(alpha->pixelWidth(), 101);
    ASSERT_EQ(alpha->pixelHeight(), 101);
    int differing = 0, farthest = 0;
    for (int x = 0; x < 101; ++x)
        for (int y = 0; y < 101; ++y) {
            const bool bit = volume.solid(x, y);  // rows from the bottom
            const bool eaten = alpha->data()[(std::size_t(100 - y) * 101 + std::size_t(x)) * 4 + 3] >= 128;
            differing += bit != eaten;
            if (bit) farthest = std::max(farthest, (x - 50) * (x - 50) + (y - 50) * (y - 50));
        }
    EXPECT_EQ(differing, 0) << "the carve is the picture's hole";
    EXPECT_LE(farthest, 50 * 50);
}

}  // namespace
}  // namespace tavix
