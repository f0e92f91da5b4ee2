// A quit signal ends the game also when its main thread never comes back to ask for it.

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

using tavix::platform::TerminationSignals;
using namespace std::chrono_literals;

TEST(TerminationSignals, AQuitTheMainThreadDoesNotAnswerEndsTheProgramAsTheSignalWould) {
    // The main thread stuck in a call that never returns (an open of a pipe that has no writer,
    // as a read of the data root once was): within its time of the signal, the program is ended
    // by the signal's own default action, and says why.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto pipe = std::filesystem::path(::testing::TempDir()) / ("tavix-stuck-" + std::to_string(::getpid()));
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(number));
        EXPECT_EXIT(
            {
                struct sigaction byDefault {};
                byDefault.sa_handler = SIG_DFL;  // whatever the test program was started with
                sigemptyset(&byDefault.sa_mask);
                sigaction(number, &byDefault, nullptr);
                TerminationSignals::setAnswerTime(300ms);
                const TerminationSignals game;
                ::raise(number);
                ::open(pipe.c_str(), O_RDONLY);  // never returns
                std::_Exit(0);
            },
            ::testing::KilledBySignal(number), "did not end within 300 ms of the quit signal");
    }
    std::filesystem::remove(pipe);
}
