// Interiors: the halls behind the bag, the shop, the workshop and the flea market. A hall is
// drawn symmetric about its middle; with "half" only its left half is kept (the game shows it
// twice, the second time mirrored).

#include "Manifest.h"
#include "Style.h"

#include <cmath>

namespace artgen {
namespace {

using namespace house;

// cx is the window's middle and top the crown of its arch. A half circle of radius w / 2 sits on
// the straight part, so h must exceed w / 2. The dark grown shape goes down first, and the sky
// then leaves only its rim showing.
void archedWindow(Canvas& c, float cx, float top, float w, float h, Color sky) {
    const Shape frame = unite(rrect(cx - w / 2, top + w / 2, w, h - w / 2, 0), circle(cx, top + w / 2, w / 2));
    c.fill(grow(frame, w * 0.09f), rgb(60, 44, 34));
    c.fill(frame, vertical(sky, lighten(sky, 0.25f), top, top + h));
    c.fill(circle(cx + w * 0.18f, top + h * 0.3f, w * 0.12f), rgb(255, 248, 220));
    c.fill(unite(rrect(cx - w * 0.03f, top, w * 0.06f, h, 0), rrect(cx - w / 2, top + h * 0.55f, w, w * 0.06f, 0)), rgb(60, 44, 34));
    c.fill(rrect(cx - w * 0.62f, top + h, w * 1.24f, w * 0.14f, w * 0.04f), rgb(110, 80, 60));
}

// y is where the handle meets the flame: the handle hangs to 0.4 s below it, the flame rises about
// 1.3 s above. The glow comes first so that it stays behind both.
void torch(Canvas& c, float x, float y, float s) {
    c.glow(circle(x, y - s * 0.9f, s * 0.4f), rgb(255, 190, 80, 150), s * 2.2f);
    c.fill(rrect(x - s * 0.12f, y - s * 0.5f, s * 0.24f, s * 0.9f, s * 0.05f), rgb(90, 60, 40));
    c.fill(ellipse(x, y - s * 0.9f, s * 0.22f, s * 0.38f), vertical(rgb(255, 250, 180), rgb(255, 120, 30), y - s * 1.3f, y - s * 0.5f));
}

// y is the top of the board, and things stand upwards from it. The fixed seed repeats the same row
// on every run; adding or reordering a draw from rnd changes the things after it.
void shelfWithThings(Canvas& c, float x, float y, float w, float s, unsigned seed) {
    c.fill(rrect(x, y, w, s * 0.12f, s * 0.03f), rgb(120, 80, 50));
    Random rnd(seed);
    // Stopping 0.2 s short of the end leaves room for the widest thing, so a book begun here still
    // ends on the board.
    for (float bx = x + s * 0.1f; bx < x + w - s * 0.2f;) {
        const float bw = rnd.range(0.12f, 0.2f) * s, bh = rnd.range(0.35f, 0.55f) * s;
        const Color colours[4] = {rgb(170, 60, 50), rgb(60, 100, 170), rgb(80, 140, 70), rgb(190, 150, 60)};
        if (rnd.uniform() < 0.3f) {  // a bottle
            c.fill(circle(bx + bw / 2, y - bh * 0.35f, bw * 0.7f), withAlpha(colours[rnd.next() % 4], 0.85f));
            c.fill(rrect(bx + bw * 0.35f, y - bh, bw * 0.3f, bh * 0.5f, 1), rgb(200, 220, 230, 200));
        } else {
            c.fill(rrect(bx, y - bh, bw, bh, 1.5f), colours[rnd.next() % 4]);
            c.fill(rrect(bx + bw * 0.2f, y - bh * 0.8f, bw * 0.6f, bh * 0.08f, 0), rgb(255, 230, 150, 150));
        }
        bx += bw + s * 0.02f;
    }
}

// Painted back to front: wall, fittings, floor, rug, shading. Heights and fittings are sized in s,
// while positions across are shares of w, so a wider hall spreads the same fittings apart.
void drawHall(Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float s = h / 10;  // a unit: a tenth of the height
    const Color wall = e.colour("wall", rgb(120, 92, 76)), floor = e.colour("floor", rgb(150, 100, 60));
    const Color banner = e.colour("banner", rgb(170, 40, 40));
    const float floorTop = h * 0.68f;
    // The gradient ends at the floor line; the last stone course runs past it and is covered by
    // the floor painted later.
    c.fill(everywhere(c.box()), vertical(lighten(wall, 0.08f), darken(wall, 0.2f), 0, floorTop));
    // Stone courses.
    for (int row = 0; row * s * 0.8f < floorTop; ++row) {
        const float y = float(row) * s * 0.8f;
        c.fill(rrect(0, y, w, 2, 0), withAlpha(darken(wall, 0.4f), 0.5f));
        // Odd rows start half a stone in, which staggers the joints.
        for (float x = (row % 2) * s * 0.8f; x < w; x += s * 1.6f) c.fill(rrect(x, y, 2, s * 0.8f, 0), withAlpha(darken(wall, 0.4f), 0.4f));
    }
    // Windows, banners, shelves and torches, placed symmetrically.
    const int windows = int(e.number("windows", 2));
    for (int i = 0; i < windows; ++i) {
        // Each window is centred in its equal share of the width: two stand at 0.25 w and 0.75 w.
        // With zero the loop never runs, so nothing is divided by it.
        const float cx = w * (float(i) + 0.5f) / float(windows);
        archedWindow(c, cx, s * 0.8f, s * 1.6f, s * 2.6f, e.colour("sky", rgb(30, 50, 110)));
    }
    for (const float side : {0.0f, 1.0f}) {
        if (!e.flag("banners", true)) break;  // titles of the screen stand where they would hang
        const float bx = side == 0 ? w * 0.04f : w * 0.96f - s * 1.2f;
        c.fill(polygon({{bx, s * 0.3f}, {bx + s * 1.2f, s * 0.3f}, {bx + s * 1.2f, s * 3.6f}, {bx + s * 0.6f, s * 3.1f}, {bx, s * 3.6f}}), banner);
        c.fill(star(bx + s * 0.6f, s * 1.6f, s * 0.34f, s * 0.14f, 5), kGold);
        c.fill(rrect(bx - s * 0.1f, s * 0.25f, s * 1.4f, s * 0.12f, 2), kGold);
    }
    if (e.flag("shelves", true)) {
        // The boards mirror each other, spanning 0.2 to 0.36 and 0.64 to 0.8 of the width, but
        // each has its own seed.
        shelfWithThings(c, w * 0.2f, s * 4.6f, w * 0.16f, s, 3);
        shelfWithThings(c, w * 0.64f, s * 4.6f, w * 0.16f, s, 9);
    }
    for (const float tx : {w * 0.16f, w * 0.84f}) torch(c, tx, s * 4.0f, s * 0.8f);
    // The floor: planks running towards the middle.
    c.fill(rrect(0, floorTop, w, h - floorTop, 0), vertical(floor, darken(floor, 0.3f), floorTop, h));
    c.fill(rrect(0, floorTop, w, s * 0.15f, 0), darken(wall, 0.45f));
    for (int i = -12; i <= 12; ++i) {
        const float x0 = w / 2 + float(i) * w * 0.045f, x1 = w / 2 + float(i) * w * 0.12f;
        c.fill(capsule(x0, floorTop, x1, h, 0.8f), withAlpha(darken(floor, 0.45f), 0.6f));
    }
    // A rug in the middle.
    if (e.flag("rug", true)) {
        const Shape rug = ellipse(w / 2, h * 0.86f, w * 0.34f, h * 0.09f);
        c.fill(rug, e.colour("rug_colour", rgb(150, 40, 50)));
        c.fill(outline(ellipse(w / 2, h * 0.86f, w * 0.3f, h * 0.07f), s * 0.06f), kGold);
    }
    // A soft darkening towards the edges.
    c.fill(everywhere(c.box()), Paint([=](float x, float y, float) {
               // Squared distance from the middle, with each half side as 1: alpha is 0 at the
               // centre, 89 at the middle of an edge and 178 in a corner.
               const float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
               return rgb(0, 0, 0, int(std::min(1.0f, 0.35f * (dx * dx + dy * dy)) * 255));
           }));
}

const RegisterStyle hall("hall", [](Canvas& c, const Entry& e) {
    if (!e.flag("half")) {
        drawHall(c, e);
        return;
    }
    // Drawn at double width so that the cut falls on the hall's middle, where the mirrored copy
    // joins. An odd window count puts a window across the cut, and its pale disc, right of centre,
    // is cropped away.
    Canvas whole(c.width() * 2, c.height());
    drawHall(whole, e);
    c.draw(whole.cropped(0, 0, c.width(), c.height()), 0, 0);
});

}  // namespace
}  // namespace artgen
