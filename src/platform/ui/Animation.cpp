/*
 * Runs view animations: it records which values a block of changes alters, then shows each view
 * travelling from its old look to its new values. start opens a recording and runs the block,
 * during which willChange snapshots each view before its first change; start then turns the
 * differences into tracks. The tracks of one call share a group, which holds the timing and the
 * completion. update moves the clock, writes blended values into the views and ends what is due.
 * All of this lives in one static state without locking, and completions are called only after its
 * lists are consistent again.
 */
#include "platform/ui/Animation.h"

#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tavix::platform::ui {

namespace {

struct Values {
    Point center;
    Size size;
    float alpha = 1;
    ViewTransform transform;
};

// One per start call. liveTracks counts the tracks that point here, so whoever takes a track away
// must decrement it; interrupted becomes the negated argument of the completion.
struct Group {
    AnimationOptions options;
    AnimationCompletion completion;
    double start = 0;      // when the first cycle begins (after the delay)
    double end = 0;        // when the group completes (infinity: never)
    int liveTracks = 0;
    bool interrupted = false;
    bool done = false;
};

// One view's share of a group. The mask bits are 1 centre, 2 size, 4 alpha and 8 transform; a
// track that reaches mask 0 is dead and is erased before the function that cleared it calls any
// completion.
struct Track {
    std::weak_ptr<View> view;
    View* raw = nullptr;
    std::shared_ptr<Group> group;
    unsigned mask = 0;
    Values from;
    Values to;
};

struct Touched {
    std::weak_ptr<View> view;
    Values shown;  // what was on screen: where the animation starts
    Values model;  // the view's own values: what the changes are measured against
};

struct Recording {
    std::vector<Touched> touched;
};

// recordings is a stack, because a block of changes may itself call animate; the innermost
// recording receives the snapshots.
struct State {
    double now = 0;
    std::vector<Track> tracks;
    std::vector<std::shared_ptr<Group>> groups;
    std::vector<Recording> recordings;
};

State& state() {
    static State s;
    return s;
}

float ease(AnimationCurve curve, float t) {
    switch (curve) {
        case AnimationCurve::Linear: return t;
        case AnimationCurve::EaseIn: return t * t * t;
        case AnimationCurve::EaseOut: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        // Two cubic halves that meet at 0.5: t = 0.25 gives 4 * 0.015625 = 0.0625, and t = 0.75
        // gives 1 - 0.125 / 2 = 0.9375.
        case AnimationCurve::EaseInOut:
        default: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    }
}

float mix(float a, float b, float f) { return a + (b - a) * f; }

// Frame steps add up with rounding: a time counts as reached a hair early.
bool reached(double now, double time) { return now >= time - 1e-9; }

Values shownValues(const View& v) {
    return {v.presentedCenter(), v.presentedSize(), v.presentedAlpha(), v.presentedTransform()};
}

Values modelValues(const View& v) { return {v.center(), v.bounds().size, v.alpha(), v.transform()}; }

unsigned differences(const Values& a, const Values& b) {
    unsigned mask = 0;
    if (!(a.center == b.center)) mask |= 1;
    if (!(a.size == b.size)) mask |= 2;
    if (a.alpha != b.alpha) mask |= 4;
    if (!(a.transform == b.transform)) mask |= 8;
    return mask;
}

// The progress (0..1 along from -> to) of a group at time `now`.
float progress(const Group& g, double now) {
    // Keeps the divisions below finite when the duration is zero.
    double d = std::max(g.options.duration, 1e-9);
    double t = now - g.start;
    if (t <= 0) return 0;
    // Must come before the cycle arithmetic, which wraps to 0 at the end of a whole cycle and
    // would show the starting values again. It also makes a reversing animation finish at the new
    // values.
    if (std::isfinite(g.end) && reached(now, g.end)) return 1;
    double cycle = g.options.autoreverse ? 2 * d : d;
    // With a duration of 2 and autoreverse, t = 3 lies in a cycle of 4, so within is 1.5 and the
    // next line folds it back to 0.5.
    double within = (t - std::floor(t / cycle) * cycle) / d;  // 0..1, or 0..2 there and back
    float f = float(within <= 1 ? within : 2 - within);
    return ease(g.options.curve, std::clamp(f, 0.0f, 1.0f));
}

// A gone view's address may be taken by a new one: only a live track's pointer counts.
bool isOf(const Track& t, const View* view) { return t.raw == view && !t.view.expired(); }

// Only collects the group; the caller runs the completion later, since a completion may start or
// cancel animations and so change the lists being walked. The done flag keeps a group from being
// collected twice.
void completeGroup(Group& g, std::vector<std::shared_ptr<Group>>& out, const std::shared_ptr<Group>& self) {
    if (g.done) return;
    g.done = true;
    out.push_back(self);
}

}  // namespace

bool Animator::recording() { return !state().recordings.empty(); }

void Animator::willChange(View& view) {
    auto& s = state();
    if (s.recordings.empty()) return;
    auto& rec = s.recordings.back();
    // The first snapshot of a view is kept, so several changes in one block are all measured from
    // before the first of them.
    for (auto& t : rec.touched)
        if (t.view.lock().get() == &view) return;
    auto weak = view.weak_from_this();
    if (weak.expired()) return;  // not held by a shared pointer: changes at once
    rec.touched.push_back({std::move(weak), shownValues(view), modelValues(view)});
}

void animate(double duration, const std::function<void()>& changes, AnimationCompletion completion) {
    AnimationOptions options;
    options.duration = duration;
    animate(options, changes, std::move(completion));
}

void animate(const AnimationOptions& options, const std::function<void()>& changes, AnimationCompletion completion) {
    Animator::start(options, changes, std::move(completion));
}

void Animator::start(const AnimationOptions& options, const std::function<void()>& changes,
                     AnimationCompletion completion) {
    auto& s = state();
    // Pushed before the block runs, so that willChange finds it. A nested start pops its own
    // recording, which leaves this one at the back again.
    s.recordings.emplace_back();
    if (changes) changes();
    Recording rec = std::move(s.recordings.back());
    s.recordings.pop_back();

    auto group = std::make_shared<Group>();
    group->options = options;
    group->completion = std::move(completion);
    group->start = s.now + std::max(0.0, options.delay);
    double cycles = std::max(options.repeatCount, 0.0);
    // A repeat count of zero or less counts as one cycle. With duration 0.2, three cycles and
    // autoreverse, the end lies 0.2 * 3 * 2 = 1.2 seconds after the start.
    if (cycles == 0) cycles = 1;
    group->end = std::isinf(cycles) ? std::numeric_limits<double>::infinity()
                                    : group->start + std::max(options.duration, 0.0) * cycles *
                                                         (options.autoreverse ? 2 : 1);

    std::vector<std::shared_ptr<Group>> finished;
    for (auto& touched : rec.touched) {
        auto view = touched.view.lock();
        if (!view) continue;
        const Values& before = touched.shown;
        Values after = modelValues(*view);
        // Compared with the view's own earlier values, not the shown ones: sending a moving view
        // to the place it is already heading for gives mask 0 and leaves the running track alone.
        unsigned mask = differences(touched.model, after);
        if (!mask) continue;
        // A newer animation of the same values replaces the older one.
        for (auto& t : s.tracks) {
            if (!isOf(t, view.get()) || !(t.mask & mask)) continue;
            // Only the shared bits move to the new track. An old track with centre and alpha (5)
            // that meets a new alpha change (4) keeps 1 and goes on moving the centre, and its
            // group is not interrupted.
            t.mask &= ~mask;
            if (!t.mask) {
                t.group->interrupted = true;
                if (--t.group->liveTracks == 0) completeGroup(*t.group, finished, t.group);
            }
        }
        std::erase_if(s.tracks, [](const Track& t) { return t.mask == 0; });
        // Added after the loop above, which would otherwise strip the bits of this very track. It
        // starts from the shown values, so a view caught in mid-flight does not jump.
        Track track{view, view.get(), group, mask, before, after};
        s.tracks.push_back(track);
        ++group->liveTracks;
        // Until the first update the view shows where it starts.
        view->animated_ |= mask;
        if (mask & 1) view->shown_.center = before.center;
        if (mask & 2) view->shown_.size = before.size;
        if (mask & 4) view->shown_.alpha = before.alpha;
        if (mask & 8) view->shown_.transform = before.transform;
        // Worked out afresh from all remaining tracks of the view, because the one that blocked
        // touches may just have been replaced.
        view->interactionBlocked_ = false;
        for (auto& t : s.tracks)
            if (isOf(t, view.get()) && !t.group->options.allowUserInteraction) view->interactionBlocked_ = true;
    }
    // A group whose block changed nothing is kept too: it has no tracks, and update completes it
    // when its end time comes.
    s.groups.push_back(group);
    for (auto& g : finished)
        if (g->completion) g->completion(!g->interrupted);
}

void Animator::update(double dt) {
    auto& s = state();
    s.now += dt;
    double now = s.now;
    std::vector<std::shared_ptr<Group>> finished;

    // Tracks whose view went, and tracks whose group has ended.
    for (auto& t : s.tracks) {
        if (t.view.expired()) {
            t.group->interrupted = true;
            t.mask = 0;
        } else if (reached(now, t.group->end)) {
            t.mask = 0;
        }
        // Each track arrives with a nonzero mask, so it is counted off just once. A group that
        // loses its last track early is not completed here but by the pass over the groups below,
        // through its interrupted flag.
        if (!t.mask && --t.group->liveTracks == 0 && reached(now, t.group->end)) completeGroup(*t.group, finished, t.group);
    }
    // Views that lose every track show their own values again.
    for (auto& t : s.tracks)
        if (!t.mask && !t.view.expired()) {
            t.raw->animated_ = 0;
            t.raw->interactionBlocked_ = false;
        }
    std::erase_if(s.tracks, [](const Track& t) { return t.mask == 0; });

    // Cleared for all tracks before the next loop sets anything: a view can have several tracks,
    // and clearing in the same pass would wipe what an earlier one had set.
    for (auto& t : s.tracks) {
        t.raw->animated_ = 0;
        t.raw->interactionBlocked_ = false;
    }
    for (auto& t : s.tracks) {
        View& v = *t.raw;
        // Each frame is computed from the fixed end points and the clock, not from the previous
        // frame, so rounding does not build up in the shown values.
        float f = progress(*t.group, now);
        v.animated_ |= t.mask;
        if (!t.group->options.allowUserInteraction) v.interactionBlocked_ = true;
        if (t.mask & 1) v.shown_.center = {mix(t.from.center.x, t.to.center.x, f), mix(t.from.center.y, t.to.center.y, f)};
        if (t.mask & 2)
            v.shown_.size = {mix(t.from.size.width, t.to.size.width, f), mix(t.from.size.height, t.to.size.height, f)};
        if (t.mask & 4) v.shown_.alpha = mix(t.from.alpha, t.to.alpha, f);
        if (t.mask & 8) {
            const auto& a = t.from.transform;
            const auto& b = t.to.transform;
            // The perspective term only shows while the view is turned: between a turned and an
            // unturned transform it stays the turned one's, and the turn itself carries the change.
            const float perspective = a.turn == 0   ? b.perspective
                                      : b.turn == 0 ? a.perspective
                                                    : mix(a.perspective, b.perspective, f);
            v.shown_.transform = {mix(a.scaleX, b.scaleX, f), mix(a.scaleY, b.scaleY, f),
                                  mix(a.rotation, b.rotation, f), mix(a.tx, b.tx, f),
                                  mix(a.ty, b.ty, f),         mix(a.turn, b.turn, f),
                                  perspective};
        }
    }

    // Groups without tracks (nothing changed, or all replaced) end by their time or at once.
    for (auto& g : s.groups)
        if (!g->done && g->liveTracks == 0 && (g->interrupted || reached(now, g->end))) completeGroup(*g, finished, g);
    std::erase_if(s.groups, [](const auto& g) { return g->done; });

    // One step can pass several ends. Completions then run in the order of the planned ends, 1.0
    // before 1.2, and equal ends keep the order in which they were collected.
    std::stable_sort(finished.begin(), finished.end(), [](const auto& a, const auto& b) { return a->end < b->end; });
    for (auto& g : finished)
        if (g->completion) g->completion(!g->interrupted);
}

void Animator::cancelAnimations(View& view) {
    auto& s = state();
    std::vector<std::shared_ptr<Group>> finished;
    for (auto& t : s.tracks) {
        if (!isOf(t, &view)) continue;
        // Other views of the same group go on moving. Its completion then waits for their last
        // track, but still reports false.
        t.mask = 0;
        t.group->interrupted = true;
        if (--t.group->liveTracks == 0) completeGroup(*t.group, finished, t.group);
    }
    std::erase_if(s.tracks, [](const Track& t) { return t.mask == 0; });
    view.animated_ = 0;
    view.interactionBlocked_ = false;
    std::erase_if(s.groups, [](const auto& g) { return g->done; });
    for (auto& g : finished)
        if (g->completion) g->completion(false);
}

// The part of this class's interface that only the tests use.

std::size_t Animator::running() {
    auto& s = state();
    // A group replaced during start stays in the list, marked done, until a later update or cancel
    // erases it, so the list's size would count too many.
    return std::size_t(std::count_if(s.groups.begin(), s.groups.end(), [](const auto& g) { return !g->done; }));
}

void Animator::reset() {
    auto& s = state();
    // The flags are cleared while the tracks still say which views were moving; views already gone
    // are skipped, as their raw pointers no longer count.
    for (auto& t : s.tracks)
        if (!t.view.expired()) {
            t.raw->animated_ = 0;
            t.raw->interactionBlocked_ = false;
        }
    s.tracks.clear();
    s.groups.clear();
    s.recordings.clear();
    s.now = 0;
}

}  // namespace tavix::platform::ui
