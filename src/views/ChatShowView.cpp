/*
 * Makes a chat bubble whose text is shortened to fit and which removes itself after a short
 * showing. initFlip constructs the bubble and then schedules the fade; the end of the fade reaches
 * animationDidStop, which takes the bubble from its superview. The picture alone is mirrored to
 * face the other way, so the text stays readable.
 */
#include "views/ChatShowView.h"

#include "core/social/TypedText.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Utf8.h"
#include "views/Widgets.h"

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

namespace {

// Used both for drawing and for measuring; with two different fonts the cut would no longer match
// what the label shows.
const Font kFont{"Windsor", ChatShowView::kFontSize};

}  // namespace

std::shared_ptr<ChatShowView> ChatShowView::initFlip(bool isFlip, const std::string& text, Point position,
                                                     std::int32_t playerId) {
    auto bubble = make<ChatShowView>(isFlip, text, position, playerId);
    // Scheduled here because weak_from_this yields nothing inside the constructor, before a shared
    // pointer owns the bubble.
    bubble->removeFromSuperviewAnimated();
    return bubble;
}

ChatShowView::ChatShowView(bool isFlip, const std::string& text, Point position, std::int32_t playerId) {
    const Image picture = layoutPicture(kBackgroundKey);
    const Size size = picture.size();  // half the picture's pixels
    setFrame(Rect(position, size));
    bg_ = make<ImageView>(Rect(0, 0, size.width, size.height));
    bg_->setImage(picture);
    isFlip_ = isFlip;
    if (!isFlip_) mirror();
    addSubview(bg_);
    // The side margins of 7 and 8 swap with the direction and always add up to 15; the lowest 12
    // units stay free of text.
    label_ = make<Label>(Rect(isFlip ? 7.0f : 8.0f, 0, size.width - 15, size.height - 12));
    label_->setFont(kFont);
    label_->setNumberOfLines(0);
    label_->setLineBreakMode(LineBreak::WordWrap);
    label_->setBackgroundColor(kClear);
    label_->setText(getTextCanShow(text, label_->frame().size.width, label_->frame().size.height));
    addSubview(label_);
    playerId_ = playerId;
}

void ChatShowView::mirror() {
    const ViewTransform now = bg_->transform();
    // Negates the current scale instead of setting a fixed one, so a second call turns the picture
    // back.
    bg_->setTransform({-now.scaleX, 1, 0, now.tx, 0});
}

void ChatShowView::flip() {
    isFlip_ = !isFlip_;
    mirror();
}

void ChatShowView::removeFromSuperviewAnimated() {
    AnimationOptions fade;
    fade.duration = kFadeSeconds;
    fade.delay = kShownSeconds;
    fade.allowUserInteraction = true;
    std::weak_ptr<View> weak = weak_from_this();
    // Moving or turning the bubble meanwhile changes nothing of this schedule.
    animate(fade, [this] { setAlpha(0); }, [weak](bool finished) {
        if (auto bubble = std::static_pointer_cast<ChatShowView>(weak.lock())) bubble->animationDidStop(kFadeOut, finished);
    });
}

void ChatShowView::animationDidStop(const std::string& animationName, bool /*finished*/) {
    if (animationName == kFadeOut) removeFromSuperview();
}

// Compares the text's width on a single line with three label widths less 30: a label 100 wide
// allows 270. The height plays no part.
std::string ChatShowView::getTextCanShow(std::string_view text, float width, float /*height*/) {
    const float limit = 3 * width - 30;
    if (measureText(text, kFont).width <= limit) return std::string(text);
    std::string candidate;
    // Tries the longest cut first, so the first fit is the longest one. For 5 UTF-16 units the
    // body sees 4, 3, 2 and 1.
    for (std::size_t units = utf16Length(text); units-- > 1;) {
        const std::string_view kept = cutTypedText(text, units);
        // Without this skip a bare "..." could be returned with no character before it.
        if (kept.empty()) continue;
        candidate = std::string(kept) + "...";
        if (measureText(candidate, kFont).width <= limit) return candidate;
    }
    // Nothing fits: the first character with "...".
    return std::string(utf8::substring(text, 0, 1)) + "...";
}

}  // namespace tavix::views
