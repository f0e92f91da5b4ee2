#pragma once
// The overlay's view: a rectangle in its superview's coordinates (top-left origin, y down),
// with subviews drawn in order above it. A superview owns its subviews. Views are created,
// changed and destroyed on the main thread only.

#include "platform/engine/Canvas.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Trackable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::platform {
struct LayoutElement;
}

namespace tavix::platform::ui {

class Painter;
class Window;

// Scale, then rotation (radians, clockwise on screen), then translation, about the view's
// centre; then a turn about the vertical axis through the centre, seen in perspective. Kept as
// parts so that animations turn and mirror smoothly.
//
// The turn takes a point (x, y) of the flat result into depth: x' = x cos(turn), z = -x sin(turn);
// the perspective term (the m34 entry of a 4 x 4 layer transform) then divides by
// w = 1 + perspective * z, so the point shows at (x' / w, y / w). With the usual negative term
// (-1 / eye distance) a positive turn takes the right edge away and shrinks it; a positive term
// looks from behind, and the same turn brings the right edge near. Without a turn the
// perspective term changes nothing.
struct ViewTransform {
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;
    float tx = 0;
    float ty = 0;
    float turn = 0;         // radians about the vertical axis
    float perspective = 0;  // m34

    static ViewTransform scale(float s) { return {s, s, 0, 0, 0}; }
    static ViewTransform scale(float sx, float sy) { return {sx, sy, 0, 0, 0}; }
    static ViewTransform rotate(float radians) { return {1, 1, radians, 0, 0}; }
    static ViewTransform translate(float x, float y) { return {1, 1, 0, x, y}; }
    // Shifted by (shift, 0) and then turned about the vertical axis, with the perspective term.
    static ViewTransform turned(float radians, float perspectiveTerm, float shift) {
        return {1, 1, 0, shift, 0, radians, perspectiveTerm};
    }
    bool isIdentity() const { return *this == ViewTransform{}; }
    bool isTurned() const { return turn != 0; }
    AffineTransform affine() const;  // the flat parts only
    // A point relative to the view's centre to where it shows relative to the centre.
    Point apply(Point p) const;
    bool operator==(const ViewTransform&) const = default;
};

// One finger (or the mouse) as views see it. Locations are window points. (The engine's layers
// get platform::Touch objects; the two names differ so both headers can be used together.)
struct ViewTouch {
    int id = 0;
    Point location;
    Point previousLocation;
    Point startLocation;
};

class View : public std::enable_shared_from_this<View>, public virtual Trackable {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is the view's place in its superview (ignoring the transform);
    // the bounds' origin is the point of the view's own coordinates shown at its top left.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return {boundsOrigin_, size_}; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const ViewTransform& transform() const { return transform_; }
    void setTransform(const ViewTransform& transform);

    // The tree. Adding a view that has a superview moves it.
    View* superview() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    // A view kept in front (a wait over everything, a short notice) stays above its siblings
    // kept less far in front (0, most views, not at all): one added, inserted or brought to the
    // front later goes just below the first sibling kept further in front than itself.
    void setFrontLevel(int level) { frontLevel_ = level; }
    // Leaves the superview; the view is destroyed here unless someone else still holds it. A
    // subclass that keeps a mark of being shown clears it here first.
    virtual void removeFromSuperview();
    bool isDescendantOf(const View* ancestor) const;  // true for the view itself
    Window* window() const;                           // null when not on screen

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    View* viewWithTag(int tag);  // this view or the first descendant with the tag, depth first

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    float alpha() const { return alpha_; }
    void setAlpha(float alpha);
    const std::optional<Color4B>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<Color4B> colour) { backgroundColor_ = colour; }
    const Image& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(Image image) { backgroundImage_ = std::move(image); }  // stretched to the bounds
    bool isUserInteractionEnabled() const { return interactionEnabled_; }
    void setUserInteractionEnabled(bool on) { interactionEnabled_ = on; }
    bool clipsToBounds() const { return clips_; }
    void setClipsToBounds(bool on) { clips_ = on; }
    void setBorderWidth(float width) { borderWidth_ = width; }
    void setBorderColor(Color4B colour) { borderColor_ = colour; }
    // Rounds the background colour and the border; with clipsToBounds also the pictures drawn
    // inside (the background image, image views and other pictures of the subviews).
    void setCornerRadius(float radius) { cornerRadius_ = radius; }

    // Coordinates: this view's points to and from the window's (and another view's). A turned
    // view (ViewTransform::turn) is taken flat here and in hit-testing: turns are shown in
    // passing, by animations that keep touches off.
    AffineTransform transformToWindow() const;
    Point convertToWindow(Point local) const;
    Point convertFromWindow(Point windowPoint) const;

    // Hit-testing in this view's own coordinates: the deepest visible, interactive view at the
    // point, subviews last-added first; null when none.
    virtual bool pointInside(Point local) const;
    virtual View* hitTest(Point local);

    // Touches. A view that does not handle them hands them to its superview.
    virtual void touchesBegan(const ViewTouch& touch);
    virtual void touchesMoved(const ViewTouch& touch);
    virtual void touchesEnded(const ViewTouch& touch);
    virtual void touchesCancelled(const ViewTouch& touch);
    // True when a touch that began inside this view's subview should be taken from it (a
    // scroll view that starts dragging); the subview then sees it cancelled.
    virtual bool takesOverTouch(const ViewTouch& touch) { return false; }
    // The mouse wheel over the view, in notches (x to the right, y away from the player): true
    // when the view scrolled. The window offers it to the view under the pointer, then to its
    // superviews, until one takes it.
    virtual bool scrollWheel(Point notches) { return false; }

    // The desktop's keys. A modal view (a dialog, a panel) is, while it shows, the front view: Tab
    // moves among its text fields only, and Escape taps its cancel control
    // (Control::setCancelControl) or, without one, taps at its outside-tap point: a point outside
    // its content (window points) where a tap closes it, given to the view of its tree the point
    // hits. Without either, Escape leaves it open. A view whose outside tap is itself a choice
    // (it acts on what was picked) answers Escape on its own instead (answerEscape: true when it
    // took the key), so that Escape never acts.
    virtual bool answerEscape() { return false; }
    bool isModal() const { return modal_; }
    void setModal(bool modal) { modal_ = modal; }
    const std::optional<Point>& outsideTapPoint() const { return outsideTap_; }
    void setOutsideTapPoint(std::optional<Point> point) { outsideTap_ = point; }
    // A modal view that asks the player something (its words ask, "Go in?", whatever its
    // buttons): Return never answers it, not even through a lone OK; Escape still closes it.
    bool asksQuestion() const { return asksQuestion_; }
    void setAsksQuestion(bool asks) { asksQuestion_ = asks; }

    // Once per frame with the frame's time step, on every view of the window.
    virtual void update(double dt) {}
    // Draws the view's own content above its background and below its subviews.
    virtual void drawContent(Painter& painter) {}
    // Draws above the subviews (scroll indicators, focus marks).
    virtual void drawAbove(Painter& painter) {}
    // What a layout record says of the view beyond its class, frame, opacity and background
    // (platform/engine/LayoutRecord.h); subclasses add what they are.
    virtual void describeLayout(LayoutElement& element) const {}

    // Text input, for the views that take it (text fields).
    virtual bool canBecomeFirstResponder() const { return false; }
    bool isFirstResponder() const;
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    virtual void insertText(std::string_view utf8) {}
    virtual void setMarkedText(std::string_view composition, int cursor) {}  // an input method's pending text
    virtual void keyDown(int key) {}                                        // Key codes of Overlay.h

    // Animations (see Animation.h) show these values while they run.
    Point presentedCenter() const { return (animated_ & kAnimatedCenter) ? shown_.center : center_; }
    Size presentedSize() const { return (animated_ & kAnimatedSize) ? shown_.size : size_; }
    float presentedAlpha() const { return (animated_ & kAnimatedAlpha) ? shown_.alpha : alpha_; }
    const ViewTransform& presentedTransform() const {
        return (animated_ & kAnimatedTransform) ? shown_.transform : transform_;
    }

    // The window calls these.
    void drawTree(Painter& painter);
    void updateTree(double dt);

protected:
    // Called after the frame or bounds size changed.
    virtual void layoutSubviews() {}
    virtual void didMoveToWindow() {}
    virtual void willRemoveSubview(View* subview) {}
    // The window asks before the view becomes or stops being the first responder, then tells.
    virtual bool shouldBecomeFirstResponder() { return true; }
    virtual bool shouldResignFirstResponder() { return true; }
    virtual void didBecomeFirstResponder() {}
    virtual void didResignFirstResponder() {}

private:
    friend class Window;
    friend class Animator;
    struct Shown {
        Point center;
        Size size;
        float alpha = 1;
        ViewTransform transform;
    };
    AffineTransform transformToSuperview(bool presented) const;
    void insertSubviewBeside(std::shared_ptr<View> view, const View* sibling, bool above);
    std::size_t frontLimit(const View* view, std::size_t index) const;  // `index`, kept below the views kept further in front
    void detachFromSuperview();
    void notifyMovedToWindow();
    void paintBackground(Painter& painter);
    void drawLayers(Painter& painter);  // background, content, subviews and border, unmoved
    void drawTurned(Painter& painter, const ViewTransform& transform, float alpha);
    LayoutElement layoutElement(const Rect& frame, float alpha) const;  // this view as the layout record shows it
    Point turnedPoint(const AffineTransform& outer, const ViewTransform& t, Point p) const;  // a point of the bounds, turned, on the screen
    Rect turnedBox(const AffineTransform& outer, const ViewTransform& t) const;             // the box around the turned picture

    Point center_;
    Size size_;
    Point boundsOrigin_;
    ViewTransform transform_;
    View* superview_ = nullptr;  // not owned: the superview owns this view
    Window* rootWindow_ = nullptr;  // set on the window's root only
    std::vector<std::shared_ptr<View>> subviews_;
    int tag_ = 0;
    bool hidden_ = false;
    float alpha_ = 1;
    std::optional<Color4B> backgroundColor_;
    Image backgroundImage_;
    bool interactionEnabled_ = true;
    bool clips_ = false;
    float borderWidth_ = 0;
    Color4B borderColor_{0, 0, 0, 255};
    float cornerRadius_ = 0;
    bool modal_ = false;
    bool asksQuestion_ = false;
    int frontLevel_ = 0;
    std::optional<Point> outsideTap_;
    enum : unsigned { kAnimatedCenter = 1, kAnimatedSize = 2, kAnimatedAlpha = 4, kAnimatedTransform = 8 };
    unsigned animated_ = 0;           // values an animation is showing
    bool interactionBlocked_ = false;  // a running animation keeps touches off
    Shown shown_;
    TexturePtr turnPicture_;  // the offscreen picture a turned view is drawn through

protected:
    void assertMainThread() const;

public:
    // The part of this class's interface that only the tests use.
    void sendSubviewToBack(const View* view);
    float borderWidth() const { return borderWidth_; }
    Color4B borderColor() const { return borderColor_; }
    float cornerRadius() const { return cornerRadius_; }
    Point convertPoint(Point local, const View* to) const;  // to == null: the window
    bool isAnimating() const { return animated_ != 0; }

    // The rest of this class's interface, which the game does not use.
    int frontLevel() const { return frontLevel_; }
    // Every frame is drawn in full: kept for callers that ask for a redraw.
    void setNeedsDisplay() {}
};

template <class T, class... Args>
std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace tavix::platform::ui
