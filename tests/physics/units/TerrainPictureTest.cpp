// A terrain's colour picture downloaded from the resource host: read for the terrain's place (its
// collision map's size, whatever the picture's own) off the main thread, the terrain clear until
// it has come.

#include "UnitsTestSupport.h"

#include "physics/CollisionMapFile.h"
#include "physics/UnitMap.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Files.h"
#include "support/HostilePictures.h"
#include "support/Pump.h"

#include <algorithm>
#include <utility>

namespace tavix {
namespace {

class TerrainPictureTest : public test::UnitsTest {
protected:
    // The collision map's file for the bits.
    std::filesystem::path writeCollisionMap(const CollisionMap& bits) {
        const auto collision = root_ / "terrain.bin";
        const auto encoded = CollisionMapFile::encode(bits.width, bits.height, bits.bits.get());
        EXPECT_TRUE(platform::Files::writeAtomically(
            collision, std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size())));
        return collision;
    }
    // The downloaded picture's file.
    std::filesystem::path writeDownload(const std::string& bytes) {
        std::filesystem::create_directories(platform::Paths::caches());
        const auto picture = platform::Paths::caches() / ("terrain-" + std::to_string(downloads_++) + ".png");
        EXPECT_TRUE(platform::Files::writeAtomically(picture, bytes));
        return picture;
    }
    // The picture the terrain draws.
    static platform::TexturePtr drawn(const UnitMap& terrain) {
        for (const auto& child : terrain.getChildren())
            if (const auto sprite = std::dynamic_pointer_cast<platform::Sprite>(child)) return sprite->getTexture();
        return nullptr;
    }

    int downloads_ = 0;
};

// Tried with pictures that cost far more than their files or lie about themselves: each is
// refused at its header or scaled down to the terrain's size, never decoded on the main thread;
// until it has come, and when it comes to nothing, the terrain shows clear.
TEST_F(TerrainPictureTest, ADownloadedPictureIsReadForTheTerrainOffTheMainThread) {
    UnitMap::setPictureLoader({});
    platform::TextureCache::noteMainThreadDecodes(true);
    const int width = 120, height = 40;
    const auto collision = writeCollisionMap({width, height, BitVector::allocate(std::int64_t{width} * height)});
    const auto clear = [](const MutablePicture& picture) {
        for (int i = 0; i < picture.width() * picture.height(); ++i)
            if (picture.bytes()[std::size_t(i) * 4 + 3] != 0) return false;
        return true;
    };
    for (const auto& hostile : tavix::testing::hostilePictures({float(width), float(height)})) {
        SCOPED_TRACE(hostile.what);
        const auto picture = writeDownload(hostile.bytes);
        ::testing::internal::CaptureStderr();
        const auto terrain = UnitMap::create(Vector2(), picture.string(), collision);
        ASSERT_TRUE(terrain->initPhysicMap(world()));
        EXPECT_FALSE(terrain->isPictureRead());
        ASSERT_NE(terrain->colorMapTexture(), nullptr);
        EXPECT_TRUE(clear(*terrain->colorMapTexture())) << "clear until it has come";
        ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(terrain->isPictureRead());
        const MutablePicture& shown = *terrain->colorMapTexture();
        EXPECT_EQ(shown.width(), width);
        EXPECT_EQ(shown.height(), height);
        if (hostile.refused) {
            EXPECT_NE(said.find("Picture refused, " + std::to_string(hostile.width) + " x " + std::to_string(hostile.height) +
                                " pixels for 120 x 40: " + picture.string()),
                      std::string::npos)
                << said;
        }
        if (hostile.refused || !hostile.shows) {
            EXPECT_TRUE(clear(shown));
            EXPECT_NE(said.find("Terrain picture " + picture.string() + " missing; the terrain shows clear"), std::string::npos);
        } else {
            EXPECT_FALSE(clear(shown));
        }
        const auto decoded = platform::TextureCache::mainThreadDecodes();
        EXPECT_EQ(std::find(decoded.begin(), decoded.end(), picture.string()), decoded.end());
    }
    platform::TextureCache::noteMainThreadDecodes(false);
}

// A picture smaller than the collision map is scaled up to it as it is read, each side on its
// own: the ground is drawn over the whole map, where the fighters stand on it, and a crater
// carved near the map's far corner (from the corner the picture is drawn from) is cleared from
// the picture where the collision map's crater is.
TEST_F(TerrainPictureTest, ASmallerPictureFillsTheTerrainAndItsCraterLandsOnTheCollisionMapsCrater) {
    UnitMap::setPictureLoader({});
    platform::TextureCache::noteMainThreadDecodes(true);
    const int width = 1400, height = 520;
    CollisionMap solid{width, height, BitVector::allocate(std::int64_t{width} * height)};
    for (std::int64_t bit = 0; bit < std::int64_t{width} * height; ++bit) BitVector::setTrue(solid.bits.get(), bit);
    const auto collision = writeCollisionMap(solid);
    constexpr int kMask = 21;  // the explosion mask: a disc of radius 10
    CollisionMap mask{kMask, kMask, BitVector::allocate(kMask * kMask)};
    for (int x = 0; x < kMask; ++x)
        for (int y = 0; y < kMask; ++y)
            if ((x - 10) * (x - 10) + (y - 10) * (y - 10) <= 100) BitVector::setTrue(mask.bits.get(), x * kMask + y);
    const Vector2 blast(1330, 450);  // 70 points in from the top right corner; the crater picture's radius is 50
    const std::uint32_t ground = 0xffaa285a;  // inflatingPng's colour, packed as the picture's pixels are
    for (const auto& smaller : tavix::testing::smallerPictures({float(width), float(height)})) {
        SCOPED_TRACE(smaller.what);
        world().reset();
        world().cleanRegistry();
        world().registerExplosion(mask.bits, kMask, kMask);
        const auto picture = writeDownload(smaller.bytes);
        const auto terrain = UnitMap::create(Vector2(), picture.string(), collision);
        ASSERT_TRUE(terrain->initPhysicMap(world()));
        ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
        ASSERT_TRUE(terrain->isPictureRead());
        const MutablePicture& shown = *terrain->colorMapTexture();
        ASSERT_EQ(shown.width(), width);
        ASSERT_EQ(shown.height(), height);
        const platform::TexturePtr texture = drawn(*terrain);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelWidth(), width);
        EXPECT_EQ(texture->pixelHeight(), height);
        for (const auto& [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}})
            EXPECT_EQ(shown.pixel(x, y), ground) << "the ground at " << x << ", " << y;
        const auto decoded = platform::TextureCache::mainThreadDecodes();
        EXPECT_EQ(std::find(decoded.begin(), decoded.end(), picture.string()), decoded.end());

        // The shot as the battle's bullet carves it: the bits one frame after its launch, the
        // picture when its flight ends.
        const auto shot = UnitBullet::create(7, blast.x(), blast.y(), 0, {terrain}, {}, 1, blast.x(), blast.y() + 40, 0,
                                             0, 1, float(width), float(height), 1);
        shot->setIsExplosion(true);
        shot->setCanExplosion(true);
        shot->setQuiet();
        shot->shot();
        shot->update(test::kFrame);
        shot->blendAtX(blast.x(), blast.y());
        // The middle of the carved bits and of the cleared pixels, in map points (picture rows run
        // from the top).
        int carvedLeft = width, carvedRight = -1, carvedBottom = height, carvedTop = -1;
        const BitmapVolume& plan = *world().mListPlan().front();
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (!plan.solid(x, y)) {
                    carvedLeft = std::min(carvedLeft, x), carvedRight = std::max(carvedRight, x);
                    carvedBottom = std::min(carvedBottom, y), carvedTop = std::max(carvedTop, y);
                }
        int clearLeft = width, clearRight = -1, clearBottom = height, clearTop = -1;
        for (int x = 0; x < width; ++x)
            for (int row = 0; row < height; ++row)
                if (shown.pixel(x, row) >> 24 == 0) {
                    const int y = height - 1 - row;
                    clearLeft = std::min(clearLeft, x), clearRight = std::max(clearRight, x);
                    clearBottom = std::min(clearBottom, y), clearTop = std::max(clearTop, y);
                }
        ASSERT_GE(carvedRight, 0) << "no bits carved";
        ASSERT_GE(clearRight, 0) << "no crater in the picture";
        EXPECT_NEAR((carvedLeft + carvedRight) / 2.0, blast.x(), 1);
        EXPECT_NEAR((carvedBottom + carvedTop) / 2.0, blast.y(), 1);
        EXPECT_NEAR((clearLeft + clearRight) / 2.0, (carvedLeft + carvedRight) / 2.0, 2);
        EXPECT_NEAR((clearBottom + clearTop) / 2.0, (carvedBottom + carvedTop) / 2.0, 2);
        EXPECT_EQ(shown.pixel(int(blast.x()), height - 1 - int(blast.y())) >> 24, 0u) << "cleared at the blast";
    }
    platform::TextureCache::noteMainThreadDecodes(false);
}

}  // namespace
}  // namespace tavix
