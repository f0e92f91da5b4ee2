// The battle's timeline on its own: queues of the server's events, each with its arrival times
// against the frames, and what plays at its pace and what at once. A shot flies for 1.5 s and a
// walk takes half a second when they play; a turn lasts 20 s.

#include "battle/BattleTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavix::battle {
namespace {

using Lines = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60;
constexpr int kShotFrames = 90, kWalkFrames = 30;
constexpr int kTurnSeconds = 20;

TurnClock::Time at(double seconds) {
    using namespace std::chrono;
    return TurnClock::Time{} + hours(1) + duration_cast<TurnClock::Time::duration>(duration<double>(seconds));
}

const char* nameOf(int kind) {
    switch (kind) {
        case ACTION_FIRE: return "shot";
        case ACTION_MOVE: return "walk";
        case ACTION_SWITCH_TURN: return "turn";
        case ACTION_FINISH_GAME: return "finish";
        default: return "other";
    }
}

// Plays the events as the battle layer would, writing down how each one played: "shot live",
// "turn at once offered", "board at once", ...
class Stage final : public BattleTimeline::Stage {
public:
    void eventTaken(ActionObject&, int) override { framesLeft_ = 0; }
    void runEvent(ActionObject&, int kind, bool atOnce, bool offered) override {
        std::string line = std::string(nameOf(kind)) + (atOnce ? " at once" : " live");
        if (kind == ACTION_SWITCH_TURN) timeline->turnApplied();
        if (kind == ACTION_SWITCH_TURN && atOnce && offered) line += " offered";
        if (atOnce) {
            played.push_back(line);
            timeline->setStatus(ACTION_DONE);
            return;
        }
        switch (kind) {
            case ACTION_FIRE:  // the bullets made, then they fly
                played.push_back(line);
                framesLeft_ = kShotFrames;
                timeline->setStatus(ACTION_WAITING);
                return;
            case ACTION_MOVE:  // a step a frame
                if (framesLeft_ == 0) played.push_back(line), framesLeft_ = kWalkFrames;
                if (--framesLeft_ == 0) timeline->setStatus(ACTION_DONE);
                return;
            case ACTION_FINISH_GAME:  // the board 2 s later; nothing after it runs
                played.push_back(line);
                timeline->setStatus(ACTION_WAITING);
                return;
            default:
                played.push_back(line);
                timeline->setStatus(ACTION_DONE);
                return;
        }
    }
    void waitEvent(ActionObject&, int kind, float) override {
        if (kind == ACTION_FIRE && --framesLeft_ == 0) timeline->setStatus(ACTION_DONE);
    }
    void eventDone(int) override {}
    void resultAtOnce() override {
        played.push_back("board at once");
        timeline->close();
    }
    void turnWentBy() override { played.push_back("time went by"); }

    BattleTimeline* timeline = nullptr;
    Lines played;

private:
    int framesLeft_ = 0;
};

struct Arrival {
    double at;  // seconds
    int kind;
};

// While nothing is played: a pause (the window hidden: the messages are handled as they come)
// or a stop (a frozen program: they are read on the first frame after it).
struct Gap {
    double from, to;
    bool stopped;
};

// Frames every 1/60 s from 0 to `until` seconds but in the gap; each message queued when it
// comes, as the battle layer's entry points queue it.
Lines play(const std::vector<Arrival>& arrivals, std::optional<Gap> gap, double until = 0) {
    Stage stage;
    double now = 0;
    BattleTimeline timeline(stage, TurnClock([&now] { return at(now); }, true));
    stage.timeline = &timeline;
    timeline.setTimeInTurn(kTurnSeconds);
    std::size_t next = 0;
    const auto read = [&] {
        for (; next < arrivals.size() && arrivals[next].at <= now + 1e-9; ++next) {
            timeline.queue(arrivals[next].kind, {}, at(arrivals[next].at));
            if (arrivals[next].kind == ACTION_SWITCH_TURN) timeline.turnMessageCame(at(arrivals[next].at));
        }
    };
    timeline.frameBegins();
    const double end = std::max({until, arrivals.empty() ? 0 : arrivals.back().at + 10, gap ? gap->to + 1 : 0});
    bool gapEnded = false;
    for (int frame = 1; now < end && !timeline.isClosed(); ++frame) {
        now = frame * kFrame;
        const bool inGap = gap && now > gap->from && now < gap->to;
        if (inGap) {
            if (!gap->stopped) read();
            continue;
        }
        // A stopped program finds its backlog only after the first frame it plays.
        const bool readLate = gap && gap->stopped && now >= gap->to && !gapEnded;
        gapEnded = gapEnded || (gap && now >= gap->to);
        if (!readLate) read();
        timeline.frameBegins();
        if (!timeline.isClosed()) timeline.step(float(kFrame));
        if (readLate) read();
    }
    return stage.played;
}

TEST(BattleTimelineTest, EachQueuePlaysLiveOrAtOnceAsItsArrivalsShow) {
    const int F = ACTION_FIRE, T = ACTION_SWITCH_TURN, W = ACTION_MOVE, E = ACTION_FINISH_GAME;
    const struct {
        const char* what;
        std::vector<Arrival> arrivals;
        std::optional<Gap> gap;
        Lines played;
    } cases[] = {
        {"shot, next turn and finish back to back: the shot flies, the turn passes, then the board",
         {{1, F}, {1, T}, {1, E}},
         {},
         {"shot live", "turn live", "finish live"}},
        {"the same, the finish during the shot", {{1, F}, {1, T}, {2, E}}, {}, {"shot live", "turn live", "finish live"}},
        {"shot and finish alone", {{1, F}, {1, E}}, {}, {"shot live", "finish live"}},
        {"a machine a turn behind: the first turn at once",
         {{1, F}, {1, T}, {1, W}, {1, F}, {1, T}},
         {},
         {"shot at once", "turn at once", "walk live", "shot live", "turn live"}},
        {"the same falling behind while the first shot flies: it ends at once",
         {{1, F}, {1.5, T}, {1.6, W}, {1.8, F}, {2, T}},
         {},
         {"shot live", "shot at once", "turn at once", "walk live", "shot live", "turn live"}},
        {"a finish a turn behind proves nothing: the last turn plays before the board",
         {{1, F}, {1, T}, {1, W}, {1, F}, {1, E}},
         {},
         {"shot live", "turn live", "walk live", "shot live", "finish live"}},
        {"a next turn during a pause: at once, the present turn offered",
         {{1, F}, {2, T}},
         Gap{0.5, 6, false},
         {"shot at once", "turn at once offered"}},
        {"the same during a stop", {{1, F}, {2, T}}, Gap{0.5, 6, true}, {"shot at once", "turn at once offered"}},
        {"two turns during a stop: all at once, the last offered",
         {{1, F}, {1, T}, {1, W}, {1, F}, {2, T}},
         Gap{0.5, 6, true},
         {"shot at once", "turn at once", "walk at once", "shot at once", "turn at once offered"}},
        {"a turn whose time went by during a pause is not offered",
         {{1, F}, {1, T}, {1, W}, {1, F}, {2, T}},
         Gap{0.5, 30, false},
         {"shot at once", "turn at once", "walk at once", "shot at once", "turn at once", "time went by"}},
        {"shot, next turn and finish during a stop: straight to the board",
         {{1, F}, {1, T}, {1, E}},
         Gap{0.5, 6, true},
         {"shot at once", "turn at once", "board at once"}},
        {"the same during a pause", {{1, F}, {1, T}, {1, E}}, Gap{0.5, 6, false}, {"shot at once", "turn at once", "board at once"}},
        {"shot and finish during a stop", {{1, F}, {2, E}}, Gap{0.5, 6, true}, {"shot at once", "board at once"}},
        {"a finish during a stop behind a live shot's turn: the board at once",
         {{1, F}, {1, T}, {4, E}},
         Gap{3, 8, true},
         {"shot live", "turn live", "board at once"}},
        {"after a pause, what comes live plays live", {{7, F}, {7, T}, {7, E}}, Gap{0.5, 6, false}, {"shot live", "turn live", "finish live"}},
    };
    for (const auto& c : cases) EXPECT_EQ(play(c.arrivals, c.gap), c.played) << c.what;
}

// Nothing is sent and nothing happens when the turn's count reaches 0: the server ends the turn.
// Only a turn whose time went by while nothing was played is over.
TEST(BattleTimelineTest, AtZeroNothingHappensButATurnThatRanOutUnplayedIsOver) {
    const int T = ACTION_SWITCH_TURN;
    EXPECT_EQ(play({{1, T}}, {}, 40), Lines{"turn live"}) << "played through its end";
    EXPECT_EQ(play({{1, T}}, Gap{5, 30, false}, 40), (Lines{"turn live", "time went by"})) << "paused through its end";
    EXPECT_EQ(play({{1, T}}, Gap{5, 30, true}, 40), (Lines{"turn live", "time went by"})) << "stopped through its end";
    EXPECT_EQ(play({{1, T}}, Gap{5, 15, false}, 40), Lines{"turn live"}) << "a pause within it";
}

// The turn's count: its time less the whole seconds since its message came, shown once the turn
// is applied; the first turn counts from every player's loaded report.
TEST(BattleTimelineTest, TheCountRunsFromTheMessagesArrival) {
    struct Null final : BattleTimeline::Stage {
        void eventTaken(ActionObject&, int) override {}
        void runEvent(ActionObject&, int, bool, bool) override {}
        void waitEvent(ActionObject&, int, float) override {}
        void eventDone(int) override {}
        void resultAtOnce() override {}
        void turnWentBy() override {}
    } stage;
    double now = 100;
    BattleTimeline timeline(stage, TurnClock([&now] { return at(now); }, true));
    timeline.setTimeInTurn(kTurnSeconds);
    timeline.everyoneLoadedCame(at(97));
    timeline.battleBegins();
    EXPECT_TRUE(timeline.isShowTime());
    EXPECT_TRUE(timeline.countDown());
    EXPECT_EQ(timeline.turnTime(), 17);
    now = 100.5;
    EXPECT_FALSE(timeline.countDown()) << "the same whole seconds";
    // A next turn that waited in the connection 4 s counts from its arrival, unseen until applied.
    timeline.turnMessageCame(at(96.5));
    EXPECT_FALSE(timeline.isShowTime());
    EXPECT_EQ(timeline.turnTime(), kTurnSeconds);
    timeline.countDown();
    EXPECT_EQ(timeline.turnTime(), 16);
    EXPECT_NEAR(timeline.timeLeft(), 16, 1e-6);
    // An arrival the clock has not reached yet counts from now.
    timeline.turnMessageCame(at(130));
    timeline.countDown();
    EXPECT_EQ(timeline.turnTime(), kTurnSeconds);
    // The time shows from the applied turn's first frame, never while a later turn's message waits.
    timeline.turnApplied();
    EXPECT_FALSE(timeline.isShowTime()) << "the turn applied is not the last that came";
    timeline.turnApplied();
    EXPECT_TRUE(timeline.isShowTime());
    BattleTimeline late(stage, TurnClock([&now] { return at(now); }, true));
    late.everyoneLoadedCame(at(99));
    late.turnMessageCame(at(99.5));
    late.battleBegins();
    EXPECT_FALSE(late.isShowTime()) << "the first turn's next turn came before the battle began";
    late.turnApplied();
    EXPECT_TRUE(late.isShowTime());
    // A clock that reads no arrivals (a headless run's frames) counts every message from now.
    BattleTimeline frames(stage, TurnClock([&now] { return at(now); }, false));
    frames.setTimeInTurn(kTurnSeconds);
    frames.turnMessageCame(at(90));
    frames.countDown();
    EXPECT_EQ(frames.turnTime(), kTurnSeconds);
}

}  // namespace
}  // namespace tavix::battle
