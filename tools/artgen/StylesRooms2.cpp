// Pieces of the room screens: the quick-play panels, room cards, thumbnail frames, lamps,
// scroll tracks, input bars, money plates and fields, seat buttons, the centre button and the
// waiting room's ground.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace artgen {
namespace {

using namespace house;

// The quick-play pop-up's picture: a frame with two illustrated choices side by side (the
// words under them are drawn by the game).
const RegisterStyle choicePanels("choice_panels", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height()), k = 2;
    c.fill(rrect(0, 6, w, h - 6, 30), rgb(0, 0, 0, 110));
    glossyPanel(c, 2, 2, w - 4, h - 10, 28, rgb(96, 62, 40), rgb(54, 32, 20), kGold, 6);
    struct Choice {
        float x;
        Color top, bottom;
        std::string glyph, second;
    };
    for (const Choice& choice : {Choice{3 * k, rgb(220, 90, 60), rgb(120, 30, 30), "lightning", "staff"},
                                 Choice{210 * k, rgb(70, 130, 220), rgb(30, 50, 120), "door", "search"}}) {
        const float px = choice.x, py = 40 * k, pw = 190 * k, ph = 200 * k;
        glossyPanel(c, px, py, pw, ph, 16 * k, choice.top, choice.bottom, rgb(255, 236, 170), 3 * k);
        c.fill(circle(px + pw / 2, py + ph * 0.42f, pw * 0.3f), radial(rgb(255, 255, 220, 120), rgb(255, 255, 220, 0), px + pw / 2, py + ph * 0.42f, pw * 0.34f));
        drawGlyph(c, choice.glyph, px + pw / 2, py + ph * 0.42f, pw * 0.46f, rgb(255, 250, 230));
        drawGlyph(c, choice.second, px + pw * 0.7f, py + ph * 0.58f, pw * 0.22f, rgb(255, 230, 150));
        c.fill(rrect(px + 10 * k, py + ph - 34 * k, pw - 20 * k, 26 * k, 12 * k), rgb(0, 0, 0, 90));  // under the word
    }
});

// A glowing gold frame laid over a picture while it is pressed.
const RegisterStyle highlight("highlight", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = e.number("radius", 32);
    c.fill(rrect(4, 4, w - 8, h - 8, r), rgb(255, 240, 170, 30));
    c.glow(outline(rrect(8, 8, w - 16, h - 16, r), 6), rgb(255, 226, 120, 220), 6);
    c.fill(outline(rrect(8, 8, w - 16, h - 16, r), 5), rgb(255, 246, 200));
});

// A room card: a tall parchment card with a header band, a recess for the map thumbnail and a
// footer for the seat lamps.
const RegisterStyle roomCard("room_card", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height()), k = 2;
    const bool pressed = e.down();
    c.fill(rrect(2, 8, w - 4, h - 8, 18 * k), rgb(0, 0, 0, 100));
    glossyPanel(c, 2, 2, w - 4, h - 10, 16 * k, pressed ? rgb(255, 248, 220) : kPaperTop, pressed ? rgb(246, 214, 150) : kPaperBottom,
                pressed ? kGold : kBrown, 4 * k);
    c.fill(rrect(8 * k, 8 * k, w - 16 * k, 22 * k, 8 * k), vertical(rgb(150, 60, 40), rgb(100, 34, 22), 8 * k, 30 * k));
    // The middle band under the table's number; "band" is its opacity.
    c.fill(rrect(8 * k, 112 * k, w - 16 * k, 28 * k, 8 * k), rgb(110, 70, 34, int(e.number("band", 60))));
    c.fill(rrect(8 * k, h - 26 * k, w - 16 * k, 18 * k, 8 * k), rgb(60, 34, 20, 180));
    if (pressed) c.glow(outline(rrect(6, 6, w - 16, h - 18, 16 * k), 4), rgb(255, 226, 120, 200), 10);
});

// The frame round a map thumbnail: gold while the room waits, red while it fights.
const RegisterStyle thumbFrame("thumb_frame", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const bool full = e.flag("full");
    const Color rim = full ? rgb(210, 60, 50) : kGold;
    const Shape outer = rrect(2, 2, w - 4, h - 4, 16), inner = rrect(12, 12, w - 24, h - 24, 10);
    c.fill(subtract(outer, inner), vertical(lighten(rim, 0.2f), darken(rim, 0.35f), 0, h));
    c.fill(outline(inner, 2.5f), rgb(60, 34, 16));
    c.fill(outline(outer, 2), rgb(60, 34, 16));
    for (const auto& [x, y] : std::vector<Point>{{7, 7}, {w - 7, 7}, {7, h - 7}, {w - 7, h - 7}}) c.fill(circle(x, y, 4), rgb(255, 250, 220));
});

// A round lamp: green or red glass with a glow.
const RegisterStyle lamp("lamp", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const Color colour = e.colour("colour", rgb(80, 220, 80));
    c.glow(circle(r, r, r * 0.55f), withAlpha(colour, 0.6f), r * 0.4f);
    c.fill(circle(r, r, r * 0.62f), rgb(40, 30, 24));
    c.fill(circle(r, r, r * 0.52f), radial(lighten(colour, 0.55f), darken(colour, 0.3f), r * 0.8f, r * 0.75f, r * 0.6f));
    c.fill(circle(r * 0.82f, r * 0.78f, r * 0.14f), rgb(255, 255, 255, 200));
});

// A scroll bar: "track" a thin groove along the picture, otherwise the knob.
const RegisterStyle scrollPiece("scroll_piece", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(w, h) / 2;
    if (e.flag("track")) {
        c.fill(rrect(0, 0, w, h, r), rgb(40, 24, 14, 200));
        c.fill(rrect(1, 1, w - 2, h - 2, r - 1), vertical(rgb(60, 40, 26), rgb(90, 64, 42), 0, h));
        return;
    }
    c.fill(rrect(0, 0, w, h, r), rgb(70, 40, 14));
    c.fill(rrect(1.5f, 1.5f, w - 3, h - 3, r - 1.5f), w > h ? vertical(rgb(255, 240, 170), rgb(210, 150, 40), 0, h)
                                                          : horizontal(rgb(255, 240, 170), rgb(210, 150, 40), 0, w));
});

// A long dark bar for typing in, with a light rim; nothing inside it, where the typed text runs
// from end to end.
const RegisterStyle inputBar("input_bar", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(rrect(0, 0, w, h, h / 2), rgb(150, 110, 60));
    c.fill(rrect(4, 4, w - 8, h - 8, h / 2 - 4), vertical(rgb(34, 22, 14), rgb(66, 44, 28), 4, h - 4));
    c.fill(rrect(h * 0.4f, 6, w - h * 0.8f, std::max(2.0f, h * 0.08f), 2), rgb(0, 0, 0, 70));
});

// A danger sign: a red and gold triangle with an exclamation mark.
const RegisterStyle warning("warning", [](Canvas& c, const Entry& e) {
    const float s = float(c.width());
    const Shape sign = polygon({{s / 2, s * 0.06f}, {s * 0.96f, s * 0.9f}, {s * 0.04f, s * 0.9f}});
    c.glow(sign, rgb(255, 80, 40, 160), s * 0.06f);
    c.fill(grow(sign, s * 0.03f), rgb(60, 20, 10));
    c.fill(sign, vertical(rgb(255, 110, 80), rgb(170, 20, 20), 0, s));
    c.fill(outline(grow(sign, -s * 0.07f), s * 0.03f), kGold);
    drawGlyph(c, "exclaim", s / 2, s * 0.6f, s * 0.42f, rgb(255, 246, 210));
});

// A carved plate for the room's map name; the second frame of its glow is lit.
const RegisterStyle mapPlate("map_plate", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const bool lit = e.flag("lit");
    if (lit) c.glow(rrect(6, 6, w - 12, h - 12, h * 0.4f), rgb(255, 226, 120, 200), h * 0.12f);
    glossyPanel(c, 4, 4, w - 8, h - 10, h * 0.4f, rgb(34, 56, 80), rgb(14, 24, 42), lit ? rgb(255, 250, 210) : kGold, 4);
    drawGlyph(c, "map", h * 0.6f, h * 0.46f, h * 0.5f, kGold);
});

// The plate under a waiting player's avatar with his gold and stone.
const RegisterStyle moneyPlate("money_plate", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    glossyPanel(c, 1, 1, w - 2, h - 3, h * 0.22f, rgb(70, 50, 36, 230), rgb(40, 28, 20, 230), kGold, 2.5f);
    c.fill(rrect(6, h / 2 - 1, w - 12, 1.5f, 0), rgb(247, 227, 121, 120));
});

// A field for an amount, with its currency drawn at its left (or, with "side": "right", at its
// right end); "rim" colours its border.
const RegisterStyle amountField("amount_field", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(rrect(0, 0, w, h, h * 0.3f), e.colour("rim", rgb(150, 110, 60)));
    c.fill(rrect(3, 3, w - 6, h - 6, h * 0.3f - 3), vertical(rgb(30, 20, 14), rgb(60, 40, 26), 3, h - 3));
    const float x = e.text("side", "left") == "right" ? w - h * 0.55f : h * 0.55f;
    if (e.has("illustration")) drawIllustration(c, e.text("illustration"), x, h / 2, h * 0.8f);
});

// The room settings' seat button: a plate with two or four little people.
const RegisterStyle seats("seats", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const int n = int(e.number("seats", 2));
    glossyPanel(c, 1, 1, w - 2, h - 4, h * 0.3f, rgb(122, 74, 40), rgb(70, 38, 20), kGold, 3);
    const float step = w * 0.8f / float(n);
    for (int i = 0; i < n; ++i) {
        const Color colour = n == 2 || i < n / 2 ? rgb(120, 200, 255) : rgb(255, 150, 120);
        drawGlyph(c, "person", w * 0.1f + step * (float(i) + 0.5f), h * 0.48f, std::min(step * 1.1f, h * 0.7f), colour);
    }
});

// The waiting room's centre button: a round emblem whose rim glows (its second frame brighter).
const RegisterStyle centreButton("centre_button", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(w, h) * 0.46f;
    const bool lit = e.state == State::Pressed || e.flag("lit");
    c.glow(circle(w / 2, h / 2, r * 0.9f), lit ? rgb(255, 230, 120, 230) : rgb(255, 200, 90, 120), r * (lit ? 0.22f : 0.14f));
    c.fill(circle(w / 2, h / 2 + 3, r), rgb(0, 0, 0, 90));
    c.fill(circle(w / 2, h / 2, r), kGold);
    c.fill(circle(w / 2, h / 2, r * 0.9f), vertical(lit ? rgb(250, 120, 80) : rgb(210, 80, 50), rgb(110, 24, 16), h / 2 - r, h / 2 + r));
    c.fill(ring(w / 2, h / 2, r * 0.78f, r * 0.03f), withAlpha(kGold, 0.7f));
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4;
        c.fill(star(w / 2 + std::cos(a) * r * 0.9f, h / 2 + std::sin(a) * r * 0.9f, r * 0.08f, r * 0.03f, 4, a), rgb(255, 250, 220));
    }
    c.fill(intersect(circle(w / 2, h / 2, r * 0.86f), halfPlane(w / 2 + 1, h / 2 - r * 0.1f, w / 2 - 1, h / 2 - r * 0.1f)), rgb(255, 255, 255, 50));
});

// A red velvet curtain hanging down one side, its folds catching the light.
const RegisterStyle curtain("curtain", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Color cloth = e.colour("colour", rgb(170, 30, 40));
    c.fill(rrect(0, 0, w, h, 0), Paint([=](float x, float, float) {
               const float fold = 0.5f + 0.5f * std::cos(x / w * 3 * 2 * kPi);
               return mix(darken(cloth, 0.45f), lighten(cloth, 0.15f), fold);
           }));
    c.fill(rrect(0, 0, w, h * 0.05f, 0), vertical(rgb(255, 230, 140), rgb(190, 130, 40), 0, h * 0.05f));
    c.fill(rrect(0, h * 0.62f, w, h * 0.03f, h * 0.01f), kGold);
    c.fill(circle(w / 2, h * 0.68f, w * 0.14f), kGold);
});

// The waiting room's top bar: dark carved wood with a gold trim and rivets.
const RegisterStyle topBar("top_bar", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(rrect(0, 0, w, h * 0.86f, 0), vertical(rgb(92, 60, 40, 245), rgb(50, 30, 20, 245), 0, h * 0.86f));
    for (int i = 0; i < 12; ++i) c.fill(rrect(0, h * 0.07f * float(i), w, 1.2f, 0), rgb(0, 0, 0, 30));
    c.fill(rrect(0, h * 0.8f, w, h * 0.1f, 0), vertical(rgb(255, 236, 150), rgb(190, 120, 30), h * 0.8f, h * 0.9f));
    c.fill(rrect(0, h * 0.9f, w, h * 0.1f, 0), vertical(rgb(0, 0, 0, 110), rgb(0, 0, 0, 0), h * 0.9f, h));
    for (int i = 0; i < 16; ++i) c.fill(circle(w * (float(i) + 0.5f) / 16, h * 0.85f, h * 0.03f), rgb(120, 70, 20));
});

// A gold filigree ornament, symmetric about its middle.
const RegisterStyle ornament("ornament", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    std::vector<Shape> parts;
    for (const float side : {-1.0f, 1.0f}) {
        std::vector<Point> curl;
        for (int i = 0; i <= 14; ++i) {
            const float t = float(i) / 14, a = t * 4.2f;
            curl.emplace_back(w / 2 + side * (w * 0.05f + t * w * 0.36f + std::sin(a) * w * 0.04f), h * 0.52f - std::sin(t * kPi) * h * 0.22f);
        }
        parts.push_back(stroke(curl, h * 0.1f, 3));
        parts.push_back(circle(w / 2 + side * w * 0.44f, h * 0.5f, h * 0.1f));
    }
    parts.push_back(polygon({{w / 2, h * 0.08f}, {w * 0.58f, h * 0.5f}, {w / 2, h * 0.92f}, {w * 0.42f, h * 0.5f}}));
    const Shape all = uniteAll(parts);
    c.fill(grow(all, 2), rgb(70, 40, 10));
    c.fill(all, vertical(rgb(255, 244, 180), rgb(210, 140, 40), 0, h));
    c.fill(circle(w / 2, h / 2, h * 0.12f), rgb(200, 40, 40));
});

// The ground the waiting room's figures stand on, over the map behind the table: a gently
// rolling turf edge over packed earth, transparent above it. The left and the right half each
// have their colour (the two teams' camps), blended in the middle; pebbles and tufts are strewn
// over it, the same on every run ("seed"). With "cracks" the ground is split by dark cracks.
const RegisterStyle ground("ground", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Color left = e.colour("left", rgb(92, 112, 58)), right = e.colour("right", rgb(212, 184, 128));
    const Color edge = e.colour("edge", rgb(96, 156, 62));
    Random rnd(unsigned(e.number("seed", 5)));
    const float line = h * 0.22f;
    std::vector<Point> top;
    for (int i = 0; i <= 48; ++i) {
        const float x = w * float(i) / 48;
        top.emplace_back(x, line + std::sin(x / w * kPi * 3) * h * 0.035f + rnd.range(-1, 1) * h * 0.012f);
    }
    std::vector<Point> outline = top;
    outline.emplace_back(w, h);
    outline.emplace_back(0, h);
    const Shape earth = polygon(outline);
    c.fill(earth, Paint([=](float x, float y, float) {
        const float t = std::clamp((x / w - 0.42f) / 0.16f, 0.0f, 1.0f);
        const Color base = mix(left, right, t * t * (3 - 2 * t));
        return mix(lighten(base, 0.08f), darken(base, 0.3f), std::clamp((y - line) / (h - line), 0.0f, 1.0f));
    }));
    // Strata and pebbles.
    for (int i = 0; i < 3; ++i) {
        const float y = line + (h - line) * (0.35f + 0.2f * float(i));
        c.fill(rrect(0, y, w, std::max(1.0f, h * 0.01f), 0), rgb(0, 0, 0, 28));
    }
    for (int i = 0; i < 46; ++i) {
        const float x = rnd.range(0, w), y = rnd.range(line + h * 0.12f, h * 0.96f), r = rnd.range(0.012f, 0.03f) * h;
        c.fill(ellipse(x, y, r * 1.4f, r), rgb(60, 44, 30, 110));
        c.fill(ellipse(x - r * 0.3f, y - r * 0.3f, r * 0.6f, r * 0.4f), rgb(255, 250, 230, 70));
    }
    if (e.flag("cracks")) {
        for (int i = 0; i < 7; ++i) {
            float x = rnd.range(0.05f, 0.95f) * w, y = line + h * 0.1f;
            for (int k = 0; k < 4; ++k) {
                const float nx = x + rnd.range(-1, 1) * h * 0.1f, ny = y + h * 0.15f;
                c.fill(capsule(x, y, nx, ny, h * 0.012f * float(4 - k) / 4 + 0.5f), rgb(40, 30, 26, 170));
                x = nx;
                y = ny;
            }
        }
    }
    // The turf along the edge, with tufts standing up from it.
    c.fill(stroke(top, h * 0.07f, 2), vertical(lighten(edge, 0.2f), darken(edge, 0.25f), line - h * 0.04f, line + h * 0.04f));
    for (std::size_t i = 1; i + 1 < top.size(); i += 2) {
        const auto [x, y] = top[i];
        const float s = h * rnd.range(0.05f, 0.09f);
        c.fill(polygon({{x - s * 0.5f, y}, {x - s * 0.1f, y - s}, {x + s * 0.1f, y - s * 0.2f}, {x + s * 0.35f, y - s * 0.8f},
                        {x + s * 0.55f, y}}),
               darken(edge, 0.1f));
    }
});

}  // namespace
}  // namespace artgen
