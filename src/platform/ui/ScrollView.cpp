/*
 * Turns touches, wheel notches and elapsed time into changes of the bounds' origin, which is the
 * content offset. A touch collects samples while it drags; endDrag turns their speed into a glide,
 * a settle towards a target or rest, and a wheel notch runs the same path in a single call. update
 * then advances the motion in fixed steps. Offset changes go through moveTo, which calls didScroll
 * so that subclasses and the delegate can follow. The one motion state means that a drag, a glide
 * and an animation replace each other rather than add up.
 */
#include "platform/ui/ScrollView.h"

#include "platform/engine/LayoutRecord.h"

#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>

namespace tavix::platform::ui {

namespace {

constexpr double kStep = kFrameStep;
constexpr double kAnimationSeconds = 0.3;
constexpr float kStopSpeed = 8;       // points a second under which gliding stops
constexpr float kSettleRate = 12;     // how fast settling closes the gap, per second

// Halves the part of the offset beyond an edge: with edges 0 and 100, -40 becomes -20 and 140
// becomes 120, while 60 stays 60.
float rubberBand(float offset, float lo, float hi) {
    if (offset < lo) return lo - (lo - offset) * 0.5f;
    if (offset > hi) return hi + (offset - hi) * 0.5f;
    return offset;
}

}  // namespace

ScrollView::ScrollView() { setClipsToBounds(true); }

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentSize(Size size) { contentSize_ = size; }

// Content smaller than the view gives 0 rather than a negative limit, which also keeps the bounds
// of the clamps below in order.
Point ScrollView::maximumOffset() const {
    Size b = bounds().size;
    return {std::max(0.0f, contentSize_.width - b.width), std::max(0.0f, contentSize_.height - b.height)};
}

Point ScrollView::clampedOffset(Point o) const {
    Point m = maximumOffset();
    return {std::clamp(o.x, 0.0f, m.x), std::clamp(o.y, 0.0f, m.y)};
}

bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceH_ || contentSize_.width > bounds().size.width;
}

bool ScrollView::canScrollVertically() const { return alwaysBounceV_ || contentSize_.height > bounds().size.height; }

// An unchanged offset returns early, so didScroll runs only on a real move. The offset is not
// clamped here; callers decide whether it may lie beyond an edge.
void ScrollView::moveTo(Point offset) {
    if (offset == contentOffset()) return;
    setBounds({offset, bounds().size});
    didScroll();
}

void ScrollView::didScroll() {
    if (auto* d = delegate_.get()) d->scrollViewDidScroll(*this);
}

// Ends a running animation, which would otherwise overwrite the new offset at its next step. A
// glide or settle is left running and goes on from the new place.
void ScrollView::setContentOffset(Point offset) {
    if (motion_ == Motion::Animating) motion_ = Motion::None;
    moveTo(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    motion_ = Motion::Animating;
    animationFrom_ = contentOffset();
    target_ = offset;
    animationTime_ = 0;
    indicatorsUntil_ = clock_ + kAnimationSeconds + 0.5;
}

// Moves as little as needed on each axis. With a view 100 high at offset 50, a rect from 140 to
// 180 ends below 150, so the offset becomes 80; a rect already in sight changes nothing.
void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
    Point o = contentOffset();
    Size b = bounds().size;
    if (rect.minX() < o.x) o.x = rect.minX();
    else if (rect.maxX() > o.x + b.width) o.x = rect.maxX() - b.width;
    if (rect.minY() < o.y) o.y = rect.minY();
    else if (rect.maxY() > o.y + b.height) o.y = rect.maxY() - b.height;
    setContentOffset(clampedOffset(o), animated);
}

// Only gliding and settling count as decelerating, so during an offset animation subviews still
// get their touches.
View* ScrollView::hitTest(Point local) {
    View* hit = View::hitTest(local);
    // A touch on a gliding view stops it and is the scroll view's own.
    if (hit && isDecelerating()) return this;
    return hit;
}

// Only movement along an axis that scrolls counts, so a sideways drag over a purely vertical list
// stays with the subview that has it.
bool ScrollView::takesOverTouch(const ViewTouch& touch) {
    if (!scrollEnabled_ || tracking_) return false;
    Point d = touch.location - touch.startLocation;
    return (canScrollHorizontally() && std::fabs(d.x) > kDragSlop) ||
           (canScrollVertically() && std::fabs(d.y) > kDragSlop);
}

void ScrollView::touchesBegan(const ViewTouch& touch) {
    if (!scrollEnabled_ || tracking_) return;
    tracking_ = true;
    touchId_ = touch.id;
    // Measured from where the finger first came down, not from where it is now, so a touch taken
    // over from a subview keeps the distance it has already covered.
    touchStart_ = touch.startLocation;
    if (motion_ != Motion::None) {
        // Caught while moving: it stops where it is.
        motion_ = Motion::None;
        velocity_ = {};
    }
    offsetAtStart_ = contentOffset();
    samples_.clear();
    samples_.push_back({clock_, touch.location});
    if (!(touch.location == touch.startLocation)) touchesMoved(touch);  // taken over from a subview
}

void ScrollView::touchesMoved(const ViewTouch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    Point d = touch.location - touchStart_;
    if (!dragging_) {
        // Exactly 8 points is still a tap. Once dragging_ is set the test is skipped, so moving
        // back near the start does not end the drag.
        if (std::fabs(d.x) <= kDragSlop && std::fabs(d.y) <= kDragSlop) return;
        dragging_ = true;
        if (auto* del = delegate_.get()) del->scrollViewWillBeginDragging(*this);
        // The delegate may have ended this touch during the call, which clears the samples; going
        // on would move a view that is no longer held.
        if (!tracking_) return;
    }
    // Samples older than a tenth of a second are dropped, but two are kept so that releaseVelocity
    // has a pair to compare.
    samples_.push_back({clock_, touch.location});
    while (samples_.size() > 2 && clock_ - samples_.front().time > 0.1) samples_.pop_front();
    indicatorsUntil_ = clock_ + 0.5;
    // The offset runs against the finger: 30 points downwards lower it by 30 and show what lies
    // above.
    moveTo(draggedOffset(offsetAtStart_ - d));
}

Point ScrollView::draggedOffset(Point offset) const {
    const Point m = maximumOffset();
    Point o = contentOffset();
    // An axis that cannot scroll keeps its current offset. With bouncing forced on for small
    // content the limit is 0, so a pull to -40 shows -20.
    if (canScrollHorizontally()) o.x = bounces_ ? rubberBand(offset.x, 0, m.x) : std::clamp(offset.x, 0.0f, m.x);
    if (canScrollVertically()) o.y = bounces_ ? rubberBand(offset.y, 0, m.y) : std::clamp(offset.y, 0.0f, m.y);
    return o;
}

void ScrollView::touchesEnded(const ViewTouch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    // Nothing is trimmed here, so after the finger has rested the old first sample widens the time
    // span and the speed comes out low: 50 points over a full second give only 50.
    samples_.push_back({clock_, touch.location});
    endDrag(releaseVelocity());
}

void ScrollView::touchesCancelled(const ViewTouch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    // Zero speed rules out a glide, but a view beyond its edge still springs back and a paging
    // view still settles on a page.
    endDrag({});
}

bool ScrollView::scrollWheel(Point notches) {
    if (!scrollEnabled_ || tracking_) return false;  // a finger holds it
    const bool across = canScrollHorizontally(), down = canScrollVertically();
    // In offset points: a notch away from the player shows what lies above, or in a row that
    // only scrolls sideways, what lies to the left.
    Point step{notches.x * kWheelStep, -notches.y * kWheelStep};
    // A row that scrolls only sideways borrows the vertical turn: notches.y of 1 gives step.y -40,
    // which becomes step.x and moves the row to the left.
    if (across && !down && step.x == 0) step.x = step.y;
    if (!across) step.x = 0;
    if (!down) step.y = 0;
    // A NaN or infinite step would stay in the offset for good, as later offsets are computed from
    // it.
    if (step == Point{} || !std::isfinite(step.x) || !std::isfinite(step.y)) return false;
    // A page still settling counts from the page it goes to, so quick notches turn a page each.
    const Point start = paging_ && motion_ == Motion::Settling ? target_ : contentOffset();
    motion_ = Motion::None;
    velocity_ = {};
    // pageTarget counts from this offset. With pages of 100, a notch while settling on 100 starts
    // from page 1 and so goes to 200, even if the view has only reached 30.
    offsetAtStart_ = start;
    // Set without tracking_, as no finger is involved; endDrag does nothing unless a drag is under
    // way.
    dragging_ = true;
    if (auto* d = delegate_.get()) d->scrollViewWillBeginDragging(*this);
    indicatorsUntil_ = clock_ + 0.5;
    moveTo(draggedOffset(start + step));
    // Let go at once; with paging the notch is a flick, which turns one page its way.
    const auto flick = [](float along) { return along > 0 ? 2 * kFlickSpeed : along < 0 ? -2 * kFlickSpeed : 0.0f; };
    endDrag(paging_ ? Point{flick(step.x), flick(step.y)} : Point{});
    return true;
}

// Picks the page nearest the current offset, at most one away from where the drag began. With
// pages of 320, a drag from 0 to 100 falls back to 0, but released at 300 points a second it goes
// on to 320.
Point ScrollView::pageTarget(Point velocity) const {
    Size page = bounds().size;
    Point m = maximumOffset();
    Point o = contentOffset();
    auto axis = [](float offset, float start, float size, float max, float v) {
        if (size <= 0) return offset;
        float startPage = std::round(start / size);
        float page = std::round(offset / size);
        // The flick adds a page only if the drag has not already crossed into the next one, so a
        // long quick drag still turns just one.
        if (v > kFlickSpeed && page <= startPage) page = startPage + 1;
        if (v < -kFlickSpeed && page >= startPage) page = startPage - 1;
        page = std::clamp(page, startPage - 1, startPage + 1);
        // Rounded up so that a partial last page can be reached: with size 320 and max 500 the
        // last page is 2, and its 640 is cut back to 500.
        float lastPage = std::ceil(max / size);
        page = std::clamp(page, 0.0f, lastPage);
        return std::min(page * size, max);
    };
    return {canScrollHorizontally() ? axis(o.x, offsetAtStart_.x, page.width, m.x, velocity.x) : o.x,
            canScrollVertically() ? axis(o.y, offsetAtStart_.y, page.height, m.y, velocity.y) : o.y};
}

Point ScrollView::releaseVelocity() const {
    // The finger's speed over its last tenth of a second; the offset moves the other way.
    if (samples_.size() < 2) return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    // The clock moves only in update, so samples taken within one frame share a time; a span of at
    // least one step avoids dividing by zero.
    const double span = std::max(last.time - first.time, kStep);
    Point v{float(-(last.location.x - first.location.x) / span), float(-(last.location.y - first.location.y) / span)};
    if (!canScrollHorizontally()) v.x = 0;
    if (!canScrollVertically()) v.y = 0;
    return v;
}

// The touch state is cleared before the delegate is called, so it already sees the drag as over. A
// touch that never became a drag ends without any delegate call.
void ScrollView::endDrag(Point v) {
    bool wasDragging = dragging_;
    tracking_ = false;
    dragging_ = false;
    touchId_ = -1;
    samples_.clear();
    if (!wasDragging) return;

    Point o = contentOffset();
    bool outside = !(clampedOffset(o) == o);
    if (paging_) {
        target_ = pageTarget(v);
        motion_ = target_ == o ? Motion::None : Motion::Settling;
    } else if (outside) {
        target_ = clampedOffset(o);
        motion_ = Motion::Settling;
    } else if (v.length() > kStopSpeed * 4) {
        velocity_ = v;
        motion_ = Motion::Gliding;
    } else {
        motion_ = Motion::None;
    }
    bool decelerates = motion_ != Motion::None;
    if (auto* d = delegate_.get()) d->scrollViewDidEndDragging(*this, decelerates);
    if (decelerates) {
        // Fetched again, since the previous call may have changed the delegate.
        if (auto* d = delegate_.get()) d->scrollViewWillBeginDecelerating(*this);
    }
}

void ScrollView::update(double dt) {
    pending_ += dt;
    // Leftover time waits for the next call: one and a half steps run one and keep the half. The
    // small tolerance lets a sum that rounding left just short still count as a full step.
    while (pending_ >= kStep - 1e-9) {
        pending_ -= kStep;
        // The clock runs at rest too, because touch samples and the indicators' end time are read
        // from it.
        clock_ += kStep;
        if (motion_ != Motion::None) step(kStep);
    }
}

void ScrollView::step(double dt) {
    indicatorsUntil_ = clock_ + 0.5;
    switch (motion_) {
        case Motion::None: return;
        case Motion::Animating: {
            animationTime_ += dt;
            float f = float(std::min(1.0, animationTime_ / kAnimationSeconds));
            // Fast at first, then easing out: halfway through the time, e is 0.875, and at the end
            // exactly 1.
            float e = 1 - (1 - f) * (1 - f) * (1 - f);
            moveTo({animationFrom_.x + (target_.x - animationFrom_.x) * e,
                    animationFrom_.y + (target_.y - animationFrom_.y) * e});
            if (f >= 1) {
                // Cleared before the delegate is told, so an animation it starts from there is not
                // wiped out.
                motion_ = Motion::None;
                if (auto* d = delegate_.get()) d->scrollViewDidEndScrollingAnimation(*this);
            }
            return;
        }
        case Motion::Settling: {
            Point o = contentOffset();
            // The exponential makes the closed share depend on elapsed time alone: about 70
            // percent of the gap goes in a tenth of a second.
            float k = 1 - std::exp(-kSettleRate * float(dt));
            Point next{o.x + (target_.x - o.x) * k, o.y + (target_.y - o.y) * k};
            // The gap only ever shrinks by a share, so the last half point is jumped to finish on
            // the exact target.
            if (std::fabs(target_.x - next.x) < 0.5f && std::fabs(target_.y - next.y) < 0.5f) next = target_;
            moveTo(next);
            if (next == target_) {
                motion_ = Motion::None;
                if (auto* d = delegate_.get()) d->scrollViewDidEndDecelerating(*this);
            }
            return;
        }
        case Motion::Gliding: {
            // The speed falls to about 82 percent after a tenth of a second and to about 13.5
            // percent after a second.
            float keep = std::pow(kDeceleration, float(dt * 1000));
            velocity_ = velocity_ * keep;
            Point o = contentOffset() + velocity_ * float(dt);
            Point inside = clampedOffset(o);
            if (!(inside == o)) {
                if (!bounces_) {
                    o = inside;
                    // With no speed left, the test after the move ends the glide in this same step
                    // and tells the delegate.
                    velocity_ = {};
                } else {
                    // Beyond an edge the glide is braked hard, then springs back.
                    velocity_ = velocity_ * 0.75f;
                    if (velocity_.length() < 60) {
                        moveTo(o);
                        target_ = inside;
                        // The delegate is not told here: the deceleration goes on as settling,
                        // which reports the end itself.
                        motion_ = Motion::Settling;
                        return;
                    }
                }
            }
            moveTo(o);
            if (velocity_.length() < kStopSpeed) {
                motion_ = Motion::None;
                velocity_ = {};
                if (auto* d = delegate_.get()) d->scrollViewDidEndDecelerating(*this);
            }
            return;
        }
    }
}

void ScrollView::drawAbove(Painter& painter) {
    // The scroll indicators, while it moves and for half a second after.
    if (clock_ >= indicatorsUntil_ && !dragging_) return;
    Rect b = bounds();
    Color4B bar{0, 0, 0, 110};
    if (showsH_ && contentSize_.width > b.size.width) {
        // The bar's share of the view equals the view's share of the content: 100 of 400 gives a
        // bar of 25, which at half the maximum offset stands 37.5 along the remaining 75. The
        // clamp holds it at the end while the content is pulled beyond its edge.
        float w = b.size.width * b.size.width / contentSize_.width;
        float x = b.minX() + (b.size.width - w) * std::clamp(b.minX() / std::max(1.0f, maximumOffset().x), 0.0f, 1.0f);
        painter.fillRoundedRect({x, b.maxY() - 4, w, 3}, 1.5f, bar);
    }
    if (showsV_ && contentSize_.height > b.size.height) {
        float h = b.size.height * b.size.height / contentSize_.height;
        float y = b.minY() + (b.size.height - h) * std::clamp(b.minY() / std::max(1.0f, maximumOffset().y), 0.0f, 1.0f);
        painter.fillRoundedRect({b.maxX() - 4, y, 3, h}, 1.5f, bar);
    }
}

void ScrollView::describeLayout(LayoutElement& element) const { element.scrolls = true; }

}  // namespace tavix::platform::ui
