#include "EngineTestSupport.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/Overlay.h"

#include <filesystem>

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

TEST(InputScriptParse, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto commands = InputScript::parse("# log in\n"
                                       "wait 3\n"
                                       "\n"
                                       "  tap 240 160.5\r\n"
                                       "drag 10 20 110 20 5\n"
                                       "type  hello world \n"
                                       "key backspace\n"
                                       "screenshot /tmp/a b.png\n",
                                       &error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 6u);
    using K = ScriptCommand::Kind;
    const auto& c = *commands;
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_EQ(c[0].frames, 3);
    EXPECT_EQ(c[1].kind, K::Tap);
    EXPECT_EQ(c[1].from, (Point{240, 160.5f}));
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].kind, K::Drag);
    EXPECT_EQ(c[2].to, (Point{110, 20}));
    EXPECT_EQ(c[2].frames, 5);
    EXPECT_EQ(c[3].text, " hello world");  // after the one blank that follows the verb
    EXPECT_EQ(c[4].key, KeyBackspace);
    EXPECT_EQ(c[5].text, "/tmp/a b.png");
}

TEST(InputScriptParse, RejectsBadLinesNamingTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump 1 2", "line 1: unknown command 'jump'"},
        {"wait\n", "line 1: wait takes a number of frames"},
        {"wait -2", "line 1: wait takes a number of frames"},
        {"# ok\ntap 1", "line 2: tap takes X Y"},
        {"tap 1 y", "line 1: tap takes X Y"},
        {"drag 1 2 3 4 0", "line 1: drag takes X1 Y1 X2 Y2 FRAMES (at least 1)"},
        {"key enter", "line 1: unknown key 'enter'"},
        {"type", "line 1: type takes the text to type"},
        {"screenshot   ", "line 1: screenshot takes a file path"},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, &error)) << text;
        EXPECT_EQ(error, expected);
    }
}

namespace {
class Log : public OverlayHost {
public:
    std::vector<std::string> events;
    bool touchBegan(int id, Point p) override { return add("down", p); }
    void touchMoved(int, Point p) override { add("move", p); }
    void touchEnded(int, Point p) override { add("up", p); }
    void touchCancelled(int) override {}
    void textInput(std::string_view s) override { events.push_back(frame() + "text " + std::string(s)); }
    void textEditing(std::string_view, int) override {}
    void keyDown(int k) override { events.push_back(frame() + "key " + std::to_string(k)); }
    void update(double) override {}
    void draw(Canvas&) override {}

private:
    static std::string frame() { return std::to_string(Director::instance().frameCount()) + ": "; }
    bool add(const char* what, Point p) {
        events.push_back(frame() + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        return true;
    }
};
}  // namespace

class InputScriptPlay : public EngineTest {};

TEST_F(InputScriptPlay, CommandsReachTheDirectorOnTheirFrames) {
    runScene();
    Log log;
    auto& d = Director::instance();
    d.setOverlay(&log);
    auto shot = std::filesystem::temp_directory_path() / "tavix-script-shot.png";
    std::filesystem::remove(shot);
    auto commands = InputScript::parse("wait 2\ntap 10 20\ndrag 0 0 30 60 3\ntype hi\nkey return\nscreenshot " +
                                       shot.string() + "\n");
    ASSERT_TRUE(commands);
    InputScriptPlayer player(std::move(*commands));
    int frames = 0;
    while (!player.finished() && frames < 20) {
        player.beforeFrame(d);
        d.drawFrame();
        ++frames;
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"2: down 10,20", "3: up 10,20", "3: down 0,0", "4: move 10,20",
                                                    "5: move 20,40", "6: move 30,60", "7: up 30,60", "7: text hi",
                                                    "7: key 1"}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(player.failedScreenshots(), 0);
    std::filesystem::remove(shot);
}
