#pragma once
// The battle's timeline: when each of the server's battle events plays, the turn's time and the
// start's phase. The battle layer (BatleScreen) drives it once a frame and plays what it says (it
// is the timeline's Stage); the timeline knows nothing of fighters, pictures or the HUD, and reads
// the time from the clock it is given. Its rules are told here, once.
//
// The event queue. Each of the server's battle messages becomes one event (ActionObject) queued
// in arrival order; the head plays until the stage answers that it is done, one event at a time.
// The head moves idle -> running -> (waiting) -> done -> idle, a step a frame, so every event
// takes at least three frames; after each step of the head the stage answers its state (still
// running, waiting, or done). A shot's bullets therefore finish flying, and a walk its steps,
// before the next turn's change is applied, however early the server sends it, and a game over's
// board comes after the last shot. A turn change takes one step; played live, it offers the own
// turn whenever it is the present turn (no other turn change and no game over waits behind it),
// whatever its count: the seconds its replay took are counted off, and a count below 0 is hidden.
//
// Catching up. What is past is told by the events themselves, every frame before anything plays:
//  - a turn change or a game over whose message came while no frame was played (a gap): the game
//    paused, the window hidden, the program stopped (its arrival on the clock tells, also when a
//    stopped program reads the message only later), a frame of kPausedAfterSeconds or more. A
//    gap ends with the first frame after it, or before that frame when the player's request goes
//    out (the window's loop handles a round's input before its frame): the answer to a request
//    sent after a gap never came during it;
//  - the backlog before the player's own turn change, when that is the present turn, once the
//    machine is behind and only where, played whole, the backlog would leave him too little of
//    his turn. What came before a gap follows this rule too (a gap is time the machine was behind);
//    nothing else of it is past:
//     . behind: later than a machine at pace gives the turn by more than kBehindAfterSeconds; or,
//       where a machine at pace leaves the player kAimSeconds or more of it but the bound would
//       leave him less, by more than what leaves him kAimSeconds (kNearPaceSeconds at the least).
//       A machine at pace plays each event from when it has come and the one before it is done,
//       for its pace (the stage's word, or the frames it took where they were more: a walk's
//       falls), so the bound counts the whole replay in front of the turn, also what still played
//       when the turn's message came (the player's own shot on a slow machine). A machine at pace
//       is never behind, however short the turn. Caught up, the own turn comes at most the bound
//       after a machine at pace gives it, never sooner (what that machine shows of the backlog
//       plays until then), and, to a frame, with kAimSeconds or more wherever that machine gives
//       it with kAimSeconds and kNearPaceSeconds more; also when the backlog is longer than the
//       turn; after a gap, on the frame after it where the bound is past;
//     . too little: played at the rate the frames play (their seconds over the clock's since the
//       oldest event queued came, or since the last gap if that is later, a gap being no slow
//       frame; believed once they are kMeasuredAfterSeconds or more, one slow frame alone telling
//       nothing, and the game's own pace until then), what the backlog still takes at its pace
//       would last longer than the turn's time left less kAimSeconds, the time to aim and fire; so
//       also when the turn's time is spent. A busy machine whose own turn would still come with
//       that much time plays every shot whole, also after a gap, and a time in turn of 0 counts
//       nothing: no shot is cut for it.
// Nothing else is. While no own turn waits, a machine however slow plays every shot whole, and a
// game over's last shot too, also what came before a gap; while the frames keep the game's pace
// (slow frames adding up to less than the bound), a head that plays live stays live however much
// comes behind it (a quick server sends the shot, the next turn, the rival's shot and the turn
// after it within a second, or the shot and two turn changes in one write), and a game over right
// behind the present turn's change proves nothing (a server that decides the result when the shot
// is fired sends the end with it). What is past is applied at once, on the frame that finds it, up
// to and with the last change that is past, without its looks; no turn among them is offered but
// the last: the own turn a machine behind reaches, whatever its count (as in live play), any other
// only while its time lasts. A game over that came while nothing was played goes straight to its
// result.
//
// The turn's time. A turn lasts the game info's time in turn, counted from the moment its
// message (or, for the first turn, every player's loaded report) reached the machine: the turn's
// countdown is that time less the whole seconds gone since. It shows from the turn's first frame
// (isShowTime), not while a next turn's message waits for the events before it (the count then
// is that turn's, which is not the present one); at 0 nothing happens: the server ends the turn
// with its next-turn message, and a turn offered keeps its controls until then, through a pause,
// a stop or a slow frame. Only a turn whose message came while nothing was played, and whose time
// is over when it is applied, is not offered. A time in turn of 0 counts nothing: such a turn
// lasts until the server's next turn.
//
// The start's phase (StartPhase). The terrain built, the loaded report (the done-loading request)
// goes at once, or waits for the game info when a story may come with it, and then while the
// story is read; the battle begins once the game info is applied and every player has loaded, in
// either order. Once every player has loaded, nothing more is reported. Main thread.

#include "core/model/Battle.h"

#include <any>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavix::battle {

// The clock of the turns' time: seconds, and when a message reached the machine on it.
class TurnClock {
public:
    using Time = std::chrono::steady_clock::time_point;
    using Source = std::function<Time()>;

    // The machine's steady clock, which goes on while the game is paused or stopped and keeps the
    // time a slow frame drops, with the transport's arrivals: the game in a window.
    TurnClock();
    // A clock of its own that reads arrivals on the same time (a test's), or ignores them (a
    // headless run's frames' clock, to which the machine's seconds mean nothing).
    TurnClock(Source source, bool readsArrivals);
    // The clock a battle runs on: a headless run, one step a frame at whatever pace the machine
    // allows, keeps its turns on the frames' clock, so that a turn lasts its frames however busy
    // the machine is; any other run, the machine's steady clock.
    static TurnClock standard();

    double now() const;  // seconds
    // When a message that reached the machine at `arrival` came, on this clock: now when its
    // arrival is not known or not read, and never later than now.
    double cameAt(std::optional<Time> arrival) const;

private:
    Source source_;
    bool readsArrivals_ = true;
};

// The state of the queue's head.
enum class BattleActionStatus : int { ACTION_IDLE = 0, ACTION_RUNNING = 1, ACTION_WAITING = 2, ACTION_DONE = 3 };

// Where the battle's start stands.
enum class StartPhase : int {
    Building,        // the terrain is not built yet
    ReportHeld,      // built; the loaded report waits for the game info, which may bring a story
    InfoAwaited,     // built and reported; the game info is still to come
    StoryRead,       // the game info applied; the loaded report waits while its story is read
    PlayersAwaited,  // the game info applied and reported; every player's report is still to come
    EveryoneLoaded,  // every player has loaded; the game info is still to come
    Begun,           // the battle has begun
};

// What the stage does at a step of the start.
enum class StartStep : int {
    Wait,          // nothing yet
    ReportLoaded,  // send the loaded report now
    Begin,         // the battle begins now
};

class BattleTimeline {
public:
    using Values = std::vector<std::any>;

    // A gap between two frames this long: nothing was played (a busy machine's slow frames, the
    // battle's loading among them, stay well below it).
    static constexpr double kPausedAfterSeconds = 2.0;
    // How much later than a machine at pace an own turn's backlog may end before the machine is
    // behind: slow frames now and then (a busy machine's, a window being moved) add up to less.
    static constexpr double kBehindAfterSeconds = 1.0;
    // Later than a machine at pace by this, a machine is behind at the soonest: a machine at pace
    // is never so late (a message is read within a frame of its arrival).
    static constexpr double kNearPaceSeconds = 0.25;
    // The time the player needs of his turn to aim and fire: a backlog that, played whole, would
    // leave him that much is played whole.
    static constexpr double kAimSeconds = 3.0;
    // The frames' seconds that measure how fast a machine plays before the rate is believed.
    static constexpr double kMeasuredAfterSeconds = 0.25;
    // The frames every event takes (taken, run, done), beside its own pace.
    static constexpr int kEventFrames = 3;

    // What plays the events (the battle layer).
    class Stage {
    public:
        // The head was taken; it runs from the next frame.
        virtual void eventTaken(ActionObject& event, int kind) = 0;
        // The seconds a queued event takes to play at its pace (its steps, its flight, its waits),
        // beside the kEventFrames every event takes.
        virtual double secondsAtPace(const ActionObject& event, int kind) const = 0;
        // Whether a turn change gives the turn to the player.
        virtual bool isOwnTurn(const ActionObject& event) const = 0;
        // One running step of the head; the head's state after it. `atOnce`: the whole event now,
        // without its looks (a catch-up), which the stage answers with done unless it cannot; a
        // turn change offers the own turn only when `offered`.
        virtual BattleActionStatus runEvent(ActionObject& event, int kind, bool atOnce, bool offered) = 0;
        // A frame of a waiting head; the head's state after it.
        virtual BattleActionStatus waitEvent(ActionObject& event, int kind, float dt) = 0;
        virtual void eventDone(int kind) = 0;  // the head is done and leaves
        virtual void resultAtOnce() = 0;       // a game over that came while nothing was played: its result now

    protected:
        ~Stage() = default;
    };

    BattleTimeline(Stage& stage, TurnClock clock);

    // ---- the queue
    // Queues a message's event; `arrival` is when the message reached the machine. A next turn's
    // message starts its turn's count (shown once it is applied); every player's loaded report
    // starts the first turn's. Nothing is queued once the timeline is closed.
    void queue(int kind, Values values, std::optional<TurnClock::Time> arrival);
    void takeOver(std::vector<ActionObject>& carried);  // events handed over from the last stage, in order
    // The frame's start: notes a gap since the last frame and catches up what the queue shows past.
    void frameBegins();
    // The player's request goes out (a shot): the machine plays now, so a gap since the last frame
    // ends here; its answer comes after it.
    void requestGoesOut();
    void step(float dt);                   // one step of the head's state machine, a frame of `dt` seconds
    std::vector<ActionObject> handOver();  // the events behind the head, taken out; the queue is empty after
    void clear();                          // the queue emptied, the head idle
    void close() { closed_ = true; }       // the battle is torn down: nothing more is queued or played
    bool isClosed() const { return closed_; }

    // ---- the turn's time
    void setTimeInTurn(int seconds) { timeInTurn_ = seconds; }
    // Counts the turn's time anew; whether its whole seconds changed.
    bool countDown();
    double timeLeft() const;  // seconds left of the present turn
    int turnTime() const { return turnTime_; }
    bool isShowTime() const { return isShowTime_; }

    // ---- the start's phase: each step says what the stage does now
    StartStep terrainBuilt(bool storyToCome);   // `storyToCome`: the game info may bring a story
    StartStep gameInfoApplied(bool storyShows);  // `storyShows`: the game info opened a story
    StartStep everyoneLoaded();
    StartStep storyRead();  // the story closed, or its longest reading is over

private:
    void take();  // the idle head is taken
    // Runs the head (a turn change is applied first); its state after it.
    BattleActionStatus run(bool atOnce, bool offered);
    void finish();  // the done head leaves
    bool endGap(double now);  // notes a gap between the last time played and now; whether there was one
    void catchUp();
    double cameAt(const ActionObject& event) const;  // when its message came
    bool cameUnplayed(const ActionObject& event) const;
    // The frames' seconds a second of the clock, when enough frames have measured it.
    std::optional<double> rate() const;
    // When a machine at pace would apply the queued event.
    double paceReaches(std::size_t index) const;
    // Whether the queued change is the own present turn whose backlog a machine behind catches up;
    // `before`: the seconds the events still to play before it take at their pace.
    bool isBehind(std::size_t index, double before) const;
    double paceLeft(std::size_t index) const;  // the seconds the queued event still takes at its pace
    bool isPresent(std::size_t index) const;   // no turn change or game over behind it
    bool timeLasts() const;                     // the last turn's time is not over (a time of 0 never is)
    void applyTurn();                           // a next turn is applied: its time shows, unless a later one waits
    StartStep begin();                          // the battle begins: the first turn counts and shows

    Stage& stage_;
    TurnClock clock_;
    std::vector<ActionObject> events_;
    BattleActionStatus status_ = BattleActionStatus::ACTION_IDLE;
    int kind_ = 0;
    bool closed_ = false;
    std::optional<double> playingAt_;                    // the clock at the last frame's start, or request since
    std::optional<std::pair<double, double>> unplayed_;  // the last gap between frames
    double played_ = 0;                                  // seconds the frames have played
    double playedAtGap_ = 0;                             // played_ at the last gap's end
    std::optional<double> paceDoneAt_;                   // when a machine at pace is done with the events gone
    double headPace_ = 0;                                // the head's seconds at its pace, frames included
    double headPlayed_ = 0;                              // seconds the frames have played since the head was taken
    int timeInTurn_ = 0;
    int turnTime_ = 0;
    std::optional<double> turnStartedAt_;  // when the last turn's message came
    int turnsWaiting_ = 0;                 // next turns whose message came and that are not applied
    bool isShowTime_ = false;
    StartPhase phase_ = StartPhase::Building;

public:
    // The part of this class's interface that only the tests use.
    const std::vector<ActionObject>& events() const { return events_; }
    BattleActionStatus status() const { return status_; }  // the head's state
    int kind() const { return kind_; }                       // the kind of the head being run
    StartPhase startPhase() const { return phase_; }
};

}  // namespace tavix::battle
