// Icons: glyphs on round badges, plain glyphs and full-colour illustrations.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

#include <cmath>

namespace artgen {
namespace {

using namespace house;

// A glyph (or an illustration) on a round gold-rimmed badge filling the picture; disabled, the
// badge is grey and the symbol struck out.
const RegisterStyle badgeIcon("badge_icon", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(w, h) / 2 - 1;
    Palette p = palette(e.text("palette", "brown"));
    if (e.state == State::Disabled) p = palette("grey");
    if (e.state == State::Selected) p.border = rgb(255, 255, 255);
    if (e.state == State::Selected) c.glow(circle(w / 2, h / 2, r * 0.92f), rgb(255, 240, 160, 200), r * 0.12f);
    badge(c, w / 2, h / 2, r * (e.state == State::Selected ? 0.9f : 1.0f), p, e.state == State::Pressed);
    const float dy = e.state == State::Pressed ? r * 0.04f : 0;
    const float size = r * 2 * e.number("glyph_scale", 0.62f);
    if (e.has("illustration")) drawIllustration(c, e.text("illustration"), w / 2, h / 2 + dy, size);
    else drawGlyph(c, e.text("glyph", "star"), w / 2, h / 2 + dy, size, p.glyph);
    if (e.state == State::Disabled) {
        // Struck out: a red bar from the top left to the bottom right, with a dark rim.
        const float reach = r * 0.62f;
        const Shape bar = capsule(w / 2 - reach, h / 2 - reach, w / 2 + reach, h / 2 + reach, r * 0.09f);
        c.fill(grow(bar, r * 0.05f), rgb(60, 20, 16));
        c.fill(bar, rgb(214, 48, 36));
    }
    if (e.has("caption")) {
        const float bandH = h * 0.26f;
        glossyPanel(c, w * 0.08f, h - bandH - 2, w * 0.84f, bandH, bandH / 2, rgb(176, 62, 36), rgb(120, 34, 20), kGold, 2);
        drawCaption(c, e.text("caption"), {w * 0.1f, h - bandH - 1, w * 0.9f, h - 3}, int(bandH * 0.62f));
    }
});

}  // namespace
}  // namespace artgen
