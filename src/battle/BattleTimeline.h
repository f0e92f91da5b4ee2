#pragma once
// The battle's timeline: when each of the server's battle events plays, and the turn's time. The
// battle layer (BatleScreen) drives it, once a frame, and plays what it says; it knows nothing of
// fighters, pictures or the HUD, and reads the time from the clock it is given.
//
// The event queue. Each of the server's battle messages becomes one event (ActionObject) queued
// in arrival order; the head runs until it reports that it is done, one event at a time. The
// head moves 0 idle -> 1 running -> (2 waiting) -> 3 done -> 0, a step a frame, so every event
// takes at least three frames; the stage (the battle layer) runs and waits the head and ends it
// (setStatus).
//
// Catching up. While nothing is played (the game paused, the window hidden, the program
// stopped, a frame that took kPausedAfterSeconds or more), the server's events still come and
// queue; the events themselves tell which turns are past. A turn is past when its change (the
// next-turn message that ends it) came while no frame was played (its arrival on the clock tells,
// also when a stopped program reads the message only later), or when a further turn change is
// queued behind its own change (a machine a turn behind). A game over is past only by its
// arrival: right behind the present turn's change it proves nothing, and the present turn's
// events play at their pace before its board. What is past is applied at once, on the frame
// that finds it, up to and with the last change that is past; no turn among them is offered
// but the last, and that one only when no other change follows it and its time lasts. A game
// over that came while nothing was played goes straight to its result.
//
// The turn's time. A turn lasts the game info's time in turn, counted from the moment its
// message (or, for the first turn, every player's loaded report) reached the machine: the turn's
// countdown is that time less the whole seconds gone since. It shows from the turn's first frame
// (isShowTime), not while a next turn's message waits for the events before it (the count then
// is that turn's, which is not the present one); at 0 nothing
// happens (the server ends the turn with its next-turn message), except that a turn whose time
// went by while nothing was played is over (turnWentBy).
//
// The start's phases. The terrain built, the loaded report (done-loading request) waits while the
// boss stage's story is read; the battle begins once the game info is applied and every player
// has loaded, in either order. Main thread.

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
enum BattleActionStatus : int { ACTION_IDLE = 0, ACTION_RUNNING = 1, ACTION_WAITING = 2, ACTION_DONE = 3 };

class BattleTimeline {
public:
    using Values = std::vector<std::any>;

    // A gap between two frames this long: nothing was played (a busy machine's slow frames, the
    // battle's loading among them, stay well below it).
    static constexpr double kPausedAfterSeconds = 2.0;

    // What plays the events (the battle layer).
    class Stage {
    public:
        // The head was taken; it runs from the next frame.
        virtual void eventTaken(ActionObject& event, int kind) = 0;
        // One running step of the head. `atOnce`: the whole event now, without its looks (a
        // catch-up); a turn change then offers the own turn only when `offered`.
        virtual void runEvent(ActionObject& event, int kind, bool atOnce, bool offered) = 0;
        virtual void waitEvent(ActionObject& event, int kind, float dt) = 0;  // a frame of a waiting head
        virtual void eventDone(int kind) = 0;  // the head is done and leaves
        virtual void resultAtOnce() = 0;       // a game over that came while nothing was played: its result now
        virtual void turnWentBy() = 0;         // the present turn's time went by while nothing was played

    protected:
        ~Stage() = default;
    };

    BattleTimeline(Stage& stage, TurnClock clock);

    // ---- the queue
    // Queues a message's event; `arrival` is when the message reached the machine. Nothing is
    // queued once the timeline is closed.
    void queue(int kind, Values values, std::optional<TurnClock::Time> arrival);
    void takeOver(std::vector<ActionObject>& carried);  // events handed over from the last stage, in order
    // The frame's start: notes a gap since the last frame and catches up what the queue shows past.
    void frameBegins();
    void step(float dt);  // one step of the head's state machine
    void setStatus(int status) { status_ = status; }
    std::vector<ActionObject> handOver();  // the events behind the head, taken out; the queue is empty after
    void clear();                          // the queue emptied, the head idle
    void close() { closed_ = true; }       // the battle is torn down: nothing more is queued or played
    int status() const { return status_; }
    bool isClosed() const { return closed_; }

    // ---- the turn's time
    void setTimeInTurn(int seconds) { timeInTurn_ = seconds; }
    // A next turn's message came (at `arrival`): its count starts then, and shows once it is applied.
    void turnMessageCame(std::optional<TurnClock::Time> arrival);
    void everyoneLoadedCame(std::optional<TurnClock::Time> arrival);  // the first turn's count starts
    // A next turn is applied: its time shows, unless a later turn's message waits too.
    void turnApplied();
    // Counts the turn's time anew; whether its whole seconds changed.
    bool countDown();
    double timeLeft() const;  // seconds left of the present turn
    int turnTime() const { return turnTime_; }
    bool isShowTime() const { return isShowTime_; }

    // ---- the start's phases
    void terrainBuilt() { loadedHeld_ = true; }
    // The loaded report is due (the terrain built, no story read or still to come): true once.
    bool takeLoadedReport(bool storyToCome);
    void storyShown() { storyReading_ = true; }
    bool storyEnds() { return std::exchange(storyReading_, false); }  // whether it was read until now
    bool gameInfoApplied();  // true when the battle begins now (every player has loaded already)
    bool everyoneLoaded();   // true when the battle begins now (the game info is applied already)
    // The battle begins: nothing more to report or read; the first turn counts (from now, for a
    // loaded report that came with the last boss stage) and shows, unless its next turn came.
    void battleBegins();

private:
    void take();    // the idle head is taken
    void finish();  // the done head leaves
    void catchUp();
    bool cameUnplayed(const ActionObject& event) const;

    Stage& stage_;
    TurnClock clock_;
    std::vector<ActionObject> events_;
    int status_ = ACTION_IDLE;
    int kind_ = 0;
    bool closed_ = false;
    std::optional<double> lastFrameAt_;                  // the clock at the last frame's start
    std::optional<std::pair<double, double>> unplayed_;  // the last gap between frames
    int timeInTurn_ = 0;
    int turnTime_ = 0;
    std::optional<double> turnStartedAt_;  // when the last turn's message came
    int turnsWaiting_ = 0;                 // next turns whose message came and that are not applied
    bool isShowTime_ = false;
    bool isDoneLoading_ = false;
    bool isDoneLoadPhysic_ = false;
    bool loadedHeld_ = false;    // the terrain is built; the loaded report waits for the story
    bool storyReading_ = false;  // the story shows and its longest reading is not over

public:
    // The part of this class's interface that only the tests use.
    const std::vector<ActionObject>& events() const { return events_; }
    int kind() const { return kind_; }  // the kind of the head being run
    bool isDoneLoading() const { return isDoneLoading_; }
    bool isDoneLoadPhysic() const { return isDoneLoadPhysic_; }
    bool isStoryReading() const { return storyReading_; }
};

}  // namespace tavix::battle
