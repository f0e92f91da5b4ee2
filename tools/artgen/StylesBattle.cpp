// The battle's screen pieces: the power bar and its markers (shown at their pixel size), the
// aiming dial, the wind dial, the HUD's buttons, speech bubbles, the tutorial's hand, the turn
// arrow, the tombstone, the ice block, the gate of the boss stage and the result row.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

#include <cmath>

namespace artgen {
namespace {

using namespace house;

// The power bar's layers, all the same size: "frame", "power" (the fill while charging),
// "strength" (the strength left), "marks" (tenths), "limit" (the marker the player drags) and
// "line" (the last shot's power).
const RegisterStyle powerBar("power_bar", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const std::string part = e.text("part");
    const float r = h / 2;
    if (part == "frame") {
        c.fill(rrect(0, 0, w, h, r), rgb(60, 34, 14));
        c.fill(rrect(1, 1, w - 2, h - 2, r - 1), vertical(rgb(250, 220, 120), rgb(170, 110, 30), 0, h));
        c.fill(rrect(3, 3, w - 6, h - 6, r - 3), vertical(rgb(30, 20, 16, 200), rgb(60, 40, 30, 200), 3, h - 3));
    } else if (part == "power") {
        c.fill(rrect(3, 3, w - 6, h - 6, r - 3), horizontal(rgb(255, 230, 80), rgb(240, 40, 20), 3, w - 3));
        c.fill(rrect(5, 4, w - 10, h * 0.3f, 2), rgb(255, 255, 255, 80));
    } else if (part == "strength") {
        c.fill(rrect(3, h * 0.62f, w - 6, h * 0.38f - 3, 2), horizontal(rgb(90, 220, 255), rgb(30, 110, 220), 3, w - 3));
    } else if (part == "marks") {
        for (int i = 1; i < 10; ++i) {
            const float x = w * float(i) / 10;
            c.fill(rrect(x - 0.75f, h * (i == 5 ? 0.15f : 0.3f), 1.5f, h * (i == 5 ? 0.7f : 0.4f), 0), rgb(255, 255, 255, 120));
        }
    } else if (part == "limit") {
        c.fill(rrect(w / 2 - 1, h * 0.2f, 2, h * 0.8f, 0), rgb(255, 255, 255));
        c.fill(polygon({{0, 0}, {w, 0}, {w / 2, h * 0.3f}}), rgb(255, 80, 60));
    } else {
        c.fill(rrect(0, 0, w, h, w / 2), rgb(255, 255, 255, 220));
    }
});

// The aiming dial's ring: a faint circle with the right side's arc (0 to 60 degrees up from
// level) marked in tens; the game mirrors it for the left side.
const RegisterStyle dialRing("dial_ring", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    c.fill(ring(r, r, r * 0.86f, r * 0.02f), rgb(255, 255, 255, 70));
    c.glow(arc(r, r, r * 0.86f, r * 0.05f, -kPi / 3, 0), rgb(255, 220, 120, 120), r * 0.06f);
    c.fill(arc(r, r, r * 0.86f, r * 0.05f, -kPi / 3, 0), vertical(rgb(255, 246, 190), rgb(240, 170, 40), 0, r));
    for (int d = 0; d <= 60; d += 10) {
        const float a = -float(d) * kPi / 180;
        const float inner = d % 30 == 0 ? 0.74f : 0.79f;
        c.fill(capsule(r + std::cos(a) * r * inner, r + std::sin(a) * r * inner, r + std::cos(a) * r * 0.93f, r + std::sin(a) * r * 0.93f,
                       r * (d % 30 == 0 ? 0.018f : 0.012f)),
               rgb(255, 250, 230));
    }
});

// The aiming needle: it turns about its left end and points right.
const RegisterStyle needle("needle", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Shape arrow = unite(capsule(h * 0.5f, h / 2, w - h * 1.4f, h / 2, h * 0.18f), polygon({{w - h * 1.8f, h * 0.08f}, {w, h / 2}, {w - h * 1.8f, h * 0.92f}}));
    c.fill(grow(arrow, 1.5f), rgb(60, 20, 10));
    c.fill(arrow, horizontal(rgb(255, 240, 160), rgb(255, 90, 40), 0, w));
    c.fill(circle(h * 0.5f, h / 2, h * 0.42f), kGold);
});

// The wind's arrow in a ring; the game turns it to the wind's direction.
const RegisterStyle windDial("wind_dial", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    c.fill(circle(r, r, r * 0.96f), rgb(20, 30, 50, 150));
    c.fill(ring(r, r, r * 0.9f, r * 0.08f), vertical(rgb(255, 240, 170), rgb(200, 140, 40), 0, s));
    // A deep cyan: the wind's white number is written over the arrow.
    drawGlyph(c, "arrow_right", r, r, s * 0.7f, rgb(50, 130, 160));
});

// A round speech bubble with a little tail (stretched by the game to the text's size). Its corners'
// "radius" is a share of its smaller side: a bubble stretched much further takes rounder corners
// that reach far into the text's first line, so the tutorial's gives a smaller one.
const RegisterStyle bubble("bubble", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float tail = h * 0.2f;
    const Shape body = unite(rrect(2, 2, w - 4, h - tail - 4, std::min(w, h) * e.number("radius", 0.3f)),
                             polygon({{w * 0.3f, h - tail - 8}, {w * 0.44f, h - tail - 8}, {w * 0.26f, h - 2}}));
    c.fill(grow(body, 2), e.colour("rim", rgb(90, 60, 30)));
    c.fill(body, vertical(e.colour("top", rgb(255, 255, 250)), e.colour("bottom", rgb(236, 228, 210)), 0, h));
});

// The turn arrow over the fighter whose turn it is: a gold arrow pointing down.
const RegisterStyle turnArrow("turn_arrow", [](Canvas& c, const Entry& e) {
    const float s = float(c.width());
    const Shape arrow = polygon({{s * 0.3f, s * 0.08f}, {s * 0.7f, s * 0.08f}, {s * 0.7f, s * 0.45f}, {s * 0.92f, s * 0.45f}, {s * 0.5f, s * 0.92f},
                                 {s * 0.08f, s * 0.45f}, {s * 0.3f, s * 0.45f}});
    c.glow(arrow, rgb(255, 230, 120, 160), s * 0.08f);
    c.fill(grow(arrow, s * 0.03f), rgb(80, 30, 10));
    c.fill(arrow, vertical(rgb(255, 250, 190), rgb(240, 150, 30), 0, s));
});

// A fighter's tombstone (shown while a player is dead).
const RegisterStyle tomb("tomb", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(ellipse(w / 2, h * 0.9f, w * 0.42f, h * 0.08f), rgb(0, 0, 0, 90));
    const Shape stone = unite(rrect(w * 0.18f, h * 0.3f, w * 0.64f, h * 0.6f, w * 0.04f), ellipse(w / 2, h * 0.32f, w * 0.32f, h * 0.24f));
    c.fill(grow(stone, 2), rgb(40, 40, 50));
    c.fill(stone, vertical(rgb(200, 200, 210), rgb(120, 120, 135), 0, h));
    c.fill(unite(rrect(w * 0.46f, h * 0.28f, w * 0.08f, h * 0.36f, 2), rrect(w * 0.34f, h * 0.38f, w * 0.32f, h * 0.07f, 2)), rgb(90, 90, 105));
    c.fill(ellipse(w / 2, h * 0.88f, w * 0.4f, h * 0.06f), rgb(90, 150, 70));
});

// A block of ice round a frozen fighter.
const RegisterStyle ice("ice_block", [](Canvas& c, const Entry& e) {
    const float s = float(c.width());
    const Shape block = polygon({{s * 0.18f, s * 0.1f}, {s * 0.8f, s * 0.06f}, {s * 0.94f, s * 0.5f}, {s * 0.84f, s * 0.94f}, {s * 0.14f, s * 0.92f}, {s * 0.06f, s * 0.48f}});
    c.fill(block, vertical(rgb(220, 250, 255, 170), rgb(120, 200, 255, 150), 0, s));
    c.fill(outline(block, s * 0.025f), rgb(255, 255, 255, 220));
    c.fill(polygon({{s * 0.24f, s * 0.16f}, {s * 0.4f, s * 0.14f}, {s * 0.2f, s * 0.5f}}), rgb(255, 255, 255, 130));
    c.fill(capsule(s * 0.6f, s * 0.3f, s * 0.75f, s * 0.6f, s * 0.012f), rgb(255, 255, 255, 160));
});

// The gate of the boss stage: a stone arch with a swirling portal (it breathes in the battle).
const RegisterStyle bossGate("boss_gate", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Shape arch = subtract(unite(rrect(w * 0.05f, h * 0.3f, w * 0.9f, h * 0.7f, 6), ellipse(w / 2, h * 0.34f, w * 0.45f, h * 0.3f)),
                                unite(rrect(w * 0.22f, h * 0.42f, w * 0.56f, h * 0.6f, 0), ellipse(w / 2, h * 0.42f, w * 0.28f, h * 0.2f)));
    c.fill(grow(arch, 3), rgb(30, 24, 36));
    c.fill(arch, vertical(rgb(150, 140, 170), rgb(80, 72, 96), 0, h));
    const Shape portal = unite(rrect(w * 0.22f, h * 0.42f, w * 0.56f, h * 0.58f, 0), ellipse(w / 2, h * 0.42f, w * 0.28f, h * 0.2f));
    c.fill(portal, radial(rgb(220, 160, 255), rgb(40, 10, 80), w / 2, h * 0.6f, w * 0.4f));
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<Point> spiral;
        for (int i = 0; i <= 10; ++i) {
            const float t = float(i) / 10, a = float(arm) * 2 * kPi / 3 + t * 3.4f;
            spiral.emplace_back(w / 2 + std::cos(a) * w * 0.26f * t, h * 0.62f + std::sin(a) * h * 0.3f * t);
        }
        c.fill(intersect(stroke(spiral, w * 0.035f, 4), portal), rgb(255, 230, 255, 170));
    }
    for (int i = 0; i < 5; ++i) c.fill(star(w * (0.18f + 0.16f * float(i)), h * 0.12f + std::fabs(float(i) - 2) * h * 0.05f, w * 0.04f, w * 0.015f, 4, 0), rgb(220, 180, 255));
});

// A pointing hand (the tutorial's hint); pressed, the finger presses down.
const RegisterStyle hand("hand", [](Canvas& c, const Entry& e) {
    const float s = float(c.width());
    const bool press = e.down();
    const float dy = press ? s * 0.06f : 0;
    const Shape finger = capsule(s * 0.38f, s * 0.1f + dy, s * 0.38f, s * 0.5f + dy, s * 0.08f);
    const Shape palm = rrect(s * 0.3f, s * 0.42f + dy, s * 0.5f, s * 0.42f, s * 0.14f);
    const Shape knuckles = unite(unite(capsule(s * 0.52f, s * 0.42f + dy, s * 0.52f, s * 0.56f + dy, s * 0.07f),
                                       capsule(s * 0.64f, s * 0.44f + dy, s * 0.64f, s * 0.58f + dy, s * 0.07f)),
                                 capsule(s * 0.3f, s * 0.6f + dy, s * 0.2f, s * 0.5f + dy, s * 0.06f));
    const Shape all = uniteAll({finger, palm, knuckles});
    if (press) c.fill(ring(s * 0.38f, s * 0.12f, s * 0.12f, s * 0.03f), rgb(255, 255, 255, 200));
    c.fill(grow(all, s * 0.025f), rgb(80, 50, 30));
    c.fill(all, vertical(rgb(255, 236, 210), rgb(240, 190, 150), 0, s));
    c.fill(rrect(s * 0.3f, s * 0.8f + dy, s * 0.5f, s * 0.12f, s * 0.03f), rgb(60, 110, 200));
});

// A white cross with a glow (the game tints it green for healing).
const RegisterStyle heal("heal", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    c.glow(circle(r, r, s * 0.2f), rgb(255, 255, 255, 180), s * 0.28f);
    c.fill(unite(rrect(r - s * 0.1f, s * 0.18f, s * 0.2f, s * 0.64f, s * 0.05f), rrect(s * 0.18f, r - s * 0.1f, s * 0.64f, s * 0.2f, s * 0.05f)), rgb(255, 255, 255));
});

// The result board's marking of the player's own row: a soft gold band.
const RegisterStyle rowMark("row_mark", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(rrect(2, 2, w - 4, h - 4, h * 0.4f), horizontal(rgb(255, 220, 110, 40), rgb(255, 220, 110, 140), 0, w / 2));
    c.fill(rrect(w / 2, 2, w / 2 - 2, h - 4, h * 0.4f), horizontal(rgb(255, 220, 110, 140), rgb(255, 220, 110, 40), w / 2, w));
    c.fill(outline(rrect(2, 2, w - 4, h - 4, h * 0.4f), 2), rgb(255, 230, 140, 220));
});

}  // namespace
}  // namespace artgen
