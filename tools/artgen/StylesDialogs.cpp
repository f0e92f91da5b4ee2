// Pieces of dialogs and panels: toggles, words, frames, rays, shelves, cards, veils and the
// element cards of the element choice.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

#include <cmath>
#include <map>

namespace artgen {
namespace {

using namespace house;

struct ElementLook {
    Color light, dark;
    std::string glyph;
};

const ElementLook& elementLook(const std::string& element) {
    static const std::map<std::string, ElementLook> table = {
        {"fire", {rgb(255, 170, 80), rgb(180, 40, 20), "fire"}},     {"water", {rgb(120, 210, 255), rgb(30, 80, 180), "water"}},
        {"poison", {rgb(180, 240, 110), rgb(50, 120, 40), "poison"}}, {"earth", {rgb(230, 180, 110), rgb(120, 70, 30), "earth"}},
        {"wind", {rgb(220, 250, 250), rgb(70, 160, 170), "wind"}},
    };
    const auto found = table.find(element);
    if (found == table.end()) throw std::runtime_error("no element " + element);
    return found->second;
}

// A settings toggle: a switch in its left 60 points and a plate for the caption to its right;
// "on" slides the knob right and lights it green, "flag" puts a language flag in the switch.
const RegisterStyle toggle("toggle", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height()), k = 2;
    const bool on = e.flag("on");
    glossyPanel(c, 1, 1, w - 2, h - 3, h * 0.45f, rgb(80, 56, 38), rgb(46, 30, 20), kGold, 2.5f);
    const float sw = 56 * k, sx = 4 * k, sy = h * 0.18f, sh = h * 0.62f;
    c.fill(rrect(sx, sy, sw - 2 * sx, sh, sh / 2), rgb(20, 12, 8));
    const std::string flag = e.text("flag");
    if (!flag.empty()) {  // a little flag in the switch's place
        const Shape field = rrect(sx + 2, sy + 2, sw - 2 * sx - 4, sh - 4, sh / 2 - 2);
        if (flag == "vn") {
            c.fill(field, vertical(rgb(228, 40, 34), rgb(178, 20, 20), sy, sy + sh));
            c.fill(star((sx + sw - sx) / 2, sy + sh / 2, sh * 0.36f, sh * 0.15f, 5), rgb(255, 222, 0));
        } else {
            const float stripe = (sh - 4) / 7;
            c.fill(field, Paint([=](float, float py, float) { return int((py - sy - 2) / stripe) % 2 == 0 ? rgb(200, 30, 45) : rgb(250, 250, 250); }));
            c.fill(intersect(field, rrect(sx + 2, sy + 2, (sw - 2 * sx) * 0.45f, stripe * 4, 2)), rgb(30, 50, 120));
        }
        return;
    }
    c.fill(rrect(sx + 2, sy + 2, sw - 2 * sx - 4, sh - 4, sh / 2 - 2),
           on ? vertical(rgb(120, 220, 90), rgb(40, 140, 40), sy, sy + sh) : vertical(rgb(110, 90, 80), rgb(70, 56, 48), sy, sy + sh));
    const float kx = on ? sw - sx - sh / 2 : sx + sh / 2, ky = sy + sh / 2;
    c.fill(circle(kx, ky + 1.5f, sh * 0.55f), rgb(0, 0, 0, 90));
    c.fill(circle(kx, ky, sh * 0.55f), kGold);
    c.fill(circle(kx, ky, sh * 0.44f), vertical(rgb(255, 246, 200), rgb(220, 170, 70), ky - sh / 2, ky + sh / 2));
});

// A word in gold letters on nothing (a title drawn as a picture), or on a plate with "plate".
const RegisterStyle word("word", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    if (e.has("plate")) {
        const Palette& p = palette(e.text("plate"));
        glossyPanel(c, 1, 1, w - 2, h - 3, h * 0.4f, p.top, p.bottom, p.border, std::max(2.0f, h * 0.07f));
    }
    TextStyle style;
    style.size = int(h * e.number("text", 0.62f));
    style.top = e.colour("text_top", rgb(255, 246, 190));
    style.bottom = e.colour("text_bottom", rgb(236, 170, 40));
    style.outline = std::max(1, int(h * 0.06f));
    style.outlineColour = e.colour("outline", rgb(60, 22, 8));
    style.shadowDy = std::max(1.0f, h * 0.04f);
    drawText(c, e.text("caption"), w / 2, h * 0.5f, style, Align::Centre, w * 0.9f);
});

// A frame with an open middle, laid over a text area.
const RegisterStyle frame("frame", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = e.number("radius", 14), rim = e.number("rim", 8);
    const Shape outer = rrect(1, 1, w - 2, h - 2, r), inner = rrect(rim, rim, w - 2 * rim, h - 2 * rim, std::max(1.0f, r - rim + 2));
    c.fill(subtract(outer, inner), vertical(e.colour("top", rgb(150, 104, 56)), e.colour("bottom", rgb(100, 64, 32)), 0, h));
    c.fill(outline(inner, 2), kGold);
    c.fill(outline(outer, 1.5f), rgb(60, 34, 16));
});

// Rays of light turning round a centre (a glow behind a button).
const RegisterStyle rays("rays", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const Color colour = e.colour("colour", rgb(255, 230, 120));
    const int count = int(e.number("rays", 12));
    for (int i = 0; i < count; ++i) {
        const float a = float(i) * 2 * kPi / float(count);
        const float spread = kPi / float(count) * 0.55f;
        c.fill(polygon({{r, r}, {r + std::cos(a - spread) * r, r + std::sin(a - spread) * r}, {r + std::cos(a + spread) * r, r + std::sin(a + spread) * r}}),
               radial(withAlpha(colour, 0.8f), withAlpha(colour, 0), r, r, r));
    }
    c.fill(circle(r, r, r * 0.5f), radial(withAlpha(lighten(colour, 0.5f), 0.9f), withAlpha(colour, 0), r, r, r * 0.5f));
});

// A long wooden shelf (a row of gifts stands on it).
const RegisterStyle shelf("shelf", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(rrect(0, h * 0.08f, w, h * 0.84f, h * 0.18f), rgb(0, 0, 0, 70));
    glossyPanel(c, 2, h * 0.06f, w - 4, h * 0.78f, h * 0.16f, rgb(250, 236, 200, 230), rgb(220, 196, 150, 230), kBrown, 4);
    c.fill(rrect(6, h * 0.74f, w - 12, h * 0.14f, 4), vertical(rgb(170, 110, 60), rgb(110, 66, 30), h * 0.74f, h * 0.88f));
    c.fill(rrect(6, h * 0.74f, w - 12, 3, 1), rgb(230, 180, 110));
    for (const float x : {0.03f, 0.97f}) c.fill(circle(w * x + (x < 0.5f ? 4 : -4), h * 0.8f, h * 0.05f), kGold);
});

// A card's back (blue with a gold pattern); pressed brighter, "selected" its face lit in gold.
const RegisterStyle cardBack("card_back", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const bool chosen = e.flag("chosen");
    c.fill(rrect(2, 4, w - 4, h - 4, w * 0.12f), rgb(0, 0, 0, 90));
    if (chosen) {
        // A deep amber face in a bright rim: the gold amount the game writes over it reads.
        c.glow(rrect(4, 4, w - 8, h - 8, w * 0.12f), rgb(255, 230, 120, 200), w * 0.06f);
        glossyPanel(c, 2, 2, w - 4, h - 6, w * 0.12f, rgb(168, 90, 28), rgb(104, 46, 12), rgb(255, 236, 150), 4);
        return;
    }
    Color top = rgb(70, 110, 200), bottom = rgb(30, 50, 120);
    if (e.down()) {
        top = lighten(top, 0.2f);
        bottom = lighten(bottom, 0.2f);
    }
    glossyPanel(c, 2, 2, w - 4, h - 6, w * 0.12f, top, bottom, kGold, 3);
    c.fill(outline(rrect(w * 0.14f, h * 0.1f, w * 0.72f, h * 0.76f, w * 0.08f), 2), withAlpha(kGold, 0.8f));
    c.fill(star(w / 2, h * 0.46f, w * 0.2f, w * 0.08f, 8, 0), withAlpha(kGold, 0.5f));
});

// An element's card: its colours, its symbol large, a rune border.
const RegisterStyle elementCard("element_card", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const ElementLook& look = elementLook(e.text("element"));
    c.fill(rrect(2, 6, w - 4, h - 6, w * 0.16f), rgb(0, 0, 0, 110));
    glossyPanel(c, 2, 2, w - 4, h - 8, w * 0.16f, look.light, look.dark, kGold, 4);
    c.fill(circle(w / 2, h * 0.52f, w * 0.36f), radial(withAlpha(lighten(look.light, 0.5f), 0.9f), withAlpha(look.light, 0), w / 2, h * 0.52f, w * 0.4f));
    drawGlyph(c, look.glyph, w / 2, h * 0.52f, w * 0.62f, rgb(255, 252, 240));
    for (int i = 0; i < 6; ++i) {
        const float y = h * 0.14f + float(i) * h * 0.15f;
        c.fill(star(w * 0.1f, y, w * 0.03f, w * 0.012f, 4, 0), withAlpha(kGold, 0.7f));
        c.fill(star(w * 0.9f, y, w * 0.03f, w * 0.012f, 4, 0), withAlpha(kGold, 0.7f));
    }
});

// The veil over an element card before it is chosen: dark cloth, a silver question mark. The
// cloth ends above the card's name plate (its lowest sixth), so the names read while veiled.
const RegisterStyle veil("veil", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float cloth = h * 0.8f;
    c.fill(rrect(2, 2, w - 4, cloth - 2, w * 0.16f), vertical(rgb(40, 30, 60, 245), rgb(16, 12, 28, 245), 0, cloth));
    for (int i = 1; i < 6; ++i) {
        const float x = w * float(i) / 6;
        c.fill(capsule(x, h * 0.04f, x + w * 0.02f, cloth * 0.94f, w * 0.012f), rgb(255, 255, 255, 18));
    }
    c.fill(outline(rrect(2, 2, w - 4, cloth - 2, w * 0.16f), 3), rgb(150, 130, 190));
    drawGlyph(c, "help", w / 2, h * 0.42f, w * 0.5f, rgb(210, 200, 240));
});

// An alert badge with an exclamation mark; the second frame of the blink is dimmer.
const RegisterStyle alert("alert", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const bool dim = e.flag("dim");
    if (!dim) c.glow(circle(r, r, r * 0.7f), rgb(255, 200, 80, 200), r * 0.28f);
    badge(c, r, r, r * (dim ? 0.78f : 0.86f), palette("red"), dim);
    drawGlyph(c, "exclaim", r, r, s * 0.5f, dim ? rgb(230, 200, 190) : rgb(255, 255, 255));
});

// A translucent dark card laid over a portrait that is not chosen.
const RegisterStyle dim("dim", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(rrect(6, 6, w - 12, h - 12, w * 0.08f), rgb(0, 0, 0, int(e.number("alpha", 120))));
});

// A glowing gold base with arrows that marks the chosen card.
const RegisterStyle pedestal("pedestal", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.glow(ellipse(w / 2, h * 0.5f, w * 0.4f, h * 0.22f), rgb(255, 226, 120, 200), h * 0.3f);
    c.fill(ellipse(w / 2, h * 0.5f, w * 0.42f, h * 0.24f), vertical(rgb(255, 246, 200), rgb(220, 160, 40), h * 0.26f, h * 0.74f));
    c.fill(ellipse(w / 2, h * 0.47f, w * 0.34f, h * 0.14f), rgb(255, 255, 255, 90));
    for (const float side : {-1.0f, 1.0f}) {
        const float x = w / 2 + side * w * 0.47f;
        c.fill(polygon({{x, h * 0.5f}, {x - side * h * 0.3f, h * 0.25f}, {x - side * h * 0.3f, h * 0.75f}}), kGold);
    }
});

}  // namespace
}  // namespace artgen
