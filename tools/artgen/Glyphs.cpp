/*
 * Turns a glyph's name into a one-colour vector shape at a chosen centre and size, and can paint
 * it with a shadow and a soft gradient. A table maps each name to a function that builds the shape
 * from a Unit, which converts unit-square coordinates to pixels. Since a glyph is a single shape,
 * inner detail such as a keyhole or a seam has to be cut out as a gap. The table is built on first
 * use and then shared by the lookup and the list of names, so a new entry is at once available to
 * both.
 */
#include "Glyphs.h"

#include "Shapes.h"
#include "Style.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

// Glyphs are designed in a unit square from -0.5 to 0.5 (y downward) and scaled to the size.
struct Unit {
    // The centre in pixels and the side of the square in pixels. Positions go through x and y,
    // lengths through d, which adds no centre: with cx = 64 and s = 100, u = -0.36 lands at 28,
    // while a radius of 0.2 becomes 20.
    float cx, cy, s;
    float x(float u) const { return cx + u * s; }
    float y(float v) const { return cy + v * s; }
    float d(float k) const { return k * s; }
    Point p(float u, float v) const { return {x(u), y(v)}; }
    std::vector<Point> pts(std::initializer_list<Point> unitPoints) const {
        std::vector<Point> out;
        for (const auto& [u, v] : unitPoints) out.push_back(p(u, v));
        return out;
    }
    // The artgen:: prefix is needed here and in the other members that share a name with a free
    // function: without it the member would find itself first and call itself without end.
    Shape circle(float u, float v, float r) const { return artgen::circle(x(u), y(v), d(r)); }
    Shape ellipse(float u, float v, float rx, float ry) const { return artgen::ellipse(x(u), y(v), d(rx), d(ry)); }
    Shape ring(float u, float v, float r, float w) const { return artgen::ring(x(u), y(v), d(r), d(w)); }
    // Unlike circle and ellipse, which take a centre, this takes the top left corner, then width,
    // height and corner radius.
    Shape rect(float u, float v, float w, float h, float r) const { return rrect(x(u), y(v), d(w), d(h), d(r)); }
    // w is the full thickness, halved for the capsule's radius. The round ends reach w / 2 past
    // both points, so a line of width 0.2 starting at -0.36 really begins at -0.46.
    Shape line(float u0, float v0, float u1, float v1, float w) const { return capsule(x(u0), y(v0), x(u1), y(v1), d(w) / 2); }
    Shape poly(std::initializer_list<Point> unitPoints) const { return polygon(pts(unitPoints)); }
    // Angles are passed on unscaled, in radians. With y downward they run clockwise on screen: 0
    // to pi is the lower half, pi to 2 pi the upper half.
    Shape arc(float u, float v, float r, float w, float from, float to) const {
        return artgen::arc(x(u), y(v), d(r), d(w), from, to);
    }
};

// The shaft runs on to 0.1, past the head's back edge at 0, so that the two join without a seam.
// The other three arrows are this one mirrored or turned, so a change here changes all four.
Shape arrowRight(const Unit& g) {
    return unite(g.line(-0.36f, 0, 0.1f, 0, 0.2f), g.poly({{0.0f, -0.3f}, {0.4f, 0}, {0.0f, 0.3f}}));
}

Shape person(const Unit& g, float u, float v, float k) {
    return unite(g.circle(u, v - 0.2f * k, 0.15f * k),
                 intersect(g.ellipse(u, v + 0.22f * k, 0.27f * k, 0.24f * k), g.rect(u - 0.3f * k, v, 0.6f * k, 0.3f * k, 0)));
}

// Eight teeth 45 degrees apart, each a thick line starting under the disc. Their round ends reach
// 1.16r + 0.2r = 1.36r, so r = 0.36 gives 0.49, just inside the unit square; a larger r would soon
// pass its edge. The hole is cut last, from teeth and disc together.
Shape gearShape(const Unit& g, float r) {
    std::vector<Shape> teeth;
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4;
        teeth.push_back(g.line(std::cos(a) * r * 0.64f, std::sin(a) * r * 0.64f, std::cos(a) * r * 1.16f,
                               std::sin(a) * r * 1.16f, r * 0.4f));
    }
    teeth.push_back(g.circle(0, 0, r * 0.84f));
    return subtract(uniteAll(teeth), g.circle(0, 0, r * 0.34f));
}

using GlyphFn = std::function<Shape(const Unit&)>;

// Holds functions rather than finished shapes, because centre and size differ per call. The static
// table is built once and lives until the program ends, so references and iterators into it stay
// valid; the map keeps the names sorted.
const std::map<std::string, GlyphFn>& glyphs() {
    static const std::map<std::string, GlyphFn> table = {
        {"arrow_right", [](const Unit& g) { return arrowRight(g); }},
        {"arrow_left", [](const Unit& g) { return mirrorX(arrowRight(g), g.cx); }},
        {"arrow_up", [](const Unit& g) { return rotate(arrowRight(g), g.cx, g.cy, -kPi / 2); }},
        {"arrow_down", [](const Unit& g) { return rotate(arrowRight(g), g.cx, g.cy, kPi / 2); }},
        {"back",
         [](const Unit& g) {
             // The arc is the right half of a circle centred at y 0.06, so its ends lie at 0.06 -
             // 0.28 = -0.22 and 0.06 + 0.28 = 0.34: the heights of the arrowhead's tip and of the
             // lower line. Moving the arc means moving both.
             return unite(g.arc(0.04f, 0.06f, 0.28f, 0.16f, -kPi / 2, kPi / 2),
                          unite(g.line(-0.12f, 0.34f, 0.06f, 0.34f, 0.16f),
                                g.poly({{0.06f, -0.42f}, {-0.3f, -0.22f}, {0.06f, -0.02f}})));
         }},
        {"plus", [](const Unit& g) { return unite(g.line(-0.36f, 0, 0.36f, 0, 0.2f), g.line(0, -0.36f, 0, 0.36f, 0.2f)); }},
        {"minus", [](const Unit& g) { return g.line(-0.36f, 0, 0.36f, 0, 0.2f); }},
        {"cross",
         [](const Unit& g) { return unite(g.line(-0.3f, -0.3f, 0.3f, 0.3f, 0.18f), g.line(0.3f, -0.3f, -0.3f, 0.3f, 0.18f)); }},
        {"check", [](const Unit& g) { return stroke(g.pts({{-0.34f, 0.0f}, {-0.1f, 0.26f}, {0.36f, -0.3f}}), g.d(0.17f), 1); }},
        {"gear", [](const Unit& g) { return gearShape(g, 0.36f); }},
        {"bag",
         [](const Unit& g) {
             const Shape sack = blob(g.pts({{-0.12f, -0.2f}, {0.12f, -0.2f}, {0.34f, 0.08f}, {0.3f, 0.38f}, {-0.3f, 0.38f},
                                            {-0.34f, 0.08f}}));
             const Shape neck = g.poly({{-0.14f, -0.3f}, {0.14f, -0.3f}, {0.08f, -0.16f}, {-0.08f, -0.16f}});
             const Shape top = unite(g.ellipse(-0.12f, -0.38f, 0.09f, 0.07f), g.ellipse(0.12f, -0.38f, 0.09f, 0.07f));
             // The tie is cut after the parts are joined, so that it runs through neck and sack
             // alike.
             return subtract(uniteAll({sack, neck, top}), g.line(-0.16f, -0.16f, 0.16f, -0.16f, 0.05f));
         }},
        {"chat",
         [](const Unit& g) {
             const Shape bubble = unite(g.ellipse(0, -0.04f, 0.44f, 0.32f), g.poly({{-0.22f, 0.1f}, {-0.04f, 0.2f}, {-0.3f, 0.42f}}));
             // The three dots are holes, through which the background shows.
             return subtract(bubble, uniteAll({g.circle(-0.2f, -0.04f, 0.065f), g.circle(0, -0.04f, 0.065f),
                                               g.circle(0.2f, -0.04f, 0.065f)}));
         }},
        {"gift",
         [](const Unit& g) {
             const Shape box = unite(g.rect(-0.36f, -0.1f, 0.72f, 0.16f, 0.03f), g.rect(-0.3f, 0.06f, 0.6f, 0.34f, 0.03f));
             const Shape ribbon = unite(g.rect(-0.06f, -0.1f, 0.12f, 0.5f, 0), g.rect(-0.36f, -0.03f, 0.72f, 0.04f, 0));
             const Shape bow = unite(g.ellipse(-0.13f, -0.2f, 0.13f, 0.08f), g.ellipse(0.13f, -0.2f, 0.13f, 0.08f));
             // Only the ribbon's outline is cut from the box, so the ribbon stays visible in the
             // same colour as the box around it. The small ellipses open the loops of the bow.
             return unite(subtract(box, outline(ribbon, g.d(0.05f))), subtract(bow, unite(g.ellipse(-0.13f, -0.2f, 0.06f, 0.03f),
                                                                                          g.ellipse(0.13f, -0.2f, 0.06f, 0.03f))));
         }},
        {"mail",
         [](const Unit& g) {
             const Shape body = g.rect(-0.42f, -0.28f, 0.84f, 0.56f, 0.06f);
             const Shape flap = stroke(g.pts({{-0.38f, -0.24f}, {0, 0.06f}, {0.38f, -0.24f}}), g.d(0.07f), 1);
             // The flap is a V-shaped gap in the envelope, not a shape on top of it, which would
             // vanish in the same colour.
             return subtract(body, flap);
         }},
        {"mail_open",
         [](const Unit& g) {
             const Shape back = g.poly({{-0.42f, -0.06f}, {0, -0.38f}, {0.42f, -0.06f}, {0.42f, 0.34f}, {-0.42f, 0.34f}});
             const Shape paper = g.rect(-0.26f, -0.26f, 0.52f, 0.36f, 0.02f);
             const Shape front = stroke(g.pts({{-0.4f, -0.04f}, {0, 0.2f}, {0.4f, -0.04f}}), g.d(0.07f), 1);
             // The sheet of paper and the front fold show as cut lines only, for the same reason
             // as in "mail".
             return subtract(back, unite(outline(paper, g.d(0.06f)), front));
         }},
        {"lock",
         [](const Unit& g) {
             const Shape shackle = g.arc(0, -0.12f, 0.2f, 0.1f, kPi, 2 * kPi);
             // The legs stand at x = -0.2 and 0.2, the ends of the half circle above them, and run
             // down to 0.02, past the top of the body at -0.02, so that the lock is one piece.
             const Shape legs = unite(g.line(-0.2f, -0.12f, -0.2f, 0.02f, 0.1f), g.line(0.2f, -0.12f, 0.2f, 0.02f, 0.1f));
             const Shape body = g.rect(-0.32f, -0.02f, 0.64f, 0.44f, 0.08f);
             const Shape hole = unite(g.circle(0, 0.16f, 0.07f), g.poly({{-0.04f, 0.16f}, {0.04f, 0.16f}, {0.06f, 0.32f}, {-0.06f, 0.32f}}));
             return unite(unite(shackle, legs), subtract(body, hole));
         }},
        {"info", [](const Unit& g) { return unite(g.circle(0, -0.27f, 0.09f), g.rect(-0.08f, -0.12f, 0.16f, 0.5f, 0.04f)); }},
        {"exclaim", [](const Unit& g) { return unite(g.rect(-0.09f, -0.4f, 0.18f, 0.52f, 0.08f), g.circle(0, 0.3f, 0.1f)); }},
        {"help",
         [](const Unit& g) {
             // The hook ends at 0.12 plus half its width, 0.195, and the dot starts at 0.32 - 0.09
             // = 0.23, which leaves a narrow gap; a thicker stroke would close it.
             return unite(stroke(g.pts({{-0.2f, -0.16f}, {-0.1f, -0.34f}, {0.12f, -0.34f}, {0.2f, -0.16f}, {0.0f, 0.0f}, {0.0f, 0.12f}}),
                                 g.d(0.15f), 6),
                          g.circle(0, 0.32f, 0.09f));
         }},
        {"person", [](const Unit& g) { return person(g, 0, 0.02f, 1.2f); }},
        {"add_friend",
         [](const Unit& g) {
             // The person is moved left and made smaller than in "person" to leave room for the
             // plus, whose round end reaches 0.44 + 0.06 = 0.5, the very edge of the square.
             return unite(person(g, -0.1f, 0.04f, 1.05f), unite(g.line(0.2f, -0.22f, 0.44f, -0.22f, 0.12f), g.line(0.32f, -0.34f, 0.32f, -0.1f, 0.12f)));
         }},
        {"unfriend", [](const Unit& g) { return unite(person(g, -0.1f, 0.04f, 1.05f), g.line(0.2f, -0.22f, 0.44f, -0.22f, 0.12f)); }},
        {"kick",
         [](const Unit& g) {  // a boot kicking, with speed lines behind it
             const Shape boot = grow(g.poly({{-0.26f, -0.42f}, {0.0f, -0.42f}, {0.0f, 0.02f}, {0.3f, 0.06f}, {0.4f, 0.16f}, {0.38f, 0.3f},
                                             {-0.28f, 0.3f}}),
                                     g.d(0.04f));
             // rotate works in pixels, so its pivot must go through x and y. The negative angle
             // turns against the clock and lifts the toe: the point (0.4, 0.16) rises to about y =
             // -0.01. The speed lines are added afterwards and stay level.
             const Shape turned = rotate(boot, g.x(0.05f), g.y(0), -0.45f);
             return uniteAll({turned, g.line(-0.46f, 0.16f, -0.3f, 0.16f, 0.07f), g.line(-0.46f, 0.32f, -0.26f, 0.32f, 0.07f)});
         }},
        {"trade",
         [](const Unit& g) {
             // The two arrows run in opposite directions with their heads at opposite ends. The
             // upper head reaches down to 0.04 and the lower shaft begins at 0.16 - 0.065 = 0.095,
             // so they stay apart.
             const Shape top = unite(g.line(-0.34f, -0.14f, 0.16f, -0.14f, 0.13f), g.poly({{0.1f, -0.32f}, {0.4f, -0.14f}, {0.1f, 0.04f}}));
             const Shape bottom = unite(g.line(0.34f, 0.16f, -0.16f, 0.16f, 0.13f), g.poly({{-0.1f, -0.02f}, {-0.4f, 0.16f}, {-0.1f, 0.34f}}));
             return unite(top, bottom);
         }},
        {"swap",
         [](const Unit& g) {
             // Like "trade" but upright, with the same spacing: the left head ends at x = 0.04,
             // the right shaft begins at 0.095.
             const Shape up = unite(g.line(-0.14f, 0.36f, -0.14f, -0.12f, 0.13f), g.poly({{-0.32f, -0.08f}, {-0.14f, -0.4f}, {0.04f, -0.08f}}));
             const Shape down = unite(g.line(0.16f, -0.36f, 0.16f, 0.12f, 0.13f), g.poly({{-0.02f, 0.08f}, {0.16f, 0.4f}, {0.34f, 0.08f}}));
             return unite(up, down);
         }},
        {"phone",
         [](const Unit& g) {  // a handset: ear and mouth pieces joined by a curved grip
             const Shape grip = stroke(g.pts({{-0.22f, -0.3f}, {-0.3f, -0.05f}, {-0.16f, 0.2f}, {0.08f, 0.32f}}), g.d(0.15f), 6);
             // Each end piece turns about its own middle, so it tilts without moving: -0.34 + 0.3
             // / 2 = -0.19 and -0.44 + 0.16 / 2 = -0.36. A change to the rectangle needs a new
             // pivot.
             const Shape ear = rotate(g.rect(-0.34f, -0.44f, 0.3f, 0.16f, 0.07f), g.x(-0.19f), g.y(-0.36f), 0.5f);
             const Shape mouth = rotate(g.rect(0.02f, 0.22f, 0.3f, 0.16f, 0.07f), g.x(0.17f), g.y(0.3f), -0.35f);
             return uniteAll({grip, ear, mouth});
         }},
        {"forum",
         [](const Unit& g) {
             const Shape a = unite(g.ellipse(-0.1f, -0.1f, 0.3f, 0.2f), g.poly({{-0.26f, 0.0f}, {-0.12f, 0.06f}, {-0.3f, 0.2f}}));
             const Shape b = unite(g.ellipse(0.14f, 0.12f, 0.28f, 0.18f), g.poly({{0.3f, 0.2f}, {0.16f, 0.26f}, {0.36f, 0.38f}}));
             // The rear bubble loses the front one enlarged by 0.05, which leaves a gap of that
             // width between them; without it both would melt into one blob.
             return unite(subtract(a, grow(b, g.d(0.05f))), b);
         }},
        {"star", [](const Unit& g) { return star(g.cx, g.cy + g.d(0.03f), g.d(0.46f), g.d(0.2f), 5); }},
        {"refresh",
         [](const Unit& g) {
             // The arc spans 1.65 pi, about 297 degrees, leaving an opening at the top. The
             // arrowhead covers its start, which lies near (0.18, -0.24).
             return unite(g.arc(0, 0, 0.3f, 0.13f, -kPi * 0.3f, kPi * 1.35f),
                          g.poly({{0.1f, -0.44f}, {0.38f, -0.28f}, {0.12f, -0.1f}}));
         }},
        {"male",
         [](const Unit& g) {
             // The shaft starts about 0.226 from the ring's centre, practically on its radius of
             // 0.22, so it touches the ring without entering the hole.
             return uniteAll({g.ring(-0.1f, 0.1f, 0.22f, 0.11f), g.line(0.06f, -0.06f, 0.34f, -0.34f, 0.11f),
                              g.poly({{0.14f, -0.4f}, {0.4f, -0.4f}, {0.4f, -0.14f}})});
         }},
        {"female",
         [](const Unit& g) {
             return uniteAll({g.ring(0, -0.12f, 0.22f, 0.11f), g.line(0, 0.1f, 0, 0.44f, 0.11f), g.line(-0.15f, 0.28f, 0.15f, 0.28f, 0.1f)});
         }},
        {"search", [](const Unit& g) { return unite(g.ring(-0.08f, -0.08f, 0.24f, 0.1f), g.line(0.1f, 0.1f, 0.36f, 0.36f, 0.14f)); }},
        {"microphone",
         [](const Unit& g) {
             // The corner radius is half the width, which makes the head a full capsule. The
             // cradle is a lower half circle with its lowest point at -0.06 + 0.24 = 0.18, exactly
             // where the stem begins.
             return uniteAll({g.rect(-0.12f, -0.42f, 0.24f, 0.5f, 0.12f), g.arc(0, -0.06f, 0.24f, 0.07f, 0, kPi),
                              g.line(0, 0.18f, 0, 0.34f, 0.07f), g.line(-0.16f, 0.36f, 0.16f, 0.36f, 0.08f)});
         }},
        {"speaker",
         [](const Unit& g) {
             // Both sound waves share one centre and open 60 degrees up and down from the right.
             return uniteAll({g.poly({{-0.4f, -0.12f}, {-0.2f, -0.12f}, {0.04f, -0.34f}, {0.04f, 0.34f}, {-0.2f, 0.12f}, {-0.4f, 0.12f}}),
                              g.arc(0.06f, 0, 0.16f, 0.07f, -kPi / 3, kPi / 3), g.arc(0.06f, 0, 0.3f, 0.07f, -kPi / 3, kPi / 3)});
         }},
        {"crown",
         [](const Unit& g) {
             // The band starts at 0.26, just under the crown's lower edge at 0.24, so a thin gap
             // separates them.
             return unite(g.poly({{-0.38f, 0.24f}, {-0.42f, -0.22f}, {-0.18f, 0.0f}, {0, -0.32f}, {0.18f, 0.0f}, {0.42f, -0.22f}, {0.38f, 0.24f}}),
                          g.rect(-0.38f, 0.26f, 0.76f, 0.1f, 0.03f));
         }},
        {"key",
         [](const Unit& g) {
             // The two teeth start on the shaft's own line, y = x + 0.04, and leave it at a right
             // angle; if the shaft moves, they must move along.
             return uniteAll({g.ring(-0.2f, -0.16f, 0.15f, 0.1f), g.line(-0.08f, -0.04f, 0.32f, 0.36f, 0.1f),
                              g.line(0.2f, 0.24f, 0.3f, 0.14f, 0.09f), g.line(0.28f, 0.32f, 0.38f, 0.22f, 0.09f)});
         }},
        {"clock",
         [](const Unit& g) {
             return uniteAll({g.ring(0, 0, 0.36f, 0.1f), g.line(0, 0, 0, -0.22f, 0.09f), g.line(0, 0, 0.16f, 0.08f, 0.09f)});
         }},
        {"hammer",
         [](const Unit& g) {
             const Shape head = g.rect(-0.3f, -0.38f, 0.48f, 0.2f, 0.04f);
             // Head and handle overlap by 0.02 and are joined before turning, so they tilt as one
             // piece.
             return rotate(unite(head, g.rect(-0.08f, -0.2f, 0.12f, 0.62f, 0.04f)), g.cx, g.cy, 0.6f);
         }},
        {"book",
         [](const Unit& g) {  // an open book
             const Shape left = g.poly({{-0.44f, -0.26f}, {-0.04f, -0.2f}, {-0.04f, 0.34f}, {-0.44f, 0.28f}});
             const Shape right = g.poly({{0.04f, -0.2f}, {0.44f, -0.26f}, {0.44f, 0.28f}, {0.04f, 0.34f}});
             std::vector<Shape> lines;
             for (int i = 0; i < 3; ++i) {
                 // Rows at -0.1, 0.02 and 0.14. The end nearest the spine lies 0.03 lower,
                 // following the slope of the pages.
                 const float y = -0.1f + 0.12f * float(i);
                 lines.push_back(g.line(-0.36f, y, -0.12f, y + 0.03f, 0.04f));
                 lines.push_back(g.line(0.12f, y + 0.03f, 0.36f, y, 0.04f));
             }
             return subtract(unite(left, right), uniteAll(lines));
         }},
        {"coin",
         [](const Unit& g) {
             // star works in pixels, so its centre and both radii are converted here by hand.
             return subtract(g.circle(0, 0, 0.4f), unite(g.ring(0, 0, 0.29f, 0.05f), star(g.cx, g.cy + g.d(0.02f), g.d(0.17f), g.d(0.075f), 5)));
         }},
        {"gem",
         [](const Unit& g) {
             const Shape gem = g.poly({{-0.2f, -0.32f}, {0.2f, -0.32f}, {0.4f, -0.1f}, {0, 0.4f}, {-0.4f, -0.1f}});
             return subtract(gem, unite(g.line(-0.4f, -0.1f, 0.4f, -0.1f, 0.04f), unite(g.line(-0.12f, -0.1f, 0, 0.34f, 0.04f), g.line(0.12f, -0.1f, 0, 0.34f, 0.04f))));
         }},
        {"cup",
         [](const Unit& g) {
             // The rectangle cuts the tall ellipse flat at -0.36 for the rim and at 0.04 for the
             // bottom; the stem starts at 0, inside the bowl, so that they join.
             const Shape bowl = intersect(g.ellipse(0, -0.18f, 0.28f, 0.36f), g.rect(-0.3f, -0.36f, 0.6f, 0.4f, 0));
             const Shape handles = unite(g.ring(-0.28f, -0.16f, 0.1f, 0.06f), g.ring(0.28f, -0.16f, 0.1f, 0.06f));
             return uniteAll({bowl, handles, g.rect(-0.05f, 0.0f, 0.1f, 0.22f, 0), g.rect(-0.2f, 0.22f, 0.4f, 0.12f, 0.03f)});
         }},
        {"shirt",
         [](const Unit& g) {
             return subtract(g.poly({{-0.14f, -0.36f}, {-0.42f, -0.2f}, {-0.32f, 0.0f}, {-0.24f, -0.06f}, {-0.24f, 0.38f}, {0.24f, 0.38f},
                                     {0.24f, -0.06f}, {0.32f, 0.0f}, {0.42f, -0.2f}, {0.14f, -0.36f}}),
                             g.ellipse(0, -0.36f, 0.1f, 0.08f));
         }},
        {"hat",
         [](const Unit& g) {
             // The brim's top lies at 0.14 in the middle, above the cone's base at 0.2, so the two
             // overlap.
             return unite(g.poly({{-0.22f, 0.2f}, {0.02f, -0.44f}, {0.24f, 0.2f}}), g.ellipse(0, 0.24f, 0.44f, 0.1f));
         }},
        {"hair",
         [](const Unit& g) {
             // The last three points bend back up into the shape and form the hollow above the
             // face.
             return blob(g.pts({{-0.36f, 0.3f}, {-0.4f, -0.1f}, {-0.18f, -0.36f}, {0.14f, -0.38f}, {0.38f, -0.16f}, {0.4f, 0.28f},
                                {0.2f, 0.06f}, {0.0f, -0.02f}, {-0.18f, 0.06f}}));
         }},
        {"staff",
         [](const Unit& g) {
             // The shaft ends 0.1 from the orb's centre, inside its radius of 0.13, so they join;
             // the ring leaves a gap around the orb.
             return uniteAll({g.line(-0.3f, 0.4f, 0.18f, -0.18f, 0.1f), g.circle(0.24f, -0.26f, 0.13f), g.ring(0.24f, -0.26f, 0.2f, 0.05f)});
         }},
        {"chest",
         [](const Unit& g) {
             // The rectangle ends at the ellipse's centre line, -0.08, so only the upper half
             // remains as a domed lid. The seam cut later runs along that same line.
             const Shape lid = intersect(g.ellipse(0, -0.08f, 0.4f, 0.28f), g.rect(-0.4f, -0.36f, 0.8f, 0.28f, 0));
             const Shape box = g.rect(-0.4f, -0.06f, 0.8f, 0.42f, 0.04f);
             return subtract(unite(lid, box), unite(g.line(-0.4f, -0.08f, 0.4f, -0.08f, 0.05f), g.rect(-0.06f, -0.06f, 0.12f, 0.14f, 0.02f)));
         }},
        {"sword",
         [](const Unit& g) {
             const Shape blade = g.poly({{-0.04f, 0.12f}, {-0.04f, -0.34f}, {0, -0.44f}, {0.04f, -0.34f}, {0.04f, 0.12f}});
             // Drawn upright and then turned 45 degrees clockwise, which brings the tip to the
             // upper right.
             return rotate(uniteAll({blade, g.rect(-0.18f, 0.1f, 0.36f, 0.07f, 0.03f), g.rect(-0.035f, 0.16f, 0.07f, 0.18f, 0.02f),
                                     g.circle(0, 0.38f, 0.055f)}),
                           g.cx, g.cy, kPi / 4);
         }},
        {"shield",
         [](const Unit& g) {
             return g.poly({{0, -0.42f}, {0.36f, -0.28f}, {0.32f, 0.08f}, {0, 0.42f}, {-0.32f, 0.08f}, {-0.36f, -0.28f}});
         }},
        {"heart",
         [](const Unit& g) {
             // The triangle's upper corners at 0.36 nearly meet the circles' outer edge at 0.17 +
             // 0.2 = 0.37, so the outline runs on almost without a step.
             return unite(unite(g.circle(-0.17f, -0.1f, 0.2f), g.circle(0.17f, -0.1f, 0.2f)),
                          g.poly({{-0.36f, -0.02f}, {0.36f, -0.02f}, {0, 0.4f}}));
         }},
        {"lightning",
         [](const Unit& g) { return g.poly({{0.08f, -0.44f}, {-0.26f, 0.06f}, {-0.02f, 0.06f}, {-0.1f, 0.44f}, {0.26f, -0.08f}, {0.02f, -0.08f}}); }},
        {"wing",
         [](const Unit& g) {
             // From the tip on, x steps back and forth (0.42, 0.3, 0.36, 0.2, 0.26, 0.04), which
             // makes the feathers' notches.
             return blob(g.pts({{-0.4f, 0.3f}, {-0.2f, -0.1f}, {0.1f, -0.34f}, {0.42f, -0.4f}, {0.3f, -0.16f}, {0.36f, -0.1f},
                                {0.2f, 0.06f}, {0.26f, 0.12f}, {0.04f, 0.26f}}));
         }},
        {"target",
         [](const Unit& g) {
             return uniteAll({g.ring(0, 0, 0.36f, 0.08f), g.ring(0, 0, 0.2f, 0.08f), g.circle(0, 0, 0.07f),
                              g.line(0, -0.46f, 0, -0.28f, 0.06f), g.line(0, 0.28f, 0, 0.46f, 0.06f),
                              g.line(-0.46f, 0, -0.28f, 0, 0.06f), g.line(0.28f, 0, 0.46f, 0, 0.06f)});
         }},
        {"eye",
         [](const Unit& g) {
             // Two large circles overlap in a lens: half its height is 0.56 - 0.34 = 0.22, half
             // its width about 0.445. Raising the radius alone opens the eye and widens it too.
             const Shape lens = intersect(g.circle(0, 0.34f, 0.56f), g.circle(0, -0.34f, 0.56f));
             return subtract(lens, subtract(g.ring(0, 0, 0.13f, 0.09f), g.circle(-0.04f, -0.04f, 0.0f)));
         }},
        {"flag", [](const Unit& g) { return unite(g.line(-0.28f, -0.42f, -0.28f, 0.42f, 0.08f), g.poly({{-0.26f, -0.4f}, {0.36f, -0.24f}, {-0.26f, -0.04f}})); }},
        {"map",
         [](const Unit& g) {
             return subtract(g.poly({{-0.42f, -0.28f}, {-0.14f, -0.36f}, {0.14f, -0.28f}, {0.42f, -0.36f}, {0.42f, 0.28f}, {0.14f, 0.36f},
                                     {-0.14f, 0.28f}, {-0.42f, 0.36f}}),
                             unite(g.line(-0.14f, -0.3f, -0.14f, 0.24f, 0.04f), g.line(0.14f, -0.24f, 0.14f, 0.3f, 0.04f)));
         }},
        {"door",
         [](const Unit& g) {
             return unite(subtract(g.rect(-0.28f, -0.42f, 0.5f, 0.84f, 0.04f), g.rect(-0.18f, -0.32f, 0.3f, 0.74f, 0.02f)),
                          unite(g.poly({{-0.18f, -0.32f}, {0.12f, -0.24f}, {0.12f, 0.42f}, {-0.18f, 0.42f}}), g.circle(0.3f, 0.02f, 0.0f)));
         }},
        {"lamp",
         [](const Unit& g) {
             return uniteAll({g.circle(0, -0.08f, 0.28f), g.rect(-0.12f, 0.16f, 0.24f, 0.16f, 0.03f), g.rect(-0.09f, 0.32f, 0.18f, 0.08f, 0.03f)});
         }},
        {"fire",
         [](const Unit& g) {
             const Shape flame = blob(g.pts({{0, 0.44f}, {0.3f, 0.32f}, {0.37f, 0.06f}, {0.22f, -0.14f}, {0.27f, -0.38f}, {0.07f, -0.14f},
                                             {0.02f, -0.48f}, {-0.12f, -0.12f}, {-0.25f, -0.3f}, {-0.35f, -0.02f}, {-0.32f, 0.3f}}),
                                      5);
             const Shape heart = blob(g.pts({{0, 0.34f}, {0.15f, 0.24f}, {0.14f, 0.04f}, {0.04f, -0.14f}, {-0.08f, 0.02f}, {-0.16f, 0.22f}}), 5);
             return subtract(flame, heart);
         }},
        {"water",
         [](const Unit& g) {
             // The triangle's lower corners lie about 0.27 from the circle's centre, inside its
             // radius of 0.28, so no corner sticks out of the drop. The short arc at the lower
             // left is a highlight, cut as a gap.
             return subtract(unite(g.circle(0, 0.12f, 0.28f), g.poly({{-0.25f, 0.02f}, {0, -0.46f}, {0.25f, 0.02f}})),
                             g.arc(0, 0.12f, 0.17f, 0.06f, kPi * 0.55f, kPi * 0.95f));
         }},
        {"poison",
         [](const Unit& g) {
             return uniteAll({g.ellipse(0, -0.06f, 0.3f, 0.26f), g.rect(-0.16f, 0.08f, 0.32f, 0.2f, 0.06f),
                              g.line(-0.3f, 0.26f, 0.3f, 0.42f, 0.08f), g.line(0.3f, 0.26f, -0.3f, 0.42f, 0.08f)});
         }},
        {"earth",
         [](const Unit& g) {
             return uniteAll({g.poly({{-0.44f, 0.36f}, {-0.14f, -0.3f}, {0.04f, 0.06f}, {0.16f, -0.14f}, {0.44f, 0.36f}}),
                              g.rect(-0.44f, 0.34f, 0.88f, 0.08f, 0.02f)});
         }},
        {"wind",
         [](const Unit& g) {
             return uniteAll({stroke(g.pts({{-0.42f, -0.14f}, {0.18f, -0.14f}, {0.3f, -0.28f}, {0.18f, -0.38f}, {0.08f, -0.3f}}), g.d(0.09f), 6),
                              stroke(g.pts({{-0.42f, 0.04f}, {0.3f, 0.04f}}), g.d(0.09f), 1),
                              stroke(g.pts({{-0.3f, 0.2f}, {0.12f, 0.2f}, {0.24f, 0.32f}, {0.14f, 0.42f}, {0.04f, 0.36f}}), g.d(0.09f), 6)});
         }},
    };
    return table;
}

}  // namespace

// cx and cy are the centre and size the full side of the square, so most glyphs come out somewhat
// smaller than size. An unknown name throws instead of giving an empty shape.
Shape glyphShape(const std::string& name, float cx, float cy, float size) {
    const auto found = glyphs().find(name);
    if (found == glyphs().end()) throw std::runtime_error("no glyph " + name);
    return found->second(Unit{cx, cy, size});
}

// The shadow goes first so that the glyph covers it. Its two measures grow with the size but stay
// at least 1: size 20 gives 1 and 1, size 100 gives 3 and 4.
void drawGlyph(Canvas& c, const std::string& name, float cx, float cy, float size, Color colour) {
    const Shape shape = glyphShape(name, cx, cy, size);
    c.shadow(shape, 0, std::max(1.0f, size * 0.03f), std::max(1.0f, size * 0.04f), rgb(0, 0, 0, 90));
    // The gradient spans the whole square rather than the glyph's own bounds, so glyphs of one
    // size are shaded alike; a flat one such as "minus" shows only the middle tones.
    c.fill(shape, vertical(lighten(colour, 0.08f), darken(colour, 0.1f), cy - size / 2, cy + size / 2));
}

// Sorted by name, as the map keeps them; each name is accepted by glyphShape.
std::vector<std::string> glyphNames() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : glyphs()) names.push_back(name);
    return names;
}

}  // namespace artgen
