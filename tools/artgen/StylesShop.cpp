// Pieces of the shop, the workshop and the market: the workshop's stations, its chain and
// turning gear, shelves, rolled papers and the currency panels of the exchange.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

using namespace house;

// A workshop station: a round stone dais with its tool or thing standing on it in a glow.
const RegisterStyle station("station", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Color glow = e.colour("glow", rgb(255, 220, 120));
    c.fill(ellipse(w / 2, h * 0.86f, w * 0.46f, h * 0.12f), rgb(0, 0, 0, 90));
    c.fill(ellipse(w / 2, h * 0.8f, w * 0.44f, h * 0.14f), vertical(rgb(150, 140, 130), rgb(90, 80, 74), h * 0.66f, h * 0.94f));
    c.fill(ellipse(w / 2, h * 0.76f, w * 0.44f, h * 0.12f), vertical(rgb(210, 200, 186), rgb(160, 150, 140), h * 0.64f, h * 0.88f));
    c.fill(outline(ellipse(w / 2, h * 0.76f, w * 0.36f, h * 0.09f), 2), withAlpha(kGold, 0.7f));
    c.fill(ellipse(w / 2, h * 0.45f, w * 0.34f, h * 0.34f), radial(withAlpha(glow, 0.6f), withAlpha(glow, 0), w / 2, h * 0.45f, w * 0.34f));
    const float size = std::min(w, h) * 0.62f;
    if (e.has("illustration")) drawIllustration(c, e.text("illustration"), w / 2, h * 0.44f, size);
    else drawGlyph(c, e.text("glyph", "hammer"), w / 2, h * 0.44f, size, e.colour("colour", kGold));
});

// A hanging chain of iron links.
const RegisterStyle chain("chain", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float link = w * 0.9f;
    for (float y = 0; y < h; y += link * 0.62f) {
        const bool across = int(y / (link * 0.62f)) % 2 == 1;
        const Shape shape = across ? rrect(w * 0.4f, y, w * 0.2f, link * 0.9f, w * 0.1f)
                                   : subtract(rrect(w * 0.12f, y, w * 0.76f, link * 0.9f, w * 0.36f), rrect(w * 0.3f, y + link * 0.2f, w * 0.4f, link * 0.5f, w * 0.2f));
        c.fill(grow(shape, 1.5f), rgb(30, 30, 36));
        c.fill(shape, horizontal(rgb(190, 194, 206), rgb(100, 104, 120), 0, w));
    }
});

// A large brass gear (it turns behind the workshop).
const RegisterStyle bigGear("big_gear", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const Shape gear = glyphShape("gear", r, r, s * 1.14f);
    c.fill(grow(gear, 3), rgb(60, 36, 14, 200));
    c.fill(gear, radial(rgb(250, 220, 140, 230), rgb(170, 110, 40, 230), r * 0.8f, r * 0.7f, r));
    c.fill(ring(r, r, r * 0.26f, r * 0.05f), rgb(120, 70, 20, 200));
});

// A wooden plank (items stand on it in the workshop's grid).
const RegisterStyle plank("plank", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(rrect(0, h * 0.2f, w, h * 0.8f, h * 0.2f), rgb(0, 0, 0, 80));
    c.fill(rrect(0, 0, w, h * 0.75f, h * 0.2f), vertical(rgb(190, 130, 70), rgb(120, 76, 40), 0, h * 0.75f));
    c.fill(rrect(2, 2, w - 4, h * 0.14f, 2), rgb(255, 220, 160, 140));
    for (const float x : {0.08f, 0.92f}) c.fill(circle(w * x, h * 0.38f, h * 0.1f), kGold);
});

// A gilded knob capping one end of a paper's roller, centred at (cx, cy): a turned gold collar
// against the roll, a domed gold cap with a dark rim and a ring, and a red jewel at its middle.
void rollerEnd(Canvas& c, float cx, float cy, float roll) {
    const float r = roll * 0.96f, rim = std::max(1.5f, r * 0.1f);
    const float inward = cx < float(c.width()) / 2 ? 1.0f : -1.0f;  // towards the roll's middle
    const float collarX = cx + inward * r * 0.92f;
    c.fill(rrect(collarX - r * 0.22f, cy - r * 0.78f, r * 0.44f, r * 1.56f, r * 0.16f), rgb(70, 40, 10));
    c.fill(rrect(collarX - r * 0.16f, cy - r * 0.7f, r * 0.32f, r * 1.4f, r * 0.12f),
           vertical(rgb(255, 236, 150), rgb(180, 110, 30), cy - r * 0.7f, cy + r * 0.7f));
    c.fill(circle(cx, cy + r * 0.08f, r), rgb(0, 0, 0, 80));
    c.fill(circle(cx, cy, r), rgb(70, 40, 10));
    c.fill(circle(cx, cy, r - rim), vertical(rgb(255, 244, 180), rgb(210, 140, 40), cy - r, cy + r));
    c.fill(ring(cx, cy, r * 0.62f, std::max(1.0f, r * 0.08f)), rgb(150, 90, 20));
    c.fill(circle(cx, cy, r * 0.34f), rgb(70, 20, 10));
    c.fill(circle(cx, cy, r * 0.34f - rim * 0.7f), radial(rgb(240, 96, 80), rgb(150, 24, 20), cx - r * 0.08f, cy - r * 0.08f, r * 0.3f));
    c.fill(circle(cx - r * 0.1f, cy - r * 0.12f, r * 0.09f), rgb(255, 255, 255, 170));
    c.fill(intersect(circle(cx, cy, r - rim * 1.8f), halfPlane(cx + 1, cy - r * 0.2f, cx - 1, cy - r * 0.2f)),
           rgb(255, 255, 255, 50));
}

// A rolled paper: a parchment with a rolled end above and below, each end of its rollers capped
// with a gilded knob.
const RegisterStyle scrollPaper("scroll_paper", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float roll = h * 0.06f;
    c.fill(rrect(w * 0.06f, roll, w * 0.88f, h - 2 * roll, 6), rgb(0, 0, 0, 70));
    c.fill(rrect(w * 0.05f, roll * 0.8f, w * 0.9f, h - 2 * roll, 4), vertical(kPaperTop, kPaperBottom, 0, h));
    for (const float y : {roll, h - roll}) {
        c.fill(rrect(0, y - roll, w, roll * 2, roll), vertical(rgb(240, 220, 170), rgb(170, 130, 80), y - roll, y + roll));
        c.fill(rrect(0, y - roll, w, roll * 2, roll), Paint([=](float x, float, float) {
                   return rgb(100, 60, 30, int(60 + 60 * std::fabs(std::sin(x / w * kPi * 6))));
               }),
               0.35f);
        for (const float x : {roll, w - roll}) rollerEnd(c, x, y, roll);
    }
});

// A currency's panel of the exchange: the coin or stone large at its left, a field to its right.
const RegisterStyle moneyPanel("money_panel", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    glossyPanel(c, 2, 2, w - 4, h - 6, h * 0.2f, rgb(96, 62, 40), rgb(54, 32, 20), kGold, 4);
    drawIllustration(c, e.text("illustration"), h * 0.55f, h * 0.48f, h * 0.76f);
    c.fill(rrect(h * 1.1f, h * 0.28f, w - h * 1.3f, h * 0.4f, h * 0.12f), vertical(rgb(30, 20, 14), rgb(60, 40, 26), 0, h));
});

}  // namespace
}  // namespace artgen
