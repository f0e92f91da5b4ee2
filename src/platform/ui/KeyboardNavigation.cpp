#include "platform/ui/KeyboardNavigation.h"

#include "platform/ui/Control.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <functional>

namespace tavix::platform::ui {

namespace {

bool shows(const View& view) { return !view.isHidden() && view.alpha() > 0.01f; }

// Every view of `view`'s tree, in drawing order (the front-most last), that `keep` takes.
void collect(View& view, const std::function<bool(View&)>& keep, std::vector<View*>& out) {
    if (!shows(view) || !view.isUserInteractionEnabled()) return;  // nothing in it could be tapped
    if (keep(view)) out.push_back(&view);
    for (const auto& sub : view.subviews()) collect(*sub, keep, out);
}

// The front-most enabled control of `front`'s tree with the mark `marked` that could be tapped now.
Control* frontMarkedControl(View& front, bool (Control::*marked)() const) {
    std::vector<View*> controls;
    collect(front, [marked](View& v) {
        auto* control = dynamic_cast<Control*>(&v);
        return control != nullptr && (control->*marked)() && control->isEnabled();
    }, controls);
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if (couldTap(**it)) return static_cast<Control*>(*it);
    return nullptr;
}

}  // namespace

bool couldTap(View& view) {
    Window* window = view.window();
    if (window == nullptr || Window::isIgnoringInteractionEvents()) return false;
    const Rect b = view.bounds();
    View* hit = window->hitTest(view.convertToWindow({b.midX(), b.midY()}));
    return hit != nullptr && hit->isDescendantOf(&view);
}

View* frontModalView(View& root) {
    const auto& subviews = root.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        View& sub = **it;
        if (!shows(sub)) continue;
        if (View* inner = frontModalView(sub)) return inner;
        if (sub.isModal()) return &sub;
    }
    return nullptr;
}

std::vector<View*> focusOrder(View& front) {
    struct Field {
        View* view;
        Rect frame;  // where it shows, window points
    };
    std::vector<View*> candidates;
    collect(front, [](View& v) { return v.canBecomeFirstResponder() && couldTap(v); }, candidates);
    std::vector<Field> fields;
    for (View* v : candidates) fields.push_back({v, v->transformToWindow().applyToRect(v->bounds())});
    std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) {
        return a.frame.minY() < b.frame.minY() || (a.frame.minY() == b.frame.minY() && a.frame.minX() < b.frame.minX());
    });
    // Rows: the fields whose tops lie above the middle of the row's first field; each row from
    // the left.
    std::vector<View*> order;
    for (auto row = fields.begin(); row != fields.end();) {
        const float middle = row->frame.midY();
        const auto end =
            std::find_if(std::next(row), fields.end(), [middle](const Field& f) { return f.frame.minY() >= middle; });
        std::stable_sort(row, end, [](const Field& a, const Field& b) { return a.frame.minX() < b.frame.minX(); });
        for (auto it = row; it != end; ++it) order.push_back(it->view);
        row = end;
    }
    return order;
}

Control* cancelControl(View& front) { return frontMarkedControl(front, &Control::isCancelControl); }

Control* defaultControl(View& front) { return frontMarkedControl(front, &Control::isDefaultControl); }

Control* returnControl(View& front) {
    if (front.asksQuestion()) return nullptr;  // however many answers it shows
    std::vector<View*> controls;
    collect(front, [](View& v) {
        auto* control = dynamic_cast<Control*>(&v);
        return control != nullptr && control->isEnabled();
    }, controls);
    Control* only = nullptr;
    for (View* control : controls) {
        if (!couldTap(*control)) continue;
        if (only != nullptr) return nullptr;  // a choice: Return leaves it
        only = static_cast<Control*>(control);
    }
    return only != nullptr && (only->isCancelControl() || only->isDefaultControl()) ? only : nullptr;
}

}  // namespace tavix::platform::ui
