#pragma once
// The window: the top of the overlay's view tree, hooked into the director. The root view
// controller's view is the engine's view (the bottom view, drawn by the engine itself); views
// added to it, presented controllers and alerts lie above the engine's frame, in that order.
// Touches are hit-tested against the overlay first: a touch that lands on an overlay view is
// that view's, and the engine's layers never see it; a touch on the bare engine view is the
// engine's. The mouse wheel goes the same way: over an overlay view it scrolls the scroll view
// under the pointer (or the nearest one above it that can), over the bare engine view it is the
// engine's.
//
// The desktop's keys go to the front view: the top alert, else the front-most modal view that
// shows (a dialog, a panel), else the whole tree. Tab and Shift+Tab move the keyboard to its next
// and previous text field in reading order among the fields a tap would reach
// (KeyboardNavigation.h), from the last field to the first and back, as a tap on that field would
// (its delegate may refuse); without a field being edited, to its first (last) field. Tab never
// reaches a field. Escape puts the keyboard away when a field is being edited, and goes on as
// below from a field that lets it (TextField::setEscapeLeavesForm) and from the only field of
// an alert or a modal view, which it opened with being edited (its typing is the dialog's, not a
// choice of the player's: one press answers the dialog); a field of a form with several, or of
// the screen itself, only ends its typing. Otherwise, on an alert or a modal view, it taps the
// cancel control, or without one taps the modal view at its outside-tap point (View::setModal).
// Return goes to the field being edited (TextField: in the form's last field it presses the
// form's default control); without one, on an alert or a modal view whose one control is marked
// as its cancel or default control (a notice's OK), it presses that.
// An alert or a modal view whose only field a tap would reach is a text field opens with that
// field being edited: once it has become the front view, the first frame on which it has a field
// gives it the keyboard (no other field of it having it already).
//
// The keyboard notices carry the on-screen keyboard's frame. The desktop's keyboard is not on
// the screen: its frame has no height, and forms that lift their fields above a phone's keyboard
// (keyboardLift) stay where they are.

#include "platform/engine/Overlay.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform::ui {

class AlertView;
class ViewController;

// Names of the keyboard notifications posted on the notification centre; the object is a
// KeyboardInfo.
inline constexpr const char* kKeyboardWillShowNotification = "KeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "KeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "KeyboardDidHideNotification";

struct KeyboardInfo {
    Rect frame;               // where the keyboard is (shown) or was (hidden), window points
    double duration = 0.25;   // of its slide, seconds
};

class Window : public OverlayHost {
public:
    Window();
    ~Window() override;

    // The application's window; install() makes it the director's overlay (at start-up).
    static Window& shared();
    static void install();

    ViewController& rootViewController() { return *rootController_; }
    // The engine's view: where screens add their views (its own touches go to the engine).
    View& engineView();

    // The app-wide switch (the director's; nested calls count): while on, every new touch,
    // text and key is dropped: neither views nor the engine see it.
    static void beginIgnoringInteractionEvents();
    static void endIgnoringInteractionEvents();
    static bool isIgnoringInteractionEvents();

    // Text input goes to the first responder; the keyboard shows while there is one.
    View* firstResponder() const { return firstResponder_.get(); }
    bool makeFirstResponder(View* view);
    // Where the on-screen keyboard covers the screen while a field is edited: the bottom strip of
    // its height, none (the desktop's, the default) when typing takes no room on the screen. A
    // device with an on-screen keyboard sets its height at start-up.
    static Rect keyboardFrame();
    // How far a form lifts its fields above the keyboard: `points` with an on-screen keyboard, else 0.
    static float keyboardLift(float points);

    // The view under a window point (alerts first), or null for the bare engine view.
    View* hitTest(Point windowPoint);
    // Where the keys go: the top alert, else the front-most modal view that shows, else the root.
    View& frontView();

    // Tests: a fresh tree, no alerts, no responder, no tracked touches, interaction on, the
    // desktop's keyboard.
    void reset();

    // OverlayHost
    bool touchBegan(int id, Point p) override;
    void touchMoved(int id, Point p) override;
    void touchEnded(int id, Point p) override;
    void touchCancelled(int id) override;
    void textInput(std::string_view utf8) override;
    void textEditing(std::string_view composition, int cursor) override;
    void keyDown(int key) override;
    bool wheel(Point p, Point notches, bool ctrl) override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    friend class View;
    friend class AlertView;
    void viewWillLeave(View* view);
    void showAlert(std::shared_ptr<AlertView> alert);
    void removeAlert(AlertView* alert);
    void postKeyboardNotification(const char* name);
    void applyTextInput();
    void moveFocus(bool forward);  // Tab, Shift+Tab
    void escape();                 // Escape while no field is being edited
    void pressReturn();            // Return while no field is being edited
    void focusLoneField();         // the keyboard to a new front view's only field
    // Whether `field` is the only field a tap would reach in the front alert or modal view, the
    // one it opens with being edited.
    bool isLoneField(View& field);
    // The view being typed into, once one that a dialog or panel has come in front of has put
    // its keyboard away (as one an alert covers does): keys and text go to the front view.
    View* keyboardView();

    struct TrackedTouch {
        std::weak_ptr<View> view;
        ViewTouch touch;
    };

    std::shared_ptr<View> root_;
    std::shared_ptr<View> alertLayer_;
    std::shared_ptr<ViewController> rootController_;
    std::vector<std::shared_ptr<AlertView>> alerts_;
    std::map<int, TrackedTouch> touches_;
    WeakRef<View> firstResponder_;
    bool textInputOn_ = false;
    std::weak_ptr<View> front_;   // the front view as last seen
    bool frontFieldAsked_ = true; // whether it has had its one chance at the keyboard

public:
    // The part of this class's interface that only the tests use.
    // The main screen's bounds, in points: the game's device as it stands upright (portrait),
    // kScreenHeight wide and kScreenWidth high. The window shows it on its side (landscape).
    static Rect mainScreenBounds() { return {0, 0, kScreenHeight, kScreenWidth}; }

    View& rootView() { return *root_; }
    bool isKeyboardShown() const { return firstResponder_.get() != nullptr; }
    static void setKeyboardHeight(float height);

    // Alerts, newest on top; only the top one shows and takes touches, and it takes them all.
    // A copy: callers may dismiss them while going through it.
    std::vector<std::shared_ptr<AlertView>> alerts() const { return alerts_; }
};

}  // namespace tavix::platform::ui
