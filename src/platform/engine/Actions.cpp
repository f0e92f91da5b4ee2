/*
 * Turns elapsed time into changes on a node. A running interval action sums its steps and hands
 * update() the share of its duration that has passed; the action then writes a value worked out
 * from what startWithTarget() read off the node, so a start must come before any update. Sequence,
 * Spawn, Repeat and EaseAction call their children's update() directly, which leaves a child's own
 * elapsed_ at zero, while RepeatForever steps its child. stop() clears target_, and the composing
 * loops test it after each child, because a child's callback may stop the whole action.
 */
#include "platform/engine/Action.h"

#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavix::platform {
namespace {
// Slack, in seconds, for summed float steps that land just short of a duration.
constexpr float kEpsilon = 1e-5f;

// Rounds to the nearest byte: 255 to 0 at t = 0.5 gives 128. The clamp matters because an ease
// such as EaseBackOut passes t above 1, and the cast would otherwise wrap.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return std::uint8_t(std::clamp(std::lround(a + (float(b) - float(a)) * t), 0L, 255L));
}
}  // namespace

// --- interval base

ActionInterval::ActionInterval(float duration) { duration_ = std::max(0.0f, duration); }

// Resetting the clock here is what lets one action object run again, as RepeatForever does with
// its inner action.
void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= kEpsilon ? 1.0f : std::min(1.0f, elapsed_ / duration_);
    // Snaps to exactly 1 near the end: Sequence, Spawn, Repeat and EaseAction test for t >= 1, and
    // the target must land on its end value in the last step.
    if (duration_ - elapsed_ <= kEpsilon) t = 1.0f;
    update(t);
}

// The same slack as in step(), so the action counts as done after the step that passed t = 1.
bool ActionInterval::isDone() const { return elapsed_ + kEpsilon >= duration_; }

// --- instants

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
void CallFunc::update(float) {
    auto keep = shared_from_this();  // the call may stop this very action
    if (fn_) fn_();
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
}
void CallFuncN::update(float) {
    // The function lives in this object, so the object must outlast the call. This needs a
    // shared_ptr owner, which create() gives.
    auto keep = shared_from_this();
    if (fn_) fn_(target_);
}

void Show::update(float) {
    if (target_) target_->setVisible(true);
}
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
void FlipX::update(float) {
    if (target_) target_->setFlipX(flip_);
}
void FlipY::update(float) {
    if (target_) target_->setFlipY(flip_);
}
void Place::update(float) {
    if (target_) target_->setPosition(p_);
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(true);
}

// --- moves, scales, rotations, fades, tints

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so the move sets out from wherever the node is by then.
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

// Sets the position from the start point each time, so rounding does not add up, and any other
// change to the position during the move is overwritten.
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// Goes past MoveTo's start, which would work delta_ out anew from end_. The offset stays as given,
// so each new run moves the node on by the same amount.
void MoveBy::startWithTarget(Node* target) {
    Point delta = delta_;
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    delta_ = delta;
    end_ = start_ + delta;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

// Here endX_ and endY_ are factors, not final scales: a node at 2 with factor 1.5 gets a delta of
// 1 and ends at 3. A second run starts from 3 and ends at 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    // Takes the shorter way: from 350 to 10 the delta is -340, which becomes +20, so the rotation
    // ends at 370 and not at 10.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// The delta is not shortened as in RotateTo: 720 makes two full turns.
void RotateBy::startWithTarget(Node* target) {
    float delta = delta_;
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    delta_ = delta;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_)
        target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    auto add = [t](std::uint8_t base, int delta) {
        // Clamps the result, not the delta: 200 with a delta of 100 reaches 255 at t = 0.55 and
        // stays there.
        return std::uint8_t(std::clamp(std::lround(base + delta * t), 0L, 255L));
    };
    target_->setColor({add(start_.r, dr_), add(start_.g, dg_), add(start_.b, db_)});
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_ || isDone()) {
        if (target_) target_->setVisible(wasVisible_);
        return;
    }
    // Each slice is hidden in its first half and shown in its second: with 2 times a slice is 0.5,
    // hidden up to t = 0.25. Zero times counts as one, which avoids a division by zero.
    float slice = 1.0f / float(std::max(1u, times_));
    target_->setVisible(std::fmod(t, slice) > slice / 2);
}

// Restores the visibility before the base clears target_. Inside a Sequence this is what brings it
// back, since the blink's own clock does not run there.
void Blink::stop() {
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}

// --- sequence

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<FiniteActionPtr> actions) : ActionInterval(0) {
    std::erase(actions, nullptr);
    actions_ = std::move(actions);
    // Each start is the sum of the durations before it: 1, 0 and 2 give starts 0, 1 and 1 and a
    // total of 3. The children's durations must not change afterwards.
    float at = 0;
    for (auto& a : actions_) {
        starts_.push_back(at);
        at += a->getDuration();
    }
    duration_ = at;
}

// The children are not started here but in update() as their turn comes, so a second MoveTo starts
// from where the first one ended.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    float time = t * duration_;
    auto keep = shared_from_this();  // a step may stop the sequence (and drop it) mid-way
    // One update may pass several children: with durations 0.5, 0 and 1, a time of 0.6 ends the
    // first, runs the second and brings the third to 0.1.
    while (finished_ < actions_.size() && target_) {
        auto& a = actions_[finished_];
        float start = starts_[finished_];
        float end = start + a->getDuration();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // At t = 1 all that is left runs to its end, whatever the rounding in the summed starts.
        if (t >= 1.0f || time + kEpsilon >= end) {
            a->update(1.0f);
            a->stop();
            ++finished_;
            currentStarted_ = false;
            continue;
        }
        float d = a->getDuration();
        // The child before may end up to kEpsilon early, so time can lie just below start; the
        // clamp keeps the share from going negative.
        a->update(d <= 0 ? 1.0f : std::clamp((time - start) / d, 0.0f, 1.0f));
        break;
    }
}

void Sequence::stop() {
    // Only the current child can be running: those before it were stopped in update(), those after
    // it have not started.
    if (currentStarted_ && finished_ < actions_.size()) actions_[finished_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// --- spawn

std::shared_ptr<Spawn> Spawn::create(std::vector<FiniteActionPtr> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<FiniteActionPtr> actions) : ActionInterval(0) {
    std::erase(actions, nullptr);
    actions_ = std::move(actions);
    for (auto& a : actions_) duration_ = std::max(duration_, a->getDuration());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_.assign(actions_.size(), false);
    // All children read their start values before any of them is updated.
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::update(float t) {
    auto keep = shared_from_this();
    float time = t * duration_;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (done_[i]) continue;
        float d = actions_[i]->getDuration();
        // Shared time is turned into each child's own share: with durations 1 and 2, t = 0.5 is 1
        // second, which ends the first and puts the second at 0.5.
        float local = (d <= 0 || t >= 1.0f) ? 1.0f : std::min(1.0f, time / d);
        if (d - time <= kEpsilon) local = 1.0f;
        actions_[i]->update(local);
        if (local >= 1.0f) {
            // A finished child is skipped from now on, so an instant action runs once per run of
            // the spawn.
            done_[i] = true;
            actions_[i]->stop();
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < done_.size() && !done_[i]) actions_[i]->stop();
    done_.assign(actions_.size(), true);
    ActionInterval::stop();
}

// --- repeat

Repeat::Repeat(FiniteActionPtr action, unsigned times)
    : ActionInterval(action ? action->getDuration() * float(times) : 0), inner_(std::move(action)), times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerRunning_ = false;
    if (inner_ && times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::update(float t) {
    if (!inner_ || times_ == 0) return;
    auto keep = shared_from_this();
    float d = inner_->getDuration();
    float time = t * duration_;
    // How many runs should be over by now: with d = 0.5, 3 times and a time of 1.2 that is 2. A
    // zero-length action does all its runs in one update, without the division.
    unsigned complete = (t >= 1.0f || d <= 0) ? times_ : std::min(times_, unsigned((time + kEpsilon) / d));
    while (done_ < complete && target_) {
        if (!innerRunning_) inner_->startWithTarget(target_);
        inner_->update(1.0f);
        inner_->stop();
        innerRunning_ = false;
        ++done_;
        if (done_ < times_) {
            // Restarts at once, so the next run reads the values this one left: a repeated MoveBy
            // goes on from there.
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
    }
    // The share of the run in progress: at 1.2 with two runs of 0.5 done, 0.2 is left, so 0.4.
    if (done_ < times_ && innerRunning_ && target_) inner_->update(std::clamp((time - done_ * d) / d, 0.0f, 1.0f));
}

void Repeat::stop() {
    if (innerRunning_ && inner_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    auto keep = shared_from_this();
    inner_->step(dt);
    if (inner_->isDone() && target_) {
        // Must be read before the restart zeroes the clock. The surplus goes to the next run, so
        // the loop keeps its pace: a 0.5 s body at 0.6 s restarts 0.1 s in.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // A zero-length body would spin: it runs once per frame.
        if (inner_->getDuration() > 0 && over > 0) inner_->step(over);
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

// --- eases

EaseAction::EaseAction(std::shared_ptr<ActionInterval> inner, std::function<float(float)> curve)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(std::move(inner)), curve_(std::move(curve)) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::update(float t) {
    // The end skips the curve, so the inner action gets exactly 1; EaseExponentialInOut's formula
    // alone would give about 0.9995. A curve that passes 1 earlier ends an inner Sequence or Spawn
    // at that moment, as they take t >= 1 for their end.
    if (inner_) inner_->update(t >= 1.0f ? 1.0f : curve_(t));
}

void EaseAction::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four arcs of one parabola. The first reaches 1 at t = 1/2.75, since 2.75 squared is 7.5625; the
// later ones dip to 0.75, 0.9375 and 0.984375 and come back to 1.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

EasePtr make(std::shared_ptr<ActionInterval> a, std::function<float(float)> f) {
    return std::make_shared<EaseAction>(std::move(a), std::move(f));
}
}  // namespace

EasePtr EaseIn(std::shared_ptr<ActionInterval> a, float rate) {
    return make(std::move(a), [rate](float t) { return std::pow(t, rate); });
}
EasePtr EaseOut(std::shared_ptr<ActionInterval> a, float rate) {
    // The rate must not be zero. With rate 2, t = 0.25 gives 0.5, where EaseIn gives 0.0625.
    return make(std::move(a), [rate](float t) { return std::pow(t, 1.0f / rate); });
}
EasePtr EaseInOut(std::shared_ptr<ActionInterval> a, float rate) {
    return make(std::move(a), [rate](float t) {
        // Each half gets its own 0 to 1 range and they meet at 0.5: with rate 2, t = 0.25 gives
        // 0.125 and t = 0.75 gives 0.875.
        t *= 2;
        if (t < 1) return 0.5f * std::pow(t, rate);
        return 1.0f - 0.5f * std::pow(2 - t, rate);
    });
}
EasePtr EaseSineIn(std::shared_ptr<ActionInterval> a) {
    return make(std::move(a), [](float t) { return 1 - std::cos(t * kPi / 2); });
}
EasePtr EaseSineOut(std::shared_ptr<ActionInterval> a) {
    return make(std::move(a), [](float t) { return std::sin(t * kPi / 2); });
}
EasePtr EaseSineInOut(std::shared_ptr<ActionInterval> a) {
    return make(std::move(a), [](float t) { return -0.5f * (std::cos(kPi * t) - 1); });
}
EasePtr EaseExponentialIn(std::shared_ptr<ActionInterval> a) {
    // The power alone gives about 0.001 at t = 0, which would put the target slightly off its
    // start.
    return make(std::move(a), [](float t) { return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); });
}
EasePtr EaseExponentialOut(std::shared_ptr<ActionInterval> a) {
    return make(std::move(a), [](float t) { return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t); });
}
EasePtr EaseExponentialInOut(std::shared_ptr<ActionInterval> a) {
    return make(std::move(a), [](float t) {
        t *= 2;
        if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
        return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
    });
}
EasePtr EaseBackIn(std::shared_ptr<ActionInterval> a) {
    return make(std::move(a), [](float t) {
        const float s = 1.70158f;
        // Negative until t is about 0.63, so the target first backs away from its end value.
        return t * t * ((s + 1) * t - s);
    });
}
EasePtr EaseBackOut(std::shared_ptr<ActionInterval> a) {
    return make(std::move(a), [](float t) {
        const float s = 1.70158f;
        t -= 1;
        // EaseBackIn mirrored: it passes 1 on the way and comes back to it at the end.
        return t * t * ((s + 1) * t + s) + 1;
    });
}
EasePtr EaseBounceOut(std::shared_ptr<ActionInterval> a) { return make(std::move(a), bounceOut); }
EasePtr EaseElasticOut(std::shared_ptr<ActionInterval> a, float period) {
    return make(std::move(a), [period](float t) {
        if (t == 0 || t == 1) return t;
        // A quarter period of shift makes the sine -1 at t = 0, so the curve starts at 0. The
        // period must not be zero.
        float s = period / 4;
        return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / period) + 1;
    });
}

}  // namespace tavix::platform
