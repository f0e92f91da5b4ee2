#pragma once
// A view that shows a window onto a larger content: subviews lie in content coordinates and
// the content offset (the bounds' origin) says which part shows. Dragged by a finger or the
// mouse; released, it glides on and slows down, springs back from beyond its edges, or with
// paging settles on the nearest page (a quick flick turns one page). The mouse wheel scrolls it
// as a short drag would (kWheelStep points a notch, then released where it is: beyond an edge a
// bouncing view springs back, with paging a notch turns a page); a view that only scrolls
// sideways takes the wheel's turns sideways too. Its movement runs on the frame step, so it is
// the same on every run.

#include "platform/ui/View.h"

#include <deque>

namespace tavix::platform::ui {

class ScrollView;

class ScrollViewDelegate : public virtual Trackable {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
};

class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset);
    // Animated: glides there in 0.3 s, then tells the delegate scrollViewDidEndScrollingAnimation.
    void setContentOffset(Point offset, bool animated);
    void scrollRectToVisible(const Rect& rect, bool animated);
    Point maximumOffset() const;

    void setPagingEnabled(bool on) { paging_ = on; }
    void setBounces(bool on) { bounces_ = on; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceH_ = on; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceV_ = on; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    void setShowsHorizontalScrollIndicator(bool on) { showsH_ = on; }
    void setShowsVerticalScrollIndicator(bool on) { showsV_ = on; }

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return motion_ == Motion::Gliding || motion_ == Motion::Settling; }

    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    View* hitTest(Point local) override;
    bool takesOverTouch(const ViewTouch& touch) override;
    void touchesBegan(const ViewTouch& touch) override;
    void touchesMoved(const ViewTouch& touch) override;
    void touchesEnded(const ViewTouch& touch) override;
    void touchesCancelled(const ViewTouch& touch) override;
    bool scrollWheel(Point notches) override;
    void update(double dt) override;
    void drawAbove(Painter& painter) override;
    void describeLayout(LayoutElement& element) const override;

    static constexpr float kDragSlop = 8;          // points a touch moves before a drag starts
    static constexpr float kFlickSpeed = 250;      // points a second that turn a page
    static constexpr float kDeceleration = 0.998f;  // velocity kept per millisecond of gliding
    static constexpr float kWheelStep = 40;        // points a notch of the mouse wheel scrolls

protected:
    // Called whenever the offset changed (subclasses lay out rows here).
    virtual void didScroll();

private:
    enum class Motion { None, Gliding, Settling, Animating };
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void moveTo(Point offset);
    void step(double dt);
    // Where a drag to `offset` shows the content: beyond an edge half as far (bouncing) or at
    // the edge; only along the axes that scroll.
    Point draggedOffset(Point offset) const;
    Point releaseVelocity() const;  // of the offset, from the finger's last tenth of a second
    void endDrag(Point velocity);
    Point clampedOffset(Point offset) const;
    Point pageTarget(Point velocity) const;

    Size contentSize_;
    bool paging_ = false;
    bool bounces_ = true;
    bool alwaysBounceH_ = false;
    bool alwaysBounceV_ = false;
    bool scrollEnabled_ = true;
    bool showsH_ = true;
    bool showsV_ = true;
    WeakRef<ScrollViewDelegate> delegate_;

    bool tracking_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    Point touchStart_;
    Point offsetAtStart_;
    struct Sample {
        double time;
        Point location;
    };
    std::deque<Sample> samples_;
    double clock_ = 0;      // seconds of frames seen
    double pending_ = 0;    // time not yet stepped
    Motion motion_ = Motion::None;
    Point velocity_;        // of the offset, points a second
    Point target_;          // where settling or an animation ends
    Point animationFrom_;
    double animationTime_ = 0;
    double indicatorsUntil_ = 0;

public:
    // The rest of this class's interface, which the game does not use.
    bool isPagingEnabled() const { return paging_; }
    bool bounces() const { return bounces_; }
    bool isScrollEnabled() const { return scrollEnabled_; }

    ScrollViewDelegate* delegate() const { return delegate_.get(); }
};

}  // namespace tavix::platform::ui
