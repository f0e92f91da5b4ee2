#include "EngineTestSupport.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Label.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Particles.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/MainQueue.h"
#include "support/InflatingPicture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <iterator>
#include <thread>

#if TAVIX_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

namespace {

std::filesystem::path tempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("tavix-engine-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The frame as the PNG file holds it, read back through the engine's own pixel access.
MutableTexture::Ptr shoot(const std::string& name) {
    auto path = tempDir() / name;
    EXPECT_TRUE(Director::instance().saveScreenshot(path.string()));
    return MutableTexture::createFromImage(path.string());
}

// Screen point in view coordinates (top-left) of the 480 x 320 headless frame.
Color4B at(const MutableTexture::Ptr& shot, int x, int y) { return shot->pixelAt(x, y); }

// Writes the pixels `colour(x, y)` gives (y from the top), alpha included, to a PNG file.
bool writePicture(const std::string& file, int width, int height, const std::function<Color4B(int, int)>& colour) {
    auto pixels = MutableTexture::create(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels->setPixelAt(x, y, colour(x, y));
    auto sprite = Sprite::createWithTexture(pixels->texture());
    sprite->setAnchorPoint({0, 0});
    sprite->setOpaque(true);  // copied as it is
    auto rt = RenderTexture::create(width, height);
    rt->beginWithClear({0, 0, 0, 0});
    rt->visitNode(*sprite);
    rt->end();
    if (!rt->saveToFile(file)) return false;
    const auto written = MutableTexture::createFromImage(file);
    return written && written->pixelAt(0, 0) == colour(0, 0) && written->pixelAt(width - 1, height - 1) == colour(width - 1, height - 1);
}

class Stripe : public OverlayHost {
public:
    bool touchBegan(int, Point) override { return false; }
    void touchMoved(int, Point) override {}
    void touchEnded(int, Point) override {}
    void touchCancelled(int) override {}
    void textInput(std::string_view) override {}
    void textEditing(std::string_view, int) override {}
    void keyDown(int) override {}
    bool wheel(Point, Point, bool) override { return false; }
    void update(double) override {}
    void draw(Canvas& canvas) override {
        canvas.fillRect({0, 300, 480, 20}, {0, 0, 255, 255});
        canvas.pushClip({0, 300, 40, 20});
        canvas.fillRect({0, 300, 480, 20}, {255, 255, 0, 255});  // clipped to the first 40 points
        canvas.popClip();
    }
};

}  // namespace

class RenderTest : public EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        std::filesystem::remove_all(tempDir());
    }
};

TEST_F(RenderTest, ScreenshotShowsColourLayerSpriteLabelAndOverlay) {
    auto scene = runScene();
    scene->addChild(LayerColor::create({0, 128, 0, 255}));
    // A 40 x 20 pixel picture, red on the left half and white on the right, drawn at scale 0.5
    // with its bottom-left corner at (100, 100): 20 x 10 points.
    auto pixels = MutableTexture::create(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) pixels->setPixelAt(x, y, x < 20 ? Color4B{255, 0, 0, 255} : Color4B{255, 255, 255, 255});
    auto sprite = Sprite::createWithTexture(pixels->texture());
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(0.5f);
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    auto flipped = Sprite::createWithTexture(pixels->texture());
    flipped->setAnchorPoint({0, 0});
    flipped->setPosition(300, 100);
    flipped->setFlipX(true);
    flipped->setColor({0, 0, 255});  // tint: white becomes blue, red becomes black
    scene->addChild(flipped);
    auto label = LabelTTF::create("MMMM", "Windsor", 24);
    label->setColor({255, 255, 0});
    label->setPosition(240, 40);
    scene->addChild(label);
    Stripe stripe;
    Director::instance().setOverlay(&stripe);
    Director::instance().drawFrame();

    auto shot = shoot("scene.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->pixelWidth(), 480);
    ASSERT_EQ(shot->pixelHeight(), 320);
    EXPECT_EQ(at(shot, 5, 5), (Color4B{0, 128, 0, 255}));          // the colour layer
    EXPECT_EQ(at(shot, 104, 215), (Color4B{255, 0, 0, 255}));      // sprite, left half (view y = 320 - 105)
    EXPECT_EQ(at(shot, 115, 215), (Color4B{255, 255, 255, 255}));  // sprite, right half
    EXPECT_EQ(at(shot, 125, 215), (Color4B{0, 128, 0, 255}));      // beyond its 20 points
    EXPECT_EQ(at(shot, 305, 210), (Color4B{0, 0, 255, 255}));      // flipped: white part first, tinted
    EXPECT_EQ(at(shot, 335, 210), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(at(shot, 20, 310), (Color4B{255, 255, 0, 255}));     // overlay, inside the clip
    EXPECT_EQ(at(shot, 60, 310), (Color4B{0, 0, 255, 255}));       // overlay, outside it
    int yellowish = 0;  // the label's glyphs around (240, 280) in view points
    for (int y = 265; y < 295; ++y)
        for (int x = 200; x < 280; ++x) {
            Color4B c = at(shot, x, y);
            yellowish += c.r > 200 && c.g > 200 && c.b < 80;
        }
    EXPECT_GT(yellowish, 100);
    EXPECT_GT(label->getContentSize().width, 40);
}

TEST_F(RenderTest, SpritesFarOffTheScreenOrNotANumberDrawNothingAndTheRestStillDraws) {
    // The software renderer works in int pixels: a picture placed two billion points away (a
    // position from outside input) once read past its surface when flipped.
    auto scene = runScene();
    scene->addChild(LayerColor::create({0, 128, 0, 255}));
    auto pixels = MutableTexture::create(384, 384);  // a sheet; its sprites draw a part of it
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 384; ++x) pixels->setPixelAt(x, y, Color4B{255, 0, 0, 255});
    const float far = 2147483000.0f, nan = std::numeric_limits<float>::quiet_NaN();
    const Point places[] = {{73, -far}, {73, far}, {73, 2147483648.0f}, {73, 16000000}, {73, -16000000}, {16000000, 100}, {-far, 100}, {far, 100}, {-far, -far}, {nan, 100}, {73, nan}};
    for (const Point place : places)
        for (int flips = 0; flips < 4; ++flips) {
            auto sprite = Sprite::createWithTexture(pixels->texture(), {0, 0, 128, 128});
            sprite->setScale(0.45f);
            sprite->setAnchorPoint({0, 0});
            sprite->setPosition(place.x, place.y);
            sprite->setFlipX((flips & 1) != 0);
            sprite->setFlipY((flips & 2) != 0);
            scene->addChild(sprite);
        }
    auto tall = Sprite::createWithTexture(pixels->texture());  // from far below to on screen
    tall->setAnchorPoint({0, 0});
    tall->setPosition(200, -far);
    tall->setScaleY(far / 10);
    tall->setFlipY(true);
    scene->addChild(tall);
    auto near = Sprite::createWithTexture(pixels->texture());
    near->setAnchorPoint({0, 0});
    near->setPosition(300, 100);
    near->setFlipY(true);
    scene->addChild(near);
    Director::instance().drawFrame();

    auto shot = shoot("far.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(shot, 5, 5), (Color4B{0, 128, 0, 255}));
    EXPECT_EQ(at(shot, 310, 210), (Color4B{255, 0, 0, 255}));  // the near one (view y = 320 - 110)
}

TEST_F(RenderTest, AMissingImageDrawsAMagentaPlaceholder) {
    auto scene = runScene();
    auto sprite = Sprite::create("no-such-picture.png");
    sprite->setPosition(240, 160);
    scene->addChild(sprite);
    EXPECT_TRUE(sprite->getTexture()->isPlaceholder());
    EXPECT_EQ(TextureCache::tryAddImage("no-such-picture.png"), nullptr);
    Director::instance().drawFrame();
    auto shot = shoot("missing.png");
    ASSERT_TRUE(shot);
    Color4B c = at(shot, 240, 160);
    EXPECT_GT(c.r, 150);
    EXPECT_LT(c.g, 50);
    EXPECT_GT(c.b, 150);
}

TEST_F(RenderTest, APictureFileIsDecodedOnlyWhenItsHeaderShowsAFittingSize) {
    // Headers that promise pictures far too large: refused before any decoding, and drawn as
    // the missing-picture placeholder. So is a file of another kind.
    const auto dir = tempDir();
    const auto bigEndian = [](std::uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    const std::pair<const char*, std::string> refused[] = {
        {"huge.png", std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(100000) +
                         bigEndian(100000) + std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0')},
        {"over-8192-wide.png", std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(8193) +
                                   bigEndian(1) + std::string("\x08\x06\0\0\0", 5) + std::string(64, '\0')},
        {"huge.jpg", std::string("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC0\0\x11\x08\xEA\x60\xEA\x60\x03", 18) +
                         std::string(64, '\0')},
        {"picture.gif", "GIF89a\x01\0\x01\0\0\0\0;"},
    };
    for (const auto& [name, bytes] : refused) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        EXPECT_EQ(MutableTexture::createFromImage((dir / name).string()), nullptr) << name;
        EXPECT_EQ(TextureCache::tryAddImage((dir / name).string()), nullptr) << name;
    }
    ASSERT_TRUE(writeTwoCells(dir / "fits.png", 4, 2, {255, 0, 0, 255}, {0, 0, 255, 255}));
    auto fits = MutableTexture::createFromImage((dir / "fits.png").string());
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->pixelAt(0, 0), (Color4B{255, 0, 0, 255}));
}

// Read for a place, a picture larger than the place is scaled down to fit inside it where it is
// read (on the main thread, or off it), its proportions kept and its colours averaged weighted by
// their alpha; one with a side more than four times the place's is refused at its header. The
// picture read whole is cached apart, under the same name.
TEST_F(RenderTest, APictureReadForAPlaceIsScaledDownToItWhereItIsReadAndOneFarLargerIsRefused) {
    auto scene = runScene();
    scene->addChild(LayerColor::create({0, 0, 0, 255}));
    const auto dir = tempDir();
    const Size place{10, 10};
    // The left half opaque red; the right half white and transparent by turns, pixel by pixel.
    const auto pattern = [](int width) {
        return [width](int x, int y) {
            if (x < width / 2) return Color4B{255, 0, 0, 255};
            return (x + y) % 2 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
        };
    };
    const struct {
        const char* name;
        int width, height;
        int fittedWidth, fittedHeight;  // 0: refused
    } cases[] = {
        {"wide.png", 40, 20, 10, 5},          // proportions kept
        {"small.png", 8, 6, 8, 6},            // smaller than the place: as it is
        {"four-times.png", 40, 40, 10, 10},   // four times the place's side: still scaled
        {"too-wide.png", 41, 10, 0, 0},
        {"too-high.png", 12, 41, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string offMain = (dir / ("read-off-main-" + std::string(c.name))).string();
        const std::string onMain = (dir / c.name).string();
        ASSERT_TRUE(writePicture(offMain, c.width, c.height, pattern(c.width)));
        ASSERT_TRUE(writePicture(onMain, c.width, c.height, pattern(c.width)));
        ::testing::internal::CaptureStderr();
        bool arrived = false;
        TexturePtr readOffMain;
        TextureCache::addImageAsync(offMain, place, LifeGuard(), [&](TexturePtr t) {
            readOffMain = std::move(t);
            arrived = true;
        });
        ASSERT_TRUE(MainQueue::drainUntil([&] { return arrived; }, std::chrono::steady_clock::now() + std::chrono::seconds(60)));
        const TexturePtr readOnMain = TextureCache::tryAddImage(onMain, place);
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.fittedWidth == 0) {
            EXPECT_EQ(readOffMain, nullptr);
            EXPECT_EQ(readOnMain, nullptr);
            const std::string refusal = "Picture refused, " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                        " pixels for 10 x 10: ";
            EXPECT_NE(said.find(refusal + offMain), std::string::npos) << said;
            EXPECT_NE(said.find(refusal + onMain), std::string::npos) << said;
            EXPECT_TRUE(TextureCache::tryAddImage(onMain)) << "read whole, it fits the pictures' bounds";
            continue;
        }
        for (const TexturePtr& fitted : {readOffMain, readOnMain}) {
            ASSERT_TRUE(fitted);
            EXPECT_EQ(fitted->pixelWidth(), c.fittedWidth);
            EXPECT_EQ(fitted->pixelHeight(), c.fittedHeight);
        }
        EXPECT_EQ(readOffMain->name(), offMain);
        EXPECT_EQ(TextureCache::cachedImage(offMain, place), readOffMain);
        EXPECT_EQ(TextureCache::tryAddImage(onMain, place), readOnMain) << "cached";
        EXPECT_EQ(TextureCache::cachedImage(onMain, {}), nullptr) << "not read whole yet";
        const TexturePtr whole = TextureCache::tryAddImage(onMain);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->pixelWidth(), c.width);
        EXPECT_EQ(whole->name(), onMain);
        EXPECT_EQ(TextureCache::tryAddImage(onMain, place), readOnMain) << "the two are cached apart";
    }
    // Scaled down over a black ground: the red half red, the white and transparent half white at
    // half its alpha (a grey of 128), not darkened by the transparent pixels' black.
    auto shown = Sprite::createWithTexture(TextureCache::cachedImage((dir / "wide.png").string(), place));
    shown->setAnchorPoint({0, 0});
    shown->setPosition(100, 100);  // view rows 215 to 219
    scene->addChild(shown);
    frames(1);
    auto shot = shoot("fitted.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(shot, 102, 217), (Color4B{255, 0, 0, 255}));
    const Color4B grey = at(shot, 107, 217);
    EXPECT_NEAR(grey.r, 128, 3);
    EXPECT_NEAR(grey.g, 128, 3);
    EXPECT_NEAR(grey.b, 128, 3);
}

// A picture cut into pieces by its pixels' coordinates (a figure's part) keeps its pixels when
// read for a place, and is only refused at its header when a side is over four times the
// place's; it is cached apart from the same file read to fit the place.
TEST_F(RenderTest, APictureCutIntoPiecesKeepsItsPixelsAndIsRefusedOnlyFarPastItsPlace) {
    const auto dir = tempDir();
    const std::string kept = (dir / "cut-kept.png").string(), far = (dir / "cut-far.png").string();
    std::ofstream(kept, std::ios::binary) << tavix::testing::inflatingPng(40, 20);
    std::ofstream(far, std::ios::binary) << tavix::testing::inflatingPng(41, 10);
    const PicturePlace place(Size{10, 10}, PicturePlace::Fit::Cut);
    TexturePtr read;
    bool arrived = false;
    TextureCache::addImageAsync(kept, place, LifeGuard(), [&](TexturePtr t) {
        read = std::move(t);
        arrived = true;
    });
    ASSERT_TRUE(MainQueue::drainUntil([&] { return arrived; }, std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixelWidth(), 40);
    EXPECT_EQ(read->pixelHeight(), 20);
    EXPECT_EQ(TextureCache::cachedImage(kept, Size{10, 10}), nullptr) << "apart from the picture fitted to the place";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(TextureCache::tryAddImage(far, place), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Picture refused, 41 x 10 pixels for 10 x 10: " + far),
              std::string::npos);
}

// Read for a place it fills (a terrain's), a picture is brought to the place's size whatever its
// own, each side on its own, scaled down or up as it is read; each of its pixels covers the part
// of the place its share of the picture does. One with a side over four times the place's is still
// refused at its header.
TEST_F(RenderTest, APictureReadForAPlaceItFillsIsScaledDownOrUpToThePlacesSize) {
    const auto dir = tempDir();
    const PicturePlace place(Size{10, 10}, PicturePlace::Fit::Fill);
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255}, white{255, 255, 255, 255};
    // A quarter of a colour in each corner of the picture, as in the place's read picture.
    const auto quarters = [=](int width, int height) {
        return [=](int x, int y) { return y < height / 2 ? (x < width / 2 ? red : blue) : (x < width / 2 ? green : white); };
    };
    const struct {
        const char* name;
        int width, height;
        bool refused;
    } cases[] = {
        {"fill-half.png", 4, 4, false},      // up both ways
        {"fill-quarters.png", 2, 2, false},  // a pixel for each quarter
        {"fill-strip.png", 40, 4, false},    // down across, up down
        {"fill-same.png", 10, 10, false},    // as it is
        {"fill-far.png", 41, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / c.name).string();
        ASSERT_TRUE(writePicture(file, c.width, c.height, quarters(c.width, c.height)));
        ::testing::internal::CaptureStderr();
        bool arrived = false;
        MutableTexture::Ptr read;
        MutableTexture::readImageAsync(file, place, LifeGuard(), [&](MutableTexture::Ptr pixels) {
            read = std::move(pixels);
            arrived = true;
        });
        ASSERT_TRUE(MainQueue::drainUntil([&] { return arrived; }, std::chrono::steady_clock::now() + std::chrono::seconds(60)));
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (c.refused) {
            EXPECT_EQ(read, nullptr);
            EXPECT_NE(said.find("Picture refused, 41 x 10 pixels for 10 x 10: " + file), std::string::npos) << said;
            continue;
        }
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->pixelWidth(), 10);
        ASSERT_EQ(read->pixelHeight(), 10);
        const auto expected = quarters(10, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) EXPECT_EQ(read->pixelAt(x, y), expected(x, y)) << x << ", " << y;
    }
    // A single pixel fills the place with its colour.
    const std::string pixel = (dir / "fill-pixel.png").string();
    std::ofstream(pixel, std::ios::binary) << tavix::testing::inflatingPng(1, 1, 0x5a28aaff);
    MutableTexture::Ptr read;
    MutableTexture::readImageAsync(pixel, place, LifeGuard(), [&](MutableTexture::Ptr pixels) { read = std::move(pixels); });
    ASSERT_TRUE(MainQueue::drainUntil([&] { return read != nullptr; }, std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    ASSERT_EQ(read->pixelWidth(), 10);
    ASSERT_EQ(read->pixelHeight(), 10);
    for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 9}, {9, 9}, {4, 5}})
        EXPECT_EQ(read->pixelAt(x, y), (Color4B{0x5a, 0x28, 0xaa, 0xff})) << x << ", " << y;
}

TEST_F(RenderTest, APictureWhoseStructureRunsPastTheEndOfItsFileIsRefusedBeforeDecoding) {
    const auto dir = tempDir();
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto bigEndian16 = [](int v) { return std::string{char(v >> 8), char(v)}; };
    // The pictures fuzz target's slow unit: a 32 x 32 PNG whose data chunk claims 1,442,841,241
    // bytes of a file of 1.5 KB. The decoder skipped the chunk a kilobyte at a time, for seconds.
    const std::string slow = read(std::filesystem::path(TAVIX_TEST_DATA_DIR) / "idat-past-the-end.png");
    ASSERT_GT(slow.size(), 1000u);
    ASSERT_TRUE(writeTwoCells(dir / "whole.png", 4, 2, {255, 0, 0, 255}, {0, 0, 255, 255}));
    const std::string whole = read(dir / "whole.png");
    ASSERT_EQ(whole.substr(whole.size() - 8, 4), "IEND");
    // A JPEG frame of 16 x 16, then its scans.
    const std::string jpegStart = std::string("\xFF\xD8\xFF\xC0\0\x11\x08\0\x10\0\x10\x03", 12) + std::string(9, '\x11');
    std::string manyScans = jpegStart;
    for (int scan = 0; scan < 101; ++scan) manyScans += std::string("\xFF\xDA\0\x08\x01\x01\0\0\x3F\0\x12\x34", 12);
    manyScans += "\xFF\xD9";
    std::string bmp = "BM" + std::string(8, '\0') + std::string("\x88\x13\0\0", 4);  // the pixels at byte 5000
    bmp += std::string("\x28\0\0\0\x02\0\0\0\x02\0\0\0\x01\0\x18\0", 16) + std::string(24 + 16, '\0');
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"slow.png", slow, "a chunk of 1442841241 bytes runs past the end of the file"},
        {"cut-before-its-end.png", whole.substr(0, whole.size() - 12), "it ends before its end chunk"},
        {"cut-in-a-chunk.png", whole.substr(0, whole.size() - 16), "runs past the end of the file"},
        {"many-scans.jpg", manyScans, "more than 100 scans"},
        {"segment-past-the-end.jpg", jpegStart + "\xFF\xDB" + bigEndian16(200) + std::string(20, '\0'),
         "a segment runs past the end of the file"},
        {"pixels-past-the-end.bmp", bmp, "its pixels start past the end of the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
        ::testing::internal::CaptureStderr();
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_EQ(MutableTexture::createFromImage((dir / c.name).string()), nullptr);
        const auto took = std::chrono::steady_clock::now() - begun;
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("Picture refused, "), std::string::npos);
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_LT(took, std::chrono::seconds(1)) << "refused before the decoder runs";
    }
    // Bytes after the end chunk are no fault.
    std::ofstream(dir / "trailing.png", std::ios::binary) << whole << "trailing bytes";
    const auto trailing = MutableTexture::createFromImage((dir / "trailing.png").string());
    ASSERT_TRUE(trailing);
    EXPECT_EQ(trailing->pixelAt(4, 1), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTest, RenderTextureKeepsItsBottomRowFirstAndItsSpriteShowsItUpright) {
    auto scene = runScene();
    auto rt = RenderTexture::create(20, 20);
    auto top = LayerColor::create({255, 0, 0, 255}, 20, 10);
    top->setPosition(0, 10);  // the upper half of what is drawn
    rt->beginWithClear({0, 0, 255, 255});
    rt->visitNode(*top);
    rt->end();
    // Texture row 0 is the bottom of the drawing: a sprite of rect y 0..10 shows the blue half.
    auto bottomHalf = Sprite::createWithTexture(rt->getTexture(), {0, 0, 20, 10});
    bottomHalf->setAnchorPoint({0, 0});
    bottomHalf->setPosition(200, 0);
    scene->addChild(bottomHalf);
    rt->setPosition(100, 100);
    scene->addChild(rt);
    Director::instance().drawFrame();
    auto shot = shoot("rt.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(shot, 205, 315), (Color4B{0, 0, 255, 255}));
    // The node's own sprite is centred on (100, 100): red above the centre, blue below.
    EXPECT_EQ(at(shot, 100, 215), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(shot, 100, 225), (Color4B{0, 0, 255, 255}));
}

TEST_F(RenderTest, SheetsInJsonAndPropertyListGiveFramesForAnimation) {
    auto dir = tempDir();
    // The sheet image: red and blue squares side by side, written through a render texture.
    ASSERT_TRUE(writeTwoCells(dir / "sheet.png", 4, 4, {255, 0, 0, 255}, {0, 0, 255, 255}));
    std::ofstream(dir / "walk.json") << R"({"image": "sheet.png", "frames": {"walk_1": [0, 0, 4, 4], "walk_2": [4, 0, 4, 4], "bad": [1, 2]}})";
    std::ofstream(dir / "idle.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>image</key><string>sheet.png</string>
<key>frames</key><dict><key>idle_1</key><array><integer>4</integer><integer>0</integer><integer>4</integer><real>4.0</real></array></dict></dict></plist>)";
    ASSERT_TRUE(SpriteFrameCache::addSpriteFramesWithFile((dir / "walk.json").string()));
    ASSERT_TRUE(SpriteFrameCache::addSpriteFramesWithFile((dir / "idle.plist").string()));
    EXPECT_FALSE(SpriteFrameCache::addSpriteFramesWithFile((dir / "absent.json").string()));
    auto w2 = SpriteFrameCache::spriteFrameByName("walk_2");
    ASSERT_TRUE(w2);
    EXPECT_EQ(w2->rect, (Rect{4, 0, 4, 4}));
    EXPECT_EQ(SpriteFrameCache::spriteFrameByName("bad"), nullptr);
    ASSERT_TRUE(SpriteFrameCache::spriteFrameByName("idle_1"));
    EXPECT_EQ(SpriteFrameCache::spriteFrameByName("idle_1")->texture, w2->texture);
    // A texture named by the caller but absent ("run.pvr.ccz") gives way to the sheet's own picture.
    std::ofstream(dir / "run.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>image</key><string>sheet.png</string>
<key>frames</key><dict><key>run_1</key><array><integer>0</integer><integer>0</integer><integer>4</integer><integer>4</integer></array></dict></dict></plist>)";
    ASSERT_TRUE(SpriteFrameCache::addSpriteFramesWithFile((dir / "run.plist").string(), "run.pvr.ccz"));
    ASSERT_TRUE(SpriteFrameCache::spriteFrameByName("run_1"));
    EXPECT_EQ(SpriteFrameCache::spriteFrameByName("run_1")->texture, w2->texture);

    auto scene = runScene();
    auto sprite = Sprite::createWithSpriteFrameName("walk_1");
    scene->addChild(sprite);
    auto anim = Animation::create({SpriteFrameCache::spriteFrameByName("walk_1"), w2}, 0.1f);
    sprite->runAction(Animate::create(anim, true));
    frames(5);
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::spriteFrameByName("walk_1")));
    frames(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(w2));
    frames(6);  // ended: the first frame comes back
    EXPECT_TRUE(sprite->isFrameDisplayed(SpriteFrameCache::spriteFrameByName("walk_1")));
    SpriteFrameCache::removeAllSpriteFrames();
}

TEST_F(RenderTest, ParticleEmitterBirthsAtItsRateAndEndsAfterItsDuration) {
    auto scene = runScene();
    auto p = ParticleSystem::create(10);
    p->duration = 0.5f;
    p->emissionRate = 11;  // one every 5.45 frames
    p->life = 1;
    p->speed = 60;
    p->angle = 0;
    p->blendAdditive = true;
    p->autoRemoveOnFinish = true;
    p->setPosition(240, 160);
    scene->addChild(p);
    frames(6);
    EXPECT_EQ(p->getParticleCount(), 1);
    frames(27);  // births on frames 6, 11, 17, 22, 28; the half second is over at frame 31
    EXPECT_EQ(p->getParticleCount(), 5);
    EXPECT_FALSE(p->isActive());
    frames(70);  // every particle has lived its second: the emitter removed itself
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST(MutablePixels, ReadWriteOutsideIsHarmlessAndImagesLoadTopRowFirst) {
    auto t = MutableTexture::create(3, 2);
    t->setPixelAt(2, 1, {1, 2, 3, 4});
    t->setPixelAt(3, 0, {9, 9, 9, 9});
    t->setPixelAt(-1, 0, {9, 9, 9, 9});
    EXPECT_EQ(t->pixelAt(2, 1), (Color4B{1, 2, 3, 4}));
    EXPECT_EQ(t->pixelAt(0, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(t->pixelAt(5, 5), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(t->data()[(1 * 3 + 2) * 4 + 3], 4);
    EXPECT_EQ(MutableTexture::createFromImage("no-such-image.png"), nullptr);
}

// A sprite that keeps a scaled copy of its picture draws what the picture scaled in every frame
// draws, at each size it is given, mirrored (its copy made mirrored, at its own size too) and
// turned; an opaque one draws its picture's colours without blending, transparent pixels
// included.
TEST_F(RenderTest, ASpriteScaledOnceDrawsAsOneScaledEveryFrameAndAnOpaqueOneWithoutBlending) {
    auto scene = runScene();
    scene->addChild(LayerColor::create({0, 128, 0, 255}));
    // 80 x 60 pixels: colour ramps across and down, the right quarter half transparent and the
    // bottom rows fully so, keeping a red colour.
    auto pixels = MutableTexture::create(80, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            pixels->setPixelAt(x, y, y >= 50 ? Color4B{200, 0, 0, 0}
                                             : Color4B{std::uint8_t(x * 3), std::uint8_t(y * 4), 90,
                                                       std::uint8_t(x < 60 ? 255 : 128)});
    const auto sprite = [&](Point at, bool scaledOnce) {
        auto made = Sprite::createWithTexture(pixels->texture());
        made->setAnchorPoint({0, 0});
        made->setPosition(at);
        made->setKeepsScaledCopy(scaledOnce);
        scene->addChild(made);
        return made;
    };
    auto everyFrame = sprite({20, 160}, false), once = sprite({240, 160}, true);
    // The same picture over the screen's ground at 0.5, 0.75 across by 1.5 down, turned by 30
    // degrees (no copy: drawn as it is), and 1.25 again; mirrored across at its own size and at
    // 0.75 by 1.5, and both ways at 0.5.
    const struct {
        float scaleX, scaleY, rotation;
        bool flipX, flipY;
    } sizes[] = {{0.5f, 0.5f, 0, false, false},  {0.75f, 1.5f, 0, false, false}, {1.25f, 1.25f, 30, false, false},
                 {1.25f, 1.25f, 0, false, false}, {1, 1, 0, true, false},          {0.75f, 1.5f, 0, true, false},
                 {0.5f, 0.5f, 0, true, true}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.scaleX << " x " << size.scaleY
                                          << (size.flipX ? " mirrored across" : "") << (size.flipY ? " and down" : ""));
        for (auto* shown : {everyFrame.get(), once.get()}) {
            shown->setScaleX(size.scaleX);
            shown->setScaleY(size.scaleY);
            shown->setRotation(size.rotation);
            shown->setFlipX(size.flipX);
            shown->setFlipY(size.flipY);
        }
        frames(2);
        auto shot = shoot("scaled-once.png");
        ASSERT_TRUE(shot);
        int differing = 0, drawn = 0;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 220; ++x) {
                const Color4B a = at(shot, x, y), b = at(shot, x + 220, y);
                differing += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
                drawn += b != Color4B{0, 128, 0, 255};
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 500) << "the picture is drawn";
    }
    // Drawn opaque at its own size: the transparent rows show their red, the half-transparent
    // quarter its colour unmixed with the ground.
    for (auto* shown : {everyFrame.get(), once.get()}) {
        shown->setScale(1);
        shown->setFlipX(false);
        shown->setFlipY(false);
    }
    once->setOpaque(true);
    frames(1);
    auto shot = shoot("opaque.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(shot, 20 + 10, 160 - 5), (Color4B{0, 128, 0, 255})) << "blended: the ground shows through";
    EXPECT_EQ(at(shot, 240 + 10, 160 - 5), (Color4B{200, 0, 0, 255})) << "opaque: the pixel's own colour";
    const Color4B unmixed = at(shot, 240 + 70, 160 - 30), mixed = at(shot, 20 + 70, 160 - 30);
    EXPECT_NEAR(unmixed.r, 210, 3);
    EXPECT_NEAR(unmixed.g, 120, 4);
    EXPECT_EQ(unmixed.b, 90);
    EXPECT_NEAR(mixed.b, 45, 2) << "blended: half the picture's blue over the ground's none";
}

// A picture is left out only where none of it lands: one reaching a pixel into the screen from
// any side, or into a render texture, shows that pixel, and a fill within a clip shows up to the
// clip's edge; beyond, nothing is drawn and what lies there stays.
TEST_F(RenderTest, APictureReachingAPixelIntoTheDrawingAreaShowsIt) {
    auto scene = runScene();
    scene->addChild(LayerColor::create({0, 128, 0, 255}));
    auto pixels = MutableTexture::create(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) pixels->setPixelAt(x, y, {255, 0, 0, 255});
    const auto place = [&](Node& parent, Point at, bool flip, bool scaledOnce) {
        auto sprite = Sprite::createWithTexture(pixels->texture());
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        sprite->setFlipX(flip);  // a mirrored picture takes the other road through the renderer
        sprite->setScale(scaledOnce ? 0.75f : 1);
        sprite->setKeepsScaledCopy(scaledOnce);
        parent.addChild(sprite);
    };
    // A pixel in at the left (engine x -19), the right (x 479), the top (y 319) and the bottom
    // (y -19, view row 319); the scaled ones 15 points wide.
    place(*scene, {-19, 150}, false, false);
    place(*scene, {479, 150}, true, false);
    place(*scene, {200, 319}, false, true);
    place(*scene, {300, -14}, true, true);
    place(*scene, {-20, 60}, false, false);  // touching the left edge from outside: nothing of it lands
    // Into a render texture of 40 x 40 shown at (100, 100): a picture a pixel in from its right.
    auto target = RenderTexture::create(40, 40);
    auto inside = Node::create();
    place(*inside, {39, 10}, false, false);
    target->beginWithClear({0, 0, 255, 255});
    target->visitNode(*inside);
    target->end();
    target->setPosition(120, 120);  // centred there: its pixels over 100..140
    scene->addChild(target);
    Director::instance().drawFrame();
    auto shot = shoot("edges.png");
    ASSERT_TRUE(shot);
    const Color4B red{255, 0, 0, 255}, ground{0, 128, 0, 255};
    EXPECT_EQ(at(shot, 0, 160), red) << "left";
    EXPECT_EQ(at(shot, 479, 160), red) << "right";
    EXPECT_EQ(at(shot, 205, 0), red) << "top";
    EXPECT_EQ(at(shot, 305, 319), red) << "bottom";
    EXPECT_EQ(at(shot, 0, 250), ground) << "nothing of the one outside";
    EXPECT_EQ(at(shot, 139, 320 - 130), red) << "the render texture's last column";
    EXPECT_EQ(at(shot, 138, 320 - 130), (Color4B{0, 0, 255, 255})) << "and its ground beside it";
    Stripe stripe;  // the bottom rows blue, and yellow clipped to their first 40 points
    Director::instance().setOverlay(&stripe);
    Director::instance().drawFrame();
    shot = shoot("clipped.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(shot, 39, 310), (Color4B{255, 255, 0, 255})) << "the clip's last column";
    EXPECT_EQ(at(shot, 40, 310), (Color4B{0, 0, 255, 255})) << "past the clip";
}

// A picture reaching past the drawing area (the screen's edges, a clip inside the screen) is
// handed to the software renderer cut to it: it shows what the whole picture shows there, scaled
// up or down, mirrored either way, but for a shift of less than a source pixel where the cut falls
// (a few levels of a colour ramp), and nothing of it beyond the area.
TEST_F(RenderTest, APictureCutToTheDrawingAreaShowsWhatTheWholePictureShows) {
    auto scene = runScene();
    scene->addChild(LayerColor::create({0, 128, 0, 255}));
    auto pixels = MutableTexture::create(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            pixels->setPixelAt(x, y, {std::uint8_t(x * 6), std::uint8_t(y * 8), std::uint8_t(90 + x + y), 255});
    const auto place = [&](Point at, float scale, bool flipX, bool flipY) {
        auto sprite = Sprite::createWithTexture(pixels->texture());
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        sprite->setScale(scale);
        sprite->setFlipX(flipX);
        sprite->setFlipY(flipY);
        scene->addChild(sprite);
    };
    place({-60.5f, 250.25f}, 3.375f, false, false);  // past the left and the top
    place({400.75f, -50.5f}, 3.375f, true, false);    // past the right and the bottom
    place({200, -60}, 2.5f, true, true);               // past the bottom
    place({-10, 150}, 0.6f, false, false);             // scaled down, past the left
    // In the overlay, scaled up past a clip inside the screen, mirrored down.
    class Clipped : public Stripe {
    public:
        explicit Clipped(TexturePtr picture) : picture_(std::move(picture)) {}
        void draw(Canvas& canvas) override {
            canvas.pushClip({320.5f, 120, 60, 60});
            canvas.drawImage(picture_, {}, {290.25f, 201.75f, 135, -101.25f});  // its top at the bottom
            canvas.popClip();
        }

    private:
        TexturePtr picture_;
    } clipped(pixels->texture());
    Director::instance().setOverlay(&clipped);
    Director::instance().setDrawsEveryPictureAsGiven(true);
    Director::instance().drawFrame();
    auto whole = shoot("whole.png");
    Director::instance().setDrawsEveryPictureAsGiven(false);
    Director::instance().drawFrame();
    auto cut = shoot("cut.png");
    Director::instance().setOverlay(nullptr);
    ASSERT_TRUE(whole && cut);
    int apart = 0, farthest = 0, drawn = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) {
            const Color4B a = at(whole, x, y), b = at(cut, x, y);
            const int most = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            farthest = std::max(farthest, most);
            apart += most > 8;
            drawn += b != Color4B{0, 128, 0, 255};
        }
    EXPECT_EQ(apart, 0) << "the farthest apart by " << farthest;
    EXPECT_GT(drawn, 12000) << "the pictures are drawn";
    EXPECT_EQ(at(cut, 319, 150), (Color4B{0, 128, 0, 255})) << "left of the clip";
    EXPECT_EQ(at(cut, 381, 150), (Color4B{0, 128, 0, 255})) << "right of the clip";
    EXPECT_NE(at(cut, 321, 150), (Color4B{0, 128, 0, 255})) << "inside the clip";
}

TEST_F(RenderTest, MutableTextureShowsWrittenPixelsAfterAnUploadOfTheirRegion) {
    auto scene = runScene();
    auto t = MutableTexture::create(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) t->setPixelAt(x, y, {0, 255, 0, 255});
    auto sprite = Sprite::createWithTexture(t->texture());
    sprite->setAnchorPoint({0, 0});  // the picture's top row at view y 310
    scene->addChild(sprite);
    t->setPixelAt(1, 0, {255, 0, 0, 255});  // row 0 is the top row
    t->setPixelAt(8, 8, {255, 0, 0, 255});
    t->upload(0, 0, 5, 5);                  // only the first change goes up
    Director::instance().drawFrame();
    auto shot = shoot("mutable.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(at(shot, 1, 310), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(at(shot, 8, 318), (Color4B{0, 255, 0, 255}));
    t->upload();
    Director::instance().drawFrame();
    shot = shoot("mutable2.png");
    EXPECT_EQ(at(shot, 8, 318), (Color4B{255, 0, 0, 255}));
}

TEST_F(RenderTest, ImagesLoadOffTheMainThreadAndArriveThroughTheQueue) {
    runScene();
    auto file = tempDir() / "async.png";
    auto rt = RenderTexture::create(6, 4);
    rt->clear({1, 2, 3, 255});
    ASSERT_TRUE(rt->saveToFile(file.string()));
    std::vector<TexturePtr> got;
    bool missingDone = false, missingIsNull = false;
    TextureCache::addImageAsync(file.string(), [&](TexturePtr t) { got.push_back(t); });
    TextureCache::addImageAsync("no-such-image.png", [&](TexturePtr t) {
        missingIsNull = t == nullptr;
        missingDone = true;
    });
    EXPECT_EQ(TextureCache::readsInFlight(), 2);
    // The pictures load on a thread of their own: frames pass until no read is counted, which
    // holds only once both have been handed over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (TextureCache::readsInFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(TextureCache::readsInFlight(), 0);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->pixelWidth(), 6);
    EXPECT_EQ(TextureCache::tryAddImage(file.string()), got[0]);
    EXPECT_TRUE(missingDone);
    EXPECT_TRUE(missingIsNull);
    TextureCache::addImageAsync(file.string(), [&](TexturePtr t) { got.push_back(t); });  // cached: next frame
    EXPECT_EQ(TextureCache::readsInFlight(), 1) << "a cached picture is counted until handed over too";
    frames(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(TextureCache::readsInFlight(), 0);
    // A hand-over the queue drops unrun counts the read as over.
    TextureCache::addImageAsync(file.string(), [&](TexturePtr t) { got.push_back(t); });
    MainQueue::reset();
    EXPECT_EQ(TextureCache::readsInFlight(), 0);
    EXPECT_EQ(got.size(), 2u);
}

#ifndef NDEBUG
// The cache, its reads under way and the search paths are the main thread's: a picture asked for
// from another thread is caught.
TEST_F(RenderTest, AskingForAPictureOffTheMainThreadIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread t([] { TextureCache::addImageAsync("async.png", [](TexturePtr) {}); });
            t.join();
        },
        "main thread");
}
#endif

// Kept pictures outlive the cache's removals (the file is gone, so a second read would fail);
// by default, and once turned off, a removed picture is read anew.
TEST_F(RenderTest, KeptPicturesStayInTheCacheThroughItsRemovals) {
    runScene();
    auto rt = RenderTexture::create(5, 3);
    rt->clear({9, 8, 7, 255});
    const auto file = (tempDir() / "kept.png").string();
    const auto write = [&] { ASSERT_TRUE(rt->saveToFile(file)); };

    write();
    ASSERT_TRUE(TextureCache::tryAddImage(file));
    TextureCache::removeAllTextures();
    std::filesystem::remove(file);
    EXPECT_EQ(TextureCache::tryAddImage(file), nullptr) << "not kept unless asked";

    TextureCache::keepPicturesRead(true);
    write();
    const auto first = TextureCache::tryAddImage(file);
    ASSERT_TRUE(first);
    auto other = RenderTexture::create(2, 2);
    TextureCache::addTexture("other", other->getTexture());
    TextureCache::removeAllTextures();
    TextureCache::removeUnusedTextures();
    TextureCache::removeTexture(first);
    TextureCache::removeTextureForKey(file);
    std::filesystem::remove(file);
    EXPECT_EQ(TextureCache::textureForKey("other"), nullptr) << "only pictures read from files are kept";
    EXPECT_EQ(TextureCache::textureForKey(file), first);
    EXPECT_EQ(TextureCache::tryAddImage(file), first);
    std::vector<TexturePtr> got;
    TextureCache::addImageAsync(file, [&](TexturePtr t) { got.push_back(t); });
    frames(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], first) << "the read off the main thread finds it too";

    TextureCache::keepPicturesRead(false);
    TextureCache::removeAllTextures();
    EXPECT_EQ(TextureCache::tryAddImage(file), nullptr) << "turned off, nothing is kept";
}

// SDL keeps a thread's error text in storage of that thread, which it frees by itself only for
// the threads it started: a picture that fails to decode on the loading thread leaves nothing
// behind once that thread has ended.
TEST_F(RenderTest, APictureThatFailsToDecodeOffTheMainThreadLeavesNothingBehind) {
#if !TAVIX_LEAK_CHECKED
    GTEST_SKIP() << "needs LeakSanitizer";
#else
    runScene();
    const auto whole = tempDir() / "whole.png", cut = tempDir() / "cut.png";
    auto rt = RenderTexture::create(6, 4);
    rt->clear({1, 2, 3, 255});
    ASSERT_TRUE(rt->saveToFile(whole.string()));
    std::string bytes(std::istreambuf_iterator<char>(std::ifstream(whole, std::ios::binary).rdbuf()), {});
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, 60);  // its header and size, then nothing
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
    };
    const auto before = threads();
    bool done = false, refused = false;
    TextureCache::addImageAsync(cut.string(), [&](TexturePtr t) {
        refused = t == nullptr;
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline) frames(1);
    ASSERT_TRUE(done);
    EXPECT_TRUE(refused);
    while (threads() > before && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();  // the loader ended
    ASSERT_LE(threads(), before);
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the loading thread's SDL error text was left behind";
#endif
}
