// A quit signal ends the game also when its main thread never comes back to ask for it, in the
// window loop or in any step of the quit after it, up to the program's exit.

#include "platform/foundation/TerminationSignals.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

using tavix::platform::TerminationSignals;
using namespace std::chrono_literals;

namespace {

void defaultAction(int number) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;  // whatever the test program was started with
    sigemptyset(&byDefault.sa_mask);
    sigaction(number, &byDefault, nullptr);
}

// A call that does not return in the bound's time: a quit that waits on it has hung. (Past it, the
// program ends as if the quit had ended: the test fails on its status rather than hanging.)
void hang() {
    std::this_thread::sleep_for(30s);
    std::_Exit(0);
}

}  // namespace

TEST(TerminationSignals, AQuitTheMainThreadDoesNotAnswerEndsTheProgramAsTheSignalWould) {
    // The main thread stuck in a call that never returns (an open of a pipe that has no writer,
    // as a read of the data root once was): within its time of the signal, the program is ended
    // by the signal's own default action, and says why. A quit the window's close began is
    // watched the same way from the close, and ended as SIGTERM would end it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto pipe = std::filesystem::path(::testing::TempDir()) / ("tavix-stuck-" + std::to_string(::getpid()));
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const int number : {SIGTERM, SIGINT, SIGHUP, 0}) {
        SCOPED_TRACE(number != 0 ? sigabbrev_np(number) : "the window's close");
        EXPECT_EXIT(
            {
                defaultAction(number != 0 ? number : SIGTERM);
                TerminationSignals::setAnswerTime(300ms);
                const TerminationSignals game;
                if (number != 0)
                    ::raise(number);
                else
                    TerminationSignals::windowClosed();
                ::open(pipe.c_str(), O_RDONLY);  // never returns
                std::_Exit(0);
            },
            ::testing::KilledBySignal(number != 0 ? number : SIGTERM),
            number != 0 ? "did not end within 300 ms of the quit signal" : "did not end within 300 ms of the window's close");
    }
    std::filesystem::remove(pipe);
}

TEST(TerminationSignals, AQuitKeepsTheStartOfWhatBeganIt) {
    // The bound counts from the quit's start: a signal after the window's close, or a close after
    // a signal, moves it no later; and a signal after the close is still a signal the start asks
    // about. A quit nobody began has no start.
    struct sigaction earlier {};
    sigaction(SIGHUP, nullptr, &earlier);
    defaultAction(SIGHUP);
    TerminationSignals::setAnswerTime(600s);  // (nothing here is ended)
    {
        const TerminationSignals game;
        EXPECT_FALSE(TerminationSignals::quitStart());
        TerminationSignals::windowClosed();
        const auto closed = TerminationSignals::quitStart();
        ASSERT_TRUE(closed);
        EXPECT_FALSE(TerminationSignals::received()) << "a close is no signal";
        std::this_thread::sleep_for(2ms);
        ::raise(SIGHUP);  // the game's handler notes it
        EXPECT_TRUE(TerminationSignals::received());
        EXPECT_EQ(TerminationSignals::quitStart(), closed);
        TerminationSignals::windowClosed();
        EXPECT_EQ(TerminationSignals::quitStart(), closed);
    }
    EXPECT_FALSE(TerminationSignals::quitStart()) << "forgotten with the last holder";
    TerminationSignals::setAnswerTime(0ms);
    sigaction(SIGHUP, &earlier, nullptr);
}

TEST(TerminationSignals, AQuitThatHangsAfterTheWindowLoopIsEndedWithinTheSameBound) {
    // The bound counts from the signal over the whole quit, not only the window loop: a step of
    // the quit after the loop that hangs (a program waited for, a library's end), or the program's
    // exit after its last statement (a static's destructor, an exit handler), is ended all the same.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct Case {
        const char* name;
        void (*quit)();
    } cases[] = {
        {"a step after the window loop",
         [] {
             TerminationSignals::stopWaking();  // the loop has ended
             hang();
         }},
        {"the program's exit",
         [] {
             TerminationSignals::stopWaking();
             std::atexit(hang);
             std::exit(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                defaultAction(SIGTERM);
                TerminationSignals::setAnswerTime(300ms);
                TerminationSignals::holdForTheProgram();
                ::raise(SIGTERM);
                c.quit();
            },
            ::testing::KilledBySignal(SIGTERM), "did not end within 300 ms of the quit signal");
    }
}

TEST(TerminationSignals, AQuitThatEndsInTimeEndsAsItChose) {
    // The program's hold outlives its last statement, and ends nothing that ended in its time.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            defaultAction(SIGTERM);
            TerminationSignals::setAnswerTime(60s);
            TerminationSignals::holdForTheProgram();
            ::raise(SIGTERM);
            TerminationSignals::stopWaking();
            std::exit(TerminationSignals::received() ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}
