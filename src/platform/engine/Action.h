#pragma once
// Actions change a node over time: move, scale, rotate, fade, tint, delay, call a function,
// sequence, spawn, repeat, repeat forever, flip, show/hide, and eases. Durations are seconds;
// with the director's fixed step an action of d seconds ends on the frame where the summed
// steps reach d (a 1 s move ends on the 60th frame after it starts).
// Make actions with T::create(...) and run them with Node::runAction; an action runs on one
// node at a time.

#include "platform/engine/Geometry.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace tavix::platform {

class Node;

class Action : public std::enable_shared_from_this<Action> {
public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    virtual void update(float t) {}  // t from 0 to 1
    virtual bool isDone() const { return true; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;

public:
    // The part of this class's interface that only the tests use.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The rest of this class's interface, which the game does not use.
    Node* getTarget() const { return target_; }
};

using ActionPtr = std::shared_ptr<Action>;

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    float duration_ = 0;
};

using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration);
    float elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override { update(1); }
    bool isDone() const override { return true; }
};

// --- instant actions
class CallFunc : public ActionInstant {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float) override;

private:
    std::function<void()> fn_;
};

// The game does not use this class.
class CallFuncN : public ActionInstant {  // hands the target to the function
public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void update(float) override;

private:
    std::function<void(Node*)> fn_;
};

// The game does not use this class.
class Show : public ActionInstant {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }
    void update(float) override;
};

// The game does not use this class.
class FlipX : public ActionInstant {
public:
    static std::shared_ptr<FlipX> create(bool flip) { return std::make_shared<FlipX>(flip); }
    explicit FlipX(bool flip) : flip_(flip) {}
    void update(float) override;

private:
    bool flip_;
};

// The game does not use this class.
class FlipY : public ActionInstant {
public:
    static std::shared_ptr<FlipY> create(bool flip) { return std::make_shared<FlipY>(flip); }
    explicit FlipY(bool flip) : flip_(flip) {}
    void update(float) override;

private:
    bool flip_;
};

// The game does not use this class.
class Place : public ActionInstant {
public:
    static std::shared_ptr<Place> create(Point p) { return std::make_shared<Place>(p); }
    explicit Place(Point p) : p_(p) {}
    void update(float) override;

private:
    Point p_;
};

// The game does not use this class.
class RemoveSelf : public ActionInstant {  // removes the target from its parent, with clean-up
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }
    void update(float) override;
};

// --- interval actions
class DelayTime : public ActionInterval {
public:
    static std::shared_ptr<DelayTime> create(float d) { return std::make_shared<DelayTime>(d); }
    explicit DelayTime(float d) : ActionInterval(d) {}
};

class MoveTo : public ActionInterval {
public:
    static std::shared_ptr<MoveTo> create(float d, Point p) { return std::make_shared<MoveTo>(d, p); }
    MoveTo(float d, Point p) : ActionInterval(d), end_(p) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point start_, end_, delta_;
};

class MoveBy : public MoveTo {
public:
    static std::shared_ptr<MoveBy> create(float d, Point delta) { return std::make_shared<MoveBy>(d, delta); }
    MoveBy(float d, Point delta) : MoveTo(d, {}) { delta_ = delta; }
    void startWithTarget(Node* target) override;
};

class ScaleTo : public ActionInterval {
public:
    static std::shared_ptr<ScaleTo> create(float d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
    static std::shared_ptr<ScaleTo> create(float d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1, startY_ = 1, endX_, endY_, deltaX_ = 0, deltaY_ = 0;
};

class ScaleBy : public ScaleTo {
public:
    static std::shared_ptr<ScaleBy> create(float d, float s) { return std::make_shared<ScaleBy>(d, s, s); }
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy) {}
    void startWithTarget(Node* target) override;

    // The rest of this class's interface, which the game does not use.
    static std::shared_ptr<ScaleBy> create(float d, float sx, float sy) { return std::make_shared<ScaleBy>(d, sx, sy); }
};

class RotateTo : public ActionInterval {  // the shorter way round
public:
    RotateTo(float d, float degrees) : ActionInterval(d), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0, end_, delta_ = 0;

public:
    // The part of this class's interface that only the tests use.
    static std::shared_ptr<RotateTo> create(float d, float degrees) { return std::make_shared<RotateTo>(d, degrees); }
};

class RotateBy : public RotateTo {
public:
    static std::shared_ptr<RotateBy> create(float d, float degrees) { return std::make_shared<RotateBy>(d, degrees); }
    RotateBy(float d, float degrees) : RotateTo(d, 0) { delta_ = degrees; }
    void startWithTarget(Node* target) override;
};

class FadeTo : public ActionInterval {
public:
    static std::shared_ptr<FadeTo> create(float d, std::uint8_t opacity) { return std::make_shared<FadeTo>(d, opacity); }
    FadeTo(float d, std::uint8_t opacity) : ActionInterval(d), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t start_ = 255, end_;
};

class FadeIn : public FadeTo {  // from the current opacity to 255
public:
    static std::shared_ptr<FadeIn> create(float d) { return std::make_shared<FadeIn>(d); }
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut : public FadeTo {  // from the current opacity to 0
public:
    static std::shared_ptr<FadeOut> create(float d) { return std::make_shared<FadeOut>(d); }
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
public:
    static std::shared_ptr<TintTo> create(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return std::make_shared<TintTo>(d, Color3B{r, g, b});
    }
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B start_, end_;
};

// The game does not use this class.
class TintBy : public ActionInterval {
public:
    static std::shared_ptr<TintBy> create(float d, int dr, int dg, int db) { return std::make_shared<TintBy>(d, dr, dg, db); }
    TintBy(float d, int dr, int dg, int db) : ActionInterval(d), dr_(dr), dg_(dg), db_(db) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B start_;
    int dr_, dg_, db_;
};

// The game does not use this class.
class Blink : public ActionInterval {
public:
    static std::shared_ptr<Blink> create(float d, unsigned times) { return std::make_shared<Blink>(d, times); }
    Blink(float d, unsigned times) : ActionInterval(d), times_(times) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    unsigned times_;
    bool wasVisible_ = true;
};

// --- composition
class Sequence : public ActionInterval {
public:
    static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> actions);
    static std::shared_ptr<Sequence> create(std::initializer_list<FiniteActionPtr> actions) {
        return create(std::vector<FiniteActionPtr>(actions));
    }
    explicit Sequence(std::vector<FiniteActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<FiniteActionPtr> actions_;
    std::vector<float> starts_;
    std::size_t finished_ = 0;   // actions run to their end
    bool currentStarted_ = false;
};

class Spawn : public ActionInterval {
public:
    static std::shared_ptr<Spawn> create(std::vector<FiniteActionPtr> actions);
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteActionPtr> actions) {
        return create(std::vector<FiniteActionPtr>(actions));
    }
    explicit Spawn(std::vector<FiniteActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<FiniteActionPtr> actions_;
    std::vector<bool> done_;
};

// The game does not use this class.
class Repeat : public ActionInterval {
public:
    static std::shared_ptr<Repeat> create(FiniteActionPtr action, unsigned times) {
        return std::make_shared<Repeat>(std::move(action), times);
    }
    Repeat(FiniteActionPtr action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    FiniteActionPtr inner_;
    unsigned times_;
    unsigned done_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(std::shared_ptr<ActionInterval> action) {
        return std::make_shared<RepeatForever>(std::move(action));
    }
    explicit RepeatForever(std::shared_ptr<ActionInterval> action) : inner_(std::move(action)) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    std::shared_ptr<ActionInterval> inner_;
};

// Runs the inner action at a changed pace: update(t) becomes inner.update(curve(t)). The game
// does not use this class.
class EaseAction : public ActionInterval {
public:
    EaseAction(std::shared_ptr<ActionInterval> inner, std::function<float(float)> curve);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::shared_ptr<ActionInterval> inner_;
    std::function<float(float)> curve_;
};

using EasePtr = std::shared_ptr<EaseAction>;
EasePtr EaseIn(std::shared_ptr<ActionInterval> a, float rate);     // t^rate
EasePtr EaseOut(std::shared_ptr<ActionInterval> a, float rate);    // t^(1/rate)
EasePtr EaseInOut(std::shared_ptr<ActionInterval> a, float rate);
EasePtr EaseSineIn(std::shared_ptr<ActionInterval> a);
EasePtr EaseSineOut(std::shared_ptr<ActionInterval> a);
EasePtr EaseSineInOut(std::shared_ptr<ActionInterval> a);
EasePtr EaseExponentialIn(std::shared_ptr<ActionInterval> a);
EasePtr EaseExponentialOut(std::shared_ptr<ActionInterval> a);
EasePtr EaseExponentialInOut(std::shared_ptr<ActionInterval> a);
EasePtr EaseBackIn(std::shared_ptr<ActionInterval> a);
EasePtr EaseBackOut(std::shared_ptr<ActionInterval> a);
EasePtr EaseBounceOut(std::shared_ptr<ActionInterval> a);
EasePtr EaseElasticOut(std::shared_ptr<ActionInterval> a, float period = 0.3f);

}  // namespace tavix::platform
