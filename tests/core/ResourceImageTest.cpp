#include "CoreTestSupport.h"

#include "platform/engine/Director.h"
#include "platform/engine/Texture.h"

namespace tavix {
namespace {

// A 1 x 1 PNG.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
    0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
    0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

class ResourceImageTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        bundle_ = root_ / "bundle";
        std::filesystem::create_directories(bundle_ / "ui");
        platform::Paths::setBundle(bundle_);
        for (const auto& path : {bundle_ / "splash.png", bundle_ / "ui" / "button.png", root_ / "outside.png",
                                 platform::Paths::caches() / "ABCDEF.png"}) {
            std::ofstream file(path, std::ios::binary);
            file.write(reinterpret_cast<const char*>(kPng), sizeof kPng);
        }
    }
    std::filesystem::path bundle_;
};

TEST_F(ResourceImageTest, PlainNamesOnlyInsideTheBundleAbsolutePathsOnlyInsideTheCaches) {
    const auto caches = platform::Paths::caches();
    struct Case {
        std::string name;
        std::optional<std::filesystem::path> path;
    };
    const Case cases[] = {
        {"splash.png", bundle_ / "splash.png"},
        {"ui/button.png", bundle_ / "ui" / "button.png"},
        {"../outside.png", std::nullopt},
        {"ui/../../outside.png", std::nullopt},
        {"absent.png", std::nullopt},
        {"", std::nullopt},
        {(caches / "ABCDEF.png").string(), caches / "ABCDEF.png"},
        {(caches / ".." / "outside.png").string(), std::nullopt},
        {(bundle_ / "splash.png").string(), std::nullopt},
        {(root_ / "outside.png").string(), std::nullopt},
        {"/etc/passwd", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(GameController::resourceImagePath(c.name), c.path) << c.name;
}

TEST_F(ResourceImageTest, ImagesAreLoadedOnceUntilAMemoryWarning) {
    auto& director = platform::Director::instance();
    ASSERT_TRUE(director.start({.headless = true}));
    auto first = GameController::getResourceImage("splash.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameController::getResourceImage("splash.png"), first);
    EXPECT_NE(GameController::getResourceImage((platform::Paths::caches() / "ABCDEF.png").string()), nullptr);
    EXPECT_EQ(GameController::getResourceImage("absent.png"), nullptr);

    GameController::purgeResourceImages();
    auto again = GameController::getResourceImage("splash.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first) << "loaded from disk again";
}

}  // namespace
}  // namespace tavix
