// Buttons: glossy rounded buttons with an optional glyph, illustration or baked word.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

namespace artgen {
namespace {

using namespace house;

// A glossy button; "glyph" or "illustration" draws a symbol on its left (or in its middle when
// it has no word), "caption" bakes a word in gold.
const RegisterStyle button("button", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    Palette p = palette(e.text("palette", "gold"));
    if (e.state == State::Disabled) p = palette("grey");
    if (e.state == State::Selected) p.border = rgb(255, 255, 255);
    buttonFace(c, 0, 0, w, h, p, (e.state == State::Pressed), e.number("round", 0.4f));
    const float dy = (e.state == State::Pressed) ? 3.0f : 0.0f;
    const bool hasWord = e.has("caption");
    float textLeft = h * 0.3f;
    if (e.has("glyph") || e.has("illustration")) {
        const float size = h * 0.62f;
        const float gx = hasWord ? h * 0.55f : w / 2;
        if (e.has("glyph")) drawGlyph(c, e.text("glyph"), gx, h * 0.46f + dy, size, p.glyph);
        else drawIllustration(c, e.text("illustration"), gx, h * 0.46f + dy, size);
        textLeft = h;
    }
    if (hasWord) {
        const Color top = e.colour("text_top", rgb(255, 246, 190)), bottom = e.colour("text_bottom", rgb(236, 170, 40));
        drawCaption(c, e.text("caption"), {textLeft, h * 0.08f + dy, w - h * 0.3f, h * 0.8f + dy}, int(h * 0.42f), top, bottom);
    }
});

}  // namespace
}  // namespace artgen
