/*
 * Checks input scripts from text to effect. The parser turns lines into commands or an error
 * naming the line, and the player hands those commands to the director, which passes them on to an
 * overlay or to the scene's layers. The play tests call beforeFrame and then drawFrame for each
 * frame, in that order, and compare a log of events stamped with the frame count. The until tests
 * add a growing log file, which LogFollower reads, and a clock that moves only when the test moves
 * it.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/MutableTexture.h"
#include "platform/engine/Overlay.h"
#include "platform/engine/Sprite.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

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
                                       "screenshot /tmp/a b.png\n"
                                       "until SC_LOGIN_FAIL\n"
                                       "until the form is up 240\n"
                                       "until 404\n"
                                       "down 1 100 160\n"
                                       "down 2 380 160\n"
                                       "move 2 300.5 160\n"
                                       "move 1 90 150 2 310 170\n"
                                       "up 1\n"
                                       "key shift+tab\n"
                                       "key ctrl+alt+left\n"
                                       "wheel 240 160 0 -1\n"
                                       "wheel 100 50.5 0.5 2 ctrl\n",
                                       &error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 18u);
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
    // Only the separator after the verb is dropped, so the second blank belongs to the text, while
    // the blank at the end of the line is trimmed.
    EXPECT_EQ(c[3].text, " hello world");  // after the one blank that follows the verb
    EXPECT_EQ(c[4].key, KeyBackspace);
    // The path runs to the end of the line, so it may hold blanks without quoting.
    EXPECT_EQ(c[5].text, "/tmp/a b.png");
    // A trailing number is the frame budget; alone it is the text.
    EXPECT_EQ(c[6].kind, K::Until);
    EXPECT_EQ(c[6].text, "SC_LOGIN_FAIL");
    EXPECT_EQ(c[6].frames, ScriptCommand::kUntilFrames);
    EXPECT_EQ(c[7].text, "the form is up");
    EXPECT_EQ(c[7].frames, 240);
    EXPECT_EQ(c[8].text, "404");
    EXPECT_EQ(c[9].kind, K::Down);
    EXPECT_EQ(c[10].touch, 2);
    EXPECT_EQ(c[11].kind, K::Move);
    EXPECT_EQ(c[11].from, (Point{300.5f, 160}));
    // Touches named on one move line move together.
    EXPECT_EQ(c[12].kind, K::Move);
    // With several touches on the line the points are in moves, as pairs of id and point; the
    // single move above is read from touch and from.
    EXPECT_EQ(c[12].moves, (std::vector<std::pair<int, Point>>{{1, {90, 150}}, {2, {310, 170}}}));
    EXPECT_EQ(c[13].kind, K::Up);
    EXPECT_EQ(c[13].touch, 1);
    // Keys with the modifiers held, or'ed into the code.
    EXPECT_EQ(c[14].key, KeyTab | ModifierShift);
    EXPECT_EQ(c[15].key, KeyLeft | ModifierCtrl | ModifierAlt);
    // keyCodeOf strips the modifier bits, so a handler can compare the bare key whatever is held.
    EXPECT_EQ(keyCodeOf(c[15].key), KeyLeft);
    // The wheel: the point, the notches, Ctrl.
    EXPECT_EQ(c[16].kind, K::Wheel);
    EXPECT_EQ(c[16].from, (Point{240, 160}));
    EXPECT_EQ(c[16].notches, (Point{0, -1}));
    EXPECT_FALSE(c[16].ctrl);
    EXPECT_EQ(c[17].from, (Point{100, 50.5f}));
    EXPECT_EQ(c[17].notches, (Point{0.5f, 2}));
    EXPECT_TRUE(c[17].ctrl);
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
        {"key shift+", "line 1: unknown key ''"},
        {"key meta+tab", "line 1: unknown modifier 'meta'"},
        {"key shift tab", "line 1: key takes one name"},
        {"wheel 1 2 3", "line 1: wheel takes X Y DX DY and maybe ctrl"},
        {"wheel 1 2 0 1 shift", "line 1: wheel takes X Y DX DY and maybe ctrl"},
        {"wheel 1 2 0 nan", "line 1: wheel takes X Y DX DY and maybe ctrl"},
        {"type", "line 1: type takes the text to type"},
        {"screenshot   ", "line 1: screenshot takes a file path"},
        {"until", "line 1: until takes a text and maybe MAXFRAMES (at least 1)"},
        {"until SC_LOGIN 0", "line 1: until takes a text and maybe MAXFRAMES (at least 1)"},
        {"down 1 10", "line 1: down takes ID X Y"},
        {"down -1 10 10", "line 1: down takes ID X Y"},
        {"down 1 10 10\ndown 1 20 20", "line 2: touch 1 is already down"},
        {"move 3 10 10", "line 1: touch 3 is not down"},
        {"down 1 10 10\nmove 1 20 20 2", "line 2: move takes ID X Y, once for each touch that moves"},
        {"down 1 10 10\nmove 1 20 20 1 30 30", "line 2: touch 1 moves twice in one move"},
        {"down 1 10 10\nmove 1 20 20 2 30 30", "line 2: touch 2 is not down"},
        {"down 1 10 10\nup 1\nup 1", "line 3: touch 1 is not down"},
        {"up", "line 1: up takes ID"},
    };
    // Comparing error, a std::string, with expected compares the characters and not the pointers.
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::parse(text, &error)) << text;
        EXPECT_EQ(error, expected);
    }
}

namespace {
// Writes each event down as "frame: what x,y", with coordinates cut to whole numbers, so that a
// test can compare a whole run in one go. Cancelled touches, text being composed, updates and
// drawing leave no entry.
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
    // Makes two entries, the notches and then the point, so one wheel command shows up as a pair
    // in the expected lists.
    bool wheel(Point p, Point n, bool ctrl) override {
        events.push_back(frame() + (ctrl ? "ctrl+wheel " : "wheel ") + std::to_string(int(n.x)) + "," +
                         std::to_string(int(n.y)));
        return add("at", p);
    }
    void update(double) override {}
    void draw(Canvas&) override {}

private:
    // Read when the event arrives. Commands are played before the draw, so the number is that of
    // the frames already drawn: input before the very first frame is stamped 0.
    static std::string frame() { return std::to_string(Director::instance().frameCount()) + ": "; }
    // The true result is passed on by touchBegan and wheel as their own answer.
    bool add(const char* what, Point p) {
        events.push_back(frame() + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        return true;
    }
};
}  // namespace

class InputScriptPlay : public EngineTest {};

// One beforeFrame plays commands until one of them needs a frame to pass. After wait 2 the tap
// goes down at 2 and up at 3, and the drag starts at 3 as well. Typing, keys, the screenshot and
// the wheel take no frame, so they all share frame 7 with the drag's release.
TEST_F(InputScriptPlay, CommandsReachTheDirectorOnTheirFrames) {
    runScene();
    Log log;
    auto& d = Director::instance();
    d.setOverlay(&log);
    auto shot = std::filesystem::temp_directory_path() / ("tavix-script-shot-" + std::to_string(::getpid()) + ".png");
    // A picture left under this name would make the exists check below pass without a new one
    // being written.
    std::filesystem::remove(shot);
    auto commands = InputScript::parse("wait 2\ntap 10 20\ndrag 0 0 30 60 3\ntype hi\nkey return\nscreenshot " +
                                       shot.string() + "\nkey shift+tab\nwheel 5 6 0 -2 ctrl\nwait 1\nwheel 7 8 1 0\n");
    ASSERT_TRUE(commands);
    InputScriptPlayer player(std::move(*commands));
    int frames = 0;
    // The cap of 20 frames keeps a player that never finishes from hanging the test run.
    while (!player.finished() && frames < 20) {
        player.beforeFrame(d);
        d.drawFrame();
        ++frames;
    }
    // The drag covers (30, 60) in 3 frames, so each move adds (10, 20) and the release follows one
    // frame after the last move.
    EXPECT_EQ(log.events, (std::vector<std::string>{"2: down 10,20", "3: up 10,20", "3: down 0,0", "4: move 10,20",
                                                    "5: move 20,40", "6: move 30,60", "7: up 30,60", "7: text hi",
                                                    "7: key 1", "7: key " + std::to_string(KeyTab | ModifierShift),
                                                    "7: ctrl+wheel 0,-2", "7: at 5,6", "8: wheel 1,0", "8: at 7,8"}));
    EXPECT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(player.failedScreenshots(), 0);
    std::filesystem::remove(shot);
}

// A screenshot shows the pictures asked for before it, read off the main thread, in place: it
// waits for their hand-over without letting a frame pass.
TEST_F(InputScriptPlay, AScreenshotWaitsForThePicturesReadOffTheMainThread) {
    auto scene = runScene();
    const auto stem = std::filesystem::temp_directory_path() / ("tavix-script-picture-" + std::to_string(::getpid()));
    const auto picture = stem.string() + ".png", shot = stem.string() + "-shot.png";
    auto green = RenderTexture::create(40, 40);
    green->clear({10, 200, 30, 255});
    ASSERT_TRUE(green->saveToFile(picture));
    // Drops any texture held under this path, so that the request below has to read the file.
    TextureCache::removeTextureForKey(picture);
    auto sprite = Sprite::create();
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    // The sprite is captured by value, so the callback still has its handle whenever the read is
    // handed over.
    TextureCache::addImageAsync(picture, [sprite](TexturePtr read) { sprite->setTexture(std::move(read)); });
    auto commands = InputScript::parse("screenshot " + shot + "\n");
    ASSERT_TRUE(commands);
    InputScriptPlayer player(std::move(*commands));
    // Called once with no drawFrame after it: the whole script has to finish within this call, so
    // the wait cannot lean on later frames.
    player.beforeFrame(Director::instance());
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.failure());
    EXPECT_EQ(TextureCache::readsInFlight(), 0);
    auto taken = MutableTexture::createFromImage(shot);
    ASSERT_TRUE(taken);
    // Rows count from the top of the picture here, so row 300 is near the bottom, within the 40 by
    // 40 sprite anchored at its lower left corner.
    EXPECT_EQ(taken->pixelAt(20, 300), (Color4B{10, 200, 30, 255})) << "the picture, at the bottom left";
    std::filesystem::remove(picture);
    std::filesystem::remove(shot);
}

// Down, move and up take no frame of their own, so both touches go down at 0, move at 1 and lift
// at 2. An up names only the touch, and the event carries the last point that touch was moved to:
// 330,160 and 150,160.
TEST_F(InputScriptPlay, TwoTouchesAreDownAtOnceForAPinch) {
    runScene();
    Log log;
    auto& d = Director::instance();
    d.setOverlay(&log);
    auto commands = InputScript::parse("down 1 100 160\ndown 2 380 160\nwait 1\n"
                                       "move 1 150 160\nmove 2 330 160\nwait 1\nup 2\nup 1\n");
    ASSERT_TRUE(commands);
    InputScriptPlayer player(std::move(*commands));
    for (int frames = 0; !player.finished() && frames < 20; ++frames) {
        player.beforeFrame(d);
        d.drawFrame();
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"0: down 100,160", "0: down 380,160", "1: move 150,160",
                                                    "1: move 330,160", "2: up 330,160", "2: up 150,160"}));
}

namespace {
// An engine layer that keeps how many touches each moved set held.
class MovedSets : public Layer {
public:
    // The layer has to ask for touches before touchesMoved is called. It sits in the scene, with
    // no overlay set in this test.
    MovedSets() { setTouchEnabled(true); }
    void touchesMoved(const TouchSet& touches) override { sizes.push_back(int(touches.size())); }
    std::vector<int> sizes;
};
}  // namespace

// The sets follow the lines, not the frames: both move lines play on the same frame, yet the first
// arrives as one set of two touches and the second as a set of one.
TEST_F(InputScriptPlay, TouchesNamedOnOneMoveLineReachTheLayersInOneSet) {
    auto scene = runScene();
    auto layer = std::make_shared<MovedSets>();
    scene->addChild(layer);
    auto commands = InputScript::parse("down 1 100 160\ndown 2 380 160\nwait 1\n"
                                       "move 1 150 160 2 330 160\nmove 2 300 160\nwait 1\nup 2\nup 1\n");
    ASSERT_TRUE(commands);
    InputScriptPlayer player(std::move(*commands));
    auto& d = Director::instance();
    for (int frames = 0; !player.finished() && frames < 20; ++frames) {
        player.beforeFrame(d);
        d.drawFrame();
    }
    EXPECT_EQ(layer->sizes, (std::vector<int>{2, 1}));
}

namespace {
// The process id in the name keeps test runs going on at the same time from sharing a log file.
std::filesystem::path tempLog(const char* name) {
    return std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".txt");
}
// The stream is a temporary, closed at the end of the statement, so the text is in the file before
// the next check reads it. Binary mode keeps the newlines as written.
void append(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::app) << text;
}
}  // namespace

// Newlines are written before a line and not after it, so the last line is always open and can
// still grow. A match passes the whole line it stands on, including text added to that line later.
TEST(LogFollowerTest, SeesOnlyNewLinesEachMatchPassingItsLine) {
    const auto file = tempLog("tavix-follow-log-");
    std::ofstream(file, std::ios::binary) << "\nSC_LOGIN_FAIL from an earlier run";
    // Made after the first write, so following begins at the end of the text already there.
    LogFollower follower(file);
    EXPECT_FALSE(follower.seen("SC_LOGIN_FAIL")) << "what stood before the follower was made does not count";
    // Ends the old line and leaves a new one cut off in the middle of the text. The failed check
    // below must not pass that line by, or the rest of it would never match.
    append(file, "\nCS_LOGIN\nSC_LOGIN_F");
    EXPECT_FALSE(follower.seen("SC_LOGIN_FAIL"));
    append(file, "AIL and more");                  // the line grows to hold the text
    EXPECT_TRUE(follower.seen("SC_LOGIN_FAIL"));
    append(file, " SC_LOGIN_FAIL");                // the rest of the matched line
    EXPECT_FALSE(follower.seen("SC_LOGIN_FAIL")) << "one line matches once";
    append(file, "\nCS_LOGIN\nSC_LOGIN_FAIL");
    // A text that is not found leaves the position alone, so the next check still finds the line
    // already written.
    EXPECT_FALSE(follower.seen("CS_LOGIN_X"));
    EXPECT_TRUE(follower.seen("SC_LOGIN_FAIL"));  // the second one
    EXPECT_FALSE(follower.seen("CS_LOGIN")) << "lines before the last match are passed";
    std::filesystem::remove(file);
}

namespace {

// A client log of the test's own, and the overlay that records what the script does.
class UntilPlay : public EngineTest {
protected:
    // The base class resets the director, so it has to run first; the scene and the overlay are
    // put in place after that.
    void SetUp() override {
        EngineTest::SetUp();
        runScene();
        Director::instance().setOverlay(&log);
    }
    void TearDown() override {
        std::filesystem::remove(file);
        EngineTest::TearDown();
    }
    // Plays up to `frames` frames, fewer when the script ends first.
    static void play(InputScriptPlayer& player, int frames) {
        for (int frame = 0; frame < frames && !player.finished(); ++frame) {
            player.beforeFrame(Director::instance());
            Director::instance().drawFrame();
        }
    }
    // A script that does not parse marks the test as failed and comes back empty. The function
    // returns a value, so it cannot use ASSERT_TRUE, which returns from the function with nothing.
    static std::vector<ScriptCommand> script(const char* text) {
        auto commands = InputScript::parse(text);
        EXPECT_TRUE(commands);
        return commands ? *commands : std::vector<ScriptCommand>{};
    }

    // The tests of this fixture share the name within one process; each writes the file anew, and
    // TearDown removes it.
    const std::filesystem::path file = tempLog("tavix-until-log-");
    // A member and not a local, because the director is given its address in SetUp and is reset in
    // TearDown, before members are destroyed.
    Log log;
    // Stands still until a test adds to it, so a test decides by itself when the real-time part of
    // a budget is spent.
    double seconds = 0;  // the until's clock
    // The function reads the member through this, so a player made earlier sees later changes to
    // it.
    WaitClock clock() {
        return [this] { return seconds; };
    }
};

// An until fails only when both its frames and the same span in seconds are used up; 3 frames make
// 3/60 = 0.05 s. A fast run that draws its frames early therefore still gives the client its time.
TEST_F(UntilPlay, WaitsForItsLineAndFailsWhenTheFramesRunOut) {
    std::ofstream(file, std::ios::binary) << "\nREADY before the script";
    // The player is made after the first READY is written, so that line is behind it. The empty
    // third argument passes no settle check.
    InputScriptPlayer player(script("until READY 50\nkey return\nuntil NEVER 3\nkey tab\n"), file, {}, clock());
    play(player, 5);
    EXPECT_TRUE(log.events.empty()) << "the line before the script does not count";
    append(file, "\nREADY");
    play(player, 1);
    // Five frames passed without the line, and the command after the until plays in the same
    // beforeFrame that finds it, hence the 5.
    EXPECT_EQ(log.events, (std::vector<std::string>{"5: key 1"}));
    EXPECT_FALSE(player.failure());
    // Its frames went faster than the clock: it waits on for its real time, frames then paced.
    play(player, 5);
    EXPECT_FALSE(player.failure());
    EXPECT_TRUE(player.awaitingClock());
    // Exactly the budget: reaching it is enough, it need not be passed.
    seconds += 3 / 60.0;
    play(player, 1);
    ASSERT_TRUE(player.failure());
    EXPECT_EQ(*player.failure(), "line 3: no client log line with \"NEVER\" within 3 frames and 0.05 s");
    EXPECT_EQ(log.events.size(), 1u) << "nothing after the failed until";
}

// An until with a settle check has two stages, first the line and then the client's answer, and
// both must be done before the next command plays. Game time is held in the second stage only.
TEST_F(UntilPlay, AlsoWaitsForTheClientToSettleAfterItsLine) {
    std::ofstream(file, std::ios::binary) << "";
    bool settled = false;
    int asked = 0;
    // Counts its calls, so the test can tell that it is asked once a frame and not at all before
    // the line has come.
    InputScriptPlayer player(script("until READY 50\nkey return\nuntil HUNG 4\nkey tab\n"), file, [&] {
        ++asked;
        return settled;
    }, clock());
    play(player, 3);
    EXPECT_EQ(asked, 0) << "nothing to settle for before the line";
    EXPECT_FALSE(player.holdsGameTime()) << "the game's time goes on while the line is awaited";
    append(file, "\nREADY");
    play(player, 5);
    EXPECT_TRUE(log.events.empty()) << "the line alone does not end the wait";
    EXPECT_EQ(asked, 5);
    EXPECT_TRUE(player.awaitingLog());
    EXPECT_TRUE(player.holdsGameTime()) << "the frames while the client settles hold the game's time";
    settled = true;
    play(player, 1);
    // Three frames waiting for the line and five for the client make 8.
    EXPECT_EQ(log.events, (std::vector<std::string>{"8: key 1"})) << "the command after it runs on the settling frame";
    EXPECT_FALSE(player.holdsGameTime());

    // A client that never settles fails the until, saying its line was there.
    settled = false;
    append(file, "\nHUNG");
    // One frame more than the budget of 4, but the clock has not moved, so the until goes on
    // waiting.
    play(player, 5);
    EXPECT_FALSE(player.failure()) << "frames spent, seconds not";
    seconds += 1;
    play(player, 1);
    ASSERT_TRUE(player.failure());
    // The message tells this case from a missing line, and gives 4/60 s as 0.0667.
    EXPECT_EQ(*player.failure(), "line 3: the client did not settle after its log line with \"HUNG\" within 4 frames and 0.0667 s");
    EXPECT_EQ(log.events.size(), 1u);
}

}  // namespace
