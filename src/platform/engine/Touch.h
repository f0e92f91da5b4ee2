#pragma once
// Touches and their delivery to layers. A touch keeps one object from its beginning to its end.
// A pinch without fingers (the desktop's Ctrl+wheel) reaches the standard receivers too.
// Two kinds of receivers: standard ones get every touch of a phase at once (multi-touch sets),
// targeted ones get touches one by one, in order of priority (lower first, equal in order of
// registration), claim a touch by answering true to its beginning, and may swallow it so that
// receivers after them never see it. Targeted receivers go before standard ones.

#include "platform/engine/Geometry.h"

#include <memory>
#include <vector>

namespace tavix::platform {

class Touch {
public:
    Touch(int id, Point viewPoint) : id_(id), view_(viewPoint), previous_(viewPoint), start_(viewPoint) {}
    int getID() const { return id_; }
    Point location() const { return viewToEngine(view_); }             // engine (bottom-left) points
    Point previousLocation() const { return viewToEngine(previous_); }
    void moveTo(Point viewPoint) {
        previous_ = view_;
        view_ = viewPoint;
    }

private:
    int id_;
    Point view_, previous_, start_;

public:
    // The part of this class's interface that only the tests use.
    Point locationInView() const { return view_; }                   // top-left origin

    // The rest of this class's interface, which the game does not use.
    Point previousLocationInView() const { return previous_; }
    Point startLocationInView() const { return start_; }
};

using TouchPtr = std::shared_ptr<Touch>;
using TouchSet = std::vector<TouchPtr>;

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void touchesBegan(const TouchSet& touches) {}
    virtual void touchesMoved(const TouchSet& touches) {}
    virtual void touchesEnded(const TouchSet& touches) {}
    virtual void touchesCancelled(const TouchSet& touches) {}
    // A pinch without fingers on the screen (Ctrl+wheel, a trackpad's pinch): `steps` whole wheel
    // notches of zoom about `centre` (engine points), in when positive; the receiver picks the
    // size of a notch's step. True when taken: the receivers after this one do not see it.
    virtual bool zoomBy(Point centre, int steps) { return false; }
};

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool touchBegan(Touch& touch) { return false; }
    virtual void touchMoved(Touch& touch) {}
    virtual void touchEnded(Touch& touch) {}
    virtual void touchCancelled(Touch& touch) {}
};

class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(const void* delegate);  // either kind; safe during delivery

    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatch(Phase phase, const TouchSet& touches);
    // Hands a pinch without fingers to the standard receivers in their order until one takes it;
    // false when none did.
    bool dispatchZoom(Point centre, int steps);

    void reset();

private:
    struct Handler {
        const void* key = nullptr;
        StandardTouchDelegate* standard = nullptr;
        TargetedTouchDelegate* targeted = nullptr;
        int priority = 0;
        bool swallows = false;
        std::vector<TouchPtr> claimed;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Handler>> targeted_;
    std::vector<std::shared_ptr<Handler>> standard_;
    bool enabled_ = true;
    int dispatching_ = 0;
    struct Pending {
        std::shared_ptr<Handler> handler;
    };
    std::vector<Pending> toAdd_;
    void insert(std::shared_ptr<Handler> handler);
    void endDispatch();  // the end of a delivery: what it removed goes, what it added comes in

public:
    // The part of this class's interface that only the tests use.
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // The rest of this class's interface, which the game does not use.
    void removeAllDelegates();
    void setPriority(const void* delegate, int priority);
    bool isEnabled() const { return enabled_; }
};

}  // namespace tavix::platform
