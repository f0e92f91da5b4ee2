#pragma once
// A view that reports what the player does with it to targets: touch events while it tracks a
// touch, and value or editing events. Targets are not owned: an action whose target has gone
// is dropped instead of called.

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tavix::platform::ui {

enum ControlEvent : std::uint32_t {
    TouchDown = 1u << 0,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchDragEnter = 1u << 4,
    TouchDragExit = 1u << 5,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllTouchEvents = 0x0FFFu,
    AllEditingEvents = 0x000F0000u,
    AllEvents = 0xFFFFFFFFu,
};

// State bits; Normal is none of them.
enum ControlState : std::uint32_t {
    Normal = 0,
    Highlighted = 1u << 0,
    Disabled = 1u << 1,
    Selected = 1u << 2,
};

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    Control() = default;
    explicit Control(const Rect& frame) : View(frame) {}

    // Calls `action` for the events while `target` lives (an empty guard: always).
    void addTarget(LifeGuard target, std::uint32_t events, Action action);
    void addAction(std::uint32_t events, Action action) { addTarget({}, events, std::move(action)); }
    void removeAllActions() { actions_.clear(); }
    void sendActionsForControlEvents(std::uint32_t events);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    std::uint32_t state() const;
    bool isTracking() const { return tracking_; }

    // A tap without a finger (the keyboard's): touch down, then touch up inside, highlighted in
    // between, as a tap would report them. A disabled control, or one a finger holds, does nothing.
    void tap();
    // The cancel control of a dialog or panel (its negative answer, its close button, the one
    // button of a notice): Escape taps it while the dialog is the front view (see Window).
    bool isCancelControl() const { return cancel_; }
    void setCancelControl(bool cancel) { cancel_ = cancel; }
    // The default control of a form (Go, OK): Return in the form's last text field taps it (see
    // TextField).
    bool isDefaultControl() const { return default_; }
    void setDefaultControl(bool isDefault) { default_ = isDefault; }

    void touchesBegan(const ViewTouch& touch) override;
    void touchesMoved(const ViewTouch& touch) override;
    void touchesEnded(const ViewTouch& touch) override;
    void touchesCancelled(const ViewTouch& touch) override;
    void describeLayout(LayoutElement& element) const override;

    // How far outside its bounds a tracked touch still counts as inside.
    static constexpr float kTouchSlop = 70;

private:
    bool insideForTracking(Point windowPoint) const;
    struct Entry {
        LifeGuard target;
        std::uint32_t events;
        Action action;
    };
    std::vector<Entry> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    int trackedTouch_ = -1;
    bool cancel_ = false;
    bool default_ = false;

public:
    // The part of this class's interface that only the tests use.
    bool isHighlighted() const { return highlighted_; }

    // The rest of this class's interface, which the game does not use.
    void removeTarget(const LifeGuard& target, std::uint32_t events = AllEvents);
    bool isTouchInside() const { return touchInside_; }
};

}  // namespace tavix::platform::ui
