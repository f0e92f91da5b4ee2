// A terrain's colour picture downloaded from the resource host: read for the terrain's place (its
// collision map's size) off the main thread, the terrain clear until it has come.

#include "UnitsTestSupport.h"

#include "physics/CollisionMapFile.h"
#include "physics/UnitMap.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Files.h"
#include "support/HostilePictures.h"
#include "support/Pump.h"

#include <algorithm>
#include <cstdlib>

namespace tavix {
namespace {

class TerrainPictureTest : public test::UnitsTest {};

// Tried with pictures that cost far more than their files or lie about themselves: each is
// refused at its header or scaled down to the terrain's size, never decoded on the main thread;
// until it has come, and when it comes to nothing, the terrain shows clear.
TEST_F(TerrainPictureTest, ADownloadedPictureIsReadForTheTerrainOffTheMainThread) {
    UnitMap::setPictureLoader({});
    platform::TextureCache::noteMainThreadDecodes(true);
    const int width = 120, height = 40;
    CollisionMap bits{width, height, BitVector::allocate(std::int64_t{width} * height)};
    const auto collision = root_ / "terrain.bin";
    const auto encoded = CollisionMapFile::encode(width, height, bits.bits.get());
    ASSERT_TRUE(platform::Files::writeAtomically(
        collision, std::string_view(reinterpret_cast<const char*>(encoded.data()), encoded.size())));
    const auto clear = [](const MutablePicture& picture) {
        for (int i = 0; i < picture.width() * picture.height(); ++i)
            if (picture.bytes()[std::size_t(i) * 4 + 3] != 0) return false;
        return true;
    };
    int file = 0;
    for (const auto& hostile : tavix::testing::hostilePictures({float(width), float(height)})) {
        SCOPED_TRACE(hostile.what);
        std::filesystem::create_directories(platform::Paths::caches());
        const auto picture = platform::Paths::caches() / ("terrain-" + std::to_string(file++) + ".png");
        ASSERT_TRUE(platform::Files::writeAtomically(picture, hostile.bytes));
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
        if (hostile.refused) {
            EXPECT_NE(said.find("Picture refused, " + std::to_string(hostile.width) + " x " + std::to_string(hostile.height) +
                                " pixels for 120 x 40: " + picture.string()),
                      std::string::npos)
                << said;
        }
        if (hostile.refused || !hostile.shows) {
            EXPECT_EQ(shown.width(), width);
            EXPECT_EQ(shown.height(), height);
            EXPECT_TRUE(clear(shown));
            EXPECT_NE(said.find("Terrain picture " + picture.string() + " missing; the terrain shows clear"), std::string::npos);
        } else {
            EXPECT_LE(shown.width(), width);
            EXPECT_LE(shown.height(), height);
            EXPECT_TRUE(std::abs(shown.width() - width) <= 1 || std::abs(shown.height() - height) <= 1);
            EXPECT_FALSE(clear(shown));
        }
        const auto decoded = platform::TextureCache::mainThreadDecodes();
        EXPECT_EQ(std::find(decoded.begin(), decoded.end(), picture.string()), decoded.end());
    }
    platform::TextureCache::noteMainThreadDecodes(false);
}

}  // namespace
}  // namespace tavix
