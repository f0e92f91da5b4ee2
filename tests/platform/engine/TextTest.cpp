#include "EngineTestSupport.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Label.h"
#include "platform/engine/MutableTexture.h"

#include <filesystem>
#include <fstream>

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

class TextTest : public EngineTest {
protected:
    Canvas& canvas() { return *Director::instance().canvas(); }
};

TEST_F(TextTest, MeasureWrapsAtWordsAndAgreesWithDrawing) {
    Font font{"Windsor", 13};
    float line = canvas().lineHeight(font);
    ASSERT_GT(line, 10);
    Size one = canvas().measureText("hello world", font);
    float hello = canvas().measureText("hello", font).width;
    struct Case {
        const char* text;
        float wrap;
        int lines;
    };
    const Case cases[] = {
        {"hello world", 0, 1},
        {"hello world", one.width + 1, 1},
        {"hello hello", hello + 1, 2},           // breaks at the blank
        {"hello\nworld", 0, 2},                  // explicit breaks always count
        {"abcdefghijklmnopqrstuvwxyz", 30, 0},  // a long word is cut between characters: several lines
        {"", 100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Size measured = canvas().measureText(c.text, font, c.wrap);
        if (c.lines > 0) EXPECT_NEAR(measured.height, line * float(c.lines), 0.01f);
        else EXPECT_GT(measured.height, line * 2);
        if (c.wrap > 0) {
            EXPECT_LE(measured.width, c.wrap);
        }
        EXPECT_EQ(canvas().drawText(c.text, font, {0, 0, 0, 255}, {0, 0}, c.wrap), measured);
    }
    EXPECT_GT(canvas().measureText("hello", {"Windsor", 26}).width, hello * 1.8f);
}

TEST_F(TextTest, AnUnknownFontFallsBackToTheGameFont) {
    auto windsor = LabelTTF::create("Same text", "Windsor", 15);
    auto unknown = LabelTTF::create("Same text", "NoSuchFont", 15);
    EXPECT_GT(windsor->getContentSize().width, 0);
    EXPECT_EQ(unknown->getContentSize(), windsor->getContentSize());
    // The battle's "Arial" is the bundle's sans, as the game font is, and nothing on the console
    // says it is missing; a font the bundle lacks is said once (in the program: a name of each
    // run's own, so that a repeated run is told too).
    static int runs = 0;
    const std::string missing = "NoSuchFontEither" + std::to_string(++runs);
    ::testing::internal::CaptureStderr();
    auto arial = LabelTTF::create("Same text", "Arial", 15);
    LabelTTF::create("Same text", missing, 15);
    LabelTTF::create("Same text", missing, 16);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(arial->getContentSize(), windsor->getContentSize());
    EXPECT_EQ(console.find("Arial"), std::string::npos) << console;
    EXPECT_EQ(console, "Font not found, using the game font: " + missing + "\n");
    auto boxed = LabelTTF::create("a b c d e f g h", "Windsor", 15, {30, 80}, TextAlign::Center);
    EXPECT_EQ(boxed->getContentSize(), (Size{30, 80}));
}

TEST_F(TextTest, BitmapFontLabelPlacesGlyphsByTheDescription) {
    auto dir = std::filesystem::temp_directory_path() / ("tavix-bmfont-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Page: two 8 x 10 glyph cells, "A" white and "B" red.
    ASSERT_TRUE(writeTwoCells(dir / "digits.png", 8, 10, {255, 255, 255, 255}, {255, 0, 0, 255}));
    std::ofstream(dir / "digits.fnt") << "info face=\"Test\" size=10\n"
                                         "common lineHeight=12 base=10 scaleW=16 scaleH=10 pages=1\n"
                                         "page id=0 file=\"digits.png\"\n"
                                         "chars count=2\n"
                                         "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=9 page=0\n"
                                         "char id=66 x=8 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=9 page=0\n"
                                         "kerning first=65 second=66 amount=-1\n";
    auto label = LabelBMFont::create("AB?A", (dir / "digits.fnt").string());  // "?" is not in the font
    EXPECT_EQ(label->getContentSize(), (Size{26, 12}));  // 9 - 1 + 9 + 9
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    auto scene = runScene();
    scene->addChild(label);
    Director::instance().drawFrame();
    auto path = dir / "shot.png";
    ASSERT_TRUE(Director::instance().saveScreenshot(path.string()));
    auto shot = MutableTexture::createFromImage(path.string());
    ASSERT_TRUE(shot);
    // Glyph tops sit 2 below the line's top (view y = 320 - 112 + 2 = 210), 10 high.
    EXPECT_EQ(shot->pixelAt(103, 215), (Color4B{255, 255, 255, 255}));  // A
    EXPECT_EQ(shot->pixelAt(112, 215), (Color4B{255, 0, 0, 255}));      // B at 9 - 1 + 1
    EXPECT_EQ(shot->pixelAt(120, 215), (Color4B{255, 255, 255, 255}));  // A after B
    EXPECT_EQ(shot->pixelAt(103, 209), (Color4B{0, 0, 0, 255}));        // above the glyphs
    std::filesystem::remove_all(dir);
}
