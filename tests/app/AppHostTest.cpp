#include "platform/engine/AppHost.h"

#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MutableTexture.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/Subprocess.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/foundation/Timers.h"
#include "platform/lifecycle/AppLifecycle.h"
#include "support/ClientProcess.h"
#include "support/LayoutCheck.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace tavix::platform;

namespace {

std::filesystem::path tempDir() {
    auto dir = std::filesystem::temp_directory_path() / ("tavix-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Stands for the application at its end: its termination notice ends the director, as the game's
// does. It notes whether the window was still open after that end was asked, and starts a timer
// that only another round of the window loop would fire.
struct Terminating : AppLifecycleListener {
    int notices = 0;
    int backgrounds = 0;            // background notices before the termination notice
    bool openAfterEnd = false;
    int roundsAfterNotice = 0;
    std::function<void()> alsoAtNotice;

    void applicationDidEnterBackground() override {
        if (notices == 0) ++backgrounds;
    }
    void applicationWillTerminate() override {
        ++notices;
        Director::instance().end();
        openAfterEnd = Director::instance().isStarted() && SDL_WasInit(SDL_INIT_EVENTS) != 0;
        Timers::after(0.1, [this] { ++roundsAfterNotice; });
        if (alsoAtNotice) alsoAtNotice();
    }
};

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

void pushQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // the life-cycle posts its termination notice to the main queue as it goes in
}

}  // namespace

// The runs of the game's window loop in this process, each as the game's only one. A run stops
// what the game's quit stops (jobs, downloads, programs, the main queue): before each run, and
// after each test, they work again. The termination signals start with their default actions,
// whatever this program was started with (a script's background job starts with SIGINT ignored,
// which a run keeps), and come back as they were after.
class AppHostRun : public ::testing::Test {
protected:
    void SetUp() override {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i)
            sigaction(kTerminationSignals[i], &byDefault, &earlier_[i]);
    }
    void TearDown() override {
        resetWhatARunStops();
        for (std::size_t i = 0; i < std::size(kTerminationSignals); ++i)
            sigaction(kTerminationSignals[i], &earlier_[i], nullptr);
    }
    static void resetWhatARunStops() {
        AppLifecycle::install(nullptr);
        OffMain::reset();
        Http::reset();
        Subprocess::reset();
        MainQueue::reset();
    }
    // Runs headless with the listener installed as the game installs it (once SDL is up):
    // `atStart` runs as the first scene is made, `inFrame` in a frame's step a few frames later;
    // at most `options.frames` frames.
    static int runTerminating(Terminating& listener, AppOptions options, const std::function<void()>& atStart,
                              const std::function<void()>& inFrame) {
        options.headless = true;
        resetWhatARunStops();
        return AppHost::run(options, [&] {
            AppLifecycle::install(&listener);
            if (atStart) atStart();
            if (inFrame) Timers::after(0.05, inFrame);
            return Scene::create();
        });
    }

private:
    struct sigaction earlier_[std::size(kTerminationSignals)] {};
};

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
    EXPECT_EQ(none->windowWidth, 0);
    auto sized = AppHost::parseArguments({"--window", "800x320"}, &error);
    ASSERT_TRUE(sized) << error;
    EXPECT_EQ(sized->windowWidth, 800);
    EXPECT_EQ(sized->windowHeight, 320);
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--frames"}, "--frames needs a number"},
        {{"--frames", "0"}, "--frames needs a number above 0"},
        {{"--frames", "3x"}, "--frames needs a number above 0"},
        {{"--screenshot"}, "--screenshot needs a file path"},
        {{"--fullscreen"}, "unknown option: --fullscreen"},
        {{"--window"}, "--window needs a size such as 960x640"},
        {{"--window", "800"}, "--window needs a size such as 960x640"},
        {{"--window", "800x0"}, "--window needs a size such as 960x640"},
        {{"--window", "x320"}, "--window needs a size such as 960x640"},
    };
    for (const auto& [args, expected] : bad) {
        EXPECT_FALSE(AppHost::parseArguments(args, &error));
        EXPECT_EQ(error, expected);
    }
}

TEST_F(AppHostRun, PlaysTheScriptOnTheFirstSceneAndShootsTheLastFrame) {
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

// A window of another shape than the game's shows the game whole in its middle and nothing
// beside it: what is parked off the screen (here a white strip left of it and one above it)
// stays out of the black bars.
TEST_F(AppHostRun, AWindowWiderOrTallerThanTheGameShowsNothingBesideIt) {
    auto dir = tempDir();
    const struct {
        int width, height;
        int left, top;  // where the game's 480 x 320 lie in the window
    } cases[] = {{800, 320, 160, 0}, {480, 400, 0, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        AppOptions options;
        options.headless = true;
        options.windowWidth = c.width;
        options.windowHeight = c.height;
        options.screenshot = (dir / "sized.png").string();
        const int code = AppHost::run(options, [] {
            auto scene = Scene::create();
            scene->addChild(LayerColor::create({0, 0, 160, 255}));
            auto left = LayerColor::create({255, 255, 255, 255}, 160, 320);
            left->setPosition(-160, 0);  // parked beside the screen's left edge
            scene->addChild(left);
            auto above = LayerColor::create({255, 255, 255, 255}, 480, 40);
            above->setPosition(0, 320);  // parked above its top edge
            scene->addChild(above);
            return scene;
        });
        ASSERT_EQ(code, 0);
        auto shot = MutableTexture::createFromImage(options.screenshot);
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->pixelWidth(), c.width);
        ASSERT_EQ(shot->pixelHeight(), c.height);
        int beside = 0, blue = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const bool inGame = x >= c.left && x < c.left + 480 && y >= c.top && y < c.top + 320;
                const Color4B p = shot->pixelAt(x, y);
                if (!inGame && (p.r | p.g | p.b) != 0) ++beside;
                if (inGame && p == Color4B{0, 0, 160, 255}) ++blue;
            }
        }
        EXPECT_EQ(beside, 0) << "the bars stay black";
        EXPECT_EQ(blue, 480 * 320) << "the game whole in the middle";
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AppHostRun, WhileAnUntilWaitsForTheClientToSettleItsFramesHoldTheGamesTime) {
    // The line comes in a timer of the game's clock; the client settles once three frames have
    // been drawn since the until first asked, which asks for another scene. Meanwhile neither the
    // clock nor the scheduler moves (what the game shows for a time is still there when the until
    // ends, however long the client took), and the scene asked for comes in; after it, the game
    // goes on.
    auto dir = tempDir();
    const auto log = dir / "log.txt";
    std::ofstream(log) << "";
    std::ofstream(dir / "script.txt") << "until SHOWN\nwait 2\n";
    struct Counts {
        int draws = 0, steps = 0;
    } counts;
    struct Counted : Node {
        explicit Counted(Counts& counts) : counts(counts) {}
        Counts& counts;
        void update(float) override { ++counts.steps; }
        void draw(DrawContext&) override { ++counts.draws; }
    };
    const auto countedScene = [&counts] {
        auto scene = Scene::create();
        auto node = std::make_shared<Counted>(counts);
        scene->addChild(node);
        node->scheduleUpdate();
        return scene;
    };
    struct Ask {
        double clock;
        Counts counts;
        bool nextRuns;
    };
    std::vector<Ask> asks;
    std::shared_ptr<Scene> next;
    AppOptions options;
    options.headless = true;
    options.script = (dir / "script.txt").string();
    options.clientLog = log.string();
    options.clientSettled = [&] {
        auto& director = Director::instance();
        asks.push_back({director.now(), counts, next && director.getRunningScene() == next});
        if (asks.size() == 1) director.replaceScene(next = countedScene());
        return counts.draws >= asks.front().counts.draws + 3;
    };
    EXPECT_EQ(AppHost::run(options, [&] {
        Timers::after(0.05, [&log] { std::ofstream(log, std::ios::app) << "\nSHOWN"; });
        return countedScene();
    }), 0);
    ASSERT_GE(asks.size(), 2u);
    for (const Ask& ask : asks) {
        EXPECT_EQ(ask.clock, asks.front().clock) << "the clock stood still";
        EXPECT_EQ(ask.counts.steps, asks.front().counts.steps) << "the scheduler stood still";
    }
    EXPECT_GE(asks.back().counts.draws, asks.front().counts.draws + 3) << "frames were drawn meanwhile";
    EXPECT_TRUE(asks.back().nextRuns) << "the scene asked for came in";
    EXPECT_GT(counts.steps, asks.back().counts.steps) << "the game went on after the until";
    std::filesystem::remove_all(dir);
}

TEST_F(AppHostRun, DrawsNothingWhileTheAnimationIsStoppedAndDrawsAgainOnceStarted) {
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

TEST_F(AppHostRun, OnlyLeavingTheScreenMakesTheGameInactiveNotLosingTheKeyboard) {
    // The window's events as the desktop sends them, pushed in a frame; the notices the listener
    // heard by the time the main queue has run what they posted.
    struct Heard : AppLifecycleListener {
        std::vector<std::string> notices;
        void applicationWillResignActive() override { notices.push_back("resign"); }
        void applicationDidBecomeActive() override { notices.push_back("active"); }
        void applicationDidEnterBackground() override { notices.push_back("background"); }
        void applicationWillEnterForeground() override { notices.push_back("foreground"); }
    };
    using Notices = std::vector<std::string>;
    const std::vector<std::pair<std::vector<SDL_WindowEventID>, Notices>> cases = {
        {{SDL_WINDOWEVENT_FOCUS_LOST}, {}},  // another window beside the game took the keyboard
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}, {}},
        {{SDL_WINDOWEVENT_MINIMIZED}, {"resign", "background"}},
        {{SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED},
         {"resign", "background", "foreground", "active"}},
        {{SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED},
         {"resign", "background", "foreground", "active"}},  // each once
        {{SDL_WINDOWEVENT_RESTORED}, {}},  // un-maximised on the screen: it never left
    };
    for (const auto& [pushed, expected] : cases) {
        const auto& events = pushed;  // (a structured binding a lambda cannot take)
        Heard listener;
        Notices heard;
        AppOptions options;
        options.headless = true;
        options.frames = 600;  // the events unseen end the run here
        resetWhatARunStops();
        const int code = AppHost::run(options, [&] {
            AppLifecycle::install(&listener);
            Timers::after(0.05, [&] {
                for (const SDL_WindowEventID id : events) {
                    SDL_Event e{};
                    e.type = SDL_WINDOWEVENT;
                    e.window.event = id;
                    SDL_PushEvent(&e);  // the life cycle posts its notices to the main queue as it goes in
                }
                MainQueue::post([&] {
                    heard = listener.notices;
                    Director::instance().end();
                });
            });
            return Scene::create();
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(heard, expected) << ::testing::PrintToString(std::vector<int>(events.begin(), events.end()));
    }
}

// The left mouse button is touch 0, also where the window does not see the button let go:
// another window took the keyboard, so SDL no longer holds the pointer for the game's window,
// and the release beyond its edge never comes; SDL then keeps the button down, drops the next
// press on the window and tells of its release. Each row's steps push what SDL tells of (a
// press, a move or a release at a window point, the window's keyboard and pointer coming and
// going) and set the button's real state ("held", "let-go": both in one step, a let-go no round
// saw); a step waits for the touch's note it brings, with none for the real state to be asked
// after its events, with "-" only for the events to be taken. The row ends with every note the
// touch gave. A slow row's frames take 150 ms each, a machine at under 7 frames a second.
TEST_F(AppHostRun, AMouseButtonLetGoWhereTheWindowDoesNotSeeItEndsItsTouchWhereItWas) {
    struct Step {
        std::vector<std::string> does;
        std::string until;  // a note; none: the real state asked after the step's events; "-": taken
    };
    struct Row {
        std::string name;
        std::vector<Step> steps;
        std::vector<std::string> notes;
        bool slow = false;
    };
    const std::vector<Row> rows = {
        {"another window takes the keyboard and the pointer leaves: the touch ends there; let go outside, "
         "then pressed again inside, the press SDL drops begins a touch",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"move 150 120", "focus-lost", "move 479 110", "leave"}, "ended 479,110"},
          {{"let-go"}, ""},
          {{"enter", "move 200 200"}, ""},
          {{"held"}, "began 200,200"},  // the press SDL drops
          {{"move 210 200"}, "moved 210,200"},
          {{"let-go", "up 210 200"}, "ended 210,200"},
          {{"held", "down 50 60"}, "began 50,60"}},
         {"began 100,100", "moved 150,120", "moved 479,110", "ended 479,110", "began 200,200", "moved 210,200",
          "ended 210,200", "began 50,60"}},
        {"the release unseen, then a click too quick for the real state: SDL tells only of its release",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"focus-lost", "leave", "let-go"}, "ended 100,100"},
          {{"enter", "move 300 200"}, ""},
          {{"up 300 200"}, "ended 300,200"}},
         {"began 100,100", "ended 100,100", "began 300,200", "ended 300,200"}},
        {"a press while the touch is still down ends it where it was, then begins",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"move 120 100"}, "moved 120,100"},
          {{"down 200 150"}, "began 200,150"},
          {{"let-go", "up 200 150"}, "ended 200,150"}},
         {"began 100,100", "moved 120,100", "ended 120,100", "began 200,150", "ended 200,150"}},
        {"dragged out with the keyboard kept: the release told of is the one release, where it was let go",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"move 479 100", "leave", "move 600 120"}, "moved 600,120"},
          {{}, ""},
          {{"enter", "move 200 60"}, "moved 200,60"},
          {{"leave", "move 610 130"}, "moved 610,130"},
          {{"let-go", "up 610 130"}, "ended 610,130"}},
         {"began 100,100", "moved 479,100", "moved 600,120", "moved 200,60", "moved 610,130", "ended 610,130"}},
        {"dragged out with the keyboard, which then goes to another window: the touch ends where it was",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"move 479 100", "leave", "move 600 120"}, "moved 600,120"},
          {{"focus-lost"}, "ended 600,120"},
          {{"let-go", "held"}, ""},  // let go and pressed again on the other window
          {{"let-go"}, ""}},
         {"began 100,100", "moved 479,100", "moved 600,120", "ended 600,120"}},
        {"held on without the keyboard, out of the window: the touch ends where it left; back in, the "
         "release of that press does nothing",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"focus-lost", "move 479 50", "leave"}, "ended 479,50"},
          {{"enter", "move 200 60"}, ""},
          {{"let-go", "up 220 70", "held", "down 50 60"}, "began 50,60"}},
         {"began 100,100", "moved 479,50", "ended 479,50", "began 50,60"}},
        {"let go and pressed again 20 ms apart outside, between two rounds, the keyboard elsewhere: the "
         "touch ended as the pointer left, and only a press on the window begins another",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"focus-lost", "move 300 150"}, "moved 300,150"},
          {{"move 479 150", "leave"}, "ended 479,150"},
          {{"let-go", "held"}, ""},
          {{"enter", "move 200 200"}, ""},  // a drag begun on the other window comes in
          {{}, ""},
          {{"leave"}, ""},
          {{"let-go"}, ""},  // let go on the other window
          {{"enter", "move 220 200"}, ""},
          {{"held"}, "began 220,200"},
          {{"let-go", "up 220 200"}, "ended 220,200"}},
         {"began 100,100", "moved 300,150", "moved 479,150", "ended 479,150", "began 220,200", "ended 220,200"}},
        {"frames of 150 ms, the keyboard elsewhere: a let-go shorter than a frame over the window is told "
         "of; outside, the touch ends as the pointer leaves",
         {{{"held", "down 100 100"}, "began 100,100"},
          {{"focus-lost", "move 200 100"}, "moved 200,100"},
          {{"let-go", "up 200 100", "held", "down 210 100"}, "began 210,100"},
          {{"move 479 100", "leave"}, "ended 479,100"},
          {{"let-go", "held"}, ""},
          {{"let-go"}, ""}},
         {"began 100,100", "moved 200,100", "ended 200,100", "began 210,100", "moved 479,100", "ended 479,100"},
         true},
        {"the first click on the window while another has the keyboard: SDL tells of its press and release",
         {{{"focus-lost", "leave"}, "-"},
          {{"enter", "move 300 200", "focus-gained", "held", "down 300 200"}, "began 300,200"},
          {{"let-go", "up 300 200"}, "ended 300,200"}},
         {"began 300,200", "ended 300,200"}},
        {"a release SDL tells of without its press is a click",
         {{{"focus-lost", "leave"}, "-"}, {{"enter", "move 300 200", "focus-gained", "up 300 200"}, "ended 300,200"}},
         {"began 300,200", "ended 300,200"}},
    };

    // What the touch tells the layers, with its point in view points (the window is the game's size).
    struct Noted : Layer {
        std::vector<std::string>* notes = nullptr;
        Noted() { setTouchEnabled(true); }
        void note(const char* phase, const TouchSet& touches) {
            for (const auto& t : touches)
                notes->push_back(std::string(phase) + " " + std::to_string(std::lround(t->locationInView().x)) + "," +
                                 std::to_string(std::lround(t->locationInView().y)));
        }
        void touchesBegan(const TouchSet& t) override { note("began", t); }
        void touchesMoved(const TouchSet& t) override { note("moved", t); }
        void touchesEnded(const TouchSet& t) override { note("ended", t); }
    };
    // Plays a row's steps, one a frame's step at most: pushes a step's events, waits until the
    // loop has taken them, then for what the step waits for.
    struct Player : Node {
        const std::vector<Step>* steps = nullptr;
        const std::vector<std::string>* notes = nullptr;
        bool held = false;
        bool slow = false;
        int asks = 0;        // the real state asked
        std::size_t next = 0;
        enum { Idle, Pushed, Taken } phase = Idle;
        int asksWhenTaken = 0;
        void update(float) override {
            if (slow) SDL_Delay(150);
            if (phase == Pushed && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
                phase = Taken;
                asksWhenTaken = asks;
            }
            if (phase == Taken) {
                const std::string& until = (*steps)[next - 1].until;
                if (until.empty() ? asks == asksWhenTaken
                                  : until != "-" && std::find(notes->begin(), notes->end(), until) == notes->end())
                    return;
                phase = Idle;
            }
            if (phase != Idle) return;
            if (next == steps->size()) {
                MainQueue::post([] { Director::instance().end(); });
                ++next;
                return;
            }
            if (next > steps->size()) return;
            for (const std::string& does : (*steps)[next].does) push(does);
            ++next;
            phase = Pushed;
        }
        void push(const std::string& does) {
            std::istringstream words(does);
            std::string what;
            int x = 0, y = 0;
            words >> what >> x >> y;
            SDL_Event e{};
            if (what == "held" || what == "let-go") {
                held = what == "held";
                return;
            } else if (what == "down" || what == "up") {
                e.type = what == "down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = what == "down" ? SDL_PRESSED : SDL_RELEASED;
                e.button.x = x;
                e.button.y = y;
            } else if (what == "move") {
                e.type = SDL_MOUSEMOTION;
                e.motion.x = x;
                e.motion.y = y;
            } else {
                e.type = SDL_WINDOWEVENT;
                e.window.event = what == "focus-lost"   ? SDL_WINDOWEVENT_FOCUS_LOST
                                 : what == "focus-gained" ? SDL_WINDOWEVENT_FOCUS_GAINED
                                 : what == "enter"        ? SDL_WINDOWEVENT_ENTER
                                                          : SDL_WINDOWEVENT_LEAVE;
            }
            SDL_PushEvent(&e);
        }
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> notes;
        auto player = std::make_shared<Player>();
        player->steps = &row.steps;
        player->notes = &notes;
        player->slow = row.slow;
        AppOptions options;
        options.headless = true;
        options.windowWidth = 480;
        options.windowHeight = 320;
        options.frames = 600;  // a step whose wait never ends stops the run here
        options.mouseButtonHeld = [&player] {
            ++player->asks;
            return player->held;
        };
        resetWhatARunStops();
        std::string clickThrough;
        EXPECT_EQ(AppHost::run(options, [&] {
            // SDL tells of the press that brings the window forward (and so of its release).
            clickThrough = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH) ? SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH) : "";
            auto scene = Scene::create();
            auto noted = std::make_shared<Noted>();
            noted->notes = &notes;
            scene->addChild(noted);
            scene->addChild(player);
            player->scheduleUpdate();
            return scene;
        }), 0);
        EXPECT_GT(player->next, row.steps.size()) << "every step's wait ended";
        EXPECT_EQ(notes, row.notes);
        EXPECT_EQ(clickThrough, "1");
    }
}

// What has arrived on the main queue runs before the round's input, however late in the last
// round it came: a release pushed in the same frame's step as a post (a message read meanwhile,
// the server's end of the turn) finds what the post did; a post that ends the game ends the
// round before its input.
TEST_F(AppHostRun, WhatHasArrivedOnTheMainQueueRunsBeforeTheRoundsInput) {
    struct Noted : Layer {
        std::vector<std::string>* notes = nullptr;
        const bool* arrived = nullptr;
        Noted() { setTouchEnabled(true); }
        void touchesBegan(const TouchSet&) override { notes->push_back("began"); }
        void touchesEnded(const TouchSet&) override { notes->push_back(*arrived ? "ended after it" : "ended before it"); }
    };
    // Presses, then in a later frame's step posts and lets go, then ends the run once the
    // release is noted.
    struct Player : Node {
        std::vector<std::string>* notes = nullptr;
        bool* arrived = nullptr;
        bool ending = false;
        int phase = 0;
        static void push(Uint32 type) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = e.button.y = 100;
            SDL_PushEvent(&e);
        }
        void update(float) override {
            if (phase == 0) {
                push(SDL_MOUSEBUTTONDOWN);
                phase = 1;
            } else if (phase == 1 && !notes->empty()) {
                MainQueue::post([this] {
                    *arrived = true;
                    if (ending) Director::instance().end();
                });
                push(SDL_MOUSEBUTTONUP);
                phase = 2;
            } else if (phase == 2 && notes->size() == 2) {
                MainQueue::post([] { Director::instance().end(); });
                phase = 3;
            }
        }
    };
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "the post ends the game" : "the post changes what the release finds");
        std::vector<std::string> notes;
        bool arrived = false;
        auto player = std::make_shared<Player>();
        player->notes = &notes;
        player->arrived = &arrived;
        player->ending = ending;
        AppOptions options;
        options.headless = true;
        options.frames = 600;  // a wait that never ends stops the run here
        options.mouseButtonHeld = [] { return true; };
        resetWhatARunStops();
        EXPECT_EQ(AppHost::run(options, [&] {
            auto scene = Scene::create();
            auto noted = std::make_shared<Noted>();
            noted->notes = &notes;
            noted->arrived = &arrived;
            scene->addChild(noted);
            scene->addChild(player);
            player->scheduleUpdate();
            return scene;
        }), 0);
        EXPECT_TRUE(arrived);
        const std::vector<std::string> expected =
            ending ? std::vector<std::string>{"began"} : std::vector<std::string>{"began", "ended after it"};
        EXPECT_EQ(notes, expected);
    }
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

// The come-back reminder as the desktop's timer runs it: the game's own program shows it through
// the notifier, and becomes the game when the player chose Open (the game here runs headless for
// a frame and writes its client log); a reminder closed without a choice starts nothing.
TEST(TavixExecutable, AReminderWhoseOpenIsChosenBecomesTheGame) {
    const auto dir = tempDir() / "reminder";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const bool chosen : {true, false}) {
        SCOPED_TRACE(chosen ? "chosen" : "closed");
        const auto notifier = dir / (chosen ? "notify-open" : "notify-close");
        std::ofstream(notifier) << "#!/bin/sh\n"
                                << "if [ \"$1\" = --help ]; then echo '  -A, --action=[NAME=]Text...'; exit 0; fi\n"
                                << "printf '%s\\n' \"$@\" > \"$0.out\"\n"
                                << (chosen ? "echo open\n" : "");
        std::filesystem::permissions(notifier, std::filesystem::perms::owner_all);
        const auto root = dir / (chosen ? "root-open" : "root-close");
        // The game it becomes takes no arguments: it runs headless for a frame by its environment,
        // whatever the test's own.
        const pid_t pid = tavix::testing::launch({TAVIX_EXECUTABLE, "--reminder", "0", notifier.string(),
                                                  "--app-name=tavix", "--action=open=Open", "--", "tavix", "Come back"},
                                                 {"TAVIX_ROOT=" + root.string(), "TAVIX_HEADLESS=1",
                                                  "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
        ASSERT_GT(pid, 0);
        EXPECT_EQ(tavix::testing::waitForExit(pid, std::chrono::seconds(120)), 0);
        std::ifstream shown(notifier.string() + ".out");
        const std::string record((std::istreambuf_iterator<char>(shown)), std::istreambuf_iterator<char>());
        EXPECT_EQ(record, "--app-name=tavix\n--action=open=Open\n--\ntavix\nCome back\n");
        std::ifstream log(root / "Documents" / "CLog.txt");
        const std::string written((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        EXPECT_EQ(written.find("GameVersion: ") != std::string::npos, chosen) << written;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AppHostRun, EndsOnceTerminatingWhicheverComesFirstTheQuitEventOrTheTerminationNotice) {
    // The notice ends the director. When it runs inside a round of the loop (SDL hands out an event
    // pushed during a round of polling only in the next round, and the round drains the main queue
    // first), the window and SDL stay open until the loop has stopped, and the loop stops after
    // that round: it never runs on with SDL's event system shut down, waiting for a quit event that
    // can no longer come.
    auto dir = tempDir();
    std::ofstream(dir / "close.txt") << "wait 2\nclose\nwait 100000\n";
    struct Case {
        const char* name;
        std::string script;
        std::function<void()> inFrame;
        bool noticeInTheLoop;  // the director's end is asked while the loop runs
    };
    const Case cases[] = {
        {"the quit event first", "", pushQuitEvent, false},
        {"the notice first", "", [] {
             pushQuitEvent();
             MainQueue::drain();  // the notice runs in this round, before the loop sees the event
         }, true},
        {"the window's close key", (dir / "close.txt").string(), nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Terminating listener;
        AppOptions options;
        options.frames = 600;  // a loop that spins stops here
        options.script = c.script;
        EXPECT_EQ(runTerminating(listener, options, nullptr, c.inFrame), 0);
        EXPECT_EQ(listener.notices, 1);
        EXPECT_EQ(listener.backgrounds, 1) << "the game leaves the screen before it ends";
        if (c.noticeInTheLoop) {
            EXPECT_TRUE(listener.openAfterEnd) << "the window closes only after the loop";
        }
        EXPECT_EQ(listener.roundsAfterNotice, 0) << "no round of the loop after the termination notice";
        EXPECT_FALSE(Director::instance().isStarted());
        EXPECT_EQ(SDL_WasInit(0), 0u);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AppHostRun, EndsCleanlyOnTerminationSignalsAtAnyMoment) {
    // SIGTERM, SIGINT and SIGHUP end the game as the desktop's quit does, with its termination
    // notice, at any moment of a run, also once the window has closed; the handlers go when the
    // run ends.
    struct Moment {
        const char* name;
        bool atStart = false;     // while the first scene is made
        bool inFrame = false;     // during a frame
        bool whileAsleep = false; // from another thread while the loop waits, the animation stopped
        bool atNotice = false;    // after the loop, during the termination notice of a quit event
    };
    const Moment moments[] = {
        {"while the first scene is made", true, false, false, false},
        {"during a frame", false, true, false, false},
        {"while the loop sleeps", false, false, true, false},
        {"after the window has closed", false, false, false, true},
    };
    for (const int number : kTerminationSignals) {
        for (const auto& m : moments) {
            SCOPED_TRACE(std::string(m.name) + " (" + sigabbrev_np(number) + ")");
            Terminating listener;
            std::thread sender;
            const auto signal = [number] { ::raise(number); };
            if (m.atNotice) listener.alsoAtNotice = signal;
            std::function<void()> inFrame;
            if (m.inFrame) inFrame = signal;
            if (m.whileAsleep) {
                inFrame = [&sender, number] {
                    Director::instance().stopAnimation();
                    Timers::after(20, [] { Director::instance().startAnimation(); });  // no wake: fails, not hangs
                    sender = std::thread([number] { ::kill(::getpid(), number); });
                };
            }
            if (m.atNotice) inFrame = pushQuitEvent;
            AppOptions options;
            options.frames = 600;  // a signal that goes unseen ends the run here, with no notice
            const int code = runTerminating(listener, options, m.atStart ? std::function<void()>(signal) : nullptr, inFrame);
            if (sender.joinable()) sender.join();
            EXPECT_EQ(code, 0);
            EXPECT_EQ(listener.notices, 1);
            EXPECT_EQ(listener.roundsAfterNotice, 0);
            struct sigaction now {};
            sigaction(number, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL) << "the run's handler is gone with the run";
        }
    }
}

TEST_F(AppHostRun, ASignalIgnoredWhenTheRunStartsStaysIgnored) {
    // Started under nohup: the terminal's close (SIGHUP) does not end the game.
    struct sigaction ignore {}, earlier {}, now {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGHUP, &ignore, &earlier);
    Terminating listener;
    AppOptions options;
    options.frames = 30;
    EXPECT_EQ(runTerminating(listener, options, nullptr, [] { ::raise(SIGHUP); }), 0);
    EXPECT_EQ(listener.notices, 0) << "the run went on to its last frame";
    sigaction(SIGHUP, &earlier, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
}

TEST_F(AppHostRun, ASignalWhileTheGameStartsEndsTheStartAtItsNextStep) {
    // The game notes the signals from its first statement, long before its window loop runs (a
    // start on a busy machine takes seconds): one noted before the window opens ends the run
    // there, with no first scene; one noted while the first scene is made ends it before the
    // first frame. Either way the run ends as a quit does.
    struct Drawn : Node {
        int* draws = nullptr;
        void draw(DrawContext&) override { ++*draws; }
    };
    for (const bool beforeTheWindow : {true, false}) {
        SCOPED_TRACE(beforeTheWindow ? "before the window opens" : "while the first scene is made");
        const TerminationSignals game;  // as the game holds them, from its start to its end
        if (beforeTheWindow) ::raise(SIGTERM);
        Terminating listener;
        int scenes = 0;
        int draws = 0;
        AppOptions options;
        options.headless = true;
        options.frames = 600;  // a signal that goes unseen ends the run here
        resetWhatARunStops();
        const int code = AppHost::run(options, [&] {
            ++scenes;
            AppLifecycle::install(&listener);
            ::raise(SIGTERM);
            auto scene = Scene::create();
            auto drawn = std::make_shared<Drawn>();
            drawn->draws = &draws;
            scene->addChild(drawn);
            return scene;
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(scenes, beforeTheWindow ? 0 : 1);
        EXPECT_EQ(draws, 0) << "no frame";
        EXPECT_EQ(listener.notices, beforeTheWindow ? 0 : 1) << "the quit's notice, once the game listens";
        if (beforeTheWindow) {
            EXPECT_FALSE(Director::instance().start({.headless = true})) << "the window's opening, too, stops";
            EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        }
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        EXPECT_NE(now.sa_handler, SIG_DFL) << "the game's handler outlives the run";
    }
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "and goes with the game";
}

TEST_F(AppHostRun, StopsTheProgramsStillRunningOnceTheWindowLoopHasEnded) {
    // A command that hangs (a service manager that never answers) neither keeps the game nor
    // outlives it; after the run, no program starts.
    std::optional<Subprocess> hanging;
    Terminating listener;
    AppOptions options;
    options.frames = 600;
    EXPECT_EQ(runTerminating(listener, options, nullptr, [&hanging] {
                  if (auto started = Subprocess::start({"sleep", "300"}, {.quiet = true})) hanging.emplace(std::move(*started));
                  pushQuitEvent();
              }), 0);
    ASSERT_TRUE(hanging);
    EXPECT_TRUE(hanging->awaitEnd(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    EXPECT_FALSE(hanging->finish());
    EXPECT_FALSE(Subprocess::start({"true"}, {}));
}

TEST_F(AppHostRun, AtItsEndEveryJobIsToldToStopAndWaitedForTheLinesFirst) {
    // A job that works until it is told to stop has ended, and its thread been joined, when the
    // run returns. A program given to a line at the termination notice (as the close's hand-over
    // to the desktop's scheduler is) and taking a moment runs to its end before the programs
    // still running are stopped.
    OffMain::Line line("The scheduler's stand-in");
    std::atomic<bool> workerEnded{false};
    std::atomic<int> programSucceeded{-1};
    Terminating listener;
    listener.alsoAtNotice = [&] {
        line.run(LifeGuard(), [&programSucceeded] {
            auto program = Subprocess::start({"sh", "-c", "sleep 0.3"}, {.quiet = true});
            programSucceeded = program && program->finish();
            return programSucceeded.load();
        }, [](int) {});
    };
    AppOptions options;
    options.frames = 600;
    EXPECT_EQ(runTerminating(listener, options, nullptr, [&workerEnded] {
                  OffMain::run("The worker", [&workerEnded] {
                      while (!OffMain::stopping()) std::this_thread::yield();
                      workerEnded = true;
                  });
                  pushQuitEvent();
              }), 0);
    EXPECT_TRUE(workerEnded) << "told to stop, and waited for";
    EXPECT_EQ(programSucceeded.load(), 1) << "the line's program ran to its end, not stopped";
}

TEST_F(AppHostRun, AHandOverThatDoesNotAnswerIsGivenUpWellWithinTheQuitsBound) {
    // The desktop's scheduler never answers the hand-over given at the termination notice: the
    // quit gives it up and stops its program, and the run ends cleanly well within the quit
    // signal's bound (5 s of the signal), leaving the program's exit its time.
    OffMain::Line line("The scheduler's stand-in");
    std::atomic<int> programSucceeded{-1};
    Terminating listener;
    listener.alsoAtNotice = [&] {
        line.run(LifeGuard(), [&programSucceeded] {
            auto program = Subprocess::start({"sleep", "300"}, {.quiet = true});
            programSucceeded = program && program->finish();
            return programSucceeded.load();
        }, [](int) {});
    };
    AppOptions options;
    options.frames = 600;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runTerminating(listener, options, nullptr, [] { ::raise(SIGTERM); }), 0);
    const std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(programSucceeded.load(), 0) << "the program that did not answer was stopped";
    // What the quit decided, whatever the machine's pace: it gave the hand-over up no sooner than
    // its 2 s after the signal (the run then ends at once, stopping the program).
    const std::string givenUp = "The quit: the lines had not run what they were given ";
    const auto at = console.find(givenUp);
    ASSERT_NE(at, std::string::npos) << console;
    EXPECT_GE(std::stol(console.substr(at + givenUp.size())), 2000) << console;
}

TEST_F(AppHostRun, AQuitWhoseStepAfterTheWindowLoopHangsIsEndedWithinItsBound) {
    // The termination notice, run after the window loop, does not return: the quit's bound still
    // holds, counted from the signal or from the window's close, and the program ends by the
    // signal's default action (SIGTERM's, for the close).
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto script = tempDir() / "close-and-hang.txt";
    std::ofstream(script) << "wait 2\nclose\nwait 100000\n";
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the window's close" : "a signal");
        EXPECT_EXIT(
            {
                TerminationSignals::setAnswerTime(std::chrono::milliseconds(300));
                Terminating listener;
                listener.alsoAtNotice = [] {
                    std::this_thread::sleep_for(std::chrono::seconds(30));  // (past it: as if the quit had gone on)
                    std::_Exit(0);
                };
                AppOptions options;
                options.frames = 600;
                if (closed) options.script = script.string();
                runTerminating(listener, options, nullptr, closed ? std::function<void()>() : [] { ::raise(SIGTERM); });
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGTERM),
            closed ? "did not end within 300 ms of the window's close" : "did not end within 300 ms of the quit signal");
    }
    std::filesystem::remove(script);
}
