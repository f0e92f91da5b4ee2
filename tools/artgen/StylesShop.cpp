// Pieces of the shop, the workshop and the market: the workshop's stations, its chain and
// turning gear, shelves, rolled papers and the currency panels of the exchange.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"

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

// A rolled paper: a parchment with a rolled end above and below.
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
        for (const float x : {roll, w - roll}) c.fill(circle(x, y, roll * 1.1f), rgb(150, 60, 40));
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
