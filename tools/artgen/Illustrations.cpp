// Full-colour illustrations: coins, stones, cups, stat symbols and the things of the game, each
// with a dark ink rim, a shaded body and a highlight, centred at (cx, cy) in a square of side s.

#include "Glyphs.h"

#include "Shapes.h"
#include "Style.h"
#include "Text.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

// Draws named colour pictures onto a canvas by stacking flat and shaded shapes, later fills
// covering earlier ones. A lookup by name in one table yields a drawing function, which receives
// the canvas and a U that turns fractions of the picture's size into pixels. Pictures that differ
// only in colour share a painter (coin, gem, cup), while the others are built inside their table
// entry. Since the layers rely on paint order, moving a fill up or down changes what stays
// visible. The only lasting state is the table, built once and then only read.
const Color kIllustrationInk = rgb(58, 30, 12);

// The shape with an ink rim under it, filled top to bottom from light to dark.
void inked(Canvas& c, const Shape& shape, Color light, Color dark, float s, float rim = 0.05f) {
    // The bounds come from the shape itself and not from its grown rim, so the gradient reaches
    // its full light and dark colours exactly at the body's top and bottom.
    const Box b = shape.bounds();
    // The ink goes down first as a larger copy, and the body then covers all but its border. The
    // rim scales with the picture: 0.05 of a size of 96 is 4.8 pixels.
    c.fill(grow(shape, s * rim), kIllustrationInk);
    c.fill(shape, vertical(light, dark, b.y0, b.y1));
}

// The alpha runs from 0 to 1 and is cut down to a whole byte, so 0.45 becomes 114. Nothing here
// clips the highlight to the body below it, so the caller has to pass a shape that lies inside, or
// intersect it first as coin does.
void shine(Canvas& c, const Shape& shape, float alpha = 0.45f) { c.fill(shape, rgb(255, 255, 255, int(alpha * 255))); }

// Coordinates are fractions of the side s measured from the centre, with v growing downwards, so
// the square runs from -0.5 to 0.5. Positions go through x and y, lengths through d, which adds no
// offset. With a centre of 60 and a side of 96, x(-0.25) is 36 and d(0.25) is 24. The object is
// filled by position as U{cx, cy, size}, so the order of the fields matters.
struct U {  // unit square helper, as for the glyphs
    float cx, cy, s;
    float x(float u) const { return cx + u * s; }
    float y(float v) const { return cy + v * s; }
    float d(float k) const { return k * s; }
    // The artgen:: prefix is needed here and in ellipse: without it the name would find this
    // member first, and the method would call itself without end.
    Shape circle(float u, float v, float r) const { return artgen::circle(x(u), y(v), d(r)); }
    Shape ellipse(float u, float v, float rx, float ry) const { return artgen::ellipse(x(u), y(v), d(rx), d(ry)); }
    // Here (u, v) is the top-left corner, whereas circle and ellipse take their centre. A
    // rectangle centred across the picture therefore starts at minus half its width, such as -0.42
    // for a width of 0.84.
    Shape rect(float u, float v, float w, float h, float r) const { return rrect(x(u), y(v), d(w), d(h), d(r)); }
    // The width w is the full thickness, halved because the capsule takes a radius.
    Shape line(float u0, float v0, float u1, float v1, float w) const { return capsule(x(u0), y(v0), x(u1), y(v1), d(w) / 2); }
    // The points are joined in the order given, so they must go round the outline in turn.
    Shape poly(std::initializer_list<Point> pts) const {
        std::vector<Point> out;
        for (const auto& [u, v] : pts) out.emplace_back(x(u), y(v));
        return polygon(out);
    }
};

// The ink and the edge disc sit lower than the face, which gives the coin its thickness. The face
// ends at 0.40 below the centre, the edge at 0.43 and the ink at 0.48, so both show as crescents
// under it, while at the top the ink ends level with the face.
void coin(Canvas& c, const U& g, Color light, Color mid, Color dark) {
    c.fill(g.ellipse(0.0f, 0.04f, 0.44f, 0.44f), kIllustrationInk);
    c.fill(g.circle(0, 0.03f, 0.4f), dark);  // the edge
    // The gradient's centre lies up and to the left of the face, the same side as the highlight,
    // so the light seems to come from one place.
    c.fill(g.circle(0, 0, 0.4f), radial(light, mid, g.x(-0.12f), g.y(-0.14f), g.d(0.5f)));
    c.fill(ring(g.cx, g.cy, g.d(0.3f), g.d(0.04f)), withAlpha(dark, 0.8f));
    // This darker star is slightly larger and lower than the light one painted next, and the part
    // left showing makes the light star look raised.
    c.fill(star(g.cx, g.cy + g.d(0.02f), g.d(0.18f), g.d(0.08f), 5), dark);
    c.fill(star(g.cx - g.d(0.01f), g.cy, g.d(0.17f), g.d(0.075f), 5), lighten(light, 0.3f));
    // The highlight's ellipse reaches 0.38 to the left, past the face at that height, so it is cut
    // to a circle of 0.36 that lies within the face.
    shine(c, intersect(g.circle(0, 0, 0.36f), g.ellipse(-0.14f, -0.22f, 0.24f, 0.1f)), 0.5f);
}

// The facets reuse the corners of the body, so they meet its outline and each other without gaps;
// a corner moved in one must be moved in the others. The middle facet and the two small upper side
// triangles have no fill of their own: they are the body's gradient left uncovered.
void gem(Canvas& c, const U& g, Color light, Color dark) {
    const Shape body = g.poly({{-0.22f, -0.34f}, {0.22f, -0.34f}, {0.42f, -0.1f}, {0, 0.42f}, {-0.42f, -0.1f}});
    c.fill(grow(body, g.d(0.05f)), kIllustrationInk);
    c.fill(body, vertical(light, dark, g.y(-0.34f), g.y(0.42f)));
    c.fill(g.poly({{-0.22f, -0.34f}, {0.22f, -0.34f}, {0.12f, -0.1f}, {-0.12f, -0.1f}}), lighten(light, 0.35f));
    c.fill(g.poly({{-0.42f, -0.1f}, {-0.12f, -0.1f}, {0, 0.42f}}), lighten(light, 0.12f));
    c.fill(g.poly({{0.12f, -0.1f}, {0.42f, -0.1f}, {0, 0.42f}}), darken(dark, 0.15f));
    shine(c, g.poly({{-0.16f, -0.3f}, {-0.04f, -0.3f}, {-0.12f, -0.14f}}), 0.7f);
}

// A stone cut as a water drop, a ripple inside it: an element's card that no one takes for the
// blue gem of the stone money.
void dropStone(Canvas& c, const U& g, Color light, Color dark) {
    // The triangle's lower corners must stay inside the circle or they would stick out as steps.
    // At v = 0.04 the circle is about 0.289 wide to each side, just more than the triangle's 0.28.
    const Shape body = unite(g.circle(0, 0.12f, 0.3f), g.poly({{-0.28f, 0.04f}, {0, -0.44f}, {0.28f, 0.04f}}));
    inked(c, body, light, dark, g.s);
    c.fill(stroke({{g.x(-0.19f), g.y(0.08f)}, {g.x(-0.16f), g.y(0.2f)}, {g.x(-0.06f), g.y(0.28f)}}, g.d(0.06f)),
           rgb(255, 255, 255, 210));
    shine(c, g.ellipse(-0.1f, -0.1f, 0.05f, 0.12f), 0.75f);
}

// The bowl is a tall ellipse cut flat at -0.38 and 0.04, with a lip laid over its upper cut. The
// stem starts at 0.0, inside the bowl, so no gap opens between them. Bowl, handles and stem are
// joined before inking, which keeps rim lines out of the joints and lets one gradient run over the
// whole cup.
void cup(Canvas& c, const U& g, Color light, Color dark) {
    const Shape bowl = unite(intersect(g.ellipse(0, -0.2f, 0.3f, 0.38f), g.rect(-0.32f, -0.38f, 0.64f, 0.42f, 0)),
                             g.rect(-0.32f, -0.4f, 0.64f, 0.08f, 0.03f));
    // The rings are centred on the bowl's sides, so the union swallows their inner halves and only
    // the outer halves show as handles.
    const Shape handles = unite(ring(g.x(-0.3f), g.y(-0.18f), g.d(0.11f), g.d(0.07f)), ring(g.x(0.3f), g.y(-0.18f), g.d(0.11f), g.d(0.07f)));
    const Shape stem = uniteAll({g.rect(-0.06f, 0.0f, 0.12f, 0.2f, 0.02f), g.rect(-0.22f, 0.2f, 0.44f, 0.1f, 0.03f),
                                 g.rect(-0.26f, 0.3f, 0.52f, 0.1f, 0.03f)});
    inked(c, uniteAll({bowl, handles, stem}), light, dark, g.s);
    c.fill(star(g.cx, g.y(-0.16f), g.d(0.12f), g.d(0.05f), 5), lighten(light, 0.4f));
    shine(c, g.ellipse(-0.14f, -0.22f, 0.06f, 0.14f), 0.5f);
}

using IllustrationFn = std::function<void(Canvas&, const U&)>;

// The table is built on the first call and kept for later ones, so no drawing depends on the order
// in which globals are set up. One new entry here is enough for both hasIllustration and
// drawIllustration to know a picture.
const std::map<std::string, IllustrationFn>& illustrations() {
    static const std::map<std::string, IllustrationFn> table = {
        {"gold_coin", [](Canvas& c, const U& g) { coin(c, g, rgb(255, 240, 150), rgb(244, 190, 50), rgb(176, 112, 20)); }},
        {"stone", [](Canvas& c, const U& g) { gem(c, g, rgb(150, 230, 255), rgb(40, 90, 200)); }},
        {"red_stone", [](Canvas& c, const U& g) { gem(c, g, rgb(255, 160, 150), rgb(180, 30, 40)); }},
        {"green_stone", [](Canvas& c, const U& g) { gem(c, g, rgb(190, 255, 150), rgb(40, 140, 50)); }},
        {"purple_stone", [](Canvas& c, const U& g) { gem(c, g, rgb(230, 180, 255), rgb(110, 40, 170)); }},
        {"brown_stone", [](Canvas& c, const U& g) { gem(c, g, rgb(240, 200, 140), rgb(130, 80, 40)); }},
        {"white_stone", [](Canvas& c, const U& g) { gem(c, g, rgb(255, 255, 255), rgb(150, 180, 200)); }},
        {"water_stone", [](Canvas& c, const U& g) { dropStone(c, g, rgb(150, 250, 235), rgb(0, 120, 150)); }},
        {"cup_gold", [](Canvas& c, const U& g) { cup(c, g, rgb(255, 236, 140), rgb(214, 150, 30)); }},
        {"cup_silver", [](Canvas& c, const U& g) { cup(c, g, rgb(250, 250, 255), rgb(140, 150, 170)); }},
        {"cup_bronze", [](Canvas& c, const U& g) { cup(c, g, rgb(250, 190, 140), rgb(150, 80, 40)); }},
        {"cup_stone", [](Canvas& c, const U& g) { cup(c, g, rgb(200, 196, 186), rgb(110, 104, 96)); }},
        {"key",
         [](Canvas& c, const U& g) {
             // The shaft follows the line v = u + 0.02, and both teeth start on it, at (0.2, 0.22)
             // and (0.28, 0.3), then leave at a right angle. Moving the shaft means moving the
             // teeth as well.
             const Shape k = uniteAll({ring(g.x(-0.2f), g.y(-0.18f), g.d(0.16f), g.d(0.12f)), g.line(-0.08f, -0.06f, 0.34f, 0.36f, 0.12f),
                                       g.line(0.2f, 0.22f, 0.32f, 0.1f, 0.1f), g.line(0.28f, 0.3f, 0.4f, 0.18f, 0.1f)});
             inked(c, k, rgb(255, 240, 150), rgb(200, 130, 20), g.s);
         }},
        {"check",
         [](Canvas& c, const U& g) {
             // The ink disc is 0.04 larger and sits 0.02 lower, so the rim is 0.02 thick at the
             // top and 0.06 at the bottom.
             c.fill(g.circle(0, 0.02f, 0.46f), kIllustrationInk);
             c.fill(g.circle(0, 0, 0.42f), vertical(rgb(150, 240, 110), rgb(30, 140, 40), g.y(-0.42f), g.y(0.42f)));
             c.fill(stroke({{g.x(-0.22f), g.y(0.0f)}, {g.x(-0.06f), g.y(0.18f)}, {g.x(0.24f), g.y(-0.2f)}}, g.d(0.13f), 1),
                    rgb(255, 255, 255));
             shine(c, intersect(g.circle(0, 0, 0.38f), g.ellipse(-0.08f, -0.24f, 0.26f, 0.1f)), 0.35f);
         }},
        {"heart",
         [](Canvas& c, const U& g) {
             // At v = -0.02 the two lobes reach about 0.364 to each side and the triangle 0.37, so
             // the outline passes from one to the other almost unbroken.
             const Shape h = unite(unite(g.circle(-0.17f, -0.1f, 0.21f), g.circle(0.17f, -0.1f, 0.21f)),
                                   g.poly({{-0.37f, -0.02f}, {0.37f, -0.02f}, {0, 0.4f}}));
             inked(c, h, rgb(255, 120, 110), rgb(190, 20, 30), g.s);
             shine(c, g.ellipse(-0.2f, -0.16f, 0.08f, 0.05f), 0.6f);
         }},
        {"sword",
         [](Canvas& c, const U& g) {
             // The sword is laid out upright, then blade and hilt are turned by the same angle
             // about the same centre so that they stay in line. The hilt is inked second because
             // its guard, starting at 0.08, has to cover the blade's end at 0.1.
             const Shape blade = rotate(g.poly({{-0.05f, 0.1f}, {-0.05f, -0.3f}, {0, -0.44f}, {0.05f, -0.3f}, {0.05f, 0.1f}}), g.cx, g.cy, kPi / 4);
             const Shape hilt = rotate(uniteAll({g.rect(-0.2f, 0.08f, 0.4f, 0.08f, 0.03f), g.rect(-0.04f, 0.16f, 0.08f, 0.18f, 0.02f),
                                                 g.circle(0, 0.38f, 0.06f)}),
                                       g.cx, g.cy, kPi / 4);
             inked(c, blade, rgb(250, 252, 255), rgb(150, 165, 190), g.s);
             inked(c, hilt, rgb(255, 220, 120), rgb(170, 100, 30), g.s);
         }},
        {"shield",
         [](Canvas& c, const U& g) {
             const Shape s = g.poly({{0, -0.42f}, {0.36f, -0.28f}, {0.32f, 0.08f}, {0, 0.42f}, {-0.32f, 0.08f}, {-0.36f, -0.28f}});
             inked(c, s, rgb(120, 170, 255), rgb(30, 60, 150), g.s);
             c.fill(g.poly({{0, -0.3f}, {0.24f, -0.2f}, {0.2f, 0.06f}, {0, 0.3f}}), rgb(255, 255, 255, 60));
             c.fill(outline(s, g.d(0.05f)), rgb(255, 220, 120));
         }},
        {"lightning",
         [](Canvas& c, const U& g) {
             inked(c, g.poly({{0.08f, -0.44f}, {-0.26f, 0.06f}, {-0.02f, 0.06f}, {-0.1f, 0.44f}, {0.26f, -0.08f}, {0.02f, -0.08f}}),
                   rgb(255, 250, 150), rgb(240, 160, 20), g.s);
         }},
        {"wing",
         [](Canvas& c, const U& g) {
             // The points climb the front edge to the tip at (0.42, -0.4) and come back in
             // notches, which give the feather ends.
             const Shape w = blob({{g.x(-0.4f), g.y(0.3f)}, {g.x(-0.2f), g.y(-0.1f)}, {g.x(0.1f), g.y(-0.34f)}, {g.x(0.42f), g.y(-0.4f)},
                                   {g.x(0.3f), g.y(-0.16f)}, {g.x(0.36f), g.y(-0.1f)}, {g.x(0.2f), g.y(0.06f)}, {g.x(0.26f), g.y(0.12f)},
                                   {g.x(0.04f), g.y(0.26f)}});
             inked(c, w, rgb(230, 255, 250), rgb(90, 190, 200), g.s);
             c.fill(g.line(-0.3f, 0.2f, 0.2f, -0.2f, 0.03f), rgb(60, 130, 150, 150));
         }},
        {"target",
         [](Canvas& c, const U& g) {
             // The discs must go from large to small, as each hides the middle of the one before
             // and leaves a band 0.1 wide.
             c.fill(g.circle(0, 0, 0.44f), kIllustrationInk);
             c.fill(g.circle(0, 0, 0.4f), rgb(230, 60, 50));
             c.fill(g.circle(0, 0, 0.3f), rgb(255, 250, 240));
             c.fill(g.circle(0, 0, 0.2f), rgb(230, 60, 50));
             c.fill(g.circle(0, 0, 0.1f), rgb(255, 250, 240));
             c.fill(g.line(0.42f, -0.42f, 0.02f, -0.02f, 0.05f), rgb(120, 70, 30));
             c.fill(g.poly({{0.3f, -0.44f}, {0.46f, -0.46f}, {0.44f, -0.3f}}), rgb(250, 240, 200));
         }},
        {"chest",
         [](Canvas& c, const U& g) {
             const Shape box = g.rect(-0.42f, -0.06f, 0.84f, 0.42f, 0.04f);
             // The rectangle keeps only the ellipse's upper half, which ends at -0.06, exactly
             // where the box of the same width begins.
             const Shape lid = intersect(g.ellipse(0, -0.06f, 0.42f, 0.3f), g.rect(-0.42f, -0.36f, 0.84f, 0.3f, 0));
             inked(c, unite(box, lid), rgb(200, 130, 70), rgb(110, 60, 30), g.s);
             c.fill(g.rect(-0.42f, -0.1f, 0.84f, 0.08f, 0.0f), rgb(250, 210, 100));
             c.fill(g.rect(-0.3f, -0.36f, 0.08f, 0.72f, 0.0f), rgb(230, 180, 80));
             c.fill(g.rect(0.22f, -0.36f, 0.08f, 0.72f, 0.0f), rgb(230, 180, 80));
             c.fill(g.rect(-0.08f, -0.08f, 0.16f, 0.18f, 0.03f), rgb(255, 230, 130));
             c.fill(g.circle(0, 0.0f, 0.03f), kIllustrationInk);
         }},
        {"bag",
         [](Canvas& c, const U& g) {
             const Shape sack = blob({{g.x(-0.14f), g.y(-0.18f)}, {g.x(0.14f), g.y(-0.18f)}, {g.x(0.38f), g.y(0.1f)}, {g.x(0.32f), g.y(0.4f)},
                                      {g.x(-0.32f), g.y(0.4f)}, {g.x(-0.38f), g.y(0.1f)}});
             const Shape top = blob({{g.x(-0.2f), g.y(-0.42f)}, {g.x(0.0f), g.y(-0.3f)}, {g.x(0.2f), g.y(-0.42f)}, {g.x(0.12f), g.y(-0.16f)},
                                     {g.x(-0.12f), g.y(-0.16f)}});
             inked(c, unite(sack, top), rgb(214, 160, 100), rgb(130, 80, 40), g.s);
             // The tie spans -0.22 to -0.14 and so covers the place where the sack and its top
             // overlap.
             c.fill(g.rect(-0.18f, -0.22f, 0.36f, 0.08f, 0.03f), rgb(200, 60, 40));
             c.fill(star(g.x(0.0f), g.y(0.14f), g.d(0.12f), g.d(0.05f), 5), rgb(255, 230, 120));
         }},
        {"gift",
         [](Canvas& c, const U& g) {
             inked(c, unite(g.rect(-0.36f, -0.12f, 0.72f, 0.16f, 0.03f), g.rect(-0.3f, 0.04f, 0.6f, 0.36f, 0.03f)), rgb(250, 110, 110),
                   rgb(170, 30, 50), g.s);
             // The ribbon runs from -0.12 to 0.40, the full height of lid and box together, so a
             // change to either needs a change here.
             c.fill(g.rect(-0.07f, -0.12f, 0.14f, 0.52f, 0), rgb(255, 220, 100));
             c.fill(g.rect(-0.36f, -0.06f, 0.72f, 0.05f, 0), rgb(255, 220, 100));
             // The loops stop 0.02 apart at the middle, and their ink rims, 0.03 each, close that
             // gap and tie them into one bow.
             inked(c, unite(g.ellipse(-0.14f, -0.22f, 0.13f, 0.08f), g.ellipse(0.14f, -0.22f, 0.13f, 0.08f)), rgb(255, 236, 140),
                   rgb(220, 160, 40), g.s, 0.03f);
         }},
        {"mail",
         [](Canvas& c, const U& g) {
             inked(c, g.rect(-0.42f, -0.28f, 0.84f, 0.56f, 0.05f), rgb(255, 252, 240), rgb(220, 205, 170), g.s);
             c.fill(stroke({{g.x(-0.38f), g.y(-0.24f)}, {g.x(0), g.y(0.06f)}, {g.x(0.38f), g.y(-0.24f)}}, g.d(0.05f), 1), rgb(150, 110, 70));
             // The seal is painted last to cover the point of the flap at (0, 0.06).
             c.fill(g.circle(0, 0.08f, 0.08f), rgb(200, 40, 40));
         }},
        {"mail_open",
         [](Canvas& c, const U& g) {
             inked(c, g.poly({{-0.42f, -0.06f}, {0, -0.38f}, {0.42f, -0.06f}, {0.42f, 0.34f}, {-0.42f, 0.34f}}), rgb(240, 225, 190),
                   rgb(200, 180, 140), g.s);
             c.fill(g.rect(-0.26f, -0.26f, 0.52f, 0.4f, 0.02f), rgb(255, 255, 250));
             for (int i = 0; i < 3; ++i)
                 c.fill(g.line(-0.18f, -0.16f + 0.09f * float(i), 0.18f, -0.16f + 0.09f * float(i), 0.03f), rgb(170, 150, 120));
             // The front pocket is painted after the sheet to tuck it in: at the sheet's sides the
             // pocket's edge is at about 0.06, while the sheet goes down to 0.14. The lowest
             // written line, at 0.02, stays clear of it.
             c.fill(g.poly({{-0.42f, -0.02f}, {0, 0.2f}, {0.42f, -0.02f}, {0.42f, 0.34f}, {-0.42f, 0.34f}}), rgb(250, 240, 210));
             c.fill(stroke({{g.x(-0.4f), g.y(-0.02f)}, {g.x(0), g.y(0.2f)}, {g.x(0.4f), g.y(-0.02f)}}, g.d(0.04f), 1), rgb(160, 120, 80));
         }},
        {"exp",
         [](Canvas& c, const U& g) {
             const Shape s = star(g.cx, g.cy + g.d(0.03f), g.d(0.48f), g.d(0.26f), 5);
             c.fill(grow(s, g.d(0.04f)), kIllustrationInk);
             c.fill(s, vertical(rgb(210, 150, 255), rgb(110, 40, 190), g.y(-0.45f), g.y(0.45f)));
             TextStyle style;
             // Text size and outline are whole numbers with a floor, so small pictures keep some
             // lettering. A side of 96 gives 24 and 2; a side of 20 would give 5 and 0, raised to
             // 6 and 1.
             style.size = std::max(6, int(g.s * 0.26f));
             style.top = rgb(255, 255, 255);
             style.bottom = rgb(255, 230, 140);
             style.outline = std::max(1, int(g.s * 0.03f));
             drawText(c, "EXP", g.cx, g.cy + g.d(0.04f), style);
         }},
        {"scroll",
         [](Canvas& c, const U& g) {
             inked(c, g.rect(-0.3f, -0.34f, 0.6f, 0.68f, 0.04f), rgb(255, 246, 220), rgb(220, 196, 150), g.s);
             for (int i = 0; i < 4; ++i) c.fill(g.line(-0.18f, -0.18f + 0.11f * float(i), 0.18f, -0.18f + 0.11f * float(i), 0.035f), rgb(150, 110, 70));
             // The rollers come after the paper to hide its ends: the paper stops at 0.34 and the
             // lower roller covers 0.29 to 0.43. Their corner radius is half their height, which
             // makes the ends round.
             for (const float y : {-0.36f, 0.36f}) inked(c, g.rect(-0.38f, y - 0.07f, 0.76f, 0.14f, 0.07f), rgb(230, 200, 140), rgb(160, 110, 60), g.s, 0.03f);
             c.fill(g.circle(0.16f, 0.22f, 0.08f), rgb(200, 40, 40));
         }},
        {"speaker",
         [](Canvas& c, const U& g) {
             // A brass horn, its mouthpiece at the left and its bell open to the right, with the
             // waves of a call going out of it.
             c.fill(g.line(-0.16f, 0.04f, -0.22f, 0.3f, 0.1f), kIllustrationInk);
             // Half as wide as the ink line under it, this leaves a rim of 0.025 on each side. The
             // horn, drawn later, covers the handle's upper end.
             c.fill(g.line(-0.16f, 0.04f, -0.22f, 0.3f, 0.05f), rgb(150, 90, 40));  // the handle
             const Shape horn = g.poly({{-0.36f, -0.07f}, {0.08f, -0.3f}, {0.08f, 0.3f}, {-0.36f, 0.07f}});
             inked(c, unite(horn, g.ellipse(0.08f, 0, 0.07f, 0.3f)), rgb(255, 220, 120), rgb(190, 120, 30), g.s);
             c.fill(g.ellipse(0.09f, 0, 0.045f, 0.24f), rgb(110, 60, 20));  // the bell's mouth
             inked(c, g.rect(-0.46f, -0.09f, 0.12f, 0.18f, 0.04f), rgb(230, 80, 60), rgb(150, 30, 20), g.s, 0.03f);
             shine(c, g.poly({{-0.3f, -0.06f}, {0.02f, -0.24f}, {0.02f, -0.14f}, {-0.3f, -0.02f}}));
             // The radii are 0.14, 0.24 and 0.34 from a centre at u = 0.14, so the last wave
             // reaches about 0.48, and a fourth would leave the square.
             for (int i = 0; i < 3; ++i)
                 c.fill(arc(g.x(0.14f), g.cy, g.d(0.14f + 0.1f * float(i)), g.d(0.04f), -kPi / 4, kPi / 4), rgb(255, 250, 220));
         }},
        {"passport",
         [](Canvas& c, const U& g) {
             // Each part of the passport is turned by the same -0.12 radians about the picture's
             // centre; one with another angle or centre would sit askew on the cover.
             inked(c, rotate(g.rect(-0.3f, -0.4f, 0.6f, 0.8f, 0.06f), g.cx, g.cy, -0.12f), rgb(170, 50, 60), rgb(100, 20, 30), g.s);
             c.fill(rotate(g.rect(-0.24f, -0.34f, 0.48f, 0.68f, 0.04f), g.cx, g.cy, -0.12f), rgb(255, 255, 255, 30));
             c.fill(outline(rotate(g.rect(-0.24f, -0.34f, 0.48f, 0.68f, 0.04f), g.cx, g.cy, -0.12f), g.d(0.02f)), rgb(255, 220, 120));
             const Shape crest = g.poly({{0, -0.2f}, {0.14f, -0.14f}, {0.12f, 0.04f}, {0, 0.14f}, {-0.12f, 0.04f}, {-0.14f, -0.14f}});
             c.fill(rotate(crest, g.cx, g.cy, -0.12f), rgb(255, 220, 120));
             // The star takes the red of the cover's upper end, so it looks cut out of the gold
             // crest.
             c.fill(rotate(star(g.cx, g.cy - g.d(0.03f), g.d(0.08f), g.d(0.035f), 5), g.cx, g.cy, -0.12f), rgb(170, 50, 60));
         }},
        {"lock",
         [](Canvas& c, const U& g) {
             // With y growing downwards, the angles from pi to twice pi give the upper half of the
             // circle. The metal follows on the same radius but narrower, so ink stays visible
             // along both its sides.
             c.fill(arc(g.cx, g.y(-0.12f), g.d(0.2f), g.d(0.16f), kPi, 2 * kPi), kIllustrationInk);
             c.fill(arc(g.cx, g.y(-0.12f), g.d(0.2f), g.d(0.09f), kPi, 2 * kPi), rgb(210, 210, 220));
             inked(c, g.rect(-0.32f, -0.04f, 0.64f, 0.46f, 0.08f), rgb(255, 220, 110), rgb(190, 120, 20), g.s);
             c.fill(unite(g.circle(0, 0.14f, 0.07f), g.poly({{-0.04f, 0.14f}, {0.04f, 0.14f}, {0.06f, 0.3f}, {-0.06f, 0.3f}})), kIllustrationInk);
         }},
    };
    return table;
}

}  // namespace

// Lets a caller test a name without the exception that drawIllustration throws for an unknown one.
bool hasIllustration(const std::string& name) { return illustrations().count(name) > 0; }

void drawIllustration(Canvas& c, const std::string& name, float cx, float cy, float size) {
    const auto found = illustrations().find(name);
    // The check comes before any drawing, so an unknown name leaves the canvas as it was.
    if (found == illustrations().end()) throw std::runtime_error("no illustration " + name);
    found->second(c, U{cx, cy, size});
}

}  // namespace artgen
