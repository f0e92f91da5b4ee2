/*
 * Checks which names GameController accepts as pictures, and how pictures are loaded, kept and
 * handed over. The fixture writes the same PNG inside the bundle, in the caches folder and outside
 * both, so that a refusal depends on where a file lies and not on what it holds. getResourceImage
 * returns its picture directly, while readResourceImage answers through a callback, in some cases
 * only after the main thread has been pumped. The tests therefore count the answers and pump until
 * the expected number has come.
 */
#include "CoreTestSupport.h"

#include "platform/engine/Director.h"
#include "platform/engine/Texture.h"
#include "support/NotAFile.h"
#include "support/Pump.h"

#include <vector>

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
        // The file outside the bundle really exists. Without it, a name that climbs out of the
        // bundle would be refused merely because nothing is there.
        for (const auto& path : {bundle_ / "splash.png", bundle_ / "ui" / "button.png", root_ / "outside.png",
                                 platform::Paths::caches() / "ABCDEF.png"}) {
            std::ofstream file(path, std::ios::binary);
            // The PNG holds zero bytes, so it is written by its size; written as a C string it
            // would end at the first of them.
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
    // The name "ui/../../outside.png" starts in a bundle folder but ends in the folder above the
    // bundle, so a look at its first part would not be enough. The absolute path of splash.png is
    // refused although its plain name is accepted: an absolute path counts only below the caches
    // folder, and there too ".." may not lead out of it.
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
    // Pointers are compared, so this asks for the very same texture, not for an equal one.
    EXPECT_EQ(GameController::getResourceImage("splash.png"), first);
    EXPECT_EQ(GameController::getResourceImage("absent.png"), nullptr);
    // A download is read only for its place (readResourceImage): here it gives nothing, and says so.
    const std::string download = (platform::Paths::caches() / "ABCDEF.png").string();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GameController::getResourceImage(download), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("A downloaded picture is read only for its place: " + download),
              std::string::npos);

    GameController::purgeResourceImages();
    // The test still holds the first texture, so its address cannot be used again and a different
    // pointer really means a new texture.
    auto again = GameController::getResourceImage("splash.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first) << "loaded from disk again";
}

// A picture by name is read for its place off the main thread: handed over at once when the
// cache holds it or there is no such file, else once read; never to an owner that has gone.
TEST_F(ResourceImageTest, APictureIsReadForItsPlaceOffTheMainThreadAndHandedToItsOwner) {
    ASSERT_TRUE(platform::Director::instance().start({.headless = true}));
    // From here on, pictures decoded on the main thread are noted; the list must still be empty at
    // the end of the test.
    platform::TextureCache::noteMainThreadDecodes(true);
    const std::string download = (platform::Paths::caches() / "ABCDEF.png").string();
    const platform::Size place{1, 1};
    std::vector<platform::TexturePtr> given;
    const auto keep = [&given](platform::TexturePtr texture) { given.push_back(std::move(texture)); };
    // The guard is made without an owner, and such a request is still answered.
    GameController::readResourceImage(download, place, platform::LifeGuard(), keep);
    EXPECT_TRUE(given.empty()) << "read off the main thread";
    // The callback runs only while the main thread is pumped, so the test must pump here before it
    // looks at the texture.
    ASSERT_TRUE(tavix::testing::pumpUntil([&] { return !given.empty(); }));
    ASSERT_NE(given[0], nullptr);
    EXPECT_EQ(given[0]->pixelWidth(), 1);
    GameController::readResourceImage(download, place, platform::LifeGuard(), keep);
    ASSERT_EQ(given.size(), 2u) << "the cache's, at once";
    // The second request for the same file and place gives the same texture object, not a second
    // reading of the file.
    EXPECT_EQ(given[1], given[0]);
    GameController::readResourceImage("absent.png", place, platform::LifeGuard(), keep);
    ASSERT_EQ(given.size(), 3u) << "no such file: nothing, at once";
    EXPECT_EQ(given[2], nullptr);
    GameController::readResourceImage("splash.png", {2, 2}, platform::LifeGuard(), keep);  // a bundle picture alike
    ASSERT_TRUE(tavix::testing::pumpUntil([&] { return given.size() == 4; }));
    EXPECT_NE(given[3], nullptr);
    // An owner gone before the picture comes is never given it.
    auto owner = std::make_shared<int>(0);
    // The cache must be emptied first. Otherwise the download would be handed over at once, inside
    // the call below, while the owner is still alive.
    platform::TextureCache::removeAllTextures();
    GameController::readResourceImage(download, place, platform::LifeGuard(owner), keep);
    // The test held the only shared pointer to the owner, so the owner goes here, after the
    // request was made and before its answer could be pumped.
    owner.reset();
    // Pumping comes before the count: without it the count would stay at four simply because no
    // answer had had a chance to arrive.
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    EXPECT_EQ(given.size(), 4u);
    EXPECT_TRUE(platform::TextureCache::mainThreadDecodes().empty());
    platform::TextureCache::noteMainThreadDecodes(false);
}

// A downloaded picture whose place holds no regular file (a folder, a pipe, a link to a device)
// is never opened and gives nothing, and the console says why: once for each file, however often
// it is asked for, through the game's way (by its name) or the texture cache's (by its path).
TEST_F(ResourceImageTest, APictureThatIsNoFileGivesNothingAndItsReasonIsToldOnce) {
    ASSERT_TRUE(platform::Director::instance().start({.headless = true}));
    // Each file gets a number of its own, picture-1 and picture-2 for the first kind, picture-3
    // and picture-4 for the next. As a reason is told once for each file, a name used twice could
    // hide the message of a later kind.
    int number = 0;
    for (const auto& c : tavix::testing::notRegularFiles()) {
        SCOPED_TRACE(c.name);
        const auto byName = platform::Paths::caches() / ("picture-" + std::to_string(++number) + ".png");
        const auto byPath = platform::Paths::caches() / ("picture-" + std::to_string(++number) + ".png");
        c.make(byName);
        c.make(byPath);
        ::testing::internal::CaptureStderr();
        // The callback refers to this counter, which lives for one pass of the loop, so the pass
        // has to wait for its answers before it ends.
        int answers = 0;
        const auto nothing = [&answers](platform::TexturePtr texture) {
            EXPECT_EQ(texture, nullptr);
            ++answers;
        };
        for (int ask = 0; ask < 3; ++ask) {
            GameController::readResourceImage(byName.string(), {1, 1}, platform::LifeGuard(), nothing);
            platform::TextureCache::addImageAsync(byPath.string(), platform::PicturePlace(platform::Size{1, 1}),
                                                  platform::LifeGuard(), nothing);
            // This way returns its result directly and does not add to the counter, yet it must
            // not repeat the message for the same path either.
            EXPECT_EQ(platform::TextureCache::tryAddImage(byPath.string()), nullptr);
        }
        // Three rounds with two callback requests each make six answers.
        ASSERT_TRUE(tavix::testing::pumpUntil([&] { return answers == 6; }));
        // This call also ends the capture, so it comes after the last answer; a message written
        // later would be missed.
        const std::string said = ::testing::internal::GetCapturedStderr();
        for (const auto& file : {byName, byPath}) {
            const std::string told = "Resource not read, " + c.reason + ": " + file.string();
            EXPECT_NE(said.find(told), std::string::npos) << said;
            // The first and the last place of the text are the same only if it occurs once. Both
            // searches would also agree if it were absent, which the check above rules out.
            EXPECT_EQ(said.find(told), said.rfind(told)) << "once: " << said;
        }
    }
}

}  // namespace
}  // namespace tavix
