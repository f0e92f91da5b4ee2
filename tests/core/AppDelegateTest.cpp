/*
 * Drives the shared AppDelegate through its start, pause, return, memory, time and termination
 * callbacks, and checks what it leaves in the director, the window, the client log and the local
 * notifications. The fixture installs scene factories that write to one list, so a test can read
 * which screen was made, in what order, and how much of the log existed by then. Reminder tests
 * swap in a scheduler callback, or scripts found first on the PATH, and wait on the main queue for
 * the answers. The director, window, delegate and notifications are shared by the whole program,
 * so tests reset what they touch. Timers, due times and screen bounds are passed in as plain
 * numbers, which keeps those tests from waiting.
 */
#include "CoreTestSupport.h"

#include "core/AppDelegate.h"
#include "core/ObjectRegistry.h"
#include "core/RootViewController.h"
#include "core/ScreenScenes.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/foundation/DesktopReminder.h"
#include "platform/foundation/LocalNotifications.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "support/RecordingScript.h"

#include <signal.h>

#include <fstream>
#include <regex>

namespace tavix {
namespace {

using Strings = std::vector<std::string>;

// Each test works on the same AppDelegate::shared(), so a property one test sets on it is still
// there for the next unless something clears it.
class AppDelegateTest : public testing::CoreFixture {
protected:
    // The base fixture is set up first; the factories and the notifications are then cleared
    // before this fixture's own factories go in, so nothing an earlier test left can answer for
    // them.
    void SetUp() override {
        CoreFixture::SetUp();
        ScreenScenes::reset();
        platform::LocalNotifications::reset();
        // Both possible first screens get a factory that differs only in the name it notes, so the
        // list tells which one the delegate chose.
        for (auto [kind, name] : {std::pair{ScreenScenes::Kind::InformationScreen, "first-run"},
                                  std::pair{ScreenScenes::Kind::LoginScreen, "login"}}) {
            ScreenScenes::install(kind, [this, name = std::string(name)] {
                made_.push_back(name);
                // The header is written after the first screen was made.
                const auto log = clientLogText();
                // Counts line breaks, not lines of text: a log of six lines that starts with a
                // break and ends without one is noted as "5 log lines", an empty one as "0 log
                // lines".
                made_.push_back(std::to_string(std::count(log.begin(), log.end(), '\n')) + " log lines");
                return platform::Scene::create();
            });
        }
    }
    // Takes the delegate out of the lifecycle hooks and undoes any pause, even when a test stopped
    // halfway at a failed assertion; a director left paused would carry over into the next test.
    void TearDown() override {
        platform::AppLifecycle::install(nullptr);
        platform::LocalNotifications::reset();
        platform::Director::instance().resume();
        platform::Director::instance().startAnimation();
        // The factories captured this fixture, so they must be gone before it is destroyed.
        ScreenScenes::reset();
        CoreFixture::TearDown();
    }
    std::string clientLogText() const { return CoreFixture::clientLogText(); }
    // Until every command handed to the desktop's scheduler has answered on the main thread.
    static void settle() {
        // The answers arrive through the main queue, so this thread has to drain it rather than
        // just sleep. Sixty seconds is only the limit for failing; the wait ends as soon as
        // everything has answered.
        EXPECT_TRUE(platform::MainQueue::drainUntil([] { return platform::LocalNotifications::settled(); },
                                                    std::chrono::steady_clock::now() + std::chrono::seconds(60)));
    }
    // Two entries for each screen made, its name and then the log count; payment observers in the
    // tests add one entry each.
    Strings made_;
};

// Setting absent and setting false must both lead to the first-run screen; only a stored true
// leads to the login. No header is written by this call, hence "0 log lines" each time.
TEST_F(AppDelegateTest, FirstSceneFollowsTheFirstRunSetting) {
    AppDelegate::firstScene();  // absent
    platform::Settings::setBool("IS_NOT_FIRST_TIME", false);
    AppDelegate::firstScene();  // saved NO by the first-run screen
    platform::Settings::setBool("IS_NOT_FIRST_TIME", true);
    AppDelegate::firstScene();
    EXPECT_EQ(made_, (Strings{"first-run", "0 log lines", "first-run", "0 log lines", "login", "0 log lines"}));
}

TEST_F(AppDelegateTest, StartUpMakesThePaymentObserverAndTheFirstScreenThenWritesTheFiveHeaderLines) {
    // Writes to the same list as the scene factories, which is what makes the order between the
    // two visible.
    struct Observer final : PaymentObserver {
        explicit Observer(Strings& made) : made(made) {}
        void observePayments() override { made.push_back("payments observed"); }
        Strings& made;
    };
    CoreServices::setPaymentObserver(std::make_shared<Observer>(made_));
    auto scene = AppDelegate::shared().applicationDidFinishLaunching();
    ASSERT_NE(scene, nullptr);
    // The zero proves the order: when the first screen was made, the header had not been written.
    EXPECT_EQ(made_, (Strings{"payments observed", "first-run", "0 log lines"}));

    const std::string log = clientLogText();
    std::vector<std::string> lines;
    std::istringstream text(log);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // The header opens with a line break, so reading it line by line gives an empty first line and
    // then the five header lines, six in all.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "        ==========================      ");
    EXPECT_FALSE(lines[2].empty());
    EXPECT_EQ(lines[3], "GameVersion: 1.2.3");
    EXPECT_EQ(lines[4], "IPHONE VERSION");
    // regex_match has to cover the whole line, so stray text before or after the dashes fails too.
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(R"(-- BeginTime: \d\d:\d\d:\d\d \S+ --)"))) << lines[5];
}

TEST_F(AppDelegateTest, AQuitNotedWhileTheGameStartsEndsTheStartAtItsNextStep) {
    // A termination signal while the start is slow: the step under way ends, and nothing after it
    // runs: no first screen, no log header (the window loop then quits at once).
    struct sigaction byDefault {}, earlier {};
    byDefault.sa_handler = SIG_DFL;  // whatever this program was started with
    // Keeps the earlier handling of the signal in a local, so that it can be put back at the end
    // and the rest of the test program is unaffected.
    sigaction(SIGTERM, &byDefault, &earlier);
    {
        // Must exist before the signal is raised: with the default action still in force, SIGTERM
        // would end the test program. The inner block ends its life before the earlier handling is
        // restored.
        const platform::TerminationSignals game;  // as the game holds them from its start
        struct Observer final : PaymentObserver {
            explicit Observer(Strings& made) : made(made) {}
            void observePayments() override {
                // Noted before the signal is raised, so the entry shows that this step ran, and
                // the missing screen after it shows where the start stopped.
                made.push_back("payments observed");
                ::raise(SIGTERM);
            }
            Strings& made;
        };
        CoreServices::setPaymentObserver(std::make_shared<Observer>(made_));
        EXPECT_EQ(AppDelegate::shared().applicationDidFinishLaunching(), nullptr);
        EXPECT_EQ(made_, (Strings{"payments observed"}));
        EXPECT_EQ(clientLogText(), "");
        // The list is emptied but the quit stays noted, so a second start must not even reach the
        // payment observer.
        made_.clear();
        EXPECT_EQ(AppDelegate::shared().applicationDidFinishLaunching(), nullptr);
        EXPECT_TRUE(made_.empty()) << "noted before the start: none of its steps";
    }
    sigaction(SIGTERM, &earlier, nullptr);
}

TEST_F(AppDelegateTest, BackgroundSchedulesTheComeBackReminderAndBecomingActiveRemovesIt) {
    auto& app = AppDelegate::shared();
    // Taken before the reminder is scheduled, so the measured delay can't come out below the full
    // two days (172800 s); the extra 60 s in the upper bound allows for a slow run.
    const auto before = std::chrono::system_clock::now();
    auto& director = platform::Director::instance();
    // Two separate switches are followed from here: paused, and animating. Leaving turns on the
    // first and turns off the second.
    app.applicationWillResignActive();
    EXPECT_TRUE(director.isPaused());
    EXPECT_FALSE(director.isAnimating()) << "nothing is drawn while the window is inactive";
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());

    auto pending = platform::LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    const auto due = pending[0].fireDate - before;
    EXPECT_GE(due, std::chrono::seconds(172800));
    EXPECT_LT(due, std::chrono::seconds(172800 + 60));
    EXPECT_EQ(pending[0].repeatInterval, std::chrono::seconds(86400));
    EXPECT_EQ(pending[0].badgeNumber, 1);
    EXPECT_EQ(pending[0].alertBody, "") << "no language chosen yet: empty body, still scheduled";
    EXPECT_EQ(pending[0].alertAction, "Open");

    // The way back has two steps: entering the foreground restarts drawing, and only becoming
    // active lifts the pause.
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating()) << "drawn again on the way back";
    EXPECT_TRUE(director.isPaused()) << "still paused until active";
    app.applicationDidBecomeActive();
    EXPECT_FALSE(director.isPaused());
    EXPECT_TRUE(director.isAnimating());
    // Becoming active withdraws the reminder and clears the badge, so a player who is back is not
    // called back.
    EXPECT_TRUE(platform::LocalNotifications::pending().empty());
    EXPECT_EQ(platform::LocalNotifications::badgeNumber(), 0);
}

TEST_F(AppDelegateTest, TheReminderGoesToTheDesktopsSchedulerAndBecomingActiveStopsIt) {
    // A notifier on the PATH for the timer to run (never run here), and a scheduler that takes
    // every command and says so, then one that does not answer.
    const auto bin = root_ / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "notify-send") << "#!/bin/sh\n";
    // Without the execute permission the file could not be run as a program from the PATH.
    std::filesystem::permissions(bin / "notify-send", std::filesystem::perms::owner_all);
    // Copied into a string at once, because the pointer getenv returns may no longer be valid
    // after setenv.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    // Once the variable is unset, this pointer serves only to tell whether there was a value; the
    // value itself is put back from the copy.
    const char* oldBus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedBus = oldBus ? oldBus : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // A language is needed for the reminder to have a text; with none chosen its body is empty.
    platform::Settings::setString("LANGUAGE", "EnglistTexts.plist");
    std::vector<Strings> commands;
    bool answers = true;
    // Captures by reference, so the test can clear the list between steps and switch the answer to
    // a refusal later on.
    platform::LocalNotifications::useDesktopScheduler([&](const Strings& command) {
        commands.push_back(command);
        return answers;
    });
    std::vector<std::string> shown;
    platform::LocalNotifications::setPresenter([&](const platform::LocalNotification& n) { shown.push_back(n.alertBody); });
    // The star covers the process id and whatever follows it in the unit name, so timers left by
    // an earlier run with another id are stopped as well.
    const Strings stop = {"systemctl", "--user", "stop", "tavix-reminder-*.timer"};
    auto& app = AppDelegate::shared();

    app.applicationDidBecomeActive();  // a timer an earlier run left is stopped
    app.applicationDidBecomeActive();  // and only once
    settle();
    // Two activations and one command: the second had nothing left to stop.
    EXPECT_EQ(commands, (std::vector<Strings>{stop}));

    commands.clear();
    app.applicationDidEnterBackground();
    settle();
    auto pending = platform::LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(pending[0].handedToDesktop);
    // The expected calendar text is worked out from the pending reminder itself, in UTC, so the
    // test does not depend on the local time zone. It takes 23 characters and a terminator, well
    // within the 40 of the buffer.
    const std::time_t due = std::chrono::system_clock::to_time_t(pending[0].fireDate);
    std::tm utc{};
    gmtime_r(&due, &utc);
    char calendar[40];
    std::strftime(calendar, sizeof calendar, "%Y-%m-%d %H:%M:%S UTC", &utc);
    const std::string text = "Your friends are waiting for you. Come back and play!";
    ASSERT_EQ(commands.size(), 1u);
    // Guards the access to the fourth argument just below.
    ASSERT_GT(commands[0].size(), 3u);
    // Only the start of the unit name is predictable. It is checked here and then replaced by a
    // fixed word, so that the rest of the command can be compared as a whole.
    EXPECT_TRUE(commands[0][3].starts_with("--unit=tavix-reminder-" + std::to_string(::getpid()) + "-")) << commands[0][3];
    commands[0][3] = "--unit";
    // The game's own program shows it, so that its Open can start the game, in this run's
    // surroundings (DesktopReminder).
    Strings timer = {"systemd-run", "--user", "--quiet", "--unit", std::string("--on-calendar=") + calendar,
                     "--on-unit-active=86400s", "--timer-property=AccuracySec=1min"};
    for (const auto& setting : platform::DesktopReminder::surroundings()) timer.push_back(setting);
    // The running program is read from /proc/self/exe, since the timer must start this same
    // binary. The "--" ends the options, so the title and text after it are taken as plain
    // arguments.
    timer.insert(timer.end(), {std::filesystem::read_symlink("/proc/self/exe").string(), "--reminder",
                               std::to_string(::getpid()), (bin / "notify-send").string(), "--app-name=tavix",
                               "--hint=string:sound-name:message", "--action=open=Open", "--", "tavix", text});
    EXPECT_EQ(commands[0], timer) << "the reminder's sound goes to the desktop as the sound theme's message sound";
    // Its timer shows it, also while the game runs: not the game a second time.
    platform::LocalNotifications::deliverDue(pending[0].fireDate + std::chrono::minutes(1));
    // Handed over means the presenter stays silent even a minute after the due time, yet the badge
    // is still raised.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(platform::LocalNotifications::badgeNumber(), 1);

    commands.clear();
    app.applicationDidBecomeActive();
    settle();
    // A timer was handed over since the last stop, so this activation sends the command again.
    EXPECT_EQ(commands, (std::vector<Strings>{stop}));
    EXPECT_TRUE(platform::LocalNotifications::pending().empty());

    // No service manager answers: the running game keeps the reminder and shows it itself.
    answers = false;
    commands.clear();
    app.applicationDidEnterBackground();
    // Read without settling first, on purpose: the hand-over is still unanswered, which is the
    // state the next delivery needs.
    pending = platform::LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    platform::LocalNotifications::deliverDue(pending[0].fireDate);
    EXPECT_TRUE(shown.empty()) << "not shown while its hand-over has not answered";
    settle();
    // The earlier list was a copy from before the answer, so it has to be fetched again to see the
    // refusal.
    pending = platform::LocalNotifications::pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_FALSE(pending[0].handedToDesktop);
    platform::LocalNotifications::deliverDue(pending[0].fireDate);
    EXPECT_EQ(shown, (Strings{text}));
    app.applicationDidBecomeActive();
    settle();
    // The single command is the refused hand-over; no stop follows it.
    EXPECT_EQ(commands.size(), 1u) << "nothing was handed over: nothing to stop";

    ::setenv("PATH", oldPath.c_str(), 1);
    // If the variable was not set before, it stays unset.
    if (oldBus) ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
}

// A service manager that stalls: the hand-over at a hide and the stop on the way back run off
// the main thread, which goes on meanwhile; the stop waits for the hand-over issued before it.
TEST_F(AppDelegateTest, AStalledServiceManagerNeverHoldsTheMainThread) {
    const auto bin = root_ / "bin";
    std::filesystem::create_directories(bin);
    std::ofstream(bin / "notify-send") << "#!/bin/sh\n";
    std::filesystem::permissions(bin / "notify-send", std::filesystem::perms::owner_all);
    // Records its first argument and then hangs until released, which plays the stalled service
    // manager.
    testing::HeldScript scheduler(bin / "systemd-run", "\"$1\"");
    testing::writeRecordingScript(bin / "systemctl");
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    // Here the commands are really run, and the changed PATH makes them find the scripts in bin
    // first.
    platform::LocalNotifications::useDesktopScheduler(platform::LocalNotifications::runCommand);
    // Uses up the one stop that is sent for an earlier run's timers. Its record is then deleted,
    // so a record seen later can only come from the stop this test is about.
    platform::LocalNotifications::cancelAll();  // what an earlier run left: stopped at once
    settle();
    std::filesystem::remove(bin / "systemctl.out");
    auto& app = AppDelegate::shared();

    app.applicationDidEnterBackground();  // the hand-over starts and hangs
    // Waits until the script has really started; without this, the count of running copies could
    // be taken too early.
    EXPECT_EQ(testing::waitForRecord(scheduler.path(), std::chrono::seconds(60)), "--user\n");
    EXPECT_EQ(testing::runningCopies(scheduler.path()), 1) << "the hide returned while the service manager hangs";
    app.applicationWillEnterForeground();
    app.applicationDidBecomeActive();  // the stop, issued behind the hand-over
    EXPECT_EQ(testing::runningCopies(scheduler.path()), 1) << "so did the return";
    EXPECT_TRUE(platform::LocalNotifications::pending().empty());
    // Were the stop to run first, it would find no timer yet, and the hand-over finishing
    // afterwards would leave one behind.
    EXPECT_FALSE(std::filesystem::exists(bin / "systemctl.out")) << "the stop does not overtake the hand-over";

    scheduler.release();
    // The script writes one argument to a line, so this is the complete stop command.
    EXPECT_EQ(testing::waitForRecord(bin / "systemctl", std::chrono::seconds(60)), "--user\nstop\ntavix-reminder-*.timer\n");
    settle();
    EXPECT_TRUE(platform::LocalNotifications::pending().empty()) << "the late answer brings back nothing cancelled";
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(AppDelegateTest, TerminationTakesTheEngineViewOutOfTheWindowAndLetsGoOfBoth) {
    auto& window = platform::ui::Window::shared();
    // The window is one shared object, so it is reset before and after to keep other tests' state
    // out and this test's state in.
    window.reset();
    auto& app = AppDelegate::shared();
    app.setWindow(&window);
    app.setViewController(&window.rootViewController());
    // The starting state has to be certain, or a view that was never in the window would pass the
    // check after termination.
    ASSERT_EQ(window.engineView().superview(), &window.rootView());
    app.applicationWillTerminate();
    EXPECT_EQ(window.engineView().superview(), nullptr);
    EXPECT_EQ(app.window(), nullptr);
    EXPECT_EQ(app.viewController(), nullptr);
    EXPECT_FALSE(platform::Director::instance().isStarted());
    window.reset();
}

TEST_F(AppDelegateTest, ADueReminderIsShownAndARepeatingOneMovesOn) {
    std::vector<std::string> shown;
    platform::LocalNotifications::setPresenter([&](const platform::LocalNotification& n) { shown.push_back(n.alertBody); });
    const auto start = std::chrono::system_clock::now();
    // Due at 48 h and daily after that, beside a single one due at 1 h. At 2 h only the single one
    // is shown and dropped; at 49 h the repeating one is shown and moves to 72 h; at 50 h nothing
    // is due.
    platform::LocalNotifications::schedule(
        {start + std::chrono::hours(48), "Come back", "", true, 1, std::chrono::hours(24), {}});
    platform::LocalNotifications::schedule({start + std::chrono::hours(1), "Once", "", true, 0, std::nullopt, {}});

    platform::LocalNotifications::deliverDue(start + std::chrono::hours(2));
    platform::LocalNotifications::deliverDue(start + std::chrono::hours(49));
    platform::LocalNotifications::deliverDue(start + std::chrono::hours(50));
    EXPECT_EQ(shown, (Strings{"Once", "Come back"}));
    ASSERT_EQ(platform::LocalNotifications::pending().size(), 1u);
    EXPECT_EQ(platform::LocalNotifications::pending()[0].fireDate, start + std::chrono::hours(72));
    EXPECT_EQ(platform::LocalNotifications::badgeNumber(), 1);
}

TEST_F(AppDelegateTest, MemoryWarningEmptiesTheImageCacheAndIsLogged) {
    // A null picture is enough, as only the number of entries matters.
    ObjectRegistry::getInstance().resourceImageDict()["x.png"] = nullptr;
    AppDelegate::shared().applicationDidReceiveMemoryWarning();
    EXPECT_TRUE(ObjectRegistry::getInstance().resourceImageDict().empty());
    EXPECT_EQ(clientLogText(), "\n---------- Receive Memory warning ----------");

    // 100 of 4000 is 2.5 percent and counts as short, 1000 of 4000 is 25 percent and does not. Two
    // zeros must not raise a warning either.
    EXPECT_TRUE(platform::AppLifecycle::memoryIsShort(100, 4000));
    EXPECT_FALSE(platform::AppLifecycle::memoryIsShort(1000, 4000));
    EXPECT_FALSE(platform::AppLifecycle::memoryIsShort(0, 0));
}

TEST_F(AppDelegateTest, OnlyLandscapeIsATurnTheGameTakesAndATimeChangeSkipsTheNextFramesTime) {
    // The first pair is spelled out because it gives the list its element type; the others are
    // converted to it.
    for (const auto& [orientation, turns] : {std::pair{1, false}, {2, false}, {3, true}, {4, true}, {0, false}, {5, false}})
        EXPECT_EQ(RootViewController::shouldAutorotateToInterfaceOrientation(orientation), turns) << orientation;

    auto& director = platform::Director::instance();
    // Asking also clears the mark, so this first call both checks and ensures a clean start.
    EXPECT_FALSE(director.takeNextDeltaTimeZero());
    AppDelegate::shared().applicationSignificantTimeChange();
    EXPECT_TRUE(director.takeNextDeltaTimeZero());
    EXPECT_FALSE(director.takeNextDeltaTimeZero()) << "once";
}

TEST_F(AppDelegateTest, TheCarrierEditionsSplashCoversTheScreenForASecondThenGivesWayToTheFirstScreen) {
    // Must be read before the bundle is switched to the test's own folder below, where the picture
    // does not exist yet.
    const auto art = platform::Paths::bundle() / "splashBrosk.png";  // the art tool's picture
    const auto bundle = root_ / "bundle";
    std::filesystem::create_directories(bundle);
    std::filesystem::copy_file(art, bundle / "splashBrosk.png");
    // The flag in this property list is what the test adds to get the splash at launch.
    std::ofstream(bundle / "Info.plist") << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>APP_BUILD_BROSK</key><true/></dict></plist>)";
    platform::Paths::setBundle(bundle);
    ASSERT_TRUE(platform::Director::instance().start({.headless = true}));  // pictures load on its renderer
    auto& window = platform::ui::Window::shared();
    window.reset();
    platform::Timers::reset();
    // Starts the timers' clock at zero before the launch, so the one second is counted from a
    // known point.
    platform::Timers::tick(0);

    auto& app = AppDelegate::shared();
    // A scene is returned even though the first screen has not been made yet.
    ASSERT_NE(app.applicationDidFinishLaunching(), nullptr);
    EXPECT_TRUE(made_.empty()) << "the first screen comes a second later";
    const auto log = clientLogText();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 5) << "the header is written first";
    auto* splash = app.imgBrosk();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->frame(), platform::Rect(0, 0, 480, 320));
    EXPECT_EQ(splash->superview(), &window.engineView()) << "on top of the engine's view";
    ASSERT_NE(splash->image().texture(), nullptr);
    EXPECT_EQ(splash->image().texture()->pixelWidth(), 960) << "the art tool's picture, drawn at twice its points";

    platform::Timers::tick(0.99);
    EXPECT_TRUE(made_.empty());
    EXPECT_NE(app.imgBrosk(), nullptr);
    platform::Timers::tick(1.0);
    // Five line breaks instead of none: with the splash the header comes before the first screen,
    // the reverse of the plain start.
    EXPECT_EQ(made_, (Strings{"first-run", "5 log lines"}));
    EXPECT_EQ(app.imgBrosk(), nullptr);
    EXPECT_TRUE(window.engineView().subviews().empty());
    // Adds one more pair to the list, so two screens give four entries.
    app.initScene();  // no splash any more: only the first screen again
    EXPECT_EQ(made_.size(), 4u);

    platform::Timers::reset();
    window.reset();
}

TEST_F(AppDelegateTest, TurningGivesTheEngineViewTheScreensBoundsUprightOrOnTheirSide) {
    using platform::Rect;
    const Rect bounds{0, 0, 320, 480};
    const Rect moved{10, 20, 320, 480};
    // Each row gives orientation, screen bounds, scale and expected frame. On its side at scale 2,
    // 320 x 480 becomes 480 x 320 and then 960 x 640, and the origin 10, 20 is dropped; upright it
    // stays 10, 20 with 640 x 960.
    const struct {
        int orientation;
        Rect bounds;
        float scale;
        Rect frame;
    } cases[] = {
        {1, bounds, 1, bounds},
        {2, moved, 1, moved},                      // upright: the bounds as they are
        {3, bounds, 1, {0, 0, 480, 320}},
        {4, moved, 1, {0, 0, 480, 320}},          // on its side: at the origin, the sides swapped
        {3, moved, 2, {0, 0, 960, 640}},
        {1, moved, 2, {10, 20, 640, 960}},        // the scale takes the size, not the origin
        {0, bounds, 1, {}},
        {5, bounds, 2, {}},
        {-1, moved, 1, {}},                       // any other value: none
    };
    for (const auto& c : cases)
        EXPECT_EQ(RootViewController::glViewFrame(c.orientation, c.bounds, c.scale), c.frame)
            << c.orientation << " at " << c.scale;

    // The desktop's screen is the device upright; turned to landscape it is the window's 480 x 320.
    auto& engineView = platform::ui::Window::shared().engineView();
    // Upright first, so the landscape check after it sees a real change; the shared view is also
    // left in landscape at the end.
    RootViewController::willRotateToInterfaceOrientation(1, 0.3);
    EXPECT_EQ(engineView.frame(), Rect(0, 0, 320, 480));
    RootViewController::willRotateToInterfaceOrientation(4, 0.3);
    EXPECT_EQ(engineView.frame(), Rect(0, 0, platform::kScreenWidth, platform::kScreenHeight));
}

}  // namespace
}  // namespace tavix
