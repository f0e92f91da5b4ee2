#include "battle/BattleTimeline.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavix::battle {

namespace {

using Seconds = std::chrono::duration<double>;

double secondsOf(TurnClock::Time time) { return Seconds(time.time_since_epoch()).count(); }

// A turn change's or game over's mark: when its message reached the machine, on the turns' clock.
struct CameAt {
    double seconds = 0;
};

std::optional<double> cameAt(const ActionObject& event) {
    for (const auto& value : event.values())
        if (const auto* mark = std::any_cast<CameAt>(&value)) return mark->seconds;
    return std::nullopt;
}

bool endsTurn(int kind) { return kind == ACTION_SWITCH_TURN || kind == ACTION_FINISH_GAME; }

// Kinds a catch-up applies at once: the battle's events of the turns that went by, and the
// start's, each of which takes effect in one step. The next boss stage and the own leave wait
// for their turn in the queue; game over ends the run (it goes straight to the result then).
bool appliesAtOnce(int kind) {
    switch (kind) {
        case ACTION_FINISH_GAME:
        case ACTION_NEXT_STAGE:
        case ACTION_EXIT_GAME: return false;
        default: return true;
    }
}

}  // namespace

// ---- the clock

TurnClock::TurnClock() : source_([] { return std::chrono::steady_clock::now(); }) {}

TurnClock::TurnClock(Source source, bool readsArrivals) : source_(std::move(source)), readsArrivals_(readsArrivals) {}

TurnClock TurnClock::standard() {
    if (!platform::Director::instance().isHeadless()) return {};
    return {[] { return Time{} + std::chrono::duration_cast<Time::duration>(Seconds(platform::Clock::now())); }, false};
}

double TurnClock::now() const { return secondsOf(source_()); }

double TurnClock::cameAt(std::optional<Time> arrival) const {
    const double now = this->now();
    if (!arrival || !readsArrivals_) return now;
    return std::min(now, secondsOf(*arrival));
}

// ---- the queue

BattleTimeline::BattleTimeline(Stage& stage, TurnClock clock) : stage_(stage), clock_(std::move(clock)) {}

void BattleTimeline::queue(int kind, Values values, std::optional<TurnClock::Time> arrival) {
    if (closed_) return;  // a battle torn down plays nothing more
    if (endsTurn(kind)) values.emplace_back(CameAt{clock_.cameAt(arrival)});
    events_.emplace_back(kind, std::move(values));
}

void BattleTimeline::takeOver(std::vector<ActionObject>& carried) {
    // A next turn among them counts from its message, as it would have on the last stage.
    for (const auto& event : carried) {
        if (event.getActionType() != ACTION_SWITCH_TURN) continue;
        ++turnsWaiting_;
        turnStartedAt_ = cameAt(event);
    }
    events_.insert(events_.end(), carried.begin(), carried.end());
    carried.clear();
}

void BattleTimeline::frameBegins() {
    const double now = clock_.now();
    const bool gap = lastFrameAt_ && now - *lastFrameAt_ > kPausedAfterSeconds;
    if (gap) unplayed_ = {{*lastFrameAt_, now}};
    lastFrameAt_ = now;
    catchUp();
    // A turn whose time went by while nothing was played is over: the server has moved on.
    if (gap && !closed_ && isShowTime_ && timeLeft() <= 0) stage_.turnWentBy();
}

void BattleTimeline::step(float dt) {
    switch (status_) {
        case ACTION_IDLE:
            if (!events_.empty()) take();
            return;
        case ACTION_RUNNING: stage_.runEvent(events_.front(), kind_, false, true); return;
        case ACTION_WAITING: stage_.waitEvent(events_.front(), kind_, dt); return;
        case ACTION_DONE: finish(); return;
        default: status_ = ACTION_IDLE; return;
    }
}

void BattleTimeline::take() {
    kind_ = events_.front().getActionType();
    status_ = ACTION_RUNNING;
    stage_.eventTaken(events_.front(), kind_);
}

void BattleTimeline::finish() {
    stage_.eventDone(kind_);
    if (!events_.empty()) events_.erase(events_.begin());
    status_ = ACTION_IDLE;
}

std::vector<ActionObject> BattleTimeline::handOver() {
    std::vector<ActionObject> rest;
    if (!events_.empty()) rest.assign(events_.begin() + 1, events_.end());
    events_.clear();
    return rest;
}

void BattleTimeline::clear() {
    events_.clear();
    status_ = ACTION_IDLE;
}

// ---- catching up

bool BattleTimeline::cameUnplayed(const ActionObject& event) const {
    const auto came = cameAt(event);
    return unplayed_ && came && *came > unplayed_->first && *came <= unplayed_->second;
}

void BattleTimeline::catchUp() {
    if (closed_) return;
    // The last event that is past: a change that came while no frame was played, or a turn
    // change with another turn change queued behind it.
    std::optional<std::size_t> past;
    std::optional<std::size_t> lastTurnChange;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const int kind = events_[i].getActionType();
        if (endsTurn(kind) && cameUnplayed(events_[i])) past = i;
        if (kind == ACTION_SWITCH_TURN) {
            if (lastTurnChange) past = std::max(past.value_or(0), *lastTurnChange);
            lastTurnChange = i;
        }
        if (!appliesAtOnce(kind)) break;
    }
    if (!past) return;
    const bool finished = events_[*past].getActionType() == ACTION_FINISH_GAME;
    // The last change applied is the present turn's only when no other change follows it.
    const bool present = std::none_of(events_.begin() + std::ptrdiff_t(*past) + 1, events_.end(),
                                      [](const ActionObject& e) { return endsTurn(e.getActionType()); });
    // Every event up to the last change that is past at once, that change included (a game over
    // is not run: its result follows).
    const std::size_t count = *past + (finished ? 0 : 1);
    platform::consoleDebug("Battle: " + std::to_string(count) + " events caught up");
    for (std::size_t n = count; n > 0 && !closed_ && !events_.empty(); --n) {
        if (status_ != ACTION_DONE) {
            if (status_ != ACTION_RUNNING && status_ != ACTION_WAITING) take();
            stage_.runEvent(events_.front(), kind_, true, !finished && n == 1 && present && timeLeft() > 0);
            if (status_ != ACTION_DONE) break;  // it could not: the queue goes on at its pace
        }
        finish();
    }
    if (closed_ || !finished || events_.empty() || events_.front().getActionType() != ACTION_FINISH_GAME) return;
    take();
    stage_.resultAtOnce();
}

// ---- the turn's time

void BattleTimeline::turnMessageCame(std::optional<TurnClock::Time> arrival) {
    ++turnsWaiting_;
    isShowTime_ = false;
    turnTime_ = timeInTurn_;
    turnStartedAt_ = clock_.cameAt(arrival);
}

void BattleTimeline::everyoneLoadedCame(std::optional<TurnClock::Time> arrival) { turnStartedAt_ = clock_.cameAt(arrival); }

void BattleTimeline::turnApplied() {
    if (turnsWaiting_ > 0) --turnsWaiting_;
    isShowTime_ = turnsWaiting_ == 0;
}

bool BattleTimeline::countDown() {
    // The turn's time less the whole seconds gone since its message came (a hair's margin keeps a
    // whole second of frames from reading as a second less one).
    const double now = clock_.now();
    const int left = timeInTurn_ - int(std::floor(now - turnStartedAt_.value_or(now) + 1e-6));
    return std::exchange(turnTime_, left) != left;
}

double BattleTimeline::timeLeft() const {
    const double now = clock_.now();
    return turnStartedAt_.value_or(now) + timeInTurn_ - now;
}

// ---- the start's phases

bool BattleTimeline::takeLoadedReport(bool storyToCome) {
    // The story shows with the game info: until that is applied, a story to tell is still to come.
    if (!loadedHeld_ || storyReading_ || (!isDoneLoadPhysic_ && storyToCome)) return false;
    loadedHeld_ = false;
    return true;
}

bool BattleTimeline::gameInfoApplied() {
    isDoneLoadPhysic_ = true;
    return isDoneLoading_;
}

bool BattleTimeline::everyoneLoaded() {
    isDoneLoading_ = true;
    return isDoneLoadPhysic_;
}

void BattleTimeline::battleBegins() {
    loadedHeld_ = false;
    storyReading_ = false;
    if (!turnStartedAt_) turnStartedAt_ = clock_.now();
    isShowTime_ = turnsWaiting_ == 0;  // a next turn that came meanwhile shows its time once applied
}

}  // namespace tavix::battle
