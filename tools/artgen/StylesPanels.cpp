// Panels and frames: plates, item slots, shadows, rings and plain illustrations.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

#include <cmath>

namespace artgen {
namespace {

using namespace house;

// A full-colour illustration in the middle of the picture ("scale": its share of the side).
const RegisterStyle illustration("illustration", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float size = std::min(w, h) * e.number("scale", 0.92f);
    if (e.state == State::Selected) c.glow(circle(w / 2, h / 2, size * 0.36f), rgb(255, 240, 150, 220), size * 0.16f);
    drawIllustration(c, e.text("illustration"), w / 2, h / 2 + (e.state == State::Pressed ? size * 0.03f : 0), size);
    if (e.state == State::Pressed) c.tint(everywhere(c.box()), rgb(170, 170, 170), 1);
    if (e.state == State::Disabled) c.tint(everywhere(c.box()), rgb(120, 120, 120), 1);
});

// A plain one-colour glyph, with a soft shadow.
const RegisterStyle glyph("glyph", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    Color colour = e.colour("colour", kGold);
    if (e.down()) colour = lighten(colour, 0.35f);
    drawGlyph(c, e.text("glyph"), w / 2, h / 2, std::min(w, h) * e.number("scale", 0.9f), colour);
});

// A soft dark ellipse: a figure's shadow, the mark of an empty seat.
const RegisterStyle shadowStyle("shadow", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Color colour = e.colour("colour", rgb(0, 0, 0, 150));
    for (int i = 0; i < 6; ++i) {
        const float k = 1.0f - float(i) * 0.14f;
        c.fill(ellipse(w / 2, h / 2, w / 2 * k - 1, h / 2 * k - 1), withAlpha(colour, colour.a * 0.28f), 1, 2);
    }
});

// A rounded plate: a rim and a gradient face, for names, levels and labels. "palette" colours it,
// "caption" bakes a word; "gloss": false leaves out the sheen, under a text whose colour is dark or
// strongly saturated (a red number).
const RegisterStyle plate("plate", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    Palette p = palette(e.text("palette", "dark"));
    if (e.down()) {
        p.top = lighten(p.top, 0.18f);
        p.bottom = lighten(p.bottom, 0.12f);
        p.border = rgb(255, 250, 210);
    }
    const float r = h * e.number("round", 0.5f);
    const float rim = std::max(2.0f, std::min(5.0f, h * 0.09f));
    if (e.flag("shadow", true)) c.fill(rrect(1, 3, w - 2, h - 3, r), rgb(0, 0, 0, 80));
    glossyPanel(c, 1, 1, w - 2, h - 4, r, p.top, p.bottom, p.border, rim, e.number("alpha", 1), e.flag("gloss", true));
    if (e.has("caption")) drawCaption(c, e.text("caption"), {h * 0.3f, 2, w - h * 0.3f, h - 4}, int(h * 0.5f));
});

// An item slot: a carved wooden square with a dark recess; "selected" draws only a glowing gold
// selection frame with an open middle.
const RegisterStyle slot("slot", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(w, h) * 0.14f;
    if (e.flag("selection") || e.state == State::Selected) {
        const Shape frame = subtract(rrect(2, 2, w - 4, h - 4, r), rrect(w * 0.1f, h * 0.1f, w * 0.8f, h * 0.8f, r * 0.6f));
        c.glow(frame, rgb(255, 236, 120, 200), w * 0.06f);
        c.fill(frame, vertical(rgb(255, 250, 200), rgb(240, 170, 40), 0, h));
        c.fill(outline(rrect(w * 0.1f, h * 0.1f, w * 0.8f, h * 0.8f, r * 0.6f), 2), rgb(120, 60, 10));
        for (const auto& [x, y] : std::vector<Point>{{0.1f, 0.1f}, {0.9f, 0.1f}, {0.1f, 0.9f}, {0.9f, 0.9f}})
            c.fill(star(w * x, h * y, w * 0.08f, w * 0.03f, 4, 0), rgb(255, 255, 230));
        return;
    }
    c.fill(rrect(1, 3, w - 2, h - 3, r), rgb(0, 0, 0, 100));
    c.fill(rrect(1, 1, w - 2, h - 3, r), vertical(rgb(168, 116, 64), rgb(100, 62, 30), 0, h));
    c.fill(outline(rrect(3, 3, w - 6, h - 7, r * 0.85f), 1.5f), rgb(230, 190, 120, 160));
    const float inset = w * 0.1f;
    c.fill(rrect(inset, inset, w - 2 * inset, h - 2 * inset - 2, r * 0.6f), vertical(rgb(40, 28, 22), rgb(74, 52, 36), inset, h - inset));
    c.fill(rrect(inset + 2, inset + 1, w - 2 * inset - 4, h * 0.06f, 2), rgb(0, 0, 0, 90));
    for (const auto& [x, y] : std::vector<Point>{{0.05f, 0.05f}, {0.95f, 0.05f}, {0.05f, 0.93f}, {0.95f, 0.93f}})
        c.fill(circle(w * x, h * y, w * 0.025f), rgb(250, 220, 140));
});

// The turning ring behind the avatar menu: a dark glass disc, a gold ring with runes.
const RegisterStyle menuRing("menu_ring", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    c.fill(circle(r, r, r * 0.78f), radial(rgb(40, 30, 60, 150), rgb(20, 14, 30, 60), r, r, r * 0.8f));
    c.glow(ring(r, r, r * 0.72f, r * 0.05f), rgb(255, 220, 120, 120), r * 0.1f);
    c.fill(ring(r, r, r * 0.72f, r * 0.06f), vertical(rgb(255, 240, 160), rgb(200, 130, 30), 0, s));
    c.fill(ring(r, r, r * 0.6f, r * 0.02f), rgb(255, 230, 150, 200));
    for (int i = 0; i < 24; ++i) {
        const float a = float(i) * kPi / 12;
        const float rr = i % 2 == 0 ? r * 0.66f : r * 0.645f;
        c.fill(circle(r + std::cos(a) * rr, r + std::sin(a) * rr, r * (i % 2 == 0 ? 0.022f : 0.012f)), rgb(255, 250, 220));
    }
    for (int i = 0; i < 4; ++i) {
        const float a = float(i) * kPi / 2 + kPi / 4;
        c.fill(star(r + std::cos(a) * r * 0.72f, r + std::sin(a) * r * 0.72f, r * 0.08f, r * 0.03f, 4, a), rgb(255, 250, 210));
    }
});

// The picture shown where a downloaded one is missing: a slate tile with a gold question mark.
const RegisterStyle unknown("unknown", [](Canvas& c, const Entry& e) {
    const float s = float(c.width());
    glossyPanel(c, s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f, s * 0.18f, rgb(92, 104, 130), rgb(44, 52, 72), kGold, s * 0.045f);
    drawGlyph(c, "help", s / 2, s / 2, s * 0.58f, kGold);
});

}  // namespace
}  // namespace artgen
