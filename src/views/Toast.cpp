#include "views/Toast.h"

#include "core/social/ChatController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

const Font kToastFont{"Windsor", Toast::kFontSize};
// Three quarters black: at half, the gold text did not stand out from a light screen behind.
constexpr Color4B kShade{0, 0, 0, 192};
constexpr Color4B kBorder{0, 255, 255, 128};

}  // namespace

void Toast::makeText(const std::string& text, int seconds) {
    if (findSameMessageBefore(text)) return;
    auto label = make<Label>();
    label->setTag(kTag);
    resetLabel(text, seconds, *label, kMessageTop);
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
    view.setFrame(Rect(240 - width / 2, top - height, width, height));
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
    animate(fade, [&fading] { fading.setAlpha(0); }, [weak](bool) {
        if (auto shown = weak.lock()) stopAnimate(*shown);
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
    // Re-read after each step: a removal shifts the later views down by one.
    for (std::size_t i = 0; i < gl.subviews().size();) {
        View& view = *gl.subviews()[i];
        if (view.tag() != kTag || dynamic_cast<Label*>(&view) == nullptr) {
            ++i;
            continue;
        }
        Rect frame = view.frame();
        if (frame.minY() > kTopLimit) {
            frame.origin.y -= height + kGap;
            view.setFrame(frame);
            ++i;
        } else {
            stopAnimate(view);
        }
    }
}

void Toast::bringAllToastToFront() {
    const auto views = glView().subviews();  // a copy: the order changes as they move
    for (const auto& view : views)
        if (view->tag() == kTag) glView().bringSubviewToFront(view.get());
}

void Toast::removeAllToast() {
    for (const auto& view : glView().subviews())
        if (view->tag() == kTag) view->setHidden(true);
}

// ---- the banner

ToastGlobal::ToastGlobal() {
    mText_ = make<Label>();
    addSubview(mText_);
}

void ToastGlobal::layoutSubviews() { mText_->setFrame(bounds()); }

void ToastGlobal::touchesBegan(const ViewTouch&) { ChatController::getInstance().showView(); }

// The rest of this class's interface, which the game does not use.

void ToastGlobal::setMText(std::shared_ptr<Label> text) {
    if (!text || text == mText_) return;  // the banner always has its label
    replaceSubview(*this, mText_, text);
    mText_ = std::move(text);
    mText_->setFrame(bounds());
}

}  // namespace tavix::views
