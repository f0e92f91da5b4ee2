/*
 * Draws a button from tables of pictures, titles and colours keyed by state bits, and describes it
 * for layout records. The setters store one entry per key, and reading goes through lookup, which
 * supplies the fallback. drawContent paints the background first, then the image and title as one
 * centred row, dimming the normal pictures where the state brings none of its own.
 */
#include "platform/ui/Button.h"

#include "platform/engine/LayoutRecord.h"

#include "platform/ui/Painter.h"
#include "platform/ui/TextMetrics.h"

namespace tavix::platform::ui {

// Returns a pointer into the table, or null when neither the state nor normal has an entry. For
// Highlighted with Disabled (3) it tries 3, then 2, then 1, then 0, so a disabled entry wins over
// a highlighted one.
template <class T>
const T* Button::lookup(const std::map<std::uint32_t, T>& table, std::uint32_t state) {
    // The exact state, then disabled, highlighted and selected alone, then normal.
    for (std::uint32_t s : {state, state & Disabled, state & Highlighted, state & Selected, std::uint32_t(Normal)}) {
        // A flag that is not set masks to 0, the same key as Normal. Without this skip, the normal
        // entry would be found before the flags still to be tried.
        if (s == Normal && state != Normal) continue;
        auto it = table.find(s);
        if (it != table.end()) return &it->second;
    }
    auto normal = table.find(Normal);
    return normal == table.end() ? nullptr : &normal->second;
}

void Button::setImage(Image image, std::uint32_t state) { images_[state] = std::move(image); }
void Button::setBackgroundImage(Image image, std::uint32_t state) { backgrounds_[state] = std::move(image); }
void Button::setTitle(std::string title, std::uint32_t state) { titles_[state] = std::move(title); }
void Button::setTitleColor(Color4B colour, std::uint32_t state) { titleColors_[state] = colour; }

Image Button::imageForState(std::uint32_t state) const {
    auto* found = lookup(images_, state);
    return found ? *found : Image{};
}

Image Button::backgroundImageForState(std::uint32_t state) const {
    auto* found = lookup(backgrounds_, state);
    return found ? *found : Image{};
}

std::string Button::titleForState(std::uint32_t state) const {
    auto* found = lookup(titles_, state);
    return found ? *found : std::string{};
}

Color4B Button::titleColorForState(std::uint32_t state) const {
    auto* found = lookup(titleColors_, state);
    return found ? *found : Color4B{255, 255, 255, 255};
}

void Button::drawContent(Painter& painter) {
    std::uint32_t s = state();
    Rect b = bounds();
    // Whether the shown pictures are the state's own, or the normal ones to be adjusted.
    auto own = [&](const std::map<std::uint32_t, Image>& table, std::uint32_t flag) {
        // The flag alone counts as well, in step with lookup: highlighted and selected (5) with an
        // entry for 1 has its own picture.
        return table.count(s) || table.count(flag);
    };
    std::optional<Color3B> tint;
    float fade = 1;
    // One picture of the state's own, background or image, is enough to leave both undimmed.
    if ((s & Highlighted) && adjustsWhenHighlighted_ && !own(backgrounds_, Highlighted) && !own(images_, Highlighted))
        tint = Color3B{160, 160, 160};
    if ((s & Disabled) && adjustsWhenDisabled_ && !own(backgrounds_, Disabled) && !own(images_, Disabled)) fade = 0.5f;

    // The stored images themselves (not copies) are drawn, so each loads its texture once.
    static const Image kNone;
    const Image* found = lookup(backgrounds_, s);
    if (found && !found->empty()) painter.drawImage(*found, b, fade, tint);

    found = lookup(images_, s);
    const Image& image = found ? *found : kNone;
    std::string title = titleForState(s);
    Size imageSize = image.empty() ? Size{} : image.size();
    Size titleSize = title.empty() ? Size{} : painter.measureText(title, titleFont_);
    float total = imageSize.width + titleSize.width;
    // Image and title are centred together: in a width of 100, an image of 20 and a title of 40
    // start at 20, with the title at 40. The title offset is added later and does not shift the
    // image.
    float x = b.minX() + (b.size.width - total) / 2;
    if (!image.empty())
        painter.drawImage(image, {x, b.minY() + (b.size.height - imageSize.height) / 2, imageSize.width, imageSize.height},
                          fade, tint);
    if (!title.empty()) {
        Point at{x + imageSize.width + titleOffset_.x, b.minY() + (b.size.height - titleSize.height) / 2 + titleOffset_.y};
        Color4B colour = titleColorForState(s);
        // The title fades with the pictures unless a colour was set for this state or for
        // Disabled; an alpha of 255 becomes 127.
        if (fade < 1 && !titleColors_.count(s) && !titleColors_.count(Disabled)) colour.a = std::uint8_t(colour.a / 2);
        // Drawn before the title so that the title covers it. Shadows have no default colour:
        // without an entry none is drawn.
        if (auto* shadow = lookup(shadowColors_, s))
            painter.drawText(title, titleFont_, *shadow, {at.x + titleShadowOffset_.x, at.y + titleShadowOffset_.y});
        painter.drawText(title, titleFont_, colour, at);
    }
}

void Button::describeLayout(LayoutElement& element) const {
    Control::describeLayout(element);
    element.text = currentTitle();
    // The background's name takes precedence over the image's, and only a background marks the
    // element as filled.
    const Image background = currentBackgroundImage();
    if (!background.empty()) {
        element.filled = true;
        element.picture = background.name();
    } else if (!currentImage().empty()) {
        element.picture = currentImage().name();
    }
}

// The rest of this class's interface, which the game does not use.

void Button::setTitleShadowColor(Color4B colour, std::uint32_t state) { shadowColors_[state] = colour; }

void Button::sizeToFit() {
    Image image = backgroundImageForState(Normal);
    if (image.empty()) image = imageForState(Normal);
    Size s = image.size();
    // A picture that is missing or cannot be loaded has no size, so the normal title's measured
    // size is used instead.
    if (s.empty()) {
        Size t = sizeOfText(titleForState(Normal), titleFont_);
        s = t;
    }
    setFrame({frame().origin, s});
}

}  // namespace tavix::platform::ui
