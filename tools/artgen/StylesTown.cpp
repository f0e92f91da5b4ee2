// The main menu's town: its background, the six buildings with their pressed look, the chimney
// smoke, the lights, the arena's glowing aura and rune ring, and the gate's portal.
// Buildings are designed in points (the picture is twice that in pixels); the chimneys, lights
// and name plates sit where the menu's layout puts their extras.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

#include <cmath>

namespace artgen {
namespace {

// Each painter here is registered under a style name and draws one picture from an entry's
// settings. Buildings and the town background go through Town, which turns design points into
// pixels and draws shapes with a rim in this shared dark colour, while the effects work straight
// from the canvas size. Drawing is back to front throughout, so the order of calls decides what is
// hidden. The animated effects derive a phase from the frame number and wrap it, so that the last
// frame leads back into the first.
const Color kLine = rgb(40, 28, 26);

// Drawing in points on a picture twice as large.
struct Town {
    // Held by reference, so a Town must not outlive its canvas. The drawing methods can be const
    // because they change the canvas and not the Town.
    Canvas& c;
    // Pixels per point. Town{c} leaves it at 2, so the point 72 lands on pixel 144.
    float k = 2;
    // Serves both axes as well as widths and radii, since the conversion is a plain scale with no
    // offset. Calls made directly on the canvas take pixels, so their coordinates, gradient ends
    // and glow sizes must be passed through this first.
    float x(float v) const { return v * k; }
    Shape rect(float x0, float y0, float w, float h, float r = 0) const { return rrect(x(x0), x(y0), x(w), x(h), x(r)); }
    Shape disc(float cx, float cy, float r) const { return circle(x(cx), x(cy), x(r)); }
    Shape oval(float cx, float cy, float rx, float ry) const { return ellipse(x(cx), x(cy), x(rx), x(ry)); }
    Shape poly(std::initializer_list<Point> pts) const {
        std::vector<Point> out;
        for (const auto& [u, v] : pts) out.emplace_back(x(u), x(v));
        return polygon(out);
    }
    // w is the full thickness, halved for the capsule: 1 point becomes 2 pixels, passed as 1.
    Shape line(float x0, float y0, float x1, float y1, float w) const { return capsule(x(x0), x(y0), x(x1), x(y1), x(w) / 2); }
    // A shape with a dark outline, filled top to bottom.
    void inked(const Shape& s, Color top, Color bottom, float outline = 0.8f) const {
        // The grown copy goes down first and the shape then covers its inside, leaving a rim that
        // lies wholly outside the given size. The default 0.8 points adds 1.6 pixels all round.
        c.fill(grow(s, x(outline)), kLine);
        // Taking the gradient's ends from the shape's own bounds gives the full colour range
        // wherever the shape stands.
        c.fill(s, vertical(top, bottom, s.bounds().y0, s.bounds().y1));
    }
    void inked(const Shape& s, Color colour, float outline = 0.8f) const { inked(s, lighten(colour, 0.1f), darken(colour, 0.12f), outline); }
    // Stone courses across a wall.
    void bricks(const Shape& wall, float y0, float y1, float row, Color mortar) const {
        // The joints are collected and painted as one shape. The callers' mortar is translucent,
        // so painting each line separately would darken the places where they cross.
        std::vector<Shape> lines;
        int n = 0;
        // y is the lower joint of a course, and its uprights reach up one row from there. With y0
        // = 40, y1 = 96 and row = 6 the joints fall at 46, 52 and so on to 94, and the last 2
        // points stay without uprights.
        for (float y = y0 + row; y < y1; y += row, ++n) {
            lines.push_back(rrect(wall.bounds().x0, x(y) - x(0.35f), wall.bounds().width(), x(0.7f), 0));
            // The bounds are in pixels, so they are divided by k to step in points. Bricks are two
            // rows long and odd courses shift by one row: for a wall starting at 12 with row 6,
            // the uprights stand at 12, 24, 36 and then at 18, 30, 42.
            for (float bx = wall.bounds().x0 / k + (n % 2 ? row : 0); bx < wall.bounds().x1 / k; bx += row * 2)
                lines.push_back(rrect(x(bx), x(y - row), x(0.6f), x(row), 0));
        }
        // The lines span the wall's whole bounding box, so they must be cut to the wall. Without
        // this the gate's courses would run across its open arch.
        c.fill(intersect(uniteAll(lines), wall), mortar);
    }
    // An arched window with a warm light.
    void window(float cx, float cy, float w, float h, Color light = rgb(255, 214, 120)) const {
        // The arch is a disc of radius w / 2 whose top touches cy - h / 2, with the rectangle
        // starting at the disc's centre. A 14 by 16 window at (36, 82) has its top at 74, the
        // disc's centre at 81 and its sill at 90. h must be greater than w / 2, or nothing is left
        // for the rectangle.
        const Shape frame = unite(rect(cx - w / 2, cy - h / 2 + w / 2, w, h - w / 2), disc(cx, cy - h / 2 + w / 2, w / 2));
        inked(frame, rgb(90, 60, 40));
        const Shape pane = unite(rect(cx - w / 2 + 1, cy - h / 2 + w / 2, w - 2, h - w / 2 - 1), disc(cx, cy - h / 2 + w / 2, w / 2 - 1));
        c.fill(pane, vertical(lighten(light, 0.4f), light, x(cy - h / 2), x(cy + h / 2)));
        // The glazing bars come after the pane because they lie over its light.
        c.fill(unite(rect(cx - 0.4f, cy - h / 2, 0.8f, h), rect(cx - w / 2, cy, w, 0.8f)), rgb(90, 60, 40));
    }
    // (px, py) is the foot of the pole. y grows downwards, so the top is at py - h: flag(22, 66,
    // 16) runs from 66 up to 50 and its pennant points right, to x = 31.6.
    void flag(float px, float py, float h, Color colour) const {
        c.fill(line(px, py, px, py - h, 1.0f), kLine);
        inked(poly({{px + 0.4f, py - h}, {px + h * 0.6f, py - h + h * 0.18f}, {px + 0.4f, py - h + h * 0.36f}}), colour, 0.5f);
    }
    // top is the upper edge of the stack. The cap begins 1 point above it and is 2 points wider,
    // and it is drawn second so that it covers the stack's end.
    void chimney(float cx, float top, float h) const {
        inked(rect(cx - 3.5f, top, 7, h), rgb(150, 110, 90));
        inked(rect(cx - 4.5f, top - 1, 9, 3), rgb(120, 86, 70));
    }
};

// The pressed look of a building: brighter, with a golden rim of light around its outline.
void pressedLook(Canvas& c) {
    // The light has to lie beneath pixels that are already drawn, so the picture is rebuilt on a
    // second canvas: both masks first, then the building over them. Only the light that reaches
    // past the outline, or shows through translucent parts, remains visible.
    Canvas out(c.width(), c.height());
    out.fillMask(c.alphaMask(5), 0, 0, rgb(255, 226, 120, 150));
    out.fillMask(c.alphaMask(3), 0, 0, rgb(255, 240, 170, 200));
    out.draw(c, 0, 0);
    // Brightening after everything is combined lifts the rim of light together with the building.
    out.brighten(0.18f);
    c = out;
}

// ---- buildings

void arena(const Town& t) {
    // The outer wall: an elliptical stadium seen from the front, two tiers of arches.
    const Shape outer = unite(t.oval(72, 62, 54, 30), t.rect(18, 62, 108, 40));
    // A flattened oval gives the wall a curved foot. It is united with the wall before inking, so
    // that no outline shows where they join.
    const Shape base = t.oval(72, 102, 54, 14);
    t.inked(unite(outer, base), rgb(222, 196, 150), rgb(170, 130, 92));
    // The gradient ends are the oval's own top and bottom, 58 - 20 and 58 + 20. If the oval is
    // moved, they must move with it.
    t.c.fill(t.oval(72, 58, 48, 20), vertical(rgb(120, 90, 60), rgb(90, 66, 46), t.x(38), t.x(78)));  // the stands
    t.c.fill(t.oval(72, 62, 36, 13), vertical(rgb(214, 184, 120), rgb(190, 150, 96), t.x(49), t.x(75)));  // the sand
    t.c.fill(ring(t.x(72), t.x(62), t.x(30), t.x(0.8f)), rgb(170, 130, 80, 160));
    for (int tier = 0; tier < 2; ++tier) {
        const float y = 74 + float(tier) * 15;
        for (int i = 0; i < 8; ++i) {
            // Eight arches from 26 to 117.7, centred almost on the stadium's axis at 72.
            const float ax = 26 + float(i) * 13.1f;
            // Arches rise with their distance from the axis, which bends each tier like the curved
            // front: the one at 26 is lifted 4.6 points, the one at 65.3 only about 0.7.
            const float lift = std::fabs(ax - 72) * 0.1f;
            t.c.fill(unite(t.rect(ax - 3.5f, y - lift + 2, 7, 9), t.disc(ax, y - lift + 2, 3.5f)), rgb(80, 54, 40));
            // Every second arch of the lower tier is lit.
            if (tier == 1 && i % 2 == 0) t.c.fill(t.disc(ax, y - lift + 6, 2.2f), rgb(255, 200, 110, 200));
        }
    }
    t.c.fill(t.rect(18, 86, 108, 1.2f), rgb(150, 110, 80));
    // The entrance and banners.
    t.inked(unite(t.rect(61, 90, 22, 22), t.disc(72, 90, 11)), rgb(70, 44, 34));
    // This glow leaves a rim of the dark entrance round it. Both come after the arches, so they
    // cover the ones in the middle of the lower tier.
    t.c.fill(unite(t.rect(64, 92, 16, 20), t.disc(72, 92, 8)), vertical(rgb(255, 190, 90), rgb(200, 90, 40), t.x(84), t.x(112)));
    for (const float bx : {34.0f, 110.0f}) {
        t.inked(t.poly({{bx - 5, 70}, {bx + 5, 70}, {bx + 5, 86}, {bx, 82}, {bx - 5, 86}}), rgb(200, 50, 40), 0.5f);
        t.c.fill(star(t.x(bx), t.x(76), t.x(2.5f), t.x(1.1f), 5), rgb(255, 220, 110));
    }
    t.flag(22, 66, 16, rgb(60, 120, 220));
    t.flag(121, 66, 16, rgb(220, 60, 50));
    // The centre stone where the aura rises.
    t.inked(t.oval(72, 60, 8, 3.5f), rgb(140, 200, 255), rgb(60, 120, 200), 0.5f);
}

void market(const Town& t) {
    // Drawn before the house and roof so that its foot disappears behind them. The stack reaches
    // down to 30, but the roof begins near 19 at this x, so only the top few points show.
    t.chimney(55.5f, 16, 14);
    const Shape house = t.rect(12, 40, 92, 56, 2);
    t.inked(house, rgb(210, 170, 120), rgb(160, 116, 80));
    // The courses start at the top of the wall, and the roof drawn next overlaps their first 4
    // points.
    t.bricks(house, 40, 96, 6, rgb(140, 100, 70, 120));
    t.inked(t.poly({{4, 44}, {58, 18}, {112, 44}}), rgb(180, 70, 50), rgb(130, 40, 30));  // roof
    // Each start moves 10 right and 4.6 up, close to the roof's rise of 4.8 per 10 points, so the
    // lines begin along the left slope and end at the eaves.
    for (int i = 0; i < 5; ++i) t.c.fill(t.line(12 + float(i) * 10, 40 - float(i) * 4.6f, 22 + float(i) * 10, 44, 0.6f), rgb(110, 30, 25, 120));
    // The striped awning.
    for (int i = 0; i < 8; ++i) {
        // Eight stripes of 12.5 points run from 8 to 108, so the awning overhangs the house by 4
        // points on each side. The fifth corner, at 71, gives each stripe its hanging tip.
        const Color stripe = i % 2 ? rgb(250, 246, 230) : rgb(210, 50, 50);
        t.inked(t.poly({{8 + float(i) * 12.5f, 58}, {20.5f + float(i) * 12.5f, 58}, {20.5f + float(i) * 12.5f, 68}, {14.25f + float(i) * 12.5f, 71},
                        {8 + float(i) * 12.5f, 68}}),
                stripe, 0.4f);
    }
    // Door and a window.
    t.inked(unite(t.rect(64, 72, 18, 24), t.disc(73, 72, 9)), rgb(120, 74, 40));
    t.c.fill(t.disc(78, 86, 1.3f), rgb(255, 220, 120));
    t.window(36, 82, 14, 16);
    // Goods: a barrel and sacks by the door.
    t.inked(t.rect(88, 82, 12, 14, 3), rgb(170, 110, 60));
    t.c.fill(t.rect(88, 86, 12, 1.2f), rgb(90, 60, 30));
    t.inked(t.oval(20, 92, 6, 5), rgb(220, 190, 140));
    // The sign board for the name.
    t.inked(t.rect(60, 14, 44, 12, 2), rgb(110, 70, 40));
}

void lab(const Town& t) {
    // The stack runs from 32 to 44 and the wall starts at 38, so painting it first leaves only the
    // upper 6 points in sight.
    t.chimney(60.75f, 32, 12);
    const Shape body = t.rect(22, 38, 66, 58, 2);
    t.inked(body, rgb(150, 160, 190), rgb(100, 104, 140));
    t.bricks(body, 38, 96, 6, rgb(70, 74, 110, 110));
    // The observatory dome with a telescope.
    t.inked(t.line(30, 26, 18, 8, 3.5f), rgb(200, 170, 90));
    // Clipping at y = 40, the oval's centre, keeps just its upper half. The telescope was drawn
    // before this so that its lower end, at (30, 26), is hidden inside the dome.
    t.inked(intersect(t.oval(40, 40, 20, 18), t.rect(18, 20, 44, 20)), rgb(120, 180, 230), rgb(50, 90, 160));
    t.c.fill(t.rect(38, 22, 4, 18), rgb(30, 40, 80, 160));
    // This band lies across the dome's flat cut at 40 and hides the seam with the wall.
    t.inked(t.rect(18, 38, 46, 4, 1), rgb(200, 170, 90));
    // A second, lower wing with a flat roof and round windows.
    t.inked(t.rect(70, 52, 34, 44, 2), rgb(140, 150, 180), rgb(96, 100, 134));
    t.inked(t.rect(68, 48, 38, 5, 1), rgb(200, 170, 90));
    for (const auto& [wx, wy] : {Point{80, 66}, Point{94, 66}}) {
        t.inked(t.disc(wx, wy, 4.5f), rgb(70, 60, 90));
        t.c.fill(t.disc(wx, wy, 3.5f), radial(rgb(200, 255, 255), rgb(60, 200, 240), t.x(wx), t.x(wy), t.x(3.5f)));
    }
    t.window(34, 70, 12, 18, rgb(140, 230, 255));
    t.window(52, 70, 12, 18, rgb(140, 230, 255));
    t.inked(unite(t.rect(80, 78, 14, 18), t.disc(87, 78, 7)), rgb(90, 70, 60));
    // Bubbling flasks by the door.
    t.inked(unite(t.disc(16, 90, 5), t.rect(14.5f, 80, 3, 8)), rgb(130, 255, 150), rgb(40, 180, 90), 0.5f);
}

void social(const Town& t) {
    // The stack goes down to 24 while the roof's ridge is at 20, so the roof drawn later hides its
    // foot.
    t.chimney(62.25f, 4, 20);
    const Shape house = t.rect(14, 44, 80, 56, 2);
    t.inked(house, rgb(236, 214, 170), rgb(190, 160, 116));
    // Timber frame.
    for (const float bx : {14.0f, 40.0f, 68.0f, 94.0f}) t.c.fill(t.rect(bx - 1.5f, 44, 3, 56), rgb(110, 70, 40));
    t.c.fill(t.rect(14, 66, 80, 3), rgb(110, 70, 40));
    // Painted after the timbers, because the eaves at 48 have to cover the beam tops that start at
    // 44.
    t.inked(t.poly({{6, 48}, {26, 20}, {82, 20}, {102, 48}}), rgb(90, 110, 170), rgb(50, 66, 120));  // roof
    for (int i = 0; i < 4; ++i) t.c.fill(t.rect(10 + float(i) * 1.5f, 27 + float(i) * 6, 88 - float(i) * 3, 0.8f), rgb(30, 40, 80, 120));
    t.window(26, 56, 12, 14);
    t.window(82, 56, 12, 14);
    t.window(32, 84, 12, 14);
    t.inked(unite(t.rect(52, 76, 20, 24), t.disc(62, 76, 10)), rgb(140, 84, 44));
    // A strip centred on the door's axis at 62 divides it into two leaves.
    t.c.fill(t.rect(61.4f, 70, 1.2f, 30), rgb(90, 50, 20));
    // The hanging sign with two mugs.
    t.c.fill(t.line(94, 62, 104, 62, 1.2f), kLine);
    t.inked(t.rect(96, 64, 12, 12, 2), rgb(200, 150, 80));
    t.c.fill(t.rect(99, 67, 6, 6, 1), rgb(255, 230, 150));
    // Bushes.
    t.inked(unite(t.disc(10, 96, 6), t.disc(18, 94, 7)), rgb(80, 160, 80), rgb(40, 110, 50));
}

void flea(const Town& t) {
    // Three stalls under striped canopies.
    const Color canopies[3] = {rgb(230, 90, 60), rgb(70, 150, 220), rgb(240, 190, 60)};
    const float xs[3] = {8, 40, 72};
    for (int i = 0; i < 3; ++i) {
        // The middle stall stands 8 points higher. Each canopy runs from x0 - 3 to x0 + 35 while
        // the stalls are 32 apart, so neighbours overlap by 6 points and the later stall lies in
        // front.
        const float x0 = xs[i], y0 = i == 1 ? 28.0f : 36.0f;
        t.c.fill(t.line(x0 + 2, y0 + 8, x0 + 2, y0 + 46, 1.8f), kLine);
        t.c.fill(t.line(x0 + 30, y0 + 8, x0 + 30, y0 + 46, 1.8f), kLine);
        t.inked(t.rect(x0, y0 + 32, 32, 14, 1), rgb(170, 120, 70));
        t.c.fill(t.rect(x0 + 1, y0 + 36, 30, 1), rgb(120, 80, 40));
        // With its centre at y0 + 29 and a radius of 3.2, each ball of goods rests on the counter,
        // whose top is y0 + 32.
        for (int g = 0; g < 4; ++g)
            t.inked(t.disc(x0 + 6 + float(g) * 7, y0 + 29, 3.2f), g % 2 ? rgb(250, 120, 100) : rgb(140, 220, 100), 0.4f);
        // Four stripes of 9.5 points make up the 38 points of the canopy's width, the same as the
        // gable's base.
        for (int s = 0; s < 4; ++s) {
            const Color stripe = s % 2 ? rgb(250, 246, 230) : canopies[i];
            t.inked(t.poly({{x0 - 3 + float(s) * 9.5f, y0 + 8}, {x0 + 6.5f + float(s) * 9.5f, y0 + 8}, {x0 + 6.5f + float(s) * 9.5f, y0 + 14},
                            {x0 + 1.75f + float(s) * 9.5f, y0 + 17}, {x0 - 3 + float(s) * 9.5f, y0 + 14}}),
                    stripe, 0.4f);
        }
        // The gable comes last and reaches 1 point below the stripes' upper edge, which hides
        // their seam.
        t.inked(t.poly({{x0 - 3, y0 + 9}, {x0 + 16, y0 - 4}, {x0 + 35, y0 + 9}}), canopies[i]);
    }
    // Crates and a rug.
    t.inked(t.rect(30, 80, 14, 10, 1), rgb(180, 130, 80));
    t.inked(t.rect(64, 82, 12, 9, 1), rgb(180, 130, 80));
    t.inked(t.oval(22, 90, 7, 4.5f), rgb(220, 190, 140), 0.5f);
    // The lantern post where the light hangs.
    t.c.fill(t.line(43, 10, 43, 30, 1.4f), kLine);
    t.inked(t.rect(40, 16, 6, 8, 1.5f), rgb(255, 220, 120));
}

void gate(const Town& t) {
    // Two towers and the arch between them.
    const Shape left = t.rect(6, 24, 22, 80, 2), right = t.rect(84, 24, 22, 80, 2);
    // The block overlaps both towers, and the opening is cut down to 106, past the block's foot at
    // 104, so no sill is left standing.
    const Shape arch = subtract(t.rect(20, 30, 72, 74, 2), unite(t.rect(31, 70, 50, 36), t.disc(56, 70, 25)));
    // Inking the union instead of three pieces keeps dark lines from appearing where the towers
    // meet the arch.
    t.inked(uniteAll({left, right, arch}), rgb(160, 156, 170), rgb(104, 100, 118));
    t.bricks(uniteAll({left, right, arch}), 24, 104, 7, rgb(70, 66, 84, 120));
    for (const float tx : {6.0f, 84.0f})
        for (int i = 0; i < 3; ++i) t.inked(t.rect(tx + float(i) * 8, 18, 6, 8, 1), rgb(150, 146, 160));
    // The dark opening behind the portal, and rune stones round it.
    t.c.fill(unite(t.rect(31, 70, 50, 34), t.disc(56, 70, 25)), vertical(rgb(30, 20, 60), rgb(10, 6, 30), t.x(45), t.x(104)));
    for (int i = 0; i < 7; ++i) {
        // The angle goes from pi to 2 pi, which is the upper half because y grows downwards. The
        // first stone is at (27, 70), the fourth at (56, 41) and the last at (85, 70), all 4
        // points outside the opening's radius of 25.
        const float a = kPi + float(i) * kPi / 6;
        const float rx = 56 + 29 * std::cos(a), ry = 70 + 29 * std::sin(a);
        t.c.fill(t.disc(rx, ry, 1.6f), rgb(170, 120, 255));
    }
    // Torches.
    for (const float fx : {16.0f, 96.0f}) {
        t.c.fill(t.rect(fx - 1, 52, 2, 8), rgb(90, 60, 40));
        // The glow goes under the flame. This call is made on the canvas itself, so its size is
        // converted to pixels too.
        t.c.glow(t.disc(fx, 49, 2.5f), rgb(255, 180, 60, 180), t.x(4));
        t.c.fill(t.oval(fx, 49, 2.2f, 3.4f), vertical(rgb(255, 250, 170), rgb(255, 120, 30), t.x(45), t.x(53)));
    }
    t.flag(17, 18, 14, rgb(150, 60, 200));
    t.flag(95, 18, 14, rgb(150, 60, 200));
}

// The entry's "kind" picks the painter, and an unknown kind throws, so a misspelt entry can't
// produce an empty picture. The coordinates don't adapt to the canvas, which must therefore be
// twice the design's size in points.
const RegisterStyle building("building", [](Canvas& c, const Entry& e) {
    const Town t{c};
    const std::string kind = e.text("kind");
    if (kind == "arena") arena(t);
    else if (kind == "market") market(t);
    else if (kind == "lab") lab(t);
    else if (kind == "social") social(t);
    else if (kind == "flea") flea(t);
    else if (kind == "gate") gate(t);
    else throw std::runtime_error("no building " + kind);
    // This must follow the painter, since the rim of light is made from the alpha of the finished
    // building.
    if (e.down()) pressedLook(c);
});

// Chimney smoke: puffs rising from the bottom middle, frame n of `count` further along.
const RegisterStyle smoke("smoke", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    // Frames count from 1, so with four of them the phases are 0, 0.25, 0.5 and 0.75. "count" must
    // match the number of frames in the set, or the loop jumps, and it must not be zero.
    const float phase = float(e.frame - 1) / e.number("count", 4);
    for (int i = 0; i < 5; ++i) {
        // t is a puff's progress from birth to vanishing. The five are spaced 0.2 apart and wrap
        // at 1: in frame 3 of 4, the puff with i = 3 gets 0.5 + 0.6 = 1.1, which becomes 0.1, so
        // it has started again at the bottom.
        const float t = std::fmod(phase + float(i) * 0.2f, 1.0f);
        const float r = w * (0.12f + 0.22f * t);
        const float cx = w / 2 + std::sin(t * 5 + float(i)) * w * 0.12f + t * w * 0.1f;
        // The radius is part of both ends of the path: the centre goes from 0.6 r above the bottom
        // edge to 0.8 r below the top edge.
        const float cy = h - r * 0.6f - t * (h - 2 * r * 0.7f);
        // The last factor fades a puff in from 0.2 to full by about t = 0.13, and 1 - t takes it
        // to nothing at the top. The jump back to the bottom is therefore never seen.
        const float alpha = 0.75f * (1 - t) * std::min(1.0f, t * 6 + 0.2f);
        c.fill(circle(cx, cy, r), radial(rgb(230, 230, 235, int(alpha * 255)), rgb(180, 180, 190, int(alpha * 150)), cx - r * 0.3f, cy - r * 0.3f, r * 1.2f));
    }
});

// A soft warm light that pulses on a window or a lantern.
const RegisterStyle light("light", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Color colour = e.colour("colour", rgb(255, 220, 120));
    // The colour reaches zero alpha at half the shorter side, so the light fades out instead of
    // ending in an edge.
    c.fill(ellipse(w / 2, h / 2, w / 2, h / 2), radial(withAlpha(lighten(colour, 0.6f), 0.95f), withAlpha(colour, 0), w / 2, h / 2, std::min(w, h) / 2));
    c.fill(star(w / 2, h / 2, std::min(w, h) * 0.32f, std::min(w, h) * 0.05f, 4, 0), rgb(255, 255, 240, 200));
});

// The arena's glowing aura: a column of light and sparks rising, frame n of `count`.
const RegisterStyle aura("aura", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float phase = float(e.frame - 1) / e.number("count", 3);
    const Color colour = e.colour("colour", rgb(120, 220, 255));
    // The gradient is centred at 0.7 h, below the middle of the ellipse, which makes the column
    // brightest near its foot.
    c.fill(ellipse(w / 2, h * 0.62f, w * 0.22f, h * 0.38f), radial(withAlpha(colour, 0.55f), withAlpha(colour, 0), w / 2, h * 0.7f, h * 0.45f));
    for (int i = 0; i < 9; ++i) {
        // Nine sparks share one rise, a ninth apart, and wrap at 1 so that the frames loop.
        const float t = std::fmod(phase + float(i) / 9, 1.0f);
        const float sx = w / 2 + std::sin(float(i) * 2.3f + t * 4) * w * 0.2f;
        const float sy = h - t * h * 0.95f;
        // A spark shrinks to 40% of its size as it rises, and its glow and core fade with 1 - t,
        // so it is gone before it wraps.
        const float r = w * 0.035f * (1 - t * 0.6f);
        c.glow(circle(sx, sy, r), withAlpha(colour, 0.6f * (1 - t)), r * 3);
        c.fill(circle(sx, sy, r), rgb(255, 255, 255, int(230 * (1 - t))));
    }
});

// A ring of runes (drawn flat and spun by the menu).
const RegisterStyle runeRing("rune_ring", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const Color colour = e.colour("colour", rgb(150, 230, 255));
    c.glow(ring(r, r, r * 0.8f, r * 0.05f), withAlpha(colour, 0.6f), r * 0.16f);
    c.fill(ring(r, r, r * 0.82f, r * 0.05f), colour);
    c.fill(ring(r, r, r * 0.6f, r * 0.03f), withAlpha(colour, 0.8f));
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6;
        // 0.71 is midway between the rings at 0.82 and 0.6, so the runes sit in the middle of the
        // band.
        const float cx = r + std::cos(a) * r * 0.71f, cy = r + std::sin(a) * r * 0.71f;
        // Every third rune is a star, which puts one at each quarter turn. The others are turned
        // by their own angle about their own centre, so each faces the ring's middle in the same
        // way.
        const Shape rune = i % 3 == 0 ? star(cx, cy, r * 0.07f, r * 0.03f, 4, a)
                                      : rotate(unite(capsule(cx - r * 0.05f, cy, cx + r * 0.05f, cy, r * 0.015f),
                                                     capsule(cx, cy - r * 0.05f, cx + r * 0.03f, cy + r * 0.05f, r * 0.015f)),
                                               cx, cy, a);
        c.fill(rune, rgb(255, 255, 255));
    }
});

// The gate's portal: a violet swirl turning, frame n of `count`.
const RegisterStyle portal("portal", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    // The frames cover only a third of a turn. The three arms are 120 degrees apart, so that is
    // enough to bring the picture back to itself: four frames stand at 0, 30, 60 and 90 degrees,
    // and 120 would equal the first.
    const float phase = float(e.frame - 1) / e.number("count", 4) * 2 * kPi / 3;
    const Shape opening = unite(rrect(w * 0.16f, h * 0.5f, w * 0.68f, h * 0.5f, 0), ellipse(w / 2, h * 0.5f, w * 0.34f, h * 0.42f));
    c.fill(opening, radial(rgb(200, 150, 255, 220), rgb(60, 20, 120, 60), w / 2, h * 0.58f, w * 0.4f));
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<Point> spiral;
        for (int i = 0; i <= 10; ++i) {
            const float t = float(i) / 10;
            // Each arm winds a further 3.2 radians, a little over half a turn, while its distance
            // from the centre grows from zero.
            const float a = phase + float(arm) * 2 * kPi / 3 + t * 3.2f;
            spiral.emplace_back(w / 2 + std::cos(a) * w * 0.3f * t, h * 0.58f + std::sin(a) * h * 0.34f * t);
        }
        // Clipping to the opening keeps the arms' thickness from spilling over the stonework.
        c.fill(intersect(stroke(spiral, w * 0.05f, 4), opening), rgb(255, 230, 255, 170));
    }
    // Drawn last, to cover the point where the three arms meet.
    c.glow(circle(w / 2, h * 0.58f, w * 0.05f), rgb(255, 255, 255, 200), w * 0.08f);
});

}  // namespace
}  // namespace artgen

namespace artgen {
namespace {

// (x, y) is the foot of the trunk, and all but the outline widths and small offsets scales with
// size. The crown's top is 1.5 sizes up, so a tree of size 10 standing at y = 232 reaches 217.
void tree(const Town& t, float x, float y, float size, Color leaves) {
    t.c.fill(t.oval(x, y + 1, size * 0.7f, size * 0.22f), rgb(0, 0, 0, 60));
    // The trunk goes up into the space of the crown, which is painted next and hides its top.
    t.inked(t.rect(x - size * 0.1f, y - size * 0.5f, size * 0.2f, size * 0.5f, 0.5f), rgb(120, 80, 50), 0.5f);
    t.inked(uniteAll({t.disc(x, y - size * 1.0f, size * 0.5f), t.disc(x - size * 0.35f, y - size * 0.7f, size * 0.38f),
                      t.disc(x + size * 0.35f, y - size * 0.7f, size * 0.38f)}),
            lighten(leaves, 0.15f), darken(leaves, 0.2f), 0.6f);
    t.c.fill(t.disc(x - size * 0.15f, y - size * 1.15f, size * 0.16f), rgb(255, 255, 255, 50));
}

// The main menu's town, seen from above the plaza at night: sky, mountains, the grassy plateau
// with its roads between the places where the buildings stand, trees and a few flowers.
const RegisterStyle town("town", [](Canvas& c, const Entry& e) {
    const Town t{c};
    // The gradient ends at 100 points because the hills, whose edge is never lower than 99, cover
    // everything beneath.
    c.fill(everywhere(c.box()), vertical(rgb(16, 24, 64), rgb(74, 104, 150), 0, t.x(100)));
    // A fixed seed gives the same town on every run. Stars, grass and flowers draw from this one
    // sequence in turn, so adding or removing a draw, or changing a loop's count, moves everything
    // scattered after it.
    Random rnd(5);
    for (int i = 0; i < 70; ++i) {
        const float sx = rnd.range(0, 480), sy = rnd.range(0, 62), r = rnd.range(0.3f, 0.9f);
        c.fill(t.disc(sx, sy, r), rgb(255, 250, 225, int(rnd.range(100, 230))));
    }
    c.glow(t.disc(228, 26, 12), rgb(255, 250, 220, 90), t.x(18));
    // Taking away a smaller disc shifted up and to the right leaves a crescent that is thickest at
    // the lower left. The glow before it uses the full disc.
    c.fill(subtract(t.disc(228, 26, 12), t.disc(234, 22, 10.5f)), rgb(255, 246, 210));
    // Far mountains and near hills.
    c.fill(t.poly({{0, 78}, {40, 50}, {70, 64}, {110, 40}, {150, 66}, {200, 48}, {250, 70}, {300, 44}, {350, 62}, {400, 38}, {440, 60},
                   {480, 46}, {480, 110}, {0, 110}}),
           vertical(rgb(70, 84, 130), rgb(44, 56, 96), t.x(40), t.x(110)));
    c.fill(t.poly({{340, 62}, {350, 62}, {362, 50}, {372, 56}, {385, 42}, {400, 38}, {410, 46}}), rgb(210, 220, 240, 120));
    // The function is negative inside the shape. It gives the edge's height minus py, so points
    // below the edge belong to the hills: at px = 0 the edge is near pixel 187, which makes py =
    // 200 inside and py = 150 outside. The two waves move the edge between 73 and 99 points, so
    // the box starting at 70 has room for it. Higher waves would need a higher box.
    Shape hills([k = t.k](float px, float py) { return (k * (86 + 8 * std::sin(px / k * 0.021f + 1.3f) + 5 * std::sin(px / k * 0.057f))) - py; },
                {0, t.x(70), t.x(480), t.x(320)});
    c.fill(hills, vertical(rgb(58, 112, 74), rgb(40, 92, 58), t.x(75), t.x(320)));
    // Grass strokes.
    for (int i = 0; i < 420; ++i) {
        const float gx = rnd.range(0, 480), gy = rnd.range(96, 320), len = rnd.range(1.2f, 2.6f);
        const float tipX = gx + rnd.range(-0.6f, 0.6f);
        c.fill(t.line(gx, gy, tipX, gy - len, 0.45f), rgb(30, 80, 44, int(rnd.range(80, 160))));
    }
    // Roads from the plaza to each building.
    const Color road = rgb(196, 166, 116), edge = rgb(150, 120, 80);
    // The roads are in points. Each begins inside the plaza's oval, which is painted after them
    // and hides their starting ends.
    const std::vector<std::vector<Point>> roads = {
        {{186, 190}, {230, 168}, {280, 150}, {318, 146}}, {{196, 196}, {250, 232}, {290, 262}, {306, 282}},
        {{166, 192}, {128, 196}, {92, 192}, {72, 190}},    {{206, 196}, {300, 214}, {370, 228}, {412, 236}},
        {{170, 200}, {130, 240}, {100, 272}, {82, 294}},   {{184, 200}, {186, 260}, {190, 320}}};
    for (const auto& way : roads) {
        std::vector<Point> px;
        for (const auto& [u, v] : way) px.emplace_back(t.x(u), t.x(v));
        // The wider stroke is laid first and the 8.5 point one over it, leaving a darker border of
        // the 11 point stroke along both sides.
        c.fill(stroke(px, t.x(11), 6), edge);
        c.fill(stroke(px, t.x(8.5f), 6), road);
    }
    // The plaza in front of the arena.
    c.fill(t.oval(186, 192, 62, 20), edge);
    // The smaller oval leaves a rim of the edge colour, and its gradient runs between its own top
    // and bottom, 192 - 18 and 192 + 18.
    c.fill(t.oval(186, 192, 59, 18), vertical(rgb(214, 196, 160), rgb(180, 160, 124), t.x(174), t.x(210)));
    for (int i = 0; i < 3; ++i) c.fill(ring(t.x(186), t.x(192), t.x(16.0f + float(i) * 14), t.x(0.5f)), rgb(150, 130, 100, 140));
    // Trees and flowers where no building stands.
    for (const auto& [x, y, size] : std::vector<std::tuple<float, float, float>>{{250, 122, 9}, {238, 110, 7}, {150, 70, 8}, {400, 130, 9},
                                                                             {460, 140, 11}, {16, 232, 10}, {6, 200, 8}, {150, 300, 9},
                                                                             {240, 300, 11}, {270, 296, 8}, {380, 300, 10}, {200, 112, 6},
                                                                             {110, 150, 7}, {350, 190, 7}})
        tree(t, x, y, size, (int(x) % 3) ? rgb(60, 140, 70) : rgb(90, 160, 60));
    const Color petals[3] = {rgb(255, 220, 120), rgb(255, 150, 170), rgb(220, 230, 255)};
    // The three colours take turns, so there are twenty flowers of each.
    for (int i = 0; i < 60; ++i) {
        const float fx = rnd.range(0, 480), fy = rnd.range(104, 318);
        c.fill(t.disc(fx, fy, 0.8f), petals[i % 3]);
    }
});

}  // namespace
}  // namespace artgen
