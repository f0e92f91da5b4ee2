// Quitting the real executable, end to end. What is checked is what the game decides, not how
// fast a busy machine lets it go: the quit's bound is lengthened (TAVIX_QUIT_BOUND), so that the
// game is ended only when its quit hangs, and the tests' own limits are safety nets.
//   - At any moment of a first start's resource update (the index, the address file or a file
//     held by the host, or the update over), by SIGTERM, SIGINT, SIGHUP or the window's close:
//     the game ends by itself with status 0, not waiting for the update (in the sanitizer build:
//     no report, no leak), leaves no file half-written, and the next start fetches what is
//     missing and logs in.
//   - A file of the data root that is no regular file (a pipe, a link to /dev/zero) holds
//     neither the start nor the quit, and is left as it was.
//   - Quitting the game hands the come-back reminder to the desktop's scheduler, and waits for
//     the hand-over before it stops the programs still running; a scheduler that does not
//     answer by the quit's time for it is given up (said on the console) and stopped, and the
//     game still ends by itself.
//   - The game in a window runs no thread below its own priority: each thread must run its own
//     end for the program to end.

#include "net/Message.h"
#include "support/ClientProcess.h"
#include "support/ClientRoot.h"
#include "support/LayoutShots.h"
#include "support/LoginForm.h"
#include "support/RecordingScript.h"
#include "support/ResourceHost.h"
#include "support/ScriptedGameServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tavix::Message;
using tavix::testing::launch;
using tavix::testing::Msg;
using tavix::testing::ResourceHost;
using tavix::testing::ScriptedGameServer;
using tavix::testing::waitForExit;
using namespace std::chrono_literals;

// A quit is ended only when it hangs: a safety net far beyond any pace, which the tests' own
// limits meet first.
const std::string kQuitBound = "TAVIX_QUIT_BOUND=600";

// The update's files: the magic pictures 1 to 12 unversioned (fetched when missing), 13 to 24 of
// version 1 (fetched, and their version recorded).
constexpr int kFiles = 24;

std::string picture(int id) { return "picture " + std::to_string(id); }
std::string path(int id) { return "demo/" + std::to_string(id) + ".png"; }

void serveFiles(ResourceHost& host) {
    std::string ids;
    for (int id = 1; id <= kFiles; ++id) {
        host.setFile(path(id), picture(id));
        ids += (id > 1 ? "," : "") + std::to_string(id) + (id > kFiles / 2 ? ".1" : "");
    }
    host.setIndex("{\"source\":\"" + host.source() + "\",\"magic\":{\"id\":\"" + ids + "\"}}");
}

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits (with a generous safety limit) until `reached` holds; false when the limit passes first or
// the client has ended.
bool waitUntil(pid_t client, const std::function<bool()>& reached) {
    const auto limit = std::chrono::steady_clock::now() + 180s;
    while (std::chrono::steady_clock::now() < limit) {
        if (reached()) return true;
        if (tavix::testing::hasExited(client)) return reached();
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Whether a process that is not the test's child ends (or is only left to be reaped), within a
// generous safety limit.
bool endsInTime(pid_t pid) {
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < limit) {
        const std::string stat = fileText("/proc/" + std::to_string(pid) + "/stat");
        if (stat.empty() || stat.find(") Z ") != std::string::npos) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// The game server's answers on the way to the main menu.
void answerLogin(ScriptedGameServer::Connection& connection, Message& request) {
    switch (request.commandId()) {
        case -36: connection.send(Msg(-36).byte(1)); break;
        case 1:
            connection.send(Msg(3).i32(77).utf("alice").utf("session-77"));
            connection.send(Msg(21).byte(1));
            break;
        case 61: connection.send(Msg(61).utf("alice").i32(10).i32(2500).i64(1200).i64(0).utf("")); break;
        default: break;
    }
}

TEST(QuitEndToEnd, QuittingAtAnyMomentOfTheFirstUpdateEndsAtOnceAndTheNextStartLogsIn) {
    // A quit that waited for the update (it held the game 12 to 16 s), or left its thread running
    // while the program's statics went (a crash), fails here: the game must end with status 0,
    // asking the host for nothing more, its update's thread ended within the quit's own bound.
    // The host holds the moment's request until the game has quit. The time is counted from the
    // quit, not from the start (which a busy machine makes long).
    const struct Moment {
        const char* name;
        std::function<void(ResourceHost&)> hold;  // what the host holds back
        std::string asked;                        // the request that shows the moment reached ("": the update's end)
        int quit;                                 // the signal; 0: the window's close
        int unasked;                              // the first file never asked for (0: none)
    } moments[] = {
        {"the index asked for", [](ResourceHost& host) { host.setIndexSlow(); }, "/resources/velkor/res1.json", SIGTERM, 1},
        {"the address file asked for", [](ResourceHost& host) { host.setSlow("brenmoserver.txt"); },
         "/res/brenmoserver.txt", SIGINT, 1},
        {"a file missing downloaded", [](ResourceHost& host) { host.setSlow(path(6)); }, "/res/" + path(6), SIGHUP, 7},
        {"a newer file downloaded", [](ResourceHost& host) { host.setSlow(path(18)); }, "/res/" + path(18), SIGTERM, 19},
        // The script closes the window once the file before the held one has failed (its line in
        // the client log): the update is then on the held file's download.
        {"the window closed during a download",
         [](ResourceHost& host) {
             host.setStatus(path(5), 404);
             host.setSlow(path(6));
         },
         "FILE NOT FOUND AT", 0, 7},
        {"the update over", [](ResourceHost&) {}, "RESOURCES UP TO DATE", SIGINT, 0},
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.name);
        ScriptedGameServer server;
        server.onRequest(answerLogin);
        ResourceHost host;
        serveFiles(host);
        host.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
        m.hold(host);
        tavix::testing::ClientRoot root("quit-e2e", host,
                                        "\"IS_NOT_FIRST_TIME\": true, \"WELCOME_STRING\": \"YES\", " +
                                            tavix::testing::languageSetting());
        const fs::path console = root.path() / "console.txt";
        const fs::path clientLog = root.path() / "Documents" / "CLog.txt";

        // The first start, quit at the moment: a signal once the host was asked for the held
        // request (or the update is over), the window's close from the script. It runs in a
        // window (the tests' offscreen video, drawn without GL), which goes on until it is quit
        // however fast its frames go.
        std::ofstream(root.path() / "first.txt") << (m.quit == 0 ? "until " + m.asked + "\nclose\n" : std::string());
        const pid_t first = launch({TAVIX_EXECUTABLE, "--script", (root.path() / "first.txt").string()},
                                   {root.environment(), "TAVIX_HEADLESS=0", "SDL_RENDER_DRIVER=software",
                                    "SDL_FRAMEBUFFER_ACCELERATION=0", kQuitBound},
                                   console);
        ASSERT_GT(first, 0);
        const bool reached = waitUntil(first, [&] {
            if (!m.asked.starts_with("/")) return fileText(clientLog).find(m.asked) != std::string::npos;
            const auto asked = host.requests();
            return std::find(asked.begin(), asked.end(), m.asked) != asked.end();
        });
        ASSERT_TRUE(reached) << fileText(console);
        if (m.quit != 0) ::kill(first, m.quit);
        EXPECT_EQ(waitForExit(first, 60s), 0) << fileText(console);
        EXPECT_EQ(fileText(console).find("still runs at the quit"), std::string::npos) << fileText(console);
        EXPECT_EQ(fileText(console).find("texture context"), std::string::npos) << fileText(console);
        for (int id = m.unasked; id > 0 && id <= kFiles; ++id)
            EXPECT_EQ(host.requestCount(path(id)), 0) << "asked after the quit: " << path(id);
        std::error_code noFolder;  // a quit before the update made it
        for (const auto& entry : fs::directory_iterator(root.path() / "Caches", noFolder))
            EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << "half-written: " << entry.path();

        // The next start: the host answers everything; the update fetches what is missing and the
        // player logs in (once the form has come in).
        host.releaseSlowAnswers();
        serveFiles(host);
        host.setAddressFile("game|127.0.0.1:" + std::to_string(server.port()) + "|");
        std::ofstream(root.path() / "next.txt") << "until RESOURCES UP TO DATE\nwait 60\n"
                                                << tavix::testing::typeLogin("alice", "secret") << "until SC_GAME_TYPE\n";
        const pid_t next = launch({TAVIX_EXECUTABLE, "--headless", "--script", (root.path() / "next.txt").string()},
                                  {root.environment()}, console);
        ASSERT_GT(next, 0);
        EXPECT_EQ(waitForExit(next, 180s), 0) << fileText(console);
        EXPECT_EQ(server.connections(), 1);
        int whole = 0;
        for (const auto& entry : fs::directory_iterator(root.path() / "Caches"))
            for (int id = 1; id <= kFiles; ++id)
                if (fileText(entry.path()) == picture(id)) ++whole;
        EXPECT_EQ(whole, kFiles) << "every file in place, whole";
    }
}

TEST(QuitEndToEnd, AFileOfTheDataRootThatIsNoRegularFileNeitherHoldsTheGameNorIsSavedOver) {
    // The settings, the client log and the products' golds, each a pipe nobody writes to (which a
    // plain open waits on for ever) or a link to /dev/zero (which a plain read reads without end):
    // the game starts all the same and says what it could not use, a quit (a signal, or the
    // window's close) ends it with status 0, and the thing is still there as it was. Offline: the
    // settings that would name a resource host are the ones it cannot read.
    const struct Case {
        const char* name;
        fs::path file;        // under the data root
        bool pipe;            // else a link to /dev/zero
        std::string told;     // on the console, once it got past the file
        int quit;             // the signal; 0: the window's close, once the client log has its header
    } cases[] = {
        {"the settings a pipe", "Settings/settings.json", true, "settings.json could not be read: not a regular file", SIGTERM},
        {"the settings a link to /dev/zero", "Settings/settings.json", false,
         "settings.json could not be read: not a regular file", 0},
        {"the client log a pipe", "Documents/CLog.txt", true, "CLog.txt cannot be written: not a regular file", SIGINT},
        {"the products' golds a pipe", "Documents/InAppProducts.json", true,
         "InAppProducts.json could not be read: not a regular file", SIGHUP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = fs::temp_directory_path() / ("tavix-quit-stuck-e2e-" + std::to_string(::getpid()));
        fs::remove_all(root);
        const fs::path file = root / c.file;
        fs::create_directories(file.parent_path());
        if (c.pipe)
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", file);
        const fs::path console = root / "console.txt";
        std::vector<std::string> arguments = {TAVIX_EXECUTABLE};
        if (c.quit == 0) {
            std::ofstream(root / "script.txt") << "until GameVersion\nclose\n";
            arguments = {TAVIX_EXECUTABLE, "--script", (root / "script.txt").string()};
        }
        // In a window (the tests' offscreen video, drawn without GL), which goes on until it is quit.
        const pid_t client = launch(arguments,
                                    {"TAVIX_ROOT=" + root.string(), "TAVIX_OFFLINE=1", "SDL_VIDEODRIVER=offscreen",
                                     "SDL_AUDIODRIVER=dummy", "TAVIX_HEADLESS=0", "SDL_RENDER_DRIVER=software",
                                     "SDL_FRAMEBUFFER_ACCELERATION=0", kQuitBound},
                                    console);
        ASSERT_GT(client, 0);
        EXPECT_TRUE(waitUntil(client, [&] { return fileText(console).find(c.told) != std::string::npos; }))
            << fileText(console);
        if (c.quit != 0) ::kill(client, c.quit);
        EXPECT_EQ(waitForExit(client, 60s), 0) << fileText(console);
        if (c.pipe)
            EXPECT_TRUE(fs::is_fifo(file));
        else
            EXPECT_EQ(fs::read_symlink(file), "/dev/zero");
        fs::remove_all(root);
    }
}

// The milliseconds after the quit's start at which the game gave up the lines' jobs (the
// reminder's hand-over), as its console says; none: it did not give them up.
std::optional<long> linesGivenUpAfter(const std::string& console) {
    static const std::string said = "The quit: the lines had not run what they were given ";
    const auto at = console.find(said);
    if (at == std::string::npos) return std::nullopt;
    return std::strtol(console.c_str() + at + said.size(), nullptr, 10);
}

TEST(QuitEndToEnd, QuittingHandsTheComeBackReminderToTheDesktopsSchedulerOrGivesItUpAtItsBound) {
    // The game in a window (the tests' offscreen video), quit on its first screen. A desktop's
    // scheduler that takes a moment to answer is waited for, rather than stopped with the programs
    // still running, and the reminder's timer is asked for; only a machine too busy to let it
    // answer in the quit's time for the lines (2 s of the quit's start) has the game give it up,
    // which the game says, and not before that time. One that never answers is given up so (its
    // program stopped, not left behind) and the game still ends by itself.
    const struct Case {
        const char* name;
        const char* scheduler;  // the stand-in of systemd-run, after it has written its pid
        int quit;               // the signal; 0: the window's close
    } cases[] = {
        {"answers after a moment", "sleep 0.5\nprintf '%s\\n' \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n", 0},
        {"never answers", "exec sleep 300\n", SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = fs::temp_directory_path() / ("tavix-quit-reminder-e2e-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        const fs::path bin = folder / "bin";
        fs::create_directories(bin);
        std::ofstream(bin / "systemd-run") << "#!/bin/sh\necho $$ > \"$0.pid\"\n" << c.scheduler;
        fs::permissions(bin / "systemd-run", fs::perms::owner_all);
        tavix::testing::writeRecordingScript(bin / "systemctl");
        std::ofstream(bin / "notify-send") << "#!/bin/sh\n";
        fs::permissions(bin / "notify-send", fs::perms::owner_all);
        // In a window, which goes on until it is quit.
        std::ofstream(folder / "script.txt") << (c.quit == 0 ? "wait 5\nclose\n" : "");

        const char* path = std::getenv("PATH");
        const fs::path console = folder / "console.txt";
        const pid_t client = launch({TAVIX_EXECUTABLE, "--script", (folder / "script.txt").string()},
                                    {"TAVIX_ROOT=" + (folder / "root").string(), "TAVIX_HEADLESS=0",
                                     // drawn without GL: the GL stack's own allocations are no leaks of the game's
                                     "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
                                     "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"), kQuitBound},
                                    console);
        ASSERT_GT(client, 0);
        if (c.quit != 0) {
            // once the first screen is up (the client log's header follows it)
            ASSERT_TRUE(waitUntil(client, [&] {
                return fileText(folder / "root" / "Documents" / "CLog.txt").find("BeginTime") != std::string::npos;
            })) << fileText(console);
            ::kill(client, c.quit);
        }
        EXPECT_EQ(waitForExit(client, 60s), 0) << fileText(console);
        const auto givenUp = linesGivenUpAfter(fileText(console));
        if (givenUp) {
            EXPECT_GE(*givenUp, 2000) << "given up before its time: " << fileText(console);
        }
        // The scheduler, when it got as far as saying its pid, has ended: answered, or stopped.
        std::istringstream schedulerPid(fileText(bin / "systemd-run.pid"));
        if (pid_t scheduler = 0; schedulerPid >> scheduler) {
            EXPECT_TRUE(endsInTime(scheduler)) << "the scheduler was left running";
        }

        if (c.quit == 0 && !givenUp) {
            const std::string handOver = fileText(bin / "systemd-run.out");
            EXPECT_EQ(handOver.rfind("--user\n--quiet\n--unit=tavix-reminder-" + std::to_string(client) + "-1\n", 0), 0u)
                << handOver << fileText(console);
            EXPECT_NE(handOver.find("\n--on-calendar="), std::string::npos) << handOver;
            EXPECT_NE(handOver.find("\n" + std::string(TAVIX_EXECUTABLE) + "\n--reminder\n" + std::to_string(client) +
                                    "\n" + (bin / "notify-send").string() + "\n"),
                      std::string::npos)
                << "the game's own program shows it, through the notifier: " << handOver;
        }
        if (c.quit != 0) {
            EXPECT_TRUE(givenUp) << "a scheduler that never answers is given up: " << fileText(console);
        }
        fs::remove_all(folder);
    }
}

TEST(QuitEndToEnd, TheGameInAWindowRunsNoThreadBelowItsOwnPriority) {
    // A program has ended only once each of its threads has run its own end, and its last one
    // frees its memory: a thread at the lowest priority (the GL driver's writer of its shader
    // cache on the disk, as the driver has it) gets the processor on a busy machine only seconds
    // apart, and held quits 7 to 19 s, past their bound. The game in a window drawn with GL (the
    // offscreen video's, where the machine has it), once it has drawn its first screen: each of
    // its threads runs at the game's own priority or above.
    const fs::path root = fs::temp_directory_path() / ("tavix-quit-priority-e2e-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "script.txt") << "wait 30\nscreenshot " << (root / "drawn.png").string() << "\nwait 100000\n";
    const pid_t client = launch({TAVIX_EXECUTABLE, "--script", (root / "script.txt").string()},
                                {"TAVIX_ROOT=" + root.string(), "TAVIX_OFFLINE=1", "SDL_VIDEODRIVER=offscreen",
                                 "SDL_AUDIODRIVER=dummy", "TAVIX_HEADLESS=0"},
                                root / "console.txt");
    ASSERT_GT(client, 0);
    EXPECT_TRUE(tavix::testing::waitForFile(client, root / "drawn.png")) << fileText(root / "console.txt");
    // (name) state ... : the 19th field is the nice value, the 41st the scheduling policy
    const auto fields = [](const std::string& stat) {
        std::vector<std::string> found;
        const auto close = stat.rfind(')');
        if (close == std::string::npos) return found;
        std::istringstream rest(stat.substr(close + 2));
        for (std::string field; rest >> field;) found.push_back(field);
        return found;
    };
    constexpr std::size_t kNice = 16, kPolicy = 38;  // counted from the state, the 3rd field
    constexpr int kIdlePolicy = 5;                   // SCHED_IDLE
    const auto game = fields(fileText("/proc/" + std::to_string(client) + "/stat"));
    ASSERT_GT(game.size(), kPolicy);
    int threads = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(client) + "/task")) {
        const std::string stat = fileText(task.path() / "stat");
        const auto thread = fields(stat);
        if (thread.size() <= kPolicy) continue;  // ended meanwhile
        ++threads;
        const std::string name = stat.substr(stat.find('(') + 1, stat.rfind(')') - stat.find('(') - 1);
        EXPECT_LE(std::stoi(thread[kNice]), std::stoi(game[kNice])) << name << " runs at a lower priority";
        EXPECT_NE(std::stoi(thread[kPolicy]), kIdlePolicy) << name << " runs only when the machine idles";
    }
    EXPECT_GT(threads, 1);
    ::kill(client, SIGKILL);  // (the GL stack's own allocations are no leaks of the game's: no leak check)
    waitForExit(client, 60s);
    fs::remove_all(root);
}

}  // namespace
