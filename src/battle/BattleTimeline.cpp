#include "battle/BattleTimeline.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Director.h"
#include "platform/engine/Geometry.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace tavix::battle {

using enum BattleActionStatus;

namespace {

using Seconds = std::chrono::duration<double>;

double secondsOf(TurnClock::Time time) { return Seconds(time.time_since_epoch()).count(); }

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

constexpr double kEventSeconds = BattleTimeline::kEventFrames * platform::kFrameStep;

// The mark's frames' seconds moved by `played` (a hand-over between two timelines' counts).
void movePlayed(ActionObject& event, double played) {
    if (auto mark = event.arrival()) {
        mark->played += played;
        event.setArrival(mark);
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
    const double came = clock_.cameAt(arrival);
    ActionObject event(kind, std::move(values));
    event.setArrival(ArrivalMark{came, played_});
    if (kind == ACTION_SWITCH_TURN) {
        // The next turn's count starts now, unseen: the time shows again, this turn's, once it is
        // applied (a number left from the present turn would read as the next one's meanwhile).
        ++turnsWaiting_;
        isShowTime_ = false;
        turnTime_ = timeInTurn_;
        turnStartedAt_ = came;
    } else if (kind == ACTION_DONE_LOADING) {
        turnStartedAt_ = came;  // the first turn's time runs from every player's loaded report
    }
    events_.push_back(std::move(event));
}

void BattleTimeline::takeOver(std::vector<ActionObject>& carried) {
    for (auto& event : carried) {
        movePlayed(event, played_);
        // A next turn among them counts from its message, as it would have on the last stage.
        if (event.getActionType() != ACTION_SWITCH_TURN) continue;
        ++turnsWaiting_;
        if (const auto mark = event.arrival()) turnStartedAt_ = mark->cameAt;
    }
    events_.insert(events_.end(), std::make_move_iterator(carried.begin()), std::make_move_iterator(carried.end()));
    carried.clear();
}

void BattleTimeline::frameBegins() {
    const double now = clock_.now();
    endGap(now);
    playingAt_ = now;
    catchUp();
}

void BattleTimeline::requestGoesOut() {
    // The window's loop handles the round's input before it plays the round's frame: a request
    // sent then ends the gap before that frame does, and its answer comes after it.
    const double now = clock_.now();
    if (endGap(now)) playingAt_ = now;
}

bool BattleTimeline::endGap(double now) {
    if (!playingAt_ || now - *playingAt_ <= kPausedAfterSeconds) return false;
    unplayed_ = {{*playingAt_, now}};
    playedAtGap_ = played_;
    return true;
}

void BattleTimeline::step(float dt) {
    played_ += dt;
    headPlayed_ += dt;
    if (events_.empty() && status_ != ACTION_DONE) {
        status_ = ACTION_IDLE;
        return;
    }
    switch (status_) {
        case ACTION_IDLE: take(); return;
        case ACTION_RUNNING: run(false, kind_ == ACTION_SWITCH_TURN && isPresent(0)); return;
        case ACTION_WAITING: {
            const BattleActionStatus state = stage_.waitEvent(events_.front(), kind_, dt);
            if (!closed_) status_ = state;
            return;
        }
        case ACTION_DONE: finish(); return;
    }
}

void BattleTimeline::take() {
    kind_ = events_.front().getActionType();
    status_ = ACTION_RUNNING;
    headPace_ = stage_.secondsAtPace(events_.front(), kind_) + kEventSeconds;
    headPlayed_ = 0;
    stage_.eventTaken(events_.front(), kind_);
}

BattleActionStatus BattleTimeline::run(bool atOnce, bool offered) {
    const bool turn = kind_ == ACTION_SWITCH_TURN;
    if (turn) applyTurn();
    const BattleActionStatus state = stage_.runEvent(events_.front(), kind_, atOnce, offered);
    if (!closed_) status_ = turn ? ACTION_DONE : state;  // a turn change takes one step
    return status_;
}

void BattleTimeline::finish() {
    stage_.eventDone(kind_);
    if (!events_.empty()) {
        // A machine at pace is done with it once it has come and the one before it was done, its
        // pace later (or its frames', where they took longer: a walk's falls).
        const double came = cameAt(events_.front());
        paceDoneAt_ = (paceDoneAt_ ? std::max(*paceDoneAt_, came) : came) + std::max(headPace_, headPlayed_);
        events_.erase(events_.begin());
    }
    status_ = ACTION_IDLE;
}

std::vector<ActionObject> BattleTimeline::handOver() {
    std::vector<ActionObject> rest;
    if (!events_.empty())
        rest.assign(std::make_move_iterator(events_.begin() + 1), std::make_move_iterator(events_.end()));
    events_.clear();
    for (auto& event : rest) movePlayed(event, -played_);
    return rest;
}

void BattleTimeline::clear() {
    events_.clear();
    status_ = ACTION_IDLE;
}

// ---- catching up

double BattleTimeline::cameAt(const ActionObject& event) const {
    const auto mark = event.arrival();
    return mark ? mark->cameAt : clock_.now();
}

bool BattleTimeline::cameUnplayed(const ActionObject& event) const {
    // Before the frame or the request that ended the gap.
    const auto mark = event.arrival();
    return unplayed_ && mark && mark->cameAt > unplayed_->first && mark->cameAt < unplayed_->second;
}

std::optional<double> BattleTimeline::rate() const {
    // Since the oldest event still queued came, or since the last gap if that is later: a gap is
    // no slow frame, the machine played nothing in it.
    if (events_.empty()) return std::nullopt;
    const auto mark = events_.front().arrival();
    const double now = clock_.now();
    double since = mark ? mark->cameAt : now;
    double playedThen = mark ? mark->played : played_;
    if (unplayed_ && unplayed_->second > since) {
        since = unplayed_->second;
        playedThen = playedAtGap_;
    }
    const double played = played_ - playedThen;
    if (played < kMeasuredAfterSeconds || now <= since) return std::nullopt;
    return played / (now - since);
}

double BattleTimeline::paceReaches(std::size_t index) const {
    std::optional<double> done = paceDoneAt_;
    for (std::size_t i = 0;; ++i) {
        const ActionObject& event = events_[i];
        const double start = done ? std::max(*done, cameAt(event)) : cameAt(event);
        if (i == index) return start + kEventSeconds;  // applied within its frames
        if (i == 0 && status_ != ACTION_IDLE) {
            done = start + std::max(headPace_, headPlayed_);
        } else {
            done = start + stage_.secondsAtPace(event, event.getActionType()) + kEventSeconds;
        }
    }
}

bool BattleTimeline::isBehind(std::size_t index, double before) const {
    const ActionObject& event = events_[index];
    if (event.getActionType() != ACTION_SWITCH_TURN || !stage_.isOwnTurn(event) || !isPresent(index) ||
        timeInTurn_ <= 0)
        return false;
    // Behind: later than a machine at pace gives the turn, by the bound, or by less where the bound
    // would leave the player less than his aiming time of what a machine at pace leaves him.
    const double now = clock_.now();
    const double atPace = paceReaches(index);
    const double leftAtPace = timeLeft() + now - atPace;
    double late = kBehindAfterSeconds;
    if (leftAtPace >= kAimSeconds) late = std::clamp(leftAtPace - kAimSeconds, kNearPaceSeconds, kBehindAfterSeconds);
    if (now <= atPace + late) return false;
    // Too little: played whole at the rate the frames play, the backlog would leave the player less
    // than his aiming time. Until enough frames measure the rate (one slow frame alone tells nothing
    // of the pace to come), the game's own pace: a slower one would leave him less still.
    return timeLeft() - before / rate().value_or(1.0) < kAimSeconds;
}

double BattleTimeline::paceLeft(std::size_t index) const {
    if (index == 0 && status_ == ACTION_DONE) return 0;
    if (index == 0 && status_ != ACTION_IDLE) return std::max(0.0, headPace_ - headPlayed_);
    const ActionObject& event = events_[index];
    return stage_.secondsAtPace(event, event.getActionType()) + kEventSeconds;
}

bool BattleTimeline::isPresent(std::size_t index) const {
    return std::none_of(events_.begin() + std::ptrdiff_t(index) + 1, events_.end(),
                        [](const ActionObject& event) { return endsTurn(event.getActionType()); });
}

void BattleTimeline::catchUp() {
    if (closed_) return;
    // The last event that is past: a change that came while no frame was played, or the own turn
    // kept from its time by a machine behind.
    std::optional<std::size_t> past;
    std::optional<std::size_t> last;  // the last change looked at
    for (std::size_t i = 0; i < events_.size(); ++i) {
        const int kind = events_[i].getActionType();
        if (endsTurn(kind)) {
            if (cameUnplayed(events_[i])) past = i;
            last = i;
        }
        if (!appliesAtOnce(kind)) break;
    }
    bool behind = false;
    if (last && past != last) {
        // The seconds the events still to play before it take at their pace.
        double before = 0;
        for (std::size_t i = past ? *past + 1 : 0; i < *last; ++i) before += paceLeft(i);
        behind = isBehind(*last, before);
    }
    if (behind) past = last;
    if (!past) return;
    const bool finished = events_[*past].getActionType() == ACTION_FINISH_GAME;
    const bool present = isPresent(*past);  // the last change applied is the present turn's
    // It is offered while its time lasts; the own turn a machine behind reaches whatever its count,
    // as in live play.
    const bool offered = !finished && present && (behind || timeLasts());
    // Every event up to the last change that is past at once, that change included (a game over
    // is not run: its result follows).
    const std::size_t count = *past + (finished ? 0 : 1);
    platform::consoleDebug("Battle: " + std::to_string(count) + " events caught up");
    for (std::size_t n = count; n > 0 && !closed_ && !events_.empty(); --n) {
        if (status_ == ACTION_IDLE) take();
        if (status_ == ACTION_RUNNING || status_ == ACTION_WAITING) {
            run(true, offered && n == 1);
            if (status_ != ACTION_DONE) break;  // it could not: the queue goes on at its pace
        }
        finish();
    }
    if (closed_ || !finished || events_.empty() || events_.front().getActionType() != ACTION_FINISH_GAME) return;
    take();
    stage_.resultAtOnce();
}

// ---- the turn's time

void BattleTimeline::applyTurn() {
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

bool BattleTimeline::timeLasts() const { return timeInTurn_ <= 0 || timeLeft() > 0; }

double BattleTimeline::timeLeft() const {
    const double now = clock_.now();
    return turnStartedAt_.value_or(now) + timeInTurn_ - now;
}

// ---- the start's phase

StartStep BattleTimeline::terrainBuilt(bool storyToCome) {
    if (phase_ != StartPhase::Building) return StartStep::Wait;
    // The story shows with the game info: until that is applied, a story to tell is still to come.
    phase_ = storyToCome ? StartPhase::ReportHeld : StartPhase::InfoAwaited;
    return storyToCome ? StartStep::Wait : StartStep::ReportLoaded;
}

StartStep BattleTimeline::gameInfoApplied(bool storyShows) {
    switch (phase_) {
        case StartPhase::ReportHeld:
            phase_ = storyShows ? StartPhase::StoryRead : StartPhase::PlayersAwaited;
            return storyShows ? StartStep::Wait : StartStep::ReportLoaded;
        case StartPhase::InfoAwaited: phase_ = StartPhase::PlayersAwaited; return StartStep::Wait;
        case StartPhase::EveryoneLoaded: return begin();
        default: return StartStep::Wait;
    }
}

StartStep BattleTimeline::everyoneLoaded() {
    switch (phase_) {
        case StartPhase::StoryRead:  // the report held back goes unsaid
        case StartPhase::PlayersAwaited: return begin();
        case StartPhase::Begun: return StartStep::Wait;
        default: phase_ = StartPhase::EveryoneLoaded; return StartStep::Wait;
    }
}

StartStep BattleTimeline::storyRead() {
    if (phase_ != StartPhase::StoryRead) return StartStep::Wait;
    phase_ = StartPhase::PlayersAwaited;
    return StartStep::ReportLoaded;
}

StartStep BattleTimeline::begin() {
    // Nothing more to report or read; the first turn counts (from now, for a loaded report that
    // came with the last boss stage) and shows, unless its next turn came meanwhile.
    phase_ = StartPhase::Begun;
    if (!turnStartedAt_) turnStartedAt_ = clock_.now();
    isShowTime_ = turnsWaiting_ == 0;
    return StartStep::Begin;
}

}  // namespace tavix::battle
