// The reminder the desktop's timer shows through the game's own program: its "Open" offered
// where the notifier has actions and the game is not running, the player's choice read from
// what the notifier prints, the surroundings the timer gives the game it starts.

#include "platform/foundation/DesktopReminder.h"
#include "TemporaryRoot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using tavix::platform::DesktopReminder;

namespace {

using Strings = std::vector<std::string>;

class DesktopReminderTest : public ::testing::Test {
protected:
    // A stand-in notifier: its help names the action option or not, it records its arguments
    // after its name (one a line) in "<notifier>.out" and prints the player's answer.
    std::filesystem::path notifier(bool offersActions, const std::string& answer) {
        const auto script = root_.path() / (std::string("notify-send-") + (offersActions ? "new" : "old"));
        std::ofstream(script) << "#!/bin/sh\n"
                              << "if [ \"$1\" = --help ]; then echo '  -u, --urgency=LEVEL'; "
                              << (offersActions ? "echo '  -A, --action=[NAME=]Text...'; " : "") << "exit 0; fi\n"
                              << "printf '%s\\n' \"$@\" > \"$0.out\"\n"
                              << "printf '" << answer << "'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        std::filesystem::remove(script.string() + ".out");
        return script;
    }
    static Strings shownWith(const std::filesystem::path& script) {
        std::ifstream record(script.string() + ".out");
        Strings lines;
        for (std::string line; std::getline(record, line);) lines.push_back(line);
        return lines;
    }

    tavix::platform::testing::TemporaryRoot root_;
};

TEST_F(DesktopReminderTest, OpenIsOfferedWhereItCanStartTheGameAndChosenOnlyWhenThePlayerChoseIt) {
    const std::string action = DesktopReminder::actionOption("Open");
    EXPECT_EQ(action, "--action=open=Open");
    const struct {
        const char* what;
        bool offersActions;
        int gamePid;
        const char* answer;
        bool offered, chosen;
    } cases[] = {
        {"chosen", true, 0, "open\\n", true, true},
        {"closed without a choice", true, 0, "", true, false},
        {"another action's name", true, 0, "1\\n", true, false},
        {"an id another program has now", true, 1, "open\\n", true, true},
        {"a notifier without actions", false, 0, "", false, false},
        {"the game still runs", true, int(::getpid()), "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto script = notifier(c.offersActions, c.answer);
        const Strings shown = {script.string(), "--app-name=tavix", action, "--", "tavix", "--action=open=not an option"};
        EXPECT_EQ(DesktopReminder::show(c.gamePid, shown), c.chosen);
        Strings expected(shown.begin() + 1, shown.end());
        if (!c.offered) expected.erase(expected.begin() + 1);
        EXPECT_EQ(shownWith(script), expected) << "the text after -- stays as it is";
    }
    EXPECT_FALSE(DesktopReminder::show(0, {(root_.path() / "no-notifier").string(), action, "--", "tavix", "x"}));
}

TEST_F(DesktopReminderTest, TheTimerRunsThisProgramAsTheReminderInThisRunsSurroundings) {
    const auto script = notifier(true, "");
    const Strings shown = {script.string(), "--action=open=Open", "--", "tavix", "Come back"};
    Strings expected = {std::filesystem::read_symlink("/proc/self/exe").string(), "--reminder",
                        std::to_string(::getpid())};
    expected.insert(expected.end(), shown.begin(), shown.end());
    EXPECT_EQ(DesktopReminder::command(shown), expected);

    // The variables set, by name (systemd-run takes their values from its own surroundings).
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_DATA_HOME", "PULSE_SERVER", "TAVIX_ROOT",
                           "TAVIX_BUNDLE"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        ::unsetenv(name);
    }
    ::setenv("DISPLAY", ":11", 1);
    ::setenv("TAVIX_ROOT", "/tmp/root", 1);
    EXPECT_EQ(DesktopReminder::surroundings(),
              (Strings{"--setenv=DISPLAY", "--setenv=TAVIX_ROOT",
                       "--working-directory=" + std::filesystem::current_path().string()}));
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            ::setenv(names[i], saved[i]->c_str(), 1);
        else
            ::unsetenv(names[i]);
    }

    // Only a reminder's arguments are taken; one that is not chosen ends there.
    EXPECT_EQ(DesktopReminder::runIfAsked({"--headless"}), std::nullopt);
    EXPECT_EQ(DesktopReminder::runIfAsked({}), std::nullopt);
    EXPECT_EQ(DesktopReminder::runIfAsked({"--reminder", "x", script.string()}), 2);
    EXPECT_EQ(DesktopReminder::runIfAsked({"--reminder", "0"}), 2);
    EXPECT_EQ(DesktopReminder::runIfAsked({"--reminder", "0", script.string(), "--action=open=Open", "--", "tavix", "x"}), 0);
    EXPECT_EQ(shownWith(script), (Strings{"--action=open=Open", "--", "tavix", "x"}));
}

}  // namespace
