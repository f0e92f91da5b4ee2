/*
 * Passes touches, the wheel, keys and text from the director to a tree of views, and updates and
 * draws that tree. There are two trees, the root and the alert layer, and while an alert is up hit
 * tests go to the alert layer alone. A touch is tied at its start to the view it hit and stays
 * with it until it ends, is cancelled or is taken over by an ancestor. Text, and keys other than
 * Tab, reach the first responder only while it lies in the front view, and each update makes the
 * same check before the views run.
 */
#include "platform/ui/Window.h"

#include "platform/engine/CanvasAccess.h"
#include "platform/engine/Director.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Control.h"
#include "platform/ui/KeyboardNavigation.h"
#include "platform/ui/Painter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace tavix::platform::ui {

namespace {

constexpr int kKeyboardTouchId = -1;  // the touch of a tap the keyboard gives (Escape)
float keyboardHeight = 0;             // of the on-screen keyboard; the desktop has none

// The engine's view: transparent, the whole screen; a touch that lands on it belongs to the
// engine's layers.
class EngineView : public View {
public:
    EngineView() : View(Rect{0, 0, kScreenWidth, kScreenHeight}) {}
};

}  // namespace

Window::Window() {
    // The director (and its renderer) must outlive the views' textures.
    Director::instance();
    reset();
}

Window::~Window() {
    // The trees are shared and may be held elsewhere after the window is gone; clearing the back
    // pointers keeps such a view from reaching a dead window.
    if (root_) root_->rootWindow_ = nullptr;
    if (alertLayer_) alertLayer_->rootWindow_ = nullptr;
}

Window& Window::shared() {
    static Window window;
    return window;
}

void Window::install() { Director::instance().setOverlay(&shared()); }

// Builds the first tree for the constructor and a fresh one later. The old responder is dropped
// without being asked and without notices, and the closing applyTextInput turns the canvas's text
// input off if it was on. The old roots lose their window before new ones replace them.
void Window::reset() {
    keyboardHeight = 0;
    touches_.clear();
    firstResponder_ = nullptr;
    front_.reset();
    frontFieldAsked_ = true;
    alerts_.clear();
    if (root_) root_->rootWindow_ = nullptr;
    if (alertLayer_) alertLayer_->rootWindow_ = nullptr;
    root_ = make<View>(Rect{0, 0, kScreenWidth, kScreenHeight});
    root_->rootWindow_ = this;
    alertLayer_ = make<View>(Rect{0, 0, kScreenWidth, kScreenHeight});
    alertLayer_->rootWindow_ = this;
    rootController_ = std::make_shared<ViewController>();
    rootController_->window_ = this;
    rootController_->setView(make<EngineView>());
    root_->addSubview(rootController_->viewPointer());
    applyTextInput();
}

void Window::beginIgnoringInteractionEvents() { Director::instance().beginIgnoringInput(); }
void Window::endIgnoringInteractionEvents() { Director::instance().endIgnoringInput(); }
bool Window::isIgnoringInteractionEvents() { return Director::instance().isIgnoringInput(); }

View& Window::engineView() { return rootController_->view(); }

Rect Window::keyboardFrame() { return {0, kScreenHeight - keyboardHeight, kScreenWidth, keyboardHeight}; }

float Window::keyboardLift(float points) { return keyboardHeight > 0 ? points : 0; }

View* Window::hitTest(Point p) {
    if (!alerts_.empty()) {
        View* hit = alertLayer_->hitTest(p);
        return hit ? hit : alertLayer_.get();  // an alert is modal: it takes every touch
    }
    View* hit = root_->hitTest(p);
    // The bare root counts as nothing hit, just as the engine's view does: it only carries the
    // others.
    if (hit == root_.get() || hit == &engineView()) return nullptr;
    return hit;
}

bool Window::touchBegan(int id, Point p) {
    // Swallowed without being tracked, so the later moves and end of this touch find no entry and
    // do nothing.
    if (isIgnoringInteractionEvents()) return true;
    View* hit = hitTest(p);
    if (!hit) return false;
    ViewTouch touch{id, p, p, p};
    // Recorded before the view hears of it, so a callback that cancels the touch finds its entry.
    // The weak pointer lets a view go away in the middle of a touch.
    touches_[id] = {hit->weak_from_this(), touch};
    hit->touchesBegan(touch);
    return true;
}

void Window::touchMoved(int id, Point p) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    auto view = it->second.view.lock();
    if (!view) {
        touches_.erase(it);
        return;
    }
    ViewTouch& touch = it->second.touch;
    touch.previousLocation = touch.location;
    touch.location = p;
    // A scroll view above the touched view may take the touch over once it moves far enough.
    for (View* ancestor = view->superview(); ancestor; ancestor = ancestor->superview()) {
        if (!ancestor->takesOverTouch(touch)) continue;
        // touch refers into the map, and the cancel callback below may erase that entry, so the
        // values are copied first.
        ViewTouch copy = touch;
        auto taker = ancestor->weak_from_this().lock();
        view->touchesCancelled(copy);  // may change the tree: the taker is held meanwhile
        // Looked up again because the callback may have erased the entry. If the touch or the
        // taker is gone, nobody gets it; otherwise the taker starts with a touchesBegan of its own
        // and receives the later moves.
        it = touches_.find(id);
        if (it == touches_.end() || !taker) return;
        it->second.view = taker;
        taker->touchesBegan(copy);
        return;
    }
    view->touchesMoved(touch);
}

void Window::touchEnded(int id, Point p) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    auto view = it->second.view.lock();
    ViewTouch touch = it->second.touch;
    // The entry goes before the view is told, so a callback that starts or cancels touches never
    // meets a finished one. The copy above carries the locations.
    touches_.erase(it);
    if (!view) return;
    touch.previousLocation = touch.location;
    touch.location = p;
    view->touchesEnded(touch);
}

void Window::touchCancelled(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    auto view = it->second.view.lock();
    ViewTouch touch = it->second.touch;
    touches_.erase(it);
    if (view) view->touchesCancelled(touch);
}

// Moves the keyboard to a view, or away with null. Both sides are asked before anything changes,
// so a false return leaves the old responder in place. The notices mark only a change between no
// responder and one: from field A to field B none is posted, while from none to A the will-show
// comes before A's callback and the did-show after it.
bool Window::makeFirstResponder(View* view) {
    View* old = firstResponder_.get();
    if (view == old) return true;
    if (view && (!view->canBecomeFirstResponder() || !view->shouldBecomeFirstResponder())) return false;
    if (old && !old->shouldResignFirstResponder()) return false;
    firstResponder_ = view;
    if (!old && view) postKeyboardNotification(kKeyboardWillShowNotification);
    if (old && !view) postKeyboardNotification(kKeyboardWillHideNotification);
    if (old) old->didResignFirstResponder();
    // The old view's callback may have moved the keyboard elsewhere; then this view is no longer
    // first and must not be told that it is.
    if (view && firstResponder_.get() == view) view->didBecomeFirstResponder();
    applyTextInput();
    if (!old && view) postKeyboardNotification(kKeyboardDidShowNotification);
    if (old && !view) postKeyboardNotification(kKeyboardDidHideNotification);
    return true;
}

void Window::postKeyboardNotification(const char* name) {
    NotificationCenter::post(name, KeyboardInfo{keyboardFrame(), 0.25});
}

// Brings the canvas's text input in line with whether there is a responder. Without a canvas
// textInputOn_ stays as it was, so the call that draw makes on each frame catches up later.
void Window::applyTextInput() {
    bool want = firstResponder_.get() != nullptr;
    Canvas* canvas = currentCanvas();
    if (!canvas || want == textInputOn_) return;
    if (want) {
        View* v = firstResponder_.get();
        Point tl = v->convertToWindow(v->bounds().origin);
        canvas->startTextInput({tl, v->bounds().size});
    } else {
        canvas->stopTextInput();
    }
    textInputOn_ = want;
}

void Window::viewWillLeave(View* view) {
    if (View* r = firstResponder_.get(); r && r->isDescendantOf(view)) makeFirstResponder(nullptr);
}

void Window::textInput(std::string_view utf8) {
    if (View* r = keyboardView()) r->insertText(utf8);
}

void Window::textEditing(std::string_view composition, int cursor) {
    if (View* r = keyboardView()) r->setMarkedText(composition, cursor);
}

View* Window::keyboardView() {
    View* r = firstResponder_.get();
    if (r == nullptr) return nullptr;
    View& front = frontView();
    if (&front == root_.get() || r->isDescendantOf(&front)) return r;
    makeFirstResponder(nullptr);  // covered: a tap could not reach it either
    // Null even when the covered field refuses to resign, so it gets no text or keys in any case.
    return nullptr;
}

View& Window::frontView() {
    if (!alerts_.empty()) return *alerts_.back();
    if (View* modal = frontModalView(*root_)) return *modal;
    return *root_;
}

void Window::keyDown(int key) {
    const int code = keyCodeOf(key);
    if (code == KeyTab) {
        // Shift is masked out of the test: Tab and Shift+Tab move the focus, while Ctrl+Tab is
        // swallowed without effect.
        if ((modifiersOf(key) & ~ModifierShift) == 0) moveFocus((modifiersOf(key) & ModifierShift) == 0);
        return;
    }
    View* r = keyboardView();
    if (code == KeyEscape) {
        if (r) {
            auto* field = dynamic_cast<TextField*>(r);
            // Settled before the field resigns, because its callbacks may change which view is in
            // front or free the field.
            const bool onward = field != nullptr && (field->escapeLeavesForm() || isLoneField(*field));
            r->resignFirstResponder();  // the player put the keyboard away
            if (!onward) return;
        }
        escape();
        return;
    }
    if (code == KeyReturn && r == nullptr) {
        pressReturn();
        return;
    }
    if (r) r->keyDown(code);
}

bool Window::isLoneField(View& field) {
    View& front = frontView();
    if (&front == root_.get()) return false;  // a screen's field: no dialog to answer
    const std::vector<View*> fields = focusOrder(front);
    return fields.size() == 1 && fields.front() == &field;
}

void Window::pressReturn() {
    View& front = frontView();
    if (&front == root_.get()) return;  // no alert, no dialog
    // The press may close the dialog, so the front view is held until tap returns.
    auto keep = front.shared_from_this();
    if (Control* pressed = returnControl(front)) pressed->tap();
}

void Window::moveFocus(bool forward) {
    const std::vector<View*> fields = focusOrder(frontView());
    if (fields.empty()) return;
    const auto at = std::find(fields.begin(), fields.end(), firstResponder_.get());
    View* next = nullptr;
    // No field is being edited, or one outside the front view's list: start at the end that fits
    // the direction.
    if (at == fields.end()) {
        next = forward ? fields.front() : fields.back();
    } else {
        if (fields.size() == 1) return;  // no other field
        const std::size_t i = std::size_t(at - fields.begin());
        // Going back adds size - 1 instead of subtracting 1, which would wrap below zero in an
        // unsigned index. With three fields, back from index 0 gives (0 + 2) % 3 = 2, the last,
        // and forward from 2 gives 3 % 3 = 0.
        next = fields[(i + (forward ? 1 : fields.size() - 1)) % fields.size()];
    }
    auto keep = next->shared_from_this();  // the callbacks may change the tree
    next->becomeFirstResponder();
}

// Tries three answers in turn and stops at the first that applies: the view's own answerEscape,
// its cancel control, then a tap at its outside point.
void Window::escape() {
    View& front = frontView();
    if (&front == root_.get()) return;  // no alert, no dialog
    auto keep = front.shared_from_this();
    if (front.answerEscape()) return;
    if (Control* cancel = cancelControl(front)) {
        cancel->tap();
        return;
    }
    const auto point = front.outsideTapPoint();
    // The tap below does not pass through touchBegan, so the ignoring switch has to be checked
    // here.
    if (!point || isIgnoringInteractionEvents()) return;
    // Exactly the touches a tap there gives the view it lands on, within the front view; no
    // finger has this id.
    View* hit = hitTest(*point);
    if (hit == nullptr || !hit->isDescendantOf(&front)) return;
    // touchesBegan may already close the dialog; the view must live on for touchesEnded.
    auto keepHit = hit->shared_from_this();
    const ViewTouch touch{kKeyboardTouchId, *point, *point, *point};
    hit->touchesBegan(touch);
    hit->touchesEnded(touch);
}

bool Window::wheel(Point p, Point notches, bool ctrl) {
    if (isIgnoringInteractionEvents()) return true;
    View* hit = hitTest(p);
    if (!hit) return false;
    if (ctrl) return true;  // a zoom, which only the engine's layers take
    // The view under the pointer, else the nearest view above it that scrolls.
    std::shared_ptr<View> view = hit->shared_from_this();
    // Each view is held while it handles the wheel, and the climb ends at the first that scrolls
    // or past the top of the tree.
    while (view && !view->scrollWheel(notches)) {
        View* up = view->superview();
        view = up ? up->shared_from_this() : nullptr;
    }
    // Taken even when nothing scrolled, so a wheel over an overlay view does not move what lies
    // below it.
    return true;
}

void Window::focusLoneField() {
    View& front = frontView();
    // A change of front view gives a new chance. A dialog that was covered by an alert for a frame
    // counts as new when it is uncovered, so its only field can get the keyboard back.
    if (front_.lock().get() != &front) {
        front_ = front.weak_from_this();
        frontFieldAsked_ = &front == root_.get();  // the screen itself is no dialog
    }
    if (frontFieldAsked_) return;
    if (View* r = firstResponder_.get(); r && r->isDescendantOf(&front)) {
        frontFieldAsked_ = true;  // already typing in it
        return;
    }
    const std::vector<View*> fields = focusOrder(front);
    if (fields.empty()) return;  // none a tap would reach yet (it may still be coming in): asked again
    // The chance is spent from here on, also when there are several fields and none is chosen.
    frontFieldAsked_ = true;
    if (fields.size() != 1 || dynamic_cast<TextField*>(fields.front()) == nullptr) return;
    auto keep = fields.front()->shared_from_this();  // the callbacks may change the tree
    fields.front()->becomeFirstResponder();
}

void Window::update(double dt) {
    // Called for its side effect: a field that has been covered gives up the keyboard even if no
    // key arrives. It comes before focusLoneField, which may then give the keyboard to the new
    // front view.
    keyboardView();
    focusLoneField();
    Animator::update(dt);
    // A view's update may replace the trees through reset; the local pointers keep the one being
    // walked alive.
    auto root = root_;
    root->updateTree(dt);
    auto layer = alertLayer_;
    layer->updateTree(dt);
}

void Window::draw(Canvas& canvas) {
    applyTextInput();
    Painter painter(canvas);
    root_->drawTree(painter);
    if (!alerts_.empty()) {
        // Drawn between the two trees, so it darkens everything below the alerts but not the
        // alerts.
        painter.fillRect({0, 0, kScreenWidth, kScreenHeight}, {0, 0, 0, 100});
        alertLayer_->drawTree(painter);
    }
}

void Window::showAlert(std::shared_ptr<AlertView> alert) {
    if (!alert) return;
    // An alert shown again moves to the top instead of being listed twice.
    std::erase(alerts_, alert);
    for (auto& other : alerts_) other->setHidden(true);
    alerts_.push_back(alert);
    alertLayer_->addSubview(alert);
    alert->setHidden(false);
    // Whatever was being typed into below gives up the keyboard for the alert.
    if (View* r = firstResponder_.get(); r && !r->isDescendantOf(alert.get())) makeFirstResponder(nullptr);
}

void Window::removeAlert(AlertView* alert) {
    auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](auto& a) { return a.get() == alert; });
    if (it == alerts_.end()) return;
    // Copied before the erase, which drops the list's ownership and invalidates the iterator; the
    // alert is still needed for leaving its superview. The newest one left, if any, is then
    // uncovered.
    auto keep = *it;
    alerts_.erase(it);
    keep->removeFromSuperview();
    if (!alerts_.empty()) alerts_.back()->setHidden(false);
}

// The part of this class's interface that only the tests use.

void Window::setKeyboardHeight(float height) { keyboardHeight = std::clamp(height, 0.0f, kScreenHeight); }

}  // namespace tavix::platform::ui
