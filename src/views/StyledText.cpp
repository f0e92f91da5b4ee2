#include "views/StyledText.h"

#include "core/GameResources.h"
#include "platform/ui/Painter.h"

#include <cmath>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

// ---- CustomTextField

CustomTextField::CustomTextField(std::string_view layoutKey, const std::string& placeholder)
    : TextField(Rect(GameResources::getPositionOf(layoutKey), {})), resourceName_(layoutKey) {
    setBackgroundColor(std::nullopt);
    setPlaceholder(placeholder);
    const int size = GameResources::getFontSize("LOGIN_TEXT");
    setFont({"Windsor", size > 0 ? float(size) : 14.0f});
    setTextAlignment(TextAlign::Center);
}

void CustomTextField::setIsPassTextField(bool password) {
    isPassTextField_ = password;
    setSecureTextEntry(password);
}

// ---- CustomUITextField

Rect CustomUITextField::textRect() const {
    const Rect r = TextField::textRect();
    return {r.minX() + horizontalPadding_, r.minY() + verticalPadding_,
            std::max(0.0f, r.size.width - 2 * horizontalPadding_), std::max(0.0f, r.size.height - 2 * verticalPadding_)};
}

// ---- KSLabel

void KSLabel::drawText(Painter& painter, const std::string& text, Color4B colour, Point topLeft, float wrapWidth) {
    if (drawOutline_) {
        // A white stroke around the glyphs: the text in white all round a circle of half the
        // outline's width, moved 1 point down. The label's own colour is left as it is.
        constexpr int kSteps = 12;
        const float radius = kOutlineWidth / 2;
        for (int i = 0; i < kSteps; ++i) {
            const float angle = 6.2831853f * float(i) / kSteps;
            Label::drawText(painter, text, Color4B{255, 255, 255, colour.a},
                            {topLeft.x + radius * std::cos(angle), topLeft.y + 1 + radius * std::sin(angle)}, wrapWidth);
        }
    }
    if (!drawGradient_) {
        Label::drawText(painter, text, colour, topLeft, wrapWidth);
        return;
    }
    // The gradient fill: the text drawn once per one-point band of the label, each band in its
    // own colour, lighter at the top.
    const Rect r = bounds();
    const int rows = std::max(1, int(std::ceil(r.size.height)));
    for (int row = 0; row < rows; ++row) {
        const float f = rows == 1 ? 0 : float(row) / float(rows - 1);
        auto mix = [f](std::uint8_t a, std::uint8_t b) { return std::uint8_t(std::lround(a + (b - a) * f)); };
        const Color4B band{mix(kGradientTop.r, kGradientBottom.r), mix(kGradientTop.g, kGradientBottom.g),
                           mix(kGradientTop.b, kGradientBottom.b), colour.a};
        painter.pushClip({r.minX(), r.minY() + float(row), r.size.width, 1});
        Label::drawText(painter, text, band, topLeft, wrapWidth);
        painter.popClip();
    }
}

}  // namespace tavix::views
