/*
 * Checks how texts, positions, frames and font sizes are read from property lists. The fixture
 * writes a small bundle under the test's own data root, points the path lookup at it and resets
 * the resource state, so no table of an earlier test can answer. Lookups then go by key, and an
 * absent key or table gives an empty result rather than an error. The last tests cover button
 * frames worked out from an image size, dates in milliseconds and the country check.
 */
#include "CoreTestSupport.h"

#include "core/GameResources.h"

#include <fstream>

namespace tavix {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// The stream closes on return, so the text is completely on disk before anything reads the table.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
}

// Wraps a body in the XML frame of a property list, so the tables below show only their own
// entries.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// A small bundle with a layout table and two text tables.
class GameResourcesTest : public testing::CoreFixture {
protected:
    void SetUp() override {
        // The base must run first: it sets root_ and deletes what was there, which would include a
        // bundle written earlier.
        CoreFixture::SetUp();
        bundle_ = root_ / "bundle";
        std::filesystem::create_directories(bundle_);
        // The entries differ in shape on purpose: a full position, x without y, only f, and frames
        // nested one and two levels below LOGIN. NAME_FIELD has a fractional x to show that reals
        // are read as well as integers.
        writeFile(bundle_ / "ResourcesList.plist", plist(R"(<dict>
  <key>BTN_PLAY</key>
  <dict><key>Image</key><string>btn_play.png</string><key>ImageClick</key><string>btn_play_click.png</string>
    <key>iPhonePosition</key><dict><key>x</key><integer>240</integer><key>y</key><integer>160</integer></dict></dict>
  <key>ONLY_X</key>
  <dict><key>iPhonePosition</key><dict><key>x</key><integer>12</integer></dict></dict>
  <key>ONLY_FONT</key>
  <dict><key>iPhonePosition</key><dict><key>f</key><integer>14</integer></dict></dict>
  <key>GAME_FONT</key>
  <dict><key>TITLE</key><integer>18</integer></dict>
  <key>LOGIN</key>
  <dict><key>NAME_FIELD</key>
    <dict><key>iPhonePosition</key><dict><key>x</key><real>100.5</real><key>y</key><integer>80</integer>
      <key>w</key><integer>200</integer><key>h</key><integer>30</integer></dict></dict>
    <key>TABS</key><dict><key>SIGN_IN</key>
      <dict><key>iPhonePosition</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer>
        <key>w</key><integer>3</integer><key>h</key><integer>4</integer></dict></dict></dict></dict>
</dict>)"));
        writeFile(bundle_ / "EnglistTexts.plist",
                  plist("<dict><key>LOGIN_ID</key><string>User name</string></dict>"));
        // Both text tables have the same key, so the text that comes back tells which table was
        // used.
        writeFile(bundle_ / "VNTexts.plist",
                  plist("<dict><key>LOGIN_ID</key><string>Tên đăng nhập</string></dict>"));
        writeFile(bundle_ / "ResourceLocation.plist", plist(R"(<dict><key>SOCIAL_INFO_RECT</key>
  <dict><key>iPhonePosition</key><dict><key>x</key><integer>90</integer><key>y</key><integer>40</integer>
    <key>w</key><integer>300</integer><key>h</key><integer>240</integer></dict></dict></dict>)"));
        platform::Paths::setBundle(bundle_);
        // Comes after setBundle, so that whatever is read from now on comes from the new files.
        GameResources::reset();
    }
    void TearDown() override {
        // The resource state is dropped before the base class deletes the root with the bundle
        // inside.
        GameResources::reset();
        CoreFixture::TearDown();
    }
    std::filesystem::path bundle_;
};

TEST_F(GameResourcesTest, TextsFollowTheChosenLanguageAtOnce) {
    EXPECT_EQ(GameResources::getText("LOGIN_ID"), std::nullopt) << "no language chosen yet";
    GameController::setLanguage("EnglistTexts.plist");
    EXPECT_EQ(GameResources::getText("LOGIN_ID"), "User name");
    // No reset between the two choices: the next lookup has to use the new table by itself.
    GameController::setLanguage("VNTexts.plist");
    EXPECT_EQ(GameResources::getText("LOGIN_ID"), "Tên đăng nhập");
    EXPECT_EQ(GameResources::getText("NO_SUCH_KEY"), std::nullopt);
    // The name is accepted although no such file exists. The lookup then finds nothing, and no
    // text of the previous table shines through.
    GameController::setLanguage("Missing.plist");
    EXPECT_EQ(GameResources::getText("LOGIN_ID"), std::nullopt) << "a missing table reads as empty";
}

TEST_F(GameResourcesTest, PositionsFramesAndNamesFromEntries) {
    EXPECT_EQ(GameResources::getPositionOf("BTN_PLAY"), Point(240, 160));
    EXPECT_EQ(GameResources::getPositionOf("ONLY_X"), Point(0, 0)) << "x without y reads as no position";
    EXPECT_EQ(GameResources::getPositionOf("ABSENT"), Point(0, 0));
    EXPECT_EQ(GameResources::getImageNameOf("BTN_PLAY"), "btn_play.png");
    EXPECT_EQ(GameResources::getImageNameOf("ABSENT"), std::nullopt);
    // The first key names the parent entry and the second the child; getFrameParentKey1 goes one
    // level deeper, through TABS to SIGN_IN.
    EXPECT_EQ(GameResources::getFrameParentKey("LOGIN", "NAME_FIELD"), Rect(100.5f, 80, 200, 30));
    EXPECT_EQ(GameResources::getFrameParentKey1("LOGIN", "TABS", "SIGN_IN"), Rect(1, 2, 3, 4));
    EXPECT_EQ(GameResources::getFrameParentKey("LOGIN", "ABSENT"), Rect());
    EXPECT_EQ(GameResources::getFontSize("TITLE"), 18);
    EXPECT_EQ(GameResources::getFontSize("ABSENT"), 0);
    // A single value can be read from an entry that has no frame, so f gives 14 here while the
    // frame below stays empty.
    EXPECT_FLOAT_EQ(GameResources::valueOfMeta(GameResources::entry("ONLY_FONT"), "f"), 14);
    EXPECT_EQ(GameResources::entryFrame(GameResources::entry("ONLY_FONT")), Rect()) << "only f: no frame";
    EXPECT_TRUE(GameResources::getMetaPlistResourcesWithFile("NoSuchTable.plist").isNone());
    // BTN_PLAY does exist in ResourcesList.plist, so this shows that a missing table is not
    // replaced by that one.
    EXPECT_EQ(GameResources::getPositionOf("BTN_PLAY", "NoSuchTable.plist"), Point(0, 0));
}

TEST_F(GameResourcesTest, LocationTableGivesPositionsAndRectangles) {
    // The key is found only in ResourceLocation.plist. The position takes x and y from the entry,
    // the rectangle also w and h.
    EXPECT_EQ(GameController::getResourcePositionByKey("SOCIAL_INFO_RECT"), Point(90, 40));
    EXPECT_EQ(GameController::getResourceRectByKey("SOCIAL_INFO_RECT"), Rect(90, 40, 300, 240));
    EXPECT_EQ(GameController::getResourceRectByKey("ABSENT"), Rect());
}

TEST_F(GameResourcesTest, ButtonFramesAreHalfTheImageAroundOrFromThePosition) {
    const Point at = GameResources::getPositionOf("BTN_PLAY");
    // 100 by 60 pixels become a frame of 50 by 30. Centred on (240, 160) it starts at 240 - 25 =
    // 215 and 160 - 15 = 145; the other form starts at the position itself.
    const Size image(100, 60);  // pixels
    EXPECT_EQ(GameResources::centredButtonFrame(at, image), Rect(215, 145, 50, 30));
    EXPECT_EQ(GameResources::topLeftButtonFrame(at, image), Rect(240, 160, 50, 30));
}

TEST_F(GameResourcesTest, DatesCountryAndPhone) {
    setenv("TZ", "UTC", 1);
    tzset();
    // This call takes milliseconds: 1999 is one whole second, and the fraction is cut off, not
    // rounded up to 02.
    EXPECT_EQ(GameResources::getDateWithDateFormat("ss", 1999), "01");
    EXPECT_EQ(GameResources::getDateWithDateFormat("dd/MM/yyyy HH:mm", 1700000000123LL), "14/11/2023 22:13");

    EXPECT_FALSE(GameResources::isVietNamLocale()) << "no SIM";
    // The setting is looked up at each call, so the answer changes without a reset.
    platform::Settings::setString("SIM_COUNTRY_CODE", "452");
    EXPECT_TRUE(GameResources::isVietNamLocale());
}

}  // namespace
}  // namespace tavix
