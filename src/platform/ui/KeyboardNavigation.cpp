#include "platform/ui/KeyboardNavigation.h"

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace tavix::platform::ui {

namespace {

constexpr float kInvisible = 0.01f;  // an alpha at or below this draws nothing and takes no touch

bool shows(const View& view) { return !view.isHidden() && view.alpha() > kInvisible; }

struct Tappable {
    View* view;
    Rect frame;  // in window points
};

// Every view of `view`'s tree that a finger could tap now, in drawing order (the front-most last).
void collectTappable(View& view, Rect visible, std::vector<Tappable>& out) {
    if (!shows(view) || !view.isUserInteractionEnabled()) return;
    const Rect frame = frameInWindow(view);
    if (!std::isfinite(frame.minX()) || !std::isfinite(frame.minY()) || !std::isfinite(frame.maxX()) ||
        !std::isfinite(frame.maxY()))
        return;
    if (frame.intersects(visible)) out.push_back({&view, frame});
    if (view.clipsToBounds()) visible = visible.intersection(frame);
    if (visible.empty()) return;
    for (const auto& sub : view.subviews()) collectTappable(*sub, visible, out);
}

std::vector<Tappable> tappable(View& front) {
    std::vector<Tappable> out;
    collectTappable(front, Rect{0, 0, kScreenWidth, kScreenHeight}, out);
    return out;
}

}  // namespace

Rect frameInWindow(const View& view) {
    const AffineTransform toWindow = view.transformToWindow();
    const Rect b = view.bounds();
    const Point corners[] = {toWindow.apply({b.minX(), b.minY()}), toWindow.apply({b.maxX(), b.minY()}),
                             toWindow.apply({b.minX(), b.maxY()}), toWindow.apply({b.maxX(), b.maxY()})};
    Point low = corners[0], high = corners[0];
    for (const Point& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    return {low, Size(high.x - low.x, high.y - low.y)};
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
    std::vector<Tappable> fields;
    for (const Tappable& t : tappable(front))
        if (t.view->canBecomeFirstResponder()) fields.push_back(t);
    std::stable_sort(fields.begin(), fields.end(), [](const Tappable& a, const Tappable& b) {
        return a.frame.minY() < b.frame.minY() || (a.frame.minY() == b.frame.minY() && a.frame.minX() < b.frame.minX());
    });
    // Rows: the fields whose tops lie above the middle of the row's first field; each row from
    // the left.
    std::vector<View*> order;
    for (auto row = fields.begin(); row != fields.end();) {
        const float middle = row->frame.midY();
        const auto end =
            std::find_if(std::next(row), fields.end(), [middle](const Tappable& t) { return t.frame.minY() >= middle; });
        std::stable_sort(row, end, [](const Tappable& a, const Tappable& b) { return a.frame.minX() < b.frame.minX(); });
        for (auto it = row; it != end; ++it) order.push_back(it->view);
        row = end;
    }
    return order;
}

Control* cancelControl(View& front) {
    const std::vector<Tappable> views = tappable(front);
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        auto* control = dynamic_cast<Control*>(it->view);
        if (control != nullptr && control->isCancelControl() && control->isEnabled()) return control;
    }
    return nullptr;
}

}  // namespace tavix::platform::ui
