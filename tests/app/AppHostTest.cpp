#include "platform/engine/AppHost.h"

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MutableTexture.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/Timers.h"
#include "support/LayoutCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace tavix::platform;

namespace {

std::filesystem::path tempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("tavix-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(AppHostArguments, ReadsTheOptionsAndRefusesBadOnes) {
    std::string error;
    auto o = AppHost::parseArguments({"--headless", "--frames", "12", "--screenshot", "a.png", "--script", "s.txt"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->script, "s.txt");
    auto none = AppHost::parseArguments({}, &error);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->headless);
    EXPECT_EQ(none->frames, -1);
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--frames"}, "--frames needs a number"},
        {{"--frames", "0"}, "--frames needs a number above 0"},
        {{"--frames", "3x"}, "--frames needs a number above 0"},
        {{"--screenshot"}, "--screenshot needs a file path"},
        {{"--fullscreen"}, "unknown option: --fullscreen"},
    };
    for (const auto& [args, expected] : bad) {
        EXPECT_FALSE(AppHost::parseArguments(args, &error));
        EXPECT_EQ(error, expected);
    }
}

TEST(AppHostRun, PlaysTheScriptOnTheFirstSceneAndShootsTheLastFrame) {
    auto dir = tempDir();
    std::ofstream(dir / "script.txt") << "# a tap on the left half turns the layer red\n"
                                         "wait 1\ntap 100 100\nwait 2\nscreenshot "
                                      << (dir / "mid.png").string() << "\n";
    struct Tappable : LayerColor {
        Tappable() : LayerColor({0, 0, 0, 255}) { setTouchEnabled(true); }
        void touchesEnded(const TouchSet& touches) override {
            if (touches.front()->locationInView().x < 240) setColor({255, 0, 0});
        }
    };
    AppOptions options;
    options.headless = true;
    options.script = (dir / "script.txt").string();
    options.screenshot = (dir / "last.png").string();
    int code = AppHost::run(options, [] {
        auto scene = Scene::create();
        scene->addChild(std::make_shared<Tappable>());
        return scene;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(Director::instance().isStarted());
    // Pixels are read back after the run, through a renderer-free pixel loader.
    auto last = MutableTexture::createFromImage((dir / "last.png").string());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->pixelAt(10, 10), (Color4B{255, 0, 0, 255}));
    EXPECT_TRUE(std::filesystem::exists(dir / "mid.png"));

    options.script = (dir / "missing.txt").string();
    EXPECT_EQ(AppHost::run(options, nullptr), 2);

    // A line that never comes stops the run with its own exit code and says what was awaited.
    options.clientLog = (dir / "log.txt").string();
    for (const char* script : {"until LOGGED_NEVER 4\nwait 100\n", "wait 1\nuntil LOGGED_NEVER 4"}) {  // also the last line
        std::ofstream(dir / "until.txt") << script;
        options.script = (dir / "until.txt").string();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(AppHost::run(options, nullptr), 3) << script;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("LOGGED_NEVER"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

TEST(AppHostRun, DrawsNothingWhileTheAnimationIsStoppedAndDrawsAgainOnceStarted) {
    // The third frame drawn stops the animation. While stopped, a timer falls due (the wait ends
    // for it), then a post from another thread ends the wait at once and starts the animation
    // again; the run ends when ten frames have been drawn.
    struct State {
        int draws = 0;
        int drawsAtTimer = -1;
        int drawsAtPost = -1;
        double postWaited = -1;  // seconds from the post to its running
        std::thread poster;
    } state;
    struct Counted : Node {
        State* state = nullptr;
        void draw(DrawContext&) override {
            if (++state->draws != 3) return;
            Director::instance().stopAnimation();
            Timers::after(0.05, [s = state] {
                s->drawsAtTimer = s->draws;
                Timers::after(20, [] { Director::instance().startAnimation(); });  // no wake: the test fails, not hangs
                s->poster = std::thread([s] {
                    const auto posted = std::chrono::steady_clock::now();
                    MainQueue::post([s, posted] {
                        s->postWaited = std::chrono::duration<double>(std::chrono::steady_clock::now() - posted).count();
                        s->drawsAtPost = s->draws;
                        Director::instance().startAnimation();
                    });
                });
            });
        }
    };
    AppOptions options;
    options.headless = true;
    options.frames = 10;
    const int code = AppHost::run(options, [&state] {
        auto scene = Scene::create();
        auto counted = std::make_shared<Counted>();
        counted->state = &state;
        scene->addChild(counted);
        return scene;
    });
    if (state.poster.joinable()) state.poster.join();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(state.drawsAtTimer, 3) << "timers run while stopped, and nothing is drawn";
    EXPECT_EQ(state.drawsAtPost, 3);
    EXPECT_GE(state.postWaited, 0);
    EXPECT_LT(state.postWaited, 5) << "a post wakes the stopped loop";
    EXPECT_EQ(state.draws, 10) << "drawing comes back";
}

TEST(TavixExecutable, RunsHeadlessForSomeFramesAndWritesTheScreenshot) {
    auto dir = tempDir();
    auto shot = dir / "tavix.png";
    // A fresh data root: the client starts on its first-run screen (the language choice, the same
    // in either language: its title asks in both) and contacts nobody. Its screenshot passes the
    // layout check in both languages.
    std::string command = "TAVIX_LAYOUT_RECORD=1 TAVIX_ROOT=\"" + (dir / "root").string() + "\" \"" +
                          TAVIX_EXECUTABLE + "\" --headless --frames 3 --screenshot \"" + shot.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
    auto pixels = MutableTexture::createFromImage(shot.string());
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->pixelWidth(), 480);
    tavix::testing::expectReadableLayout(shot, tavix::testing::ShotLanguage::English);
    tavix::testing::expectReadableLayout(shot, tavix::testing::ShotLanguage::Vietnamese);
    EXPECT_TRUE(tavix::testing::showsText(shot, "Chọn ngôn ngữ", {120, 20, 240, 50}));
    EXPECT_TRUE(tavix::testing::showsText(shot, "Choose your language", {120, 20, 240, 50}));
    std::string bad = std::string("\"") + TAVIX_EXECUTABLE + "\" --no-such-option 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
    std::filesystem::remove_all(dir);
}
