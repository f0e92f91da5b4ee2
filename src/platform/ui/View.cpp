/*
 * Keeps a tree of rectangles and carries layout, touches, updates and drawing through it. Parents
 * own their children through shared pointers, while children point back with a raw pointer that is
 * cleared on detaching. Coordinates climb the tree one transformToSuperview at a time; touches
 * search it front to back with the inverse of those steps and then bubble up through the
 * superviews. Drawing uses the values an animation is showing, whereas hit-testing and point
 * conversion use the settled ones. The window is found by walking to the root, so code that
 * detaches a view must ask for it first.
 */
#include "platform/ui/View.h"

#include "platform/engine/CanvasAccess.h"
#include "platform/engine/LayoutRecord.h"
#include "platform/foundation/MainQueue.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace tavix::platform::ui {

namespace {

AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

}  // namespace

AffineTransform invert(const AffineTransform& t) {
    float det = t.a * t.d - t.b * t.c;
    // With no inverse to compute, each point is sent to (1e9, 1e9), far outside any ordinary
    // bounds, so hit-testing simply misses the view.
    if (std::fabs(det) < 1e-9f) return {0, 0, 0, 0, 1e9f, 1e9f};  // a flat view: nothing maps back inside it
    // Inverts the 2 x 2 part, then carries the negated translation through it. Scale 2 with tx 10
    // gives scale 0.5 and tx -5: 30 maps to 15 - 5 = 10, and 2 * 10 + 10 is 30 again.
    float ia = t.d / det, ib = -t.b / det, ic = -t.c / det, id = t.a / det;
    return {ia, ib, ic, id, -(ia * t.tx + ic * t.ty), -(ib * t.tx + id * t.ty)};
}

AffineTransform ViewTransform::affine() const {
    float cs = std::cos(rotation), sn = std::sin(rotation);
    // scale, then rotate (clockwise on a y-down screen), then translate
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, tx, ty};
}

Point ViewTransform::apply(Point p) const {
    const Point flat = affine().apply(p);
    if (turn == 0) return flat;
    const float z = -flat.x * std::sin(turn);
    // A point at or behind the eye is kept just in front of it.
    const float w = std::max(1e-3f, 1 + perspective * z);
    return {flat.x * std::cos(turn) / w, flat.y / w};
}

View::View() { assertMainThread(); }

// While this constructor runs, the layoutSubviews call in setFrame reaches View's empty version,
// not a subclass's override, so a subclass gets no layout from it.
View::View(const Rect& frame) : View() { setFrame(frame); }

// Subviews that someone else still holds outlive this view; clearing their back pointer keeps them
// from walking up into freed memory.
View::~View() {
    for (auto& sub : subviews_) sub->superview_ = nullptr;
}

void View::assertMainThread() const {
#ifndef NDEBUG
    assert(MainQueue::isMainThread() && "views are used on the main thread only");
#endif
}

// The frame is not stored but worked out from centre and size: centre (50, 40) with size 20 x 10
// gives origin (40, 35).
Rect View::frame() const {
    return {center_.x - size_.width / 2, center_.y - size_.height / 2, size_.width, size_.height};
}

void View::setFrame(const Rect& frame) {
    assertMainThread();
    // The animator is told before anything is assigned, while the view still has its old values.
    // The other animated setters keep the same order.
    if (Animator::recording()) Animator::willChange(*this);
    // Compared before size_ is overwritten; a plain move does not lay out the subviews again.
    bool resized = !(frame.size == size_);
    size_ = frame.size;
    center_ = {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    if (resized) layoutSubviews();
}

// The centre stays put, so a new size grows the view evenly around it: centre x 50 and width 20 to
// 40 moves the left edge from 40 to 30. Changing the origin alone shifts what is shown without a
// new layout.
void View::setBounds(const Rect& bounds) {
    assertMainThread();
    if (Animator::recording()) Animator::willChange(*this);
    bool resized = !(bounds.size == size_);
    boundsOrigin_ = bounds.origin;
    size_ = bounds.size;
    if (resized) layoutSubviews();
}

void View::setCenter(Point center) {
    assertMainThread();
    if (Animator::recording()) Animator::willChange(*this);
    center_ = center;
}

void View::setTransform(const ViewTransform& transform) {
    assertMainThread();
    if (Animator::recording()) Animator::willChange(*this);
    transform_ = transform;
}

void View::setHidden(bool hidden) {
    assertMainThread();
    // Keyboard input is given up on the change from shown to hidden, while the view still counts
    // as visible; hiding it twice does not resign again.
    if (hidden && !hidden_ && isFirstResponder()) resignFirstResponder();
    hidden_ = hidden;
}

void View::setAlpha(float alpha) {
    assertMainThread();
    if (Animator::recording()) Animator::willChange(*this);
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), subviews_.size()); }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    assertMainThread();
    if (!view || view.get() == this) return;
    assert(!isDescendantOf(view.get()) && "a view cannot become its own descendant");
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        std::size_t at = std::size_t(it - subviews_.begin());
        subviews_.erase(it);
        // The index refers to the list before the erase. Moving A to 2 in A B C leaves B C, so the
        // index drops to 1 and the result is B A C, with A still just before C.
        if (index > at) --index;
        index = frontLimit(view.get(), index);
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), std::move(view));
        return;
    }
    // Read before detaching, because window() climbs through superview_ and would afterwards no
    // longer reach the old window.
    Window* before = view->window();
    if (view->superview_) view->detachFromSuperview();
    view->superview_ = this;
    // The raw pointer is needed below: view is empty once it has been moved into the list.
    View* raw = view.get();
    index = frontLimit(raw, index);
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), std::move(view));
    // Moving within one window, or between trees that have none, does not call didMoveToWindow.
    if (raw->window() != before) raw->notifyMovedToWindow();
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    insertSubviewBeside(std::move(view), sibling, true);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    insertSubviewBeside(std::move(view), sibling, false);
}

// Just after the sibling (above) or just before it (below); with no such sibling, on top or at
// the bottom. A view already among the subviews only moves.
void View::insertSubviewBeside(std::shared_ptr<View> view, const View* sibling, bool above) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
    std::size_t index = it == subviews_.end() ? (above ? subviews_.size() : 0)
                                              : std::size_t(it - subviews_.begin()) + (above ? 1 : 0);
    if (view && view->superview_ == this && it != subviews_.end()) {
        auto own = std::find(subviews_.begin(), subviews_.end(), view);
        // If the view sat before its sibling, erasing it shifts the sibling down by one. Moving A
        // above C in A B C: index 3 becomes 2, giving B C A. The comparison must precede the
        // erase, which invalidates both iterators.
        if (own < it) --index;
        subviews_.erase(own);
        index = frontLimit(view.get(), index);
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), std::move(view));
        return;
    }
    insertSubview(std::move(view), index);
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    // The extra shared pointer keeps the view alive between erase and insert, when the list may
    // have held its last owner.
    auto keep = *it;
    subviews_.erase(it);
    const std::size_t index = frontLimit(keep.get(), subviews_.size());
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(index), std::move(keep));
}

// Where a view may go: no further up than the first sibling kept further in front than itself
// (the view itself already taken out of the list).
std::size_t View::frontLimit(const View* view, std::size_t index) const {
    index = std::min(index, subviews_.size());
    // With levels 0, 0, 5, a level 0 view asked to go to 3 gets 2, while a level 5 view gets 3,
    // since equal levels do not hold each other back.
    for (std::size_t i = 0; i < index; ++i)
        if (subviews_[i]->frontLevel_ > view->frontLevel_) return i;
    return index;
}

void View::detachFromSuperview() {
    View* parent = superview_;
    if (!parent) return;
    // The window and the parent are both told while the view is still linked in. The list is
    // searched only after these calls, so a change they make to it cannot leave the iterator
    // stale.
    if (Window* w = window()) w->viewWillLeave(this);
    parent->willRemoveSubview(this);
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [&](auto& v) { return v.get() == this; });
    // Cleared before the erase, after which no member may be touched.
    superview_ = nullptr;
    if (it != parent->subviews_.end()) parent->subviews_.erase(it);  // may destroy this view
}

void View::removeFromSuperview() {
    assertMainThread();
    if (!superview_) return;
    // Keeps the view alive through the notification below. If this is the last owner, the view is
    // destroyed on return.
    auto keep = shared_from_this();  // a subview is always held by a shared pointer
    bool wasOnScreen = window() != nullptr;
    detachFromSuperview();
    if (wasOnScreen) notifyMovedToWindow();
}

// Runs parent first, over the live list, so a subview's didMoveToWindow must not add or remove
// siblings here.
void View::notifyMovedToWindow() {
    didMoveToWindow();
    for (auto& sub : subviews_) sub->notifyMovedToWindow();
}

bool View::isDescendantOf(const View* ancestor) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == ancestor) return true;
    return false;
}

// A tree not attached to a window has a null rootWindow_ at its top, which makes the answer null.
Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    return v->rootWindow_;
}

// Tags start at 0, so asking for 0 matches views that were never given one, starting with this
// view.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& sub : subviews_)
        if (View* found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

AffineTransform View::transformToSuperview(bool presented) const {
    Size s = presented ? presentedSize() : size_;
    Point c = presented ? presentedCenter() : center_;
    const ViewTransform& t = presented ? presentedTransform() : transform_;
    // Moves the middle of the bounds to the origin, so that scaling and rotation act about the
    // centre, then places it at the centre in the superview. With size 100 x 50, centre (200, 100)
    // and scale 2, local (0, 0) goes to (-50, -25), (-100, -50) and finally (100, 50).
    AffineTransform m = translation(-boundsOrigin_.x - s.width / 2, -boundsOrigin_.y - s.height / 2);
    if (!t.isIdentity()) m = m.concat(t.affine());
    return m.concat(translation(c.x, c.y));
}

AffineTransform View::transformToWindow() const {
    AffineTransform m = transformToSuperview(false);
    // Each concat applies after what is already in m, so the walk must go from the innermost view
    // outwards.
    for (const View* v = superview_; v; v = v->superview_) m = m.concat(v->transformToSuperview(false));
    return m;
}

Point View::convertToWindow(Point local) const { return transformToWindow().apply(local); }

Point View::convertFromWindow(Point p) const { return invert(transformToWindow()).apply(p); }

bool View::pointInside(Point local) const { return bounds().contains(local); }

View* View::hitTest(Point local) {
    // Any of these rules out the whole subtree, not just this view.
    if (hidden_ || !interactionEnabled_ || alpha_ <= 0.01f || interactionBlocked_) return nullptr;
    // Subviews are searched only for points inside this view, so a part of a subview sticking out
    // of it gets no touches, even where it is drawn unclipped.
    if (!pointInside(local)) return nullptr;
    // Later subviews are drawn on top, so the reverse order finds the frontmost first.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        View* sub = it->get();
        Point p = invert(sub->transformToSuperview(false)).apply(local);
        if (View* hit = sub->hitTest(p)) return hit;
    }
    return this;
}

void View::touchesBegan(const ViewTouch& touch) {
    // Locations are window points, so the touch passes up unconverted; at the root it is dropped.
    if (superview_) superview_->touchesBegan(touch);
}
void View::touchesMoved(const ViewTouch& touch) {
    if (superview_) superview_->touchesMoved(touch);
}
void View::touchesEnded(const ViewTouch& touch) {
    if (superview_) superview_->touchesEnded(touch);
}
void View::touchesCancelled(const ViewTouch& touch) {
    if (superview_) superview_->touchesCancelled(touch);
}

bool View::isFirstResponder() const {
    Window* w = window();
    return w && w->firstResponder() == this;
}

bool View::becomeFirstResponder() {
    Window* w = window();
    if (!w || !canBecomeFirstResponder() || hidden_) return false;
    return w->makeFirstResponder(this);
}

bool View::resignFirstResponder() {
    Window* w = window();
    // Not holding the focus counts as success, as there is nothing to give up.
    if (!w || w->firstResponder() != this) return true;
    return w->makeFirstResponder(nullptr);
}

void View::updateTree(double dt) {
    // Holds the view in case update removes it from its parent. Unlike shared_from_this, lock
    // gives null instead of throwing when no shared pointer owns the view.
    auto keep = weak_from_this().lock();
    update(dt);
    // Updates may add or remove views: walk a copy.
    auto subs = subviews_;
    // The copy keeps removed subviews alive, and the superview check skips those removed or moved
    // elsewhere by an earlier one. Views that a subview adds here wait for the next frame.
    for (auto& sub : subs)
        if (sub->superview_ == this) sub->updateTree(dt);
}

void View::paintBackground(Painter& painter) {
    Rect r = bounds();
    if (backgroundColor_ && backgroundColor_->a > 0) {
        if (cornerRadius_ > 0)
            painter.fillRoundedRect(r, cornerRadius_, *backgroundColor_);
        else
            painter.fillRect(r, *backgroundColor_);
    }
    if (!backgroundImage_.empty()) painter.drawImage(backgroundImage_, r);
}

void View::drawTree(Painter& painter) {
    if (hidden_) return;
    float a = presentedAlpha();
    if (a <= 0.0f) return;
    // Only what is drawn on the screen is recorded: a turned view's subviews are drawn into its
    // offscreen picture first, at that picture's own places.
    auto* recorder = drawsToScreen(painter.canvas()) ? LayoutRecorder::active() : nullptr;
    const ViewTransform& t = presentedTransform();
    if (t.isTurned()) {
        // The painter has not been given this view's opacity on this path, so it is multiplied in
        // here; the flat path below has already done so with multiplyAlpha.
        if (recorder) recorder->enter(layoutElement(turnedBox(painter.transform(), t), painter.alpha() * a));
        drawTurned(painter, t, a);
        if (recorder) recorder->leave();
        return;
    }
    turnPicture_.reset();  // the turn is over
    painter.save();
    painter.concat(transformToSuperview(true));
    painter.multiplyAlpha(a);
    // Taken after concat, so the transform leads from the view's bounds to the screen. The
    // subviews are drawn before leave, so their entries fall between the two calls.
    if (recorder) recorder->enter(layoutElement(painter.transform().applyToRect(bounds()), painter.alpha()));
    drawLayers(painter);
    if (recorder) recorder->leave();
    painter.restore();
}

LayoutElement View::layoutElement(const Rect& frame, float alpha) const {
    LayoutElement element;
    element.kind = LayoutRecorder::className(typeid(*this));
    element.frame = frame;
    element.alpha = alpha;
    element.clips = clips_;
    element.filled = (backgroundColor_ && backgroundColor_->a >= 26) || !backgroundImage_.empty();
    // Colour alpha up to 25 is not filled, 26 to 229 is filled and translucent, 230 and up is
    // filled only. Being filled without a picture implies a colour is set, which makes the
    // dereference valid.
    element.translucent = element.filled && backgroundImage_.empty() && backgroundColor_->a < 230;
    element.picture = backgroundImage_.name();
    element.tag = tag_;
    element.moving = (animated_ & (kAnimatedCenter | kAnimatedSize | kAnimatedTransform)) != 0;
    // Called last, so a subclass can also override the values set above.
    describeLayout(element);
    return element;
}

void View::drawLayers(Painter& painter) {
    // A clipping view with rounded corners keeps its pictures (background, image subviews)
    // inside the corners too.
    const bool clip = clips_;
    const bool rounded = clip && cornerRadius_ > 0;
    if (rounded) painter.pushRoundedClip(bounds(), cornerRadius_);
    paintBackground(painter);
    if (clip) painter.pushClip(bounds());
    drawContent(painter);
    for (auto& sub : subviews_) sub->drawTree(painter);
    drawAbove(painter);
    if (clip) painter.popClip();
    if (rounded) painter.popRoundedClip();
    // The border comes after the clips are popped, so it lies over the subviews and is not cut by
    // this view's own clip.
    if (borderWidth_ > 0) {
        if (cornerRadius_ > 0)
            painter.strokeRoundedRect(bounds(), cornerRadius_, borderColor_, borderWidth_);
        else
            painter.strokeRect(bounds(), borderColor_, borderWidth_);
    }
}

// A turned view is drawn flat into a picture of its bounds, subviews and all (they turn with
// it, and its opacity covers them as one), and the picture is drawn through the turn as a mesh
// of narrow columns, so that its texture foreshortens with the turn.
void View::drawTurned(Painter& painter, const ViewTransform& t, float alpha) {
    const Size s = presentedSize();
    Canvas& canvas = painter.canvas();
    // Without an offscreen picture the view is left out of this frame.
    if (!beginOffscreen(canvas, s, turnPicture_)) return;
    {
        Painter flat(canvas);
        // Puts the bounds' origin at the picture's corner: in a view scrolled to y 300, content at
        // 300 lands at 0.
        flat.concat(translation(-boundsOrigin_.x, -boundsOrigin_.y));
        drawLayers(flat);
    }
    endOffscreen(canvas);
    const AffineTransform outer = painter.transform();
    constexpr int kColumns = 16;
    // The perspective divisor depends on the flat x alone. Without rotation that is constant down
    // a column, so one row is enough; with rotation it also varies with y, so the mesh is split
    // both ways.
    drawImageMesh(
        canvas, turnPicture_, s, [&](Point p) { return turnedPoint(outer, t, p); }, painter.alpha() * alpha, kColumns,
        t.rotation == 0 ? 1 : kColumns);
}

// Takes a point of the picture, measured from its top left rather than from the bounds' origin,
// through the same centre, transform, place sequence as transformToSuperview, but with the turn
// included.
Point View::turnedPoint(const AffineTransform& outer, const ViewTransform& t, Point p) const {
    const Size s = presentedSize();
    const Point c = presentedCenter();
    const Point q = t.apply({p.x - s.width / 2, p.y - s.height / 2});
    return outer.apply({q.x + c.x, q.y + c.y});
}

// The turn keeps straight edges straight, so the box around the four corners holds the picture.
Rect View::turnedBox(const AffineTransform& outer, const ViewTransform& t) const {
    const Size s = presentedSize();
    const Point corners[4] = {turnedPoint(outer, t, {0, 0}), turnedPoint(outer, t, {s.width, 0}),
                              turnedPoint(outer, t, {s.width, s.height}), turnedPoint(outer, t, {0, s.height})};
    // Starts from a real corner; starting from zero would stretch the box to the screen's origin.
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The part of this class's interface that only the tests use.

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    // No frontLimit is needed, as index 0 is below all siblings whatever their level.
    subviews_.insert(subviews_.begin(), std::move(keep));
}

// Goes by way of window points, so both views need to be in the same tree for the result to mean
// anything.
Point View::convertPoint(Point local, const View* to) const {
    Point w = convertToWindow(local);
    return to ? to->convertFromWindow(w) : w;
}

}  // namespace tavix::platform::ui
