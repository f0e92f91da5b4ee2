#include "UnitsTestSupport.h"

#include "physics/units/Shooter.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Files.h"
#include "support/HostilePictures.h"
#include "support/Pump.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace tavix {
namespace {

using platform::Color4B;

class ShooterTest : public test::UnitsTest {
protected:
    static bool same(Color4B a, Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
};

// Every figure part is an 8 x 8 square of its own colour, drawn at its own spot of the sheet.
struct FigurePart {
    int itemId;
    Color4B colour;
    int spotX;  // left edge in the sheet, points from the left; the top edge is 10
};
const std::vector<FigurePart> kParts{
    {-7, {200, 0, 0, 255}, 10},   {-6, {0, 200, 0, 255}, 30},   {-4, {0, 0, 200, 255}, 50},
    {-3, {200, 200, 0, 255}, 70}, {-2, {200, 0, 200, 255}, 90}, {-1, {0, 200, 200, 255}, 110},
    {5, {90, 40, 10, 255}, 130},  {3, {10, 90, 40, 255}, 150},  {9, {40, 10, 90, 255}, 170},
    {11, {250, 250, 250, 255}, 190}, {20, {60, 60, 60, 255}, 210},
};

TEST_F(ShooterTest, PaperDollLoadsTheBodyTheNamedGearAndOnlyTheMissingDefaults) {
    for (const FigurePart& part : kParts) {
        const int left = part.spotX;
        addPart(part.itemId, 8, 8, part.colour,
                "0 0 8 8 " + std::to_string(left) + " 10 " + std::to_string(left + 8) + " 18");
    }
    listParts();
    struct Case {
        std::string avatar;
        std::vector<int> drawn;
    };
    const std::vector<Case> cases{
        {"1", {-6, -3, -1}},                 // gender only: body, default clothes and hair
        {"0_2_5", {-7, 5, -4, -2}},          // a hat adds itself; both defaults stay
        {"1_4_20_3_9", {-6, 9, -3}},         // gear type 4 is skipped; a hair pair drops the default hair
        {"0_1_11", {-7, 11, -2}},            // a clothes pair drops only the default clothes
        {"7_0_3", {3, -4, -2}},              // a gender other than 0 or 1: no body, defaults of gender 0
        {"1_0_3_1", {-6, 3, -3, -1}},        // a last gear type without its item id is skipped
        {"", {-4, -2}},                      // no string: no body, the defaults of gender 0
    };
    for (const Case& c : cases) {
        const auto shooter = Shooter::initWithAvata(c.avatar, BOSS_PLAYER);
        ASSERT_NE(shooter->poseSheet(), nullptr);
        ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
        const auto sheet = readBack(*shooter->poseSheet(), "sheet");
        for (const FigurePart& part : kParts) {
            const bool wanted = std::find(c.drawn.begin(), c.drawn.end(), part.itemId) != c.drawn.end();
            EXPECT_EQ(same(sheet->pixelAt(part.spotX + 4, 14), part.colour), wanted)
                << "avatar '" << c.avatar << "', item " << part.itemId;
        }
    }
}

TEST_F(ShooterTest, PartsAreDrawnBodyHairClothesHatStaffAndEachPieceAsItsCutFileSays) {
    // Nested squares centred on (60, 60): each later part is smaller, so every ring shows
    // the part drawn over the one before. The body's cut file holds two pieces, an empty
    // record between them, and a piece reaching past its picture's edge.
    const std::map<int, std::pair<int, Color4B>> parts{
        {-6, {40, {200, 0, 0, 255}}},   {9, {32, {0, 200, 0, 255}}}, {11, {24, {0, 0, 200, 255}}},
        {5, {16, {200, 200, 0, 255}}},  {3, {8, {250, 250, 250, 255}}},
    };
    for (const auto& [item, look] : parts) {
        const int side = look.first, left = 60 - side / 2;
        std::string cut = "0 0 " + std::to_string(side) + " " + std::to_string(side) + " " + std::to_string(left) + " " +
                          std::to_string(left) + " 0 " + std::to_string(left + side);
        if (item == -6) cut += " 4 4 4 9 200 200 250 250 0 0 60 60 300 300 0 360";
        addPart(item, side, side, look.second, cut);
    }
    listParts();
    // The string names the staff first; the drawing order is still body, hair, clothes, hat, staff.
    const auto shooter = Shooter::initWithAvata("1_0_3_2_5_1_11_3_9", BOSS_PLAYER);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    const auto sheet = readBack(*shooter->poseSheet(), "sheet");
    EXPECT_TRUE(same(sheet->pixelAt(42, 60), {200, 0, 0, 255}));      // body ring
    EXPECT_TRUE(same(sheet->pixelAt(46, 60), {0, 200, 0, 255}));      // hair ring
    EXPECT_TRUE(same(sheet->pixelAt(50, 60), {0, 0, 200, 255}));      // clothes ring
    EXPECT_TRUE(same(sheet->pixelAt(54, 60), {200, 200, 0, 255}));    // hat ring
    EXPECT_TRUE(same(sheet->pixelAt(60, 60), {250, 250, 250, 255}));  // staff on top
    // The clipped piece: only the picture's 40 x 40 shows, where it would have lain whole
    // (the source's bottom on row 360, so the picture's own bottom on row 340).
    EXPECT_TRUE(same(sheet->pixelAt(310, 301), {200, 0, 0, 255}));
    EXPECT_TRUE(same(sheet->pixelAt(339, 339), {200, 0, 0, 255}));
    EXPECT_EQ(sheet->pixelAt(310, 345).a, 0);
    EXPECT_EQ(sheet->pixelAt(345, 320).a, 0);
    EXPECT_EQ(sheet->pixelAt(202, 202).a, 0);  // the empty record drew nothing
}

// A cut file's numbers may be any a 32-bit integer holds. Each piece is clipped to its picture
// and placed where it would have lain whole, without overflow; a piece left with nothing of the
// picture, or wholly outside the sheet, draws nothing. Where the old sums wrapped, the last case
// drew a square at the sheet's top.
TEST_F(ShooterTest, AbsurdCutNumbersDrawOnlyWhatLiesInsideThePictureAndTheSheet) {
    struct Drawn {
        int left, top, right, bottom;  // in the sheet, y down; all 0: nothing drawn
        bool operator==(const Drawn&) const = default;
    };
    const Drawn nothing{0, 0, 0, 0};
    const struct {
        const char* what;
        std::string cut;
        Drawn drawn;
    } cases[] = {
        {"a plain piece", "0 0 8 8 10 10 18 18", {10, 10, 18, 18}},
        {"reaching past the sheet's left edge", "0 0 8 8 -4 10 4 18", {0, 10, 4, 18}},
        {"the int's limits around the source", "-2147483648 -2147483648 2147483647 2147483647 10 10 18 18", nothing},
        {"the int's limits as the destination", "0 0 8 8 2147483647 -2147483648 -2147483648 -2147483648", nothing},
        {"the source's left at the lowest int", "-2147483648 0 8 8 2147483647 10 18 18", nothing},
        {"a negative width", "8 0 0 8 10 10 18 18", nothing},
        {"a negative height", "0 8 8 0 10 10 18 18", nothing},
        {"wholly outside the picture", "100 100 120 120 10 10 30 30", nothing},
        {"clipped to nothing at the picture's edge", "8 0 16 8 10 10 18 18", nothing},
        {"wholly right of the sheet", "0 0 8 8 384 10 392 18", nothing},
        {"wholly below the sheet", "0 0 8 8 10 384 18 392", nothing},
        {"a sum that wrapped into the sheet", "0 0 8 2147483647 10 0 18 -2147483648", nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addPart(-6, 8, 8, {200, 0, 0, 255}, c.cut);
        listParts();
        const auto shooter = Shooter::initWithAvata("1", BOSS_PLAYER);
        ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
        const auto sheet = readBack(*shooter->poseSheet(), "sheet");
        Drawn drawn{sheet->pixelWidth(), sheet->pixelHeight(), 0, 0};
        for (int y = 0; y < sheet->pixelHeight(); ++y)
            for (int x = 0; x < sheet->pixelWidth(); ++x)
                if (sheet->pixelAt(x, y).a != 0)
                    drawn = {std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1), std::max(drawn.bottom, y + 1)};
        if (drawn.right == 0) drawn = nothing;
        EXPECT_EQ(drawn, c.drawn) << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom;
    }
}

TEST_F(ShooterTest, PosesAreCutRowByRowAndShowUprightOnTheFlippedSprite) {
    // One square in the top-left pose cell, one in the bottom-right.
    addPart(-6, 128, 128, {200, 0, 0, 255}, "0 0 20 20 10 10 30 30 0 0 20 20 300 300 320 320");
    listParts();
    const auto shooter = Shooter::initWithAvata("1", BOSS_PLAYER);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    EXPECT_EQ(shooter->getFrameAtX(0, 0)->rect, (platform::Rect{0, 256, 128, 128}));
    EXPECT_EQ(shooter->getFrameAtX(2, 2)->rect, (platform::Rect{256, 0, 128, 128}));
    EXPECT_EQ(shooter->getFrameAtX(3, 0), nullptr);
    EXPECT_EQ(shooter->getFrame(1), nullptr);  // a paper doll has no boss sheet
    EXPECT_EQ(shooter->boxSize(), (platform::Size{57.6f, 57.6f}));

    // nowSprite shows pose (0, 0): drawn unscaled, the square sits at the top left, upright.
    const auto& sprite = *shooter->nowSprite();
    EXPECT_EQ(sprite.getPosition(), (platform::Point{28.8f, 28.8f}));
    EXPECT_FLOAT_EQ(sprite.getScaleX(), 0.45f);
    auto alone = platform::Sprite::createWithSpriteFrame(shooter->getFrameAtX(0, 0));
    alone->setFlipY(sprite.isFlipY());
    alone->setAnchorPoint({0, 0});
    auto target = platform::RenderTexture::create(128, 128);
    target->beginWithClear({0, 0, 0, 0});
    target->visitNode(*alone);
    target->end();
    const auto shown = readBack(*target, "pose");
    EXPECT_EQ(shown->pixelAt(20, 20).r, 200);
    EXPECT_EQ(shown->pixelAt(20, 108).a, 0);
    // Pose (2, 2), the bottom-right cell, holds the second square at its bottom right.
    alone->setDisplayFrame(shooter->getFrameAtX(2, 2));
    target->beginWithClear({0, 0, 0, 0});
    target->visitNode(*alone);
    target->end();
    EXPECT_EQ(readBack(*target, "pose22")->pixelAt(50, 50).r, 200);
}

TEST_F(ShooterTest, MissingPartsLeaveTheFigureWithoutThem) {
    addPart(-6, 8, 8, {200, 0, 0, 255}, "0 0 8 8 10 10 18 18");
    listParts();  // no hair, no clothes, no cut file for item 4
    const auto shooter = Shooter::initWithAvata("1_2_4", BOSS_PLAYER);
    ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
    const auto sheet = readBack(*shooter->poseSheet(), "sheet");
    EXPECT_EQ(sheet->pixelAt(14, 14).r, 200);
    EXPECT_NE(shooter->getFrameAtX(1, 1), nullptr);
}

// A cut file is a few hundred bytes: one past the bound (a resource host's inflated file) is
// refused unread, as one that is no file, and the figure is drawn without that part.
TEST_F(ShooterTest, ACutFilePastItsBoundOrNoFileLeavesTheFigureWithoutThatPart) {
    const std::string piece = "0 0 8 8 10 10 18 18";
    const auto padded = [&](std::uintmax_t size) { return piece + std::string(size - piece.size(), ' '); };
    const auto writes = [](std::string bytes) {
        return [bytes](const std::filesystem::path& file) { EXPECT_TRUE(platform::Files::writeAtomically(file, bytes)); };
    };
    std::string many;  // 64 MiB of pieces, the most a resource archive's entry may hold
    while (many.size() < (std::size_t(64) << 20)) many += piece + " ";
    const std::string refused = "Cut file refused, ";
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> write;
        bool drawn;
        std::string said;
    } cases[] = {
        {"at the bound", writes(padded(ItemCutFile::kMaxFileBytes)), true, ""},
        {"a byte past it", writes(padded(ItemCutFile::kMaxFileBytes + 1)), false,
         refused + std::to_string(ItemCutFile::kMaxFileBytes + 1) + " bytes: "},
        {"64 MiB of pieces", writes(many), false, refused + std::to_string(many.size()) + " bytes: "},
        {"a folder", [](const std::filesystem::path& file) { std::filesystem::create_directories(file); }, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addPart(-6, 8, 8, {200, 0, 0, 255}, piece);
        addPart(-3, 8, 8, {0, 0, 200, 255}, "0 0 8 8 30 10 38 18");
        const std::filesystem::path cut = partFile(-6, "text1", "txt");
        std::filesystem::remove_all(cut);
        c.write(cut);
        listParts();
        ::testing::internal::CaptureStderr();
        const auto shooter = Shooter::initWithAvata("1", BOSS_PLAYER);
        ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
        const std::string said = ::testing::internal::GetCapturedStderr();
        const auto sheet = readBack(*shooter->poseSheet(), "sheet");
        EXPECT_EQ(sheet->pixelAt(14, 14).r == 200, c.drawn) << "the body";
        EXPECT_EQ(sheet->pixelAt(34, 14).b, 200) << "the default clothes, drawn either way";
        if (!c.said.empty()) {
            EXPECT_NE(said.find(c.said), std::string::npos) << said;
        }
        std::filesystem::remove_all(cut);
    }
}

// A part's picture is read off the main thread for the pose sheet its pieces are laid on, at its
// own pixels: one with a side more than four times the sheet's is refused at its header, and the
// figure is drawn without it; the pose sheet is transparent until every part's picture has come.
TEST_F(ShooterTest, APartsPictureIsReadOffTheMainThreadForThePoseSheet) {
    platform::TextureCache::noteMainThreadDecodes(true);
    const int sheet = Shooter::kDollSide;
    int read = 0;
    for (const auto& hostile : tavix::testing::hostilePictures({float(sheet), float(sheet)})) {
        SCOPED_TRACE(hostile.what);
        const std::filesystem::path picture = partFile(-6, "character1", "png");
        ASSERT_TRUE(platform::Files::writeAtomically(picture, hostile.bytes));
        ASSERT_TRUE(platform::Files::writeAtomically(partFile(-6, "text1", "txt"), "0 0 8 8 10 10 18 18"));
        listParts();
        ::testing::internal::CaptureStderr();
        const auto shooter = Shooter::initWithAvata("1", BOSS_PLAYER);
        EXPECT_EQ(readBack(*shooter->poseSheet(), "before")->pixelAt(14, 14).a, 0) << "transparent until it has come";
        ASSERT_TRUE(tavix::testing::pumpUntilPicturesShown());
        const std::string said = ::testing::internal::GetCapturedStderr();
        const bool drawn = readBack(*shooter->poseSheet(), "sheet")->pixelAt(14, 14).a != 0;
        EXPECT_EQ(drawn, !hostile.refused && hostile.shows);
        if (hostile.refused) {
            EXPECT_NE(said.find("Picture refused, " + std::to_string(hostile.width) + " x " + std::to_string(hostile.height) +
                                " pixels for " + std::to_string(sheet) + " x " + std::to_string(sheet) + ": " +
                                picture.string()),
                      std::string::npos)
                << said;
        }
        const auto decoded = platform::TextureCache::mainThreadDecodes();
        EXPECT_EQ(std::find(decoded.begin(), decoded.end(), picture.string()), decoded.end());
        read += drawn;
    }
    EXPECT_GT(read, 0);
    platform::TextureCache::noteMainThreadDecodes(false);
}

using BossShooterTest = ShooterTest;  // the bundle's boss sheets

TEST_F(BossShooterTest, EachBossKindShowsItsFirstFrameAndHidesItsDeadPicture) {
    struct Case {
        int type;
        std::string first;
        std::string dead;  // a sheet frame name, or the image file after "file "
    };
    const std::vector<Case> cases{
        {BOSS_MINI, "Boss_Water_mini_1.png", "Boss_Water_mini_4.png"},
        {BOSS_VALKYRIE, "Boss_Valkyrie_Fire_1.png", "Boss_Valkyrie_Firewings_4.png"},
        {BOSS_PRINCESS, "princess_1.png", "princess_5.png"},
        {BOSS_POISON, "poison_1.png", "file poison_dead.png"},
        {BOSS_ARCHER, "archer_1.png", "file archer_dead.png"},
        {BOSS_ORB_WATER, "water_1.png", "file orb_water_dead.png"},
        {BOSS_ORB_POISON, "poi_1.png", "file orb_poison_dead.png"},
        {BOSS_ORB_EARTH, "earth_1.png", "file orb_earth_dead.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto shooter = Shooter::initWithAvata("1_2_5", c.type);
        EXPECT_TRUE(shooter->isBoss());
        EXPECT_EQ(shooter->isWing(), c.type == BOSS_VALKYRIE);
        EXPECT_TRUE(shows(*shooter->nowSprite(), c.first));
        EXPECT_EQ(shooter->nowSprite()->getPosition(), (platform::Point{28.8f, 28.8f}));
        EXPECT_EQ(shooter->getFrameAtX(0, 0), nullptr);
        ASSERT_NE(shooter->deadSprite(), nullptr);
        EXPECT_FALSE(shooter->deadSprite()->isVisible());
        EXPECT_FLOAT_EQ(shooter->deadSprite()->getScale(), 0.5f);
        if (c.dead.rfind("file ", 0) == 0) {
            EXPECT_EQ(fileOf(*shooter->deadSprite()), c.dead.substr(5));
        } else {
            EXPECT_TRUE(shows(*shooter->deadSprite(), c.dead));
        }
    }
    const auto valkyrie = Shooter::initWithAvata("", BOSS_VALKYRIE);
    ASSERT_NE(valkyrie->wingSprite(), nullptr);
    EXPECT_EQ(valkyrie->wingSprite()->getPosition(), (platform::Point{28.8f, 57.6f}));
    EXPECT_TRUE(shows(*valkyrie->wingSprite(), "Boss_Valkyrie_Firewings_1.png"));
}

TEST_F(BossShooterTest, TheGateAndUnknownKindsHaveNoPictureAndNeverFail) {
    for (int type : {int(BOSS_GATE), 11, 42, -3}) {
        SCOPED_TRACE(type);
        const auto shooter = Shooter::initWithAvata("1", type);
        EXPECT_TRUE(shooter->isBoss());
        EXPECT_EQ(shooter->nowSprite()->getTexture(), nullptr);
        EXPECT_EQ(shooter->deadSprite(), nullptr);
        EXPECT_EQ(shooter->getFrame(1), nullptr);
        for (int wanted : {ANIM_STAND, ANIM_MOVE, ANIM_DAMAGED, ANIM_DIE, ANIM_REBORN}) {
            shooter->setAnimation_type(wanted);
            shooter->updateAnimation();
            tick(3);
        }
        EXPECT_EQ(shooter->nowSprite()->getTexture(), nullptr);
    }
}

// A thread readied for texture work reads its pictures there and gets their textures from the
// main thread, through the main queue; a thread that was not readied is refused.
TEST_F(ShooterTest, AThreadReadiedForTextureWorkGetsItsPicturesMadeOnTheMainThread) {
    auto sheet = platform::RenderTexture::create(6, 4);
    sheet->clear({1, 2, 3, 255});
    const std::string file = (root_ / "worker.png").string();
    ASSERT_TRUE(sheet->saveToFile(file));
    platform::TexturePtr readied, refused;
    bool readiedCurrent = false, refusedCurrent = true;
    std::atomic<int> finished{0};
    const auto done = [&] {
        ++finished;
        platform::MainQueue::wake();
    };
    std::thread worker([&] {
        Shooter::createNowSpriteInThread();
        readiedCurrent = platform::ThreadTextureContext::isCurrent();
        readied = platform::TextureCache::tryAddImage(file);
        done();
    });
    std::thread other([&] {
        refusedCurrent = platform::ThreadTextureContext::isCurrent();
        refused = platform::TextureCache::tryAddImage(file);
        done();
    });
    platform::MainQueue::drainUntil([&] { return finished == 2; },
                                    std::chrono::steady_clock::now() + std::chrono::minutes(1));
    worker.join();
    other.join();
    EXPECT_TRUE(readiedCurrent);
    EXPECT_FALSE(refusedCurrent);
    ASSERT_NE(readied, nullptr);
    EXPECT_EQ(readied->pixelWidth(), 6);
    EXPECT_EQ(platform::TextureCache::tryAddImage(file), readied) << "made and cached on the main thread";
    EXPECT_EQ(refused, nullptr);
}

}  // namespace
}  // namespace tavix
