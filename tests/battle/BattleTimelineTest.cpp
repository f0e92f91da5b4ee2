// The battle's timeline on its own: queues of the server's events, each with its arrival times
// against the frames, and what plays at its pace and what at once; the turn's count; the start's
// phase. A shot flies for 1.5 s (unless a row says otherwise) and a walk takes half a second when
// they play; a turn lasts 20 s.

#include "battle/BattleTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavix::battle {
namespace {

using Lines = std::vector<std::string>;
using enum BattleActionStatus;

constexpr double kFrame = 1.0 / 60;
constexpr double kShotSeconds = 1.5;
constexpr int kWalkFrames = 30;
constexpr int kTurnSeconds = 20;
constexpr int kRivalTurn = 100;  // a turn change that gives the turn to another player (the rows' own kind)
constexpr int kFired = 101;      // the player's shot goes out to the server (the rows' own kind)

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

// A shot's frames of flight, its event's value.
int flightFrames(const ActionObject& event) { return std::any_cast<int>(event.values().at(0)); }

// Plays the events as the battle layer would, writing down how each one played: "shot live",
// "turn at once offered" (the player's own turn, his controls shown), "board at once", ...
class Stage final : public BattleTimeline::Stage {
public:
    void eventTaken(ActionObject&, int) override { framesLeft_ = 0; }
    double secondsAtPace(const ActionObject& event, int kind) const override {
        switch (kind) {
            case ACTION_FIRE: return flightFrames(event) * kFrame;
            case ACTION_MOVE: return kWalkFrames * kFrame;
            default: return 0;
        }
    }
    bool isOwnTurn(const ActionObject& event) const override { return std::any_cast<bool>(event.values().at(0)); }
    BattleActionStatus runEvent(ActionObject& event, int kind, bool atOnce, bool offered) override {
        std::string line = std::string(nameOf(kind)) + (atOnce ? " at once" : " live");
        if (kind == ACTION_SWITCH_TURN && offered && isOwnTurn(event)) {
            line += " offered";  // the controls show
            offeredAt = *clock;
        }
        if (atOnce) {
            played.push_back(line);
            return ACTION_DONE;
        }
        switch (kind) {
            case ACTION_FIRE:  // the bullets made, then they fly
                played.push_back(line);
                framesLeft_ = flightFrames(event);
                return ACTION_WAITING;
            case ACTION_MOVE:  // a step a frame
                if (framesLeft_ == 0) played.push_back(line), framesLeft_ = kWalkFrames;
                return --framesLeft_ == 0 ? ACTION_DONE : ACTION_RUNNING;
            case ACTION_FINISH_GAME:  // the board 2 s later; nothing after it runs
                played.push_back(line);
                return ACTION_WAITING;
            default: played.push_back(line); return ACTION_DONE;
        }
    }
    BattleActionStatus waitEvent(ActionObject&, int kind, float) override {
        return kind == ACTION_FIRE && --framesLeft_ == 0 ? ACTION_DONE : ACTION_WAITING;
    }
    void eventDone(int) override {}
    void resultAtOnce() override {
        played.push_back("board at once");
        timeline->close();
    }

    BattleTimeline* timeline = nullptr;
    const double* clock = nullptr;  // seconds
    Lines played;
    std::optional<double> offeredAt;  // when the player's own turn was last offered

private:
    int framesLeft_ = 0;
};

struct Arrival {
    double at;  // seconds
    int kind;   // ACTION_SWITCH_TURN is the player's own turn, kRivalTurn another player's; kFired his request
    double flight = kShotSeconds;  // a shot's, in seconds
};

// While nothing is played: a pause (the window hidden: the messages are handled as they come)
// or a stop (a frozen program: they are read on the first frame after it). Under 2 s, one slow
// frame.
struct Gap {
    double from, to;
    bool stopped;
};

// How a machine plays: a drawing every `frameEvery` seconds, each playing `steps` steps of 1/60 s
// (the window's loop plays up to four to keep up). One step a drawing every 1/60 s keeps the pace.
// Every `slowEvery`-th drawing, if any, takes `slowSeconds` instead.
struct Machine {
    double frameEvery = kFrame;
    int steps = 1;
    int slowEvery = 0;
    double slowSeconds = 0;
};
constexpr Machine kHalfPace{0.13, 4};    // about half the game time: frames of 130 ms, four steps each
constexpr Machine kThirdPace{0.2, 4};    // five frames a second, four steps each
constexpr Machine kSixthPace{0.1, 1};    // ten frames a second, a step each
constexpr Machine kTwelfthPace{0.2, 1};  // five frames a second, a step each

struct Played {
    Lines lines;                      // how each event played
    std::optional<double> offeredAt;  // when the player's own turn was last offered
};

// The drawings every `frameEvery` seconds from 0 to `until` seconds but in the gap; each message
// queued when it comes, as the battle layer's entry points queue it.
Played playOut(const std::vector<Arrival>& arrivals, std::optional<Gap> gap, double until = 0, Machine machine = {},
               int turnSeconds = kTurnSeconds) {
    Stage stage;
    double now = 0;
    BattleTimeline timeline(stage, TurnClock([&now] { return at(now); }, true));
    stage.timeline = &timeline;
    stage.clock = &now;
    timeline.setTimeInTurn(turnSeconds);
    std::size_t next = 0;
    const auto read = [&] {
        for (; next < arrivals.size() && arrivals[next].at <= now + 1e-9; ++next) {
            const Arrival& a = arrivals[next];
            if (a.kind == kFired) {
                // Sent as the round's input is handled, before its frame: the clock reads its time.
                const double frameAt = std::exchange(now, a.at);
                timeline.requestGoesOut();
                now = frameAt;
            } else if (a.kind == ACTION_FIRE) {
                timeline.queue(ACTION_FIRE, {int(std::lround(a.flight / kFrame))}, at(a.at));
            } else if (a.kind == ACTION_SWITCH_TURN || a.kind == kRivalTurn) {
                timeline.queue(ACTION_SWITCH_TURN, {a.kind == ACTION_SWITCH_TURN}, at(a.at));
            } else {
                timeline.queue(a.kind, {}, at(a.at));
            }
        }
    };
    timeline.frameBegins();
    const double end = std::max({until, arrivals.empty() ? 0 : arrivals.back().at + 10, gap ? gap->to + 1 : 0});
    bool gapEnded = false;
    int slow = 0;  // slow drawings so far
    for (int frame = 1; now < end && !timeline.isClosed(); ++frame) {
        if (machine.slowEvery > 0 && frame % machine.slowEvery == 0) ++slow;
        now = frame * machine.frameEvery + slow * (machine.slowSeconds - machine.frameEvery);
        const bool inGap = gap && now > gap->from && now < gap->to;
        if (inGap) {
            if (!gap->stopped) read();
            continue;
        }
        // A stopped program finds its backlog only after the first frame it plays.
        const bool readLate = gap && gap->stopped && now >= gap->to && !gapEnded;
        gapEnded = gapEnded || (gap && now >= gap->to);
        if (!readLate) read();
        for (int step = 0; step < machine.steps && !timeline.isClosed(); ++step) {
            timeline.frameBegins();
            if (!timeline.isClosed()) timeline.step(float(kFrame));
        }
        if (readLate) read();
    }
    return {stage.played, stage.offeredAt};
}

Lines play(const std::vector<Arrival>& arrivals, std::optional<Gap> gap, double until = 0, Machine machine = {},
           int turnSeconds = kTurnSeconds) {
    return playOut(arrivals, gap, until, machine, turnSeconds).lines;
}

// However quickly the server sends what follows, a shot flies whole while the frames keep their
// pace: only what came while nothing was played, and the backlog before the player's own turn
// that, played whole on a machine later than its pace (a gap making it so), would leave him too
// little of his turn, are applied at once. What came before a gap plays whole where nothing of
// the player's waits; an answer to his shot sent after a gap never came during it.
TEST(BattleTimelineTest, EachQueuePlaysLiveOrAtOnceAsItsArrivalsShow) {
    const int F = ACTION_FIRE, T = ACTION_SWITCH_TURN, R = kRivalTurn, W = ACTION_MOVE, E = ACTION_FINISH_GAME;
    const Lines twoTurnsLive{"shot live", "turn live", "shot live", "turn live offered"};
    const struct {
        const char* what;
        std::vector<Arrival> arrivals;
        std::optional<Gap> gap;
        Lines played;
        Machine machine = {};
        double until = 0;
    } cases[] = {
        // ---- live
        {"shot, next turn and finish back to back: the shot flies, the turn passes, then the board",
         {{1, F}, {1, R}, {1, E}},
         {},
         {"shot live", "turn live", "finish live"}},
        {"the same, the finish during the shot", {{1, F}, {1, R}, {2, E}}, {}, {"shot live", "turn live", "finish live"}},
        {"shot and finish alone", {{1, F}, {1, E}}, {}, {"shot live", "finish live"}},
        {"a quick rival: the player's shot and the rival's turn, 0.4 s later his shot and the player's turn",
         {{1, F}, {1, R}, {1.4, F}, {1.4, T}},
         {},
         twoTurnsLive},
        {"the same 0.8 s later", {{1, F}, {1, R}, {1.8, F}, {1.8, T}}, {}, twoTurnsLive},
        {"the same 1.2 s later", {{1, F}, {1, R}, {2.2, F}, {2.2, T}}, {}, twoTurnsLive},
        {"the shot and two next turns in one write (a turn skipped): only the last is offered",
         {{1, F}, {1, R}, {1, T}},
         {},
         {"shot live", "turn live", "turn live offered"}},
        {"a turn's events and the next one's in one write", {{1, F}, {1, R}, {1, W}, {1, F}, {1, T}}, {},
         {"shot live", "turn live", "walk live", "shot live", "turn live offered"}},
        {"turns coming while the first shot flies: it still flies whole",
         {{1, F}, {1.5, R}, {1.6, W}, {1.8, F}, {2, T}},
         {},
         {"shot live", "turn live", "walk live", "shot live", "turn live offered"}},
        {"a finish a turn behind proves nothing: the last turn plays before the board",
         {{1, F}, {1, R}, {1, W}, {1, F}, {1, E}},
         {},
         {"shot live", "turn live", "walk live", "shot live", "finish live"}},
        {"one frame of 0.9 s during the shot: it plays on", {{1, F}, {1, T}}, Gap{1.3, 2.2, false},
         {"shot live", "turn live offered"}},
        {"one of 1.6 s, the rival's turn behind the shot: it plays on too", {{1, F}, {1, R}}, Gap{1.3, 2.9, false},
         {"shot live", "turn live"}},
        {"one of 1.6 s, the player's turn behind the shot: more than a second later than the pace, but his turn "
         "still comes with most of its time",
         {{1, F}, {1, T}},
         Gap{1.3, 2.9, false},
         {"shot live", "turn live offered"}},
        {"a machine a little slow (45 frames a second) plays every shot whole",
         {{1, F}, {1, R}, {1.4, F}, {1.4, T}},
         {},
         twoTurnsLive,
         {1.0 / 45, 1}},
        // ---- half the game time (frames of 130 ms, four steps each): every shot whole while no own turn waits
        {"half pace: the paced order (shot, next turn, finish as three writes), the board once after",
         {{1, F}, {1.3, R}, {1.6, E}},
         {},
         {"shot live", "turn live", "finish live"},
         kHalfPace},
        {"half pace: a winning shot", {{1, F}, {1, E}}, {}, {"shot live", "finish live"}, kHalfPace},
        {"half pace: a shot of three bullets before the player's turn, which still comes with 14 s",
         {{1, F, 3}, {1, T}},
         {},
         {"shot live", "turn live offered"},
         kHalfPace},
        {"half pace: a quick rival's shot before the player's turn, which still comes with 14 s",
         {{1, F}, {1, R}, {1.4, F}, {1.4, T}},
         {},
         twoTurnsLive,
         kHalfPace},
        // ---- further behind: only the player's own turn is worth a cut
        {"a sixth of the pace, the player's turn behind 3 s of shots, which played whole would leave him under 2 s: "
         "the rest ends at once a second later than its pace",
         {{1, F}, {1, R}, {1.4, F}, {1.4, T}},
         {},
         {"shot live", "shot at once", "turn at once", "shot at once", "turn at once offered"},
         kSixthPace},
        {"a sixth of the pace, no turn of the player's waiting: every shot whole, the board after",
         {{1, F}, {1, R}, {1.4, F}, {1.4, E}},
         {},
         {"shot live", "turn live", "shot live", "finish live"},
         kSixthPace,
         40},
        {"a sixth of the pace, the rival's turn last: nothing gained, nothing cut",
         {{1, F}, {1, T}, {1, R}},
         {},
         {"shot live", "turn live", "turn live"},
         kSixthPace,
         40},
        {"a turn's walk on a machine that draws 5 frames a second", {{1, W}, {1, F}, {1, T}}, {},
         {"walk live", "walk at once", "shot at once", "turn at once offered"}, kTwelfthPace},
        // ---- nothing played
        {"a next turn during a pause: at once, the present turn offered",
         {{1, F}, {2, T}},
         Gap{0.5, 6, false},
         {"shot at once", "turn at once offered"}},
        {"the same during a stop", {{1, F}, {2, T}}, Gap{0.5, 6, true}, {"shot at once", "turn at once offered"}},
        {"two turns during a stop: all at once, the last offered",
         {{1, F}, {1, R}, {1, W}, {1, F}, {2, T}},
         Gap{0.5, 6, true},
         {"shot at once", "turn at once", "walk at once", "shot at once", "turn at once offered"}},
        {"a turn whose time went by during a pause is not offered",
         {{1, F}, {1, R}, {1, W}, {1, F}, {2, T}},
         Gap{0.5, 30, false},
         {"shot at once", "turn at once", "walk at once", "shot at once", "turn at once"}},
        // ---- what came before the gap: the player's turn still comes with time to aim, or none waits
        {"a pause in the middle of a shot before the player's turn: the shot plays on",
         {{1, F}, {1, T}},
         Gap{1.5, 4, false},
         {"shot live", "turn live offered"}},
        {"a stop of 3 s behind a walk, a long shot and the player's turn: they play on",
         {{1, W}, {1, F, 3.5}, {1, T}},
         Gap{1.1, 4.1, true},
         {"walk live", "shot live", "turn live offered"}},
        {"a stop of 3 s whose answer comes 0.5 s after it: the shot before it and the answer play whole",
         {{1, F}, {1, R}, {4.6, F, 3.5}, {4.6, T}},
         Gap{1.1, 4.1, true},
         {"shot live", "turn live", "shot live", "turn live offered"}},
        {"one frame of 2.5 s 0.24 s after the player's shot and the rival's turn came: the shot plays on",
         {{1, F}, {1, R}},
         Gap{1.24, 3.74, false},
         {"shot live", "turn live"}},
        {"half pace, a stop of 3 s during the player's shot, the rival's turn behind it: the shot plays on",
         {{1, F}, {1, R}},
         Gap{1.5, 4.5, true},
         {"shot live", "turn live"},
         kHalfPace},
        {"the player's winning shot let go as the window comes back, answered before that round's frame: it flies, "
         "then the board",
         {{1, T}, {12.995, kFired}, {12.996, F}, {12.996, E}},
         Gap{3, 13, false},
         {"turn live offered", "shot live", "finish live"}},
        {"the same, the rival's turn after it", {{1, T}, {12.995, kFired}, {12.996, F}, {12.996, R}}, Gap{3, 13, false},
         {"turn live offered", "shot live", "turn live"}},
        {"a shot sent and answered while the window is still hidden: what came during the gap",
         {{1, T}, {8, kFired}, {8.001, F}, {8.001, E}},
         Gap{3, 13, false},
         {"turn live offered", "shot at once", "board at once"}},
        {"shot, next turn and finish during a stop: straight to the board",
         {{1, F}, {1, R}, {1, E}},
         Gap{0.5, 6, true},
         {"shot at once", "turn at once", "board at once"}},
        {"the same during a pause", {{1, F}, {1, R}, {1, E}}, Gap{0.5, 6, false}, {"shot at once", "turn at once", "board at once"}},
        {"shot and finish during a stop", {{1, F}, {2, E}}, Gap{0.5, 6, true}, {"shot at once", "board at once"}},
        {"a finish during a stop behind a live shot's turn: the board at once",
         {{1, F}, {1, T}, {4, E}},
         Gap{3, 8, true},
         {"shot live", "turn live offered", "board at once"}},
        {"after a pause, what comes live plays live", {{7, F}, {7, R}, {7, E}}, Gap{0.5, 6, false}, {"shot live", "turn live", "finish live"}},
    };
    for (const auto& c : cases) EXPECT_EQ(play(c.arrivals, c.gap, c.until, c.machine), c.played) << c.what;
}

// The own turn is offered after any replay in live play, whatever its count: with a time in turn
// of none or 1 to 5 s, after a replay longer than that.
TEST(BattleTimelineTest, EveryOwnTurnReachedLiveIsOfferedWhateverItsCount) {
    const int F = ACTION_FIRE, T = ACTION_SWITCH_TURN, R = kRivalTurn, W = ACTION_MOVE;
    for (int seconds = 0; seconds <= 5; ++seconds) {
        const Lines played = play({{1, F}, {1, R}, {1.1, W}, {1.1, F, 3.5}, {1.1, T}, {12, R}, {12.2, F, 3.5}, {12.2, T}},
                                  {}, 0, {}, seconds);
        EXPECT_EQ(played, (Lines{"shot live", "turn live", "walk live", "shot live", "turn live offered", "turn live",
                                 "shot live", "turn live offered"}))
            << seconds << " s";
    }
    // On a slow machine the own turn behind a shot of 6 s is offered too, its count long gone: the
    // shot, which played whole would leave the player none of his turn, ends at once a second later
    // than its pace. With a time in turn of 0 there is no count to lose, and the shot plays whole.
    const struct {
        const char* what;
        Machine machine;
    } machines[] = {{"half the game time", kHalfPace},
                    {"14 frames a second, a step each", {1.0 / 14, 1}},
                    {"10 frames a second, a step each", kSixthPace}};
    for (const auto& m : machines)
        for (int seconds = 0; seconds <= 5; ++seconds) {
            const Lines cut{"shot live", "shot at once", "turn at once offered"};
            const Lines live{"shot live", "turn live offered"};
            EXPECT_EQ(play({{1, F, 6}, {1.2, T}}, {}, 90, m.machine, seconds), seconds == 0 ? live : cut)
                << m.what << ", " << seconds << " s";
        }
    // Played through its end, a turn with no time to count is not over after a pause either.
    EXPECT_EQ(play({{1, T}}, Gap{5, 30, false}, 40, {}, 0), Lines{"turn live offered"});
}

// A backlog before the player's own turn plays whole while, at the rate the machine plays, his turn
// would still come with time to aim and fire, also after a stop or a hidden window; when it would not
// (also when its time would be spent), the machine ends the rest at once a second after a machine at
// pace gives the turn (or sooner, by what leaves the player his time to aim, where a machine at pace
// leaves him that), never sooner than that machine, also when the player's own shot still played as
// the backlog came; after a gap, on the frame after it where that second is past. A machine at pace
// never cuts, however short the turn, and while no turn of the player's waits no machine cuts a shot.
TEST(BattleTimelineTest, AnOwnTurnBehindABacklogComesWithTimeToAimOrAsAtPace) {
    const int F = ACTION_FIRE, T = ACTION_SWITCH_TURN, R = kRivalTurn;
    // Two rivals' shots of 5 s (one write, then the second rival's quick shot with the player's turn):
    // at pace his turn comes with some 10 s of 20.
    const std::vector<Arrival> twoShots{{1, F, 5}, {1, R}, {1.5, F, 5}, {1.5, T}};
    // Three other fighters' shots and the player's turn in one write: at pace some 15.5 s.
    const std::vector<Arrival> threeShots{{1, F, 5}, {1, R}, {1, F, 5}, {1, R}, {1, F, 5}, {1, T}};
    // The same longer than a turn of 10 s: 12 s.
    const std::vector<Arrival> threeLong{{1, F, 4}, {1, R}, {1, F, 4}, {1, R}, {1, F, 4}, {1, T}};
    // Five shots, 23 s at pace.
    std::vector<Arrival> fiveShots;
    for (int i = 0; i < 5; ++i) fiveShots.insert(fiveShots.end(), {{1, F, 4.55}, {1, i < 4 ? R : T}});
    // Six fighters at 1 s turns: each rival fires within his second; the player's turn comes behind
    // five shots of 2 s.
    std::vector<Arrival> sixFighters;
    for (int i = 0; i < 5; ++i) sixFighters.insert(sixFighters.end(), {{1.0 + i, F, 2}, {1.0 + i, i < 4 ? R : T}});
    // Three shots of 4 s and the player's turn in one write: at pace some 7.7 s of 20, 17.7 of 30.
    const std::vector<Arrival> threeShorter{{1, F, 4}, {1, R}, {1, F, 4}, {1, R}, {1, F, 4}, {1, T}};
    // The player's shot, and 2 s later the rival's quick shot of 3 s with the player's turn, while a slow
    // machine still replays the player's shot: at pace some 6.9 s of 10.
    const std::vector<Arrival> ownShotFirst{{1, F}, {1, R}, {3, F, 3}, {3, T}};

    const Machine busy70{1.0 / 42, 1};  // 70 % of the game time
    const Machine busy80{1.0 / 48, 1};
    const Machine busy60{1.0 / 36, 1};
    const Machine fifth{1.0 / 12, 1};
    const Machine slowFrames{kFrame, 1, 300, 0.3};  // at pace, a frame of 0.3 s every 5 s
    struct Left {
        double least, most;  // the seconds of his turn the player is left when it is offered
    };
    const struct {
        const char* what;
        std::vector<Arrival> arrivals;
        Machine machine;
        int turnSeconds;
        std::optional<Left> whole;  // every shot whole, the turn offered with that much left; else caught up
        std::optional<Gap> gap = {};
    } cases[] = {
        {"at pace, two shots before a 20 s turn", twoShots, {}, 20, Left{9.5, 10.5}},
        {"70 % of the game time: the turn still comes with 5-7 s", twoShots, busy70, 20, Left{5, 7}},
        {"80 %: with some 7 s", twoShots, busy80, 20, Left{6, 8}},
        {"62 %: with some 4 s", twoShots, {1.0 / 37, 1}, 20, Left{3.8, 5}},
        {"60 %, three shots: played whole the turn would come spent", threeShots, busy60, 20, {}},
        {"half the game time, three shots before a 30 s turn: it would come with none", threeShots, {0.1, 3}, 30, {}},
        {"a third of it, three shots longer than a 10 s turn", threeLong, kThirdPace, 10, {}},
        {"a fifth of it, the same", threeLong, fifth, 10, {}},
        {"a third, five shots (23 s at pace)", fiveShots, kThirdPace, 20, {}},
        {"a fifth, five shots", fiveShots, fifth, 20, {}},
        {"14 frames a second, a step each, three shots", threeShots, {1.0 / 14, 1}, 20, {}},
        {"at pace, 1 s turns and six fighters: the turn's time is spent, but the machine is not behind", sixFighters,
         {}, 1, Left{-6, -5}},
        {"the same with a frame of 0.3 s every 5 s", sixFighters, slowFrames, 1, Left{-6.5, -5.5}},
        {"at pace with a frame of 0.3 s every 5 s, three shots", threeShots, slowFrames, 20, Left{3.5, 4.5}},
        {"at pace, one frame of 1.6 s during the first shot", twoShots, {}, 20, Left{8, 9}, Gap{2, 3.6, false}},
        {"at pace, one frame of 1.9 s just after the player's turn came, the shot nearly down",
         {{1, F, 2}, {2.6, T}},
         {},
         20,
         Left{17.5, 18.5},
         Gap{2.62, 4.55, false}},
        {"60 %, three shots before a 19 s turn, at pace with 3.7 s: the cut leaves him his time to aim", threeShots,
         busy60, 19, {}},
        {"half pace, the player's shot still replaying as the backlog comes", ownShotFirst, kHalfPace, 10, {}},
        {"a sixth of the pace, the same", ownShotFirst, kSixthPace, 10, {}},
        // ---- a gap: the time went on, the shots before it are no less worth seeing
        {"a stop of 3 s 1.5 s after three shots before a 20 s turn: some 4.7 s are still left", threeShorter, {}, 20,
         Left{3, 5.5}, Gap{2.5, 5.5, true}},
        {"a stop of 8 s before a 30 s turn: some 9.7 s", threeShorter, {}, 30, Left{8.5, 10.5}, Gap{2.5, 10.5, true}},
        {"half pace, a stop of 3 s, two shots before a 30 s turn: some 7.5 s", twoShots, kHalfPace, 30, Left{5.5, 9.5},
         Gap{2.5, 5.5, true}},
        {"the window hidden for 20 s: played whole the turn would come spent", threeShorter, {}, 20, {},
         Gap{2.5, 22.5, false}},
        {"a stop of 6 s, three shots of 5 s before a 20 s turn: played whole 1.5 s would be left", threeShots, {}, 20,
         {}, Gap{2.5, 8.5, true}},
    };
    for (const auto& c : cases) {
        const double ownTurnCame = std::find_if(c.arrivals.begin(), c.arrivals.end(), [&](const Arrival& a) {
                                       return a.kind == T;
                                   })->at;
        const Played played = playOut(c.arrivals, c.gap, 150, c.machine, c.turnSeconds);
        ASSERT_TRUE(played.offeredAt) << c.what;
        if (c.whole) {
            EXPECT_TRUE(std::none_of(played.lines.begin(), played.lines.end(),
                                     [](const std::string& line) { return line.find("at once") != std::string::npos; }))
                << c.what;
            const double left = c.turnSeconds - (*played.offeredAt - ownTurnCame);
            EXPECT_GE(left, c.whole->least) << c.what;
            EXPECT_LE(left, c.whole->most) << c.what;
        } else {
            // Within the bound of a machine at pace, or on the frame after the gap where that is later.
            const Played atPace = playOut(c.arrivals, {}, 150, {}, c.turnSeconds);
            ASSERT_TRUE(atPace.offeredAt) << c.what;
            EXPECT_EQ(played.lines.back(), "turn at once offered") << c.what;
            EXPECT_GE(*played.offeredAt, *atPace.offeredAt) << c.what;
            const double bound =
                std::max(*atPace.offeredAt + BattleTimeline::kBehindAfterSeconds, c.gap ? c.gap->to : 0.0);
            EXPECT_LE(*played.offeredAt, bound + c.machine.frameEvery + 0.1) << c.what;
            // With the time to aim wherever a machine at pace gives it with that and a little more.
            const double leftAtPace = c.turnSeconds - (*atPace.offeredAt - ownTurnCame);
            const double left = c.turnSeconds - (*played.offeredAt - ownTurnCame);
            if (leftAtPace >= BattleTimeline::kAimSeconds + BattleTimeline::kNearPaceSeconds && !c.gap)
                EXPECT_GE(left, BattleTimeline::kAimSeconds - c.machine.frameEvery - 1e-9) << c.what;  // its frame
        }
    }

    // The player's turn between the rivals': nothing to gain, every shot whole.
    for (const Machine& machine : {kHalfPace, kThirdPace, fifth})
        EXPECT_EQ(play({{1, F, 5}, {1, R}, {1, F, 5}, {1, T}, {1, F, 5}, {1, R}}, {}, 150, machine),
                  (Lines{"shot live", "turn live", "shot live", "turn live", "shot live", "turn live"}));
}

// Nothing is sent and nothing happens when the turn's count reaches 0: the server ends the turn.
// A turn offered lasts until then, however long nothing is played; only a turn whose message came
// while nothing was played and whose time was over when it was caught up is not offered (the
// queues above show that one).
TEST(BattleTimelineTest, AtZeroNothingHappensAndAnOfferedTurnLastsUntilTheServersNextTurn) {
    const int T = ACTION_SWITCH_TURN, F = ACTION_FIRE;
    const Lines offered{"turn live offered"};
    EXPECT_EQ(play({{1, T}}, {}, 40), offered) << "played through its end";
    EXPECT_EQ(play({{1, T}}, Gap{5, 30, false}, 40), offered) << "paused through its end";
    EXPECT_EQ(play({{1, T}}, Gap{5, 30, true}, 40), offered) << "stopped through its end";
    EXPECT_EQ(play({{1, T}}, Gap{5, 15, false}, 40), offered) << "a pause within it";
    EXPECT_EQ(play({{1, F, 3.5}, {1, T}}, Gap{6, 25, false}, 40, {}, 3), (Lines{"shot live", "turn live offered"}))
        << "offered after a shot longer than its 3 s, then paused";
}

// A stage that plays every event in one step.
struct AtOnceStage final : BattleTimeline::Stage {
    void eventTaken(ActionObject&, int) override {}
    double secondsAtPace(const ActionObject&, int) const override { return 0; }
    bool isOwnTurn(const ActionObject&) const override { return false; }
    BattleActionStatus runEvent(ActionObject&, int, bool, bool) override { return ACTION_DONE; }
    BattleActionStatus waitEvent(ActionObject&, int, float) override { return ACTION_DONE; }
    void eventDone(int) override {}
    void resultAtOnce() override {}
};

// Frames until the queue is empty and idle.
void drain(BattleTimeline& timeline) {
    for (int n = 0; n < 100 && !(timeline.events().empty() && timeline.status() == ACTION_IDLE); ++n)
        timeline.step(float(kFrame));
}

// The turn's count: its time less the whole seconds since its message came, shown once the turn
// is applied; the first turn counts from every player's loaded report.
TEST(BattleTimelineTest, TheCountRunsFromTheMessagesArrival) {
    AtOnceStage stage;
    double now = 100;
    const auto begun = [&](BattleTimeline& timeline) {
        timeline.terrainBuilt(false);
        timeline.gameInfoApplied(false);
        return timeline.everyoneLoaded() == StartStep::Begin;
    };
    BattleTimeline timeline(stage, TurnClock([&now] { return at(now); }, true));
    timeline.setTimeInTurn(kTurnSeconds);
    timeline.queue(ACTION_DONE_LOADING, {}, at(97));
    ASSERT_TRUE(begun(timeline));
    EXPECT_TRUE(timeline.isShowTime());
    EXPECT_TRUE(timeline.countDown());
    EXPECT_EQ(timeline.turnTime(), 17);
    now = 100.5;
    EXPECT_FALSE(timeline.countDown()) << "the same whole seconds";
    drain(timeline);
    // A next turn that waited in the connection 4 s counts from its arrival, unseen until applied.
    timeline.queue(ACTION_SWITCH_TURN, {}, at(96.5));
    EXPECT_FALSE(timeline.isShowTime());
    EXPECT_EQ(timeline.turnTime(), kTurnSeconds);
    timeline.countDown();
    EXPECT_EQ(timeline.turnTime(), 16);
    EXPECT_NEAR(timeline.timeLeft(), 16, 1e-6);
    // An arrival the clock has not reached yet counts from now.
    timeline.queue(ACTION_SWITCH_TURN, {}, at(130));
    timeline.countDown();
    EXPECT_EQ(timeline.turnTime(), kTurnSeconds);
    // The time shows from the applied turn's first frame, never while a later turn's message waits.
    timeline.step(float(kFrame));
    timeline.step(float(kFrame));
    EXPECT_FALSE(timeline.isShowTime()) << "the turn applied is not the last that came";
    drain(timeline);
    EXPECT_TRUE(timeline.isShowTime());

    BattleTimeline late(stage, TurnClock([&now] { return at(now); }, true));
    late.queue(ACTION_DONE_LOADING, {}, at(99));
    late.queue(ACTION_SWITCH_TURN, {}, at(99.5));
    ASSERT_TRUE(begun(late));
    EXPECT_FALSE(late.isShowTime()) << "the first turn's next turn came before the battle began";
    drain(late);
    EXPECT_TRUE(late.isShowTime());
    // A clock that reads no arrivals (a headless run's frames) counts every message from now.
    BattleTimeline frames(stage, TurnClock([&now] { return at(now); }, false));
    frames.setTimeInTurn(kTurnSeconds);
    frames.queue(ACTION_SWITCH_TURN, {}, at(90));
    frames.countDown();
    EXPECT_EQ(frames.turnTime(), kTurnSeconds);
}

// The start's phase: the loaded report goes once the terrain is built, or once the story the game
// info brings has been read; the battle begins when the game info is applied and every player
// has loaded, in either order; once every player has loaded nothing more is reported.
TEST(BattleTimelineTest, TheStartReportsOnceAndBeginsWhenTheGameInfoAndEveryPlayerHaveCome) {
    const auto stepName = [](StartStep step) {
        switch (step) {
            case StartStep::Wait: return "wait";
            case StartStep::ReportLoaded: return "report";
            case StartStep::Begin: return "begin";
        }
        return "?";
    };
    const struct {
        const char* what;
        std::vector<std::string> calls;  // terrain, terrain story, info, info story, everyone, read
        Lines steps;
    } cases[] = {
        {"no story: the report with the terrain, the beginning with every player",
         {"terrain", "info", "everyone"},
         {"report", "wait", "begin"}},
        {"every player before the game info (a boss stage's carried events)",
         {"terrain", "everyone", "info"},
         {"report", "wait", "begin"}},
        {"a story: the report once it is read",
         {"terrain story", "info story", "read", "everyone"},
         {"wait", "wait", "report", "begin"}},
        {"a story to come that does not show: the report with the game info",
         {"terrain story", "info", "everyone"},
         {"wait", "report", "begin"}},
        {"the battle begins while the story is read: the report goes unsaid",
         {"terrain story", "info story", "everyone", "read"},
         {"wait", "wait", "begin", "wait"}},
        {"every player loaded while the report waits for the game info: nothing more is said",
         {"terrain story", "everyone", "info story", "read"},
         {"wait", "wait", "begin", "wait"}},
        {"a story after the report went: nothing more to say", {"terrain", "info story", "read", "everyone"},
         {"report", "wait", "wait", "begin"}},
        {"a second game info or loaded report changes nothing",
         {"terrain", "info", "everyone", "everyone", "info", "read"},
         {"report", "wait", "begin", "wait", "wait", "wait"}},
    };
    for (const auto& c : cases) {
        AtOnceStage stage;
        BattleTimeline timeline(stage, TurnClock([] { return at(0); }, true));
        EXPECT_EQ(timeline.startPhase(), StartPhase::Building);
        Lines steps;
        for (const auto& call : c.calls) {
            StartStep step = StartStep::Wait;
            if (call == "terrain" || call == "terrain story") step = timeline.terrainBuilt(call == "terrain story");
            if (call == "info" || call == "info story") step = timeline.gameInfoApplied(call == "info story");
            if (call == "everyone") step = timeline.everyoneLoaded();
            if (call == "read") step = timeline.storyRead();
            steps.push_back(stepName(step));
        }
        EXPECT_EQ(steps, c.steps) << c.what;
        EXPECT_EQ(timeline.startPhase(), StartPhase::Begun) << c.what;
        EXPECT_TRUE(timeline.isShowTime()) << c.what;
    }
}

}  // namespace
}  // namespace tavix::battle
