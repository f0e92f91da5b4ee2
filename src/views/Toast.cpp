#include "views/Toast.h"

#include "core/social/ChatController.h"
#include "platform/ui/Animation.h"
#include "platform/engine/Director.h"
#include "platform/engine/LayoutRecord.h"
#include "platform/engine/Menu.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Window.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

const Font kToastFont{"Windsor", Toast::kFontSize};
// Black through: at half, the gold text did not stand out from a light screen behind, and at
// three quarters a player card's lines still showed through a message over it, as if the message
// ran under the card. A message stands in front of what it lies over.
constexpr Color4B kShade{0, 0, 0, 255};
constexpr Color4B kBorder{0, 255, 255, 128};

// How long a message takes to read, in whole seconds: a second to find it, and one for every 15
// characters at a reader's pace. A server's refusal of a sentence is read in 4 s, not the 2 s a
// handler's message is given.
int readingSeconds(const std::string& text) {
    constexpr std::size_t kCharactersASecond = 15;
    return 1 + int((utf8::length(text) + kCharactersASecond - 1) / kCharactersASecond);
}

}  // namespace

void Toast::makeText(const std::string& text, int seconds) {
    const int shownFor = std::max(seconds, readingSeconds(text));
    if (findSameMessageBefore(text)) {
        // Said again while it shows: no second copy, but it stays its time from now on, whole
        // again if it was fading (a failure met twice is not gone as it happens the second time).
        for (const auto& view : std::vector<std::shared_ptr<View>>(glView().subviews())) {
            auto* shown = dynamic_cast<ToastLabel*>(view.get());
            if (shown == nullptr || shown->text() != text) continue;
            shown->showAgain();  // the fade under way no longer removes it
            Animator::cancelAnimations(*shown);
            setFadeInAnimation(*shown, shownFor);
        }
        return;
    }
    auto label = make<ToastLabel>();
    label->setTag(kTag);
    resetLabel(text, shownFor, *label, kMessageTop);
    glView().addSubview(label);
    moveUpAllToastOnViewWithHeight(label->frame().size.height);
}

void Toast::makeGlobalMessText(const std::string& text) {
    auto banner = make<ToastGlobal>();
    resetLabel(text, 2, *banner, kBannerTop);
    glView().addSubview(banner);
}

void Toast::resetLabel(const std::string& text, int seconds, View& view, float top) {
    resetFrame(view, text, top);
    resetTextInside(view, text);
    setFadeInAnimation(view, seconds);
}

void Toast::resetFrame(View& view, const std::string& text, float top) {
    const Size line = measureText(text, kToastFont);
    float width = line.width + kMargin;
    float height = line.height;
    if (width > kMaxWidth) {
        width = kMaxWidth;
        height = 2 * line.height;  // the text wraps onto two lines
    }
    const Rect place(240 - width / 2, top - height, width, height);
    if (auto* message = dynamic_cast<ToastLabel*>(&view)) {
        message->setHome(place);
    } else {
        view.setFrame(place);
    }
    view.setBackgroundColor(kShade);
    view.setBorderColor(kBorder);
    view.setBorderWidth(2);
    view.setCornerRadius(4);
    view.setTag(kTag);
}

void Toast::resetTextInside(View& view, const std::string& text) {
    Label* label = dynamic_cast<Label*>(&view);
    if (auto* banner = dynamic_cast<ToastGlobal*>(&view)) {
        label = banner->mText();
        label->setBackgroundColor(kShade);
    }
    if (label == nullptr) return;
    label->setText(text);
    label->setNumberOfLines(0);
    label->setLineBreakMode(LineBreak::WordWrap);
    label->setTextAlignment(TextAlign::Center);
    label->setTextColor(kTitleGold);
    label->setFont(kToastFont);
}

void Toast::setFadeInAnimation(View& view, int seconds) {
    auto* banner = dynamic_cast<ToastGlobal*>(&view);
    // On the banner only the text fades; its box stays until the end.
    View& fading = banner != nullptr ? static_cast<View&>(*banner->mText()) : view;
    fading.setAlpha(1);
    AnimationOptions fade;
    fade.duration = kFadeSeconds;
    fade.delay = std::max(seconds, 0);
    fade.allowUserInteraction = true;
    std::weak_ptr<View> weak = view.weak_from_this();
    // A message said again fades anew: the fade it cut short leaves the message to the new one.
    auto* message = dynamic_cast<ToastLabel*>(&view);
    const int showing = message != nullptr ? message->showAgain() : 0;
    animate(fade, [&fading] { fading.setAlpha(0); }, [weak, showing](bool) {
        auto shown = weak.lock();
        if (!shown) return;
        if (auto* said = dynamic_cast<ToastLabel*>(shown.get()); said != nullptr && said->showing() != showing) return;
        stopAnimate(*shown);
    });
}

void Toast::stopAnimate(View& view) { view.removeFromSuperview(); }

bool Toast::findSameMessageBefore(const std::string& text) {
    for (const auto& view : glView().subviews())
        if (auto* label = dynamic_cast<Label*>(view.get()); label != nullptr && label->text() == text) return true;
    return false;
}

void Toast::moveUpAllToastOnViewWithHeight(float height) {
    View& gl = glView();
    // Re-read after each step: a removal shifts the later views down by one. A message moves by
    // its place in the stack, wherever it stands clear of the controls.
    for (std::size_t i = 0; i < gl.subviews().size();) {
        View& view = *gl.subviews()[i];
        if (view.tag() != kTag || dynamic_cast<Label*>(&view) == nullptr) {
            ++i;
            continue;
        }
        auto* message = dynamic_cast<ToastLabel*>(&view);
        Rect frame = message ? message->home() : view.frame();
        if (frame.minY() > kTopLimit) {
            frame.origin.y -= height + kGap;
            if (message) {
                message->setHome(frame);
            } else {
                view.setFrame(frame);
            }
            ++i;
        } else {
            stopAnimate(view);
        }
    }
    // Oldest first, each clear of the ones before it.
    for (const auto& view : std::vector<std::shared_ptr<View>>(gl.subviews()))
        if (auto* message = dynamic_cast<ToastLabel*>(view.get())) message->standClear();
}

namespace {

// A rectangle of window points cut to the views that clip or scroll around `view`.
Rect shownRect(const View& view) {
    Rect shown = view.transformToWindow().applyToRect(view.bounds());
    for (const View* up = view.superview(); up != nullptr; up = up->superview())
        if (up->clipsToBounds()) shown = shown.intersection(up->transformToWindow().applyToRect(up->bounds()));
    return shown;
}

bool meets(const Rect& a, const Rect& b) {
    const Rect both = a.intersection(b);
    return both.size.width > 0.5f && both.size.height > 0.5f;
}

bool fillsTheScreen(const Rect& r) {
    return r.intersection(Rect(0, 0, kScreenWidth, kScreenHeight)).size.width * r.intersection(Rect(0, 0, kScreenWidth, kScreenHeight)).size.height >=
           0.9f * kScreenWidth * kScreenHeight;
}

// Whether the view paints its frame (a colour or a picture), as a layout record tells.
bool paints(const View& view) {
    LayoutElement element;
    element.filled = (view.backgroundColor() && view.backgroundColor()->a >= 26) || !view.backgroundImage().empty();
    view.describeLayout(element);
    return element.filled;
}

bool holdsControls(const View& view) {
    for (const auto& sub : view.subviews())
        if (dynamic_cast<const Control*>(sub.get()) || holdsControls(*sub)) return true;
    return false;
}

// What a message keeps clear of, in drawing order: every enabled control that shows (not a
// transparent band whose own controls take the touches, nor one over the whole screen, the
// catcher of a dialog's outside), and the views that dim the whole screen (what is drawn before
// them stands back under their dim). Toasts are left out.
struct Obstacle {
    Rect rect;
    int order = 0;
    int end = 0;  // the last order of its tree
    bool dim = false;
};
int collectObstacles(const View& view, std::vector<Obstacle>& out, int order) {
    if (view.isHidden() || view.alpha() <= 0.01f || view.tag() == Toast::kTag) return order;
    const int mine = order++;
    const std::size_t at = out.size();
    const Rect shown = shownRect(view);
    const auto* control = dynamic_cast<const Control*>(&view);
    const bool painted = paints(view);
    if (control != nullptr && control->isEnabled() && control->isUserInteractionEnabled() && shown.size.width > 0 &&
        shown.size.height > 0 && !fillsTheScreen(shown) && (painted || !holdsControls(view)))
        out.push_back({shown, mine, mine, false});
    else if (control == nullptr && painted && view.alpha() >= 0.2f && fillsTheScreen(shown))
        out.push_back({shown, mine, mine, true});
    for (const auto& sub : view.subviews()) order = collectObstacles(*sub, out, order);
    if (at < out.size() && out[at].order == mine) out[at].end = order - 1;
    return order;
}

// The engine's enabled menu items that show (all drawn under the views over the engine).
void collectItems(const Node& node, std::vector<Rect>& out) {
    if (!node.isVisible()) return;
    if (auto* item = dynamic_cast<const MenuItem*>(&node); item != nullptr && item->isEnabled() && node.getParent()) {
        const Rect box = node.boundingBox();
        const Point a = node.getParent()->convertToWorldSpace(box.origin);
        const Point b = node.getParent()->convertToWorldSpace({box.maxX(), box.maxY()});
        const Rect shown(std::min(a.x, b.x), kScreenHeight - std::max(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        if (shown.size.width > 0 && shown.size.height > 0) out.push_back(shown);
    }
    for (const auto& child : node.getChildren()) collectItems(*child, out);
}

// The x nearest `wanted` at which a box `width` wide stands clear of `taken` in the band from `top`
// to `bottom`, on the screen; none when no gap is wide enough.
std::optional<float> clearX(const std::vector<Rect>& taken, float top, float bottom, float width, float wanted) {
    std::vector<std::pair<float, float>> blocked;
    for (const Rect& r : taken)
        if (std::min(bottom, r.maxY()) - std::max(top, r.minY()) > 0.5f) blocked.emplace_back(r.minX(), r.maxX());
    std::sort(blocked.begin(), blocked.end());
    std::optional<float> best;
    const auto consider = [&](float from, float to) {
        if (to - from < width) return;
        const float x = std::clamp(wanted, from, to - width);
        if (!best || std::abs(x - wanted) < std::abs(*best - wanted)) best = x;
    };
    float from = 0;
    for (const auto& [left, right] : blocked) {
        consider(from, std::min(left, float(kScreenWidth)));
        from = std::max(from, right);
    }
    consider(from, kScreenWidth);
    return best;
}

}  // namespace

Rect Toast::clearPlace(const View& toast, const Rect& place) {
    std::vector<Obstacle> found;
    collectObstacles(glView(), found, 0);
    std::vector<Rect> taken;
    for (const Obstacle& o : found) {
        if (o.dim) continue;
        // Under a dim drawn after it, a control stands back: a message may lie over it.
        const bool dimmed = std::any_of(found.begin(), found.end(), [&o](const Obstacle& d) { return d.dim && d.order > o.end; });
        if (!dimmed) taken.push_back(o.rect);
    }
    if (std::none_of(found.begin(), found.end(), [](const Obstacle& d) { return d.dim; }))
        if (auto scene = Director::instance().getRunningScene()) collectItems(*scene, taken);
    // The messages before it, where they show, with the stack's gap around them.
    for (const auto& view : glView().subviews()) {
        if (view.get() == &toast) break;
        if (view->tag() == kTag && dynamic_cast<ToastLabel*>(view.get()) && !view->isHidden()) {
            const Rect shown = view->frame();
            taken.push_back(Rect(shown.minX() - kGap, shown.minY() - kGap, shown.size.width + 2 * kGap, shown.size.height + 2 * kGap));
        }
    }
    const auto clear = [&taken](const Rect& at) {
        return std::none_of(taken.begin(), taken.end(), [&at](const Rect& control) { return meets(at, control); });
    };
    if (clear(place)) return place;
    // The places of a box of `size`, from the nearest to `place`'s top (up first): the column
    // first, else anywhere across the screen, the nearest to the column.
    const auto nearest = [&](Size size, bool column) -> std::optional<Rect> {
        const float lowest = kScreenHeight - size.height;
        const float wanted = place.midX() - size.width / 2;
        for (float step = 0; step <= kScreenHeight; ++step) {
            for (const float y : {place.minY() - step, place.minY() + step}) {
                if (y < 0 || y > lowest || (step == 0 && y != place.minY() - step)) continue;
                if (column) {
                    const Rect at(wanted, y, size.width, size.height);
                    if (clear(at)) return at;
                } else if (const auto x = clearX(taken, y, y + size.height, size.width, wanted)) {
                    return Rect(*x, y, size.width, size.height);
                }
            }
        }
        return std::nullopt;
    };
    if (auto at = nearest(place.size, true)) return *at;
    if (auto at = nearest(place.size, false)) return *at;
    // Narrower, its text on more lines, where the screen leaves only a narrow room.
    if (const auto* label = dynamic_cast<const Label*>(&toast)) {
        for (float width = place.size.width - kNarrowerStep; width >= kNarrowest; width -= kNarrowerStep) {
            const float height = std::ceil(label->sizeThatFits(Size(width - kMargin / 2, kScreenHeight)).height);
            if (auto at = nearest(Size(width, height), false)) return *at;
        }
    }
    return place;  // nowhere clear: where the stack puts it
}

void Toast::bringAllToastToFront() {
    const auto views = glView().subviews();  // a copy: the order changes as they move
    for (const auto& view : views)
        if (view->tag() == kTag) glView().bringSubviewToFront(view.get());
}

// ---- a message

ToastLabel::ToastLabel() { setFrontLevel(Toast::kFrontLevel); }

void ToastLabel::setHome(const Rect& home) {
    home_ = home;
    setFrame(home);
}

void ToastLabel::standClear() {
    if (superview() != nullptr) setFrame(Toast::clearPlace(*this, home_));
}

void ToastLabel::update(double) { standClear(); }

int ToastLabel::showAgain() { return ++showing_; }

// ---- the banner

ToastGlobal::ToastGlobal() {
    mText_ = make<Label>();
    addSubview(mText_);
}

void ToastGlobal::layoutSubviews() { mText_->setFrame(bounds()); }

void ToastGlobal::touchesBegan(const ViewTouch&) { ChatController::getInstance().showView(); }

// The part of this class's interface that only the tests use.

void Toast::removeAllToast() {
    for (const auto& view : glView().subviews())
        if (view->tag() == kTag) view->setHidden(true);
}

void ToastGlobal::setMText(std::shared_ptr<Label> text) {
    if (!text || text == mText_) return;  // the banner always has its label
    replaceSubview(*this, mText_, text);
    mText_ = std::move(text);
    mText_->setFrame(bounds());
}

}  // namespace tavix::views
