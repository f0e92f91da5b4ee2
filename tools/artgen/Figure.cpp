/*
 * Draws one layer of a cartoon figure (body, hair, clothes, hat, staff or beard) onto a canvas in
 * a chosen pose. drawPart looks up the pose's joints, wraps the canvas and the placement in a Pen,
 * and hands both to the one painter the part names. Painters work in figure units and leave the
 * Pen to turn these into pixels, with size and facing. Parts share nothing but the joints, so they
 * line up only when drawn with the same pose and placement. Later fills cover earlier ones, so the
 * order of calls decides what lies in front, inside a painter too.
 */
#include "Figure.h"

#include "Shapes.h"
#include "Style.h"

#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

// Joints in figure units: x forward, y downward, the ground point between the feet at (0, 0).
struct Skeleton {
    Point head;
    float headTilt = 0;  // radians, positive leans the head forward
    Point neck, hip;
    Point nearShoulder, nearElbow, nearHand;
    Point farShoulder, farElbow, farHand;
    Point nearKnee, nearFoot, farKnee, farFoot;
    float staffAngle = -1.4f;  // direction from the grip to the staff's head (y downward)
};

// Each pose lists its joints by hand. Nothing checks that an arm or a leg keeps its length from
// one pose to the next, so a moved joint stretches its limb.
Skeleton skeleton(Pose pose) {
    // The lists below fill the members in the order of their declaration: head, tilt, neck, hip,
    // near arm, far arm, near leg, far leg, staff angle. A member added in the middle of Skeleton
    // would shift every value after it.
    Skeleton k;
    switch (pose) {
        case Pose::Stand:
        case Pose::Spare:
            k = {{2, -80}, 0.0f, {0, -58}, {0, -31}, {3, -54}, {8, -43}, {15, -36}, {-3, -54}, {-6, -43}, {-8, -33},
                 {4, -16}, {6, -1}, {-3, -16}, {-6, -1}, -1.12f};
            break;
        case Pose::Ready1:
            k = {{0, -79}, -0.1f, {-1, -57}, {0, -31}, {2, -53}, {13, -54}, {21, -61}, {-4, -53}, {-12, -46}, {-16, -38},
                 {6, -15}, {10, -1}, {-4, -15}, {-8, -1}, -1.2f};
            break;
        case Pose::Ready2:
            k = {{-2, -79}, -0.14f, {-2, -57}, {0, -31}, {1, -53}, {15, -59}, {23, -69}, {-5, -53}, {-12, -50}, {-18, -44},
                 {6, -15}, {10, -1}, {-4, -15}, {-8, -1}, -1.6f};
            break;
        case Pose::Fire1:
            k = {{10, -78}, 0.12f, {6, -56}, {2, -30}, {8, -52}, {16, -52}, {24, -54}, {3, -53}, {-4, -46}, {-10, -40},
                 {11, -15}, {15, -1}, {-4, -14}, {-10, -1}, -0.35f};
            break;
        case Pose::Fire2:
            k = {{12, -77}, 0.18f, {8, -55}, {3, -30}, {10, -51}, {17, -48}, {23, -46}, {5, -52}, {-2, -44}, {-8, -36},
                 {11, -15}, {15, -1}, {-4, -14}, {-10, -1}, -0.15f};
            break;
        case Pose::Fall:
            // The feet end at y -10 and -14 instead of near 0, so the figure hangs above its
            // ground point.
            k = {{-4, -85}, -0.25f, {-3, -63}, {0, -38}, {0, -60}, {8, -72}, {12, -84}, {-6, -60}, {-14, -70}, {-16, -82},
                 {8, -24}, {6, -10}, {-6, -26}, {-12, -14}, -1.3f};
            break;
        case Pose::Walk:
            k = {{3, -81}, 0.05f, {1, -59}, {0, -32}, {4, -55}, {8, -45}, {12, -38}, {-2, -55}, {0, -44}, {6, -37},
                 {7, -17}, {11, -1}, {-4, -15}, {-10, -4}, -1.2f};
            break;
        case Pose::Hurt:
            k = {{-8, -77}, -0.3f, {-5, -56}, {-1, -31}, {-2, -52}, {9, -56}, {19, -60}, {-8, -52}, {-17, -56}, {-24, -62},
                 {4, -16}, {8, -1}, {-5, -15}, {-7, -1}, -2.0f};
            break;
    }
    return k;
}

constexpr float kHeadRadius = 20;
// Distances from the gripping hand to the two ends of the shaft. The ornament sits a further 4
// units beyond the upper end.
constexpr float kStaffUp = 38, kStaffDown = 24;
const Color kSkin = rgb(255, 222, 192);
const Color kFigureInk = rgb(62, 34, 26);

// Drawing in figure units on a placed figure.
struct Pen {
    // A reference: the pen paints straight onto the caller's canvas and must not outlive it.
    Canvas& c;
    Placement at;
    float f;  // +1 facing right, -1 facing left

    Pen(Canvas& canvas, const Placement& placement) : c(canvas), at(placement), f(placement.facingRight ? 1.0f : -1.0f) {}
    // Only x is mirrored, around the ground point. At (100, 200) with scale 2 and facing left, the
    // joint (15, -36) lands on x = 100 - 30 = 70 and y = 200 - 72 = 128.
    Point p(Point u) const { return {at.x + f * u.first * at.scale, at.y + u.second * at.scale}; }
    // Radii and widths go through here instead of p(), so facing left never makes them negative.
    float l(float units) const { return units * at.scale; }
    // The outline scales with the figure but never gets thinner than a pixel: scale 2 gives 3
    // pixels, scale 0.5 would give 0.75 and is raised to 1.
    float ink() const { return std::max(1.0f, l(1.5f)); }

    // The ink goes down first as a larger copy and the colour covers its middle, so the outline
    // lies outside the shape. Pieces of one limb are therefore united before they come here; inked
    // one by one, they would show a line across the joint. The gradient runs over the height of
    // this shape's own box, not over the whole figure.
    void inked(const Shape& shape, Color colour, bool rim = true) const {
        const Box b = shape.bounds();
        if (rim) c.fill(grow(shape, ink()), kFigureInk);
        c.fill(shape, vertical(lighten(colour, 0.12f), darken(colour, 0.1f), b.y0, b.y1));
    }
    Shape limb(Point a, Point b, float ra, float rb) const {
        const Point pa = p(a), pb = p(b);
        return taperedCapsule(pa.first, pa.second, l(ra), pb.first, pb.second, l(rb));
    }
    Shape disc(Point u, float r) const { return circle(p(u).first, p(u).second, l(r)); }
    Shape oval(Point u, float rx, float ry) const { return ellipse(p(u).first, p(u).second, l(rx), l(ry)); }
    // Takes corners in figure units. Facing left mirrors them, which also reverses the direction
    // they run in.
    Shape poly(const std::vector<Point>& units) const {
        std::vector<Point> out;
        for (const auto& u : units) out.push_back(p(u));
        return polygon(out);
    }
    Shape smooth(const std::vector<Point>& units) const {
        std::vector<Point> out;
        for (const auto& u : units) out.push_back(p(u));
        return blob(out, 6);
    }
};

Point add(Point a, Point b) { return {a.first + b.first, a.second + b.second}; }
// t is not held to 0..1; drawStaff uses a negative one to reach back before the first point.
Point lerp(Point a, Point b, float t) { return {a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t}; }

// A point near the head: (dx forward, dy down) turned with the head's tilt.
Point headAt(const Skeleton& k, float dx, float dy) {
    // With y pointing down, a positive angle turns forward points downward, which is the forward
    // lean. At a tilt of 0.18 the crown point (0, -20) moves to about (3.6, -19.7) from the head's
    // centre, so whatever is fixed to the head leans with it.
    const float c = std::cos(k.headTilt), s = std::sin(k.headTilt);
    return {k.head.first + dx * c - dy * s, k.head.second + dx * s + dy * c};
}

std::vector<Point> headPoints(const Skeleton& k, std::initializer_list<Point> local) {
    std::vector<Point> out;
    for (const auto& [dx, dy] : local) out.push_back(headAt(k, dx, dy));
    return out;
}

// The torso as a four-sided shape from the shoulders to the hips, `top` and `bottom` half-widths.
std::vector<Point> torsoQuad(const Skeleton& k, float top, float bottom, float below = 0) {
    // Works along the line from neck to hip, so the torso leans with the pose. The two joints must
    // differ, because the length divides below.
    const float ax = k.hip.first - k.neck.first, ay = k.hip.second - k.neck.second;
    const float len = std::hypot(ax, ay);
    const float nx = -ay / len, ny = ax / len;  // across the body
    // `below` carries the lower edge past the hip, or stops short of it when negative. The upper
    // edge starts 2 units down from the neck.
    const Point hip = {k.hip.first + ax / len * below, k.hip.second + ay / len * below};
    const Point neck = {k.neck.first + ax / len * 2, k.neck.second + ay / len * 2};
    // The corners run round the outline: front top, back top, back bottom, front bottom. In the
    // standing pose, with 9.5, 10.5 and 4, they are (9.5, -56), (-9.5, -56), (-10.5, -27) and
    // (10.5, -27).
    return {{neck.first - nx * top, neck.second - ny * top},
            {neck.first + nx * top, neck.second + ny * top},
            {hip.first + nx * bottom, hip.second + ny * bottom},
            {hip.first - nx * bottom, hip.second - ny * bottom}};
}

// ---- body

void drawBody(const Pen& pen, const Skeleton& k, const Look& look) {
    // The painting runs from back to front: the far limbs in a darker skin, the near leg, the
    // torso, the head, and last the near arm, which can pass in front of the torso.
    const Color skin = kSkin, far = darken(kSkin, 0.12f);
    const Color under = look.gender == 1 ? rgb(90, 110, 150) : rgb(170, 110, 150);
    // Far arm and leg, behind.
    pen.inked(unite(pen.limb(k.farShoulder, k.farElbow, 4.2f, 3.6f), pen.limb(k.farElbow, k.farHand, 3.6f, 3.2f)), far);
    pen.inked(pen.disc(k.farHand, 4.4f), far);
    pen.inked(unite(pen.limb(k.hip, k.farKnee, 5.5f, 4.5f), pen.limb(k.farKnee, k.farFoot, 4.5f, 3.8f)), far);
    pen.inked(pen.oval(add(k.farFoot, {2.5f, -1.5f}), 5.5f, 3.0f), darken(under, 0.2f));
    // Near leg.
    pen.inked(unite(pen.limb(k.hip, k.nearKnee, 5.5f, 4.6f), pen.limb(k.nearKnee, k.nearFoot, 4.6f, 3.9f)), skin);
    pen.inked(pen.oval(add(k.nearFoot, {2.5f, -1.5f}), 5.8f, 3.2f), under);
    // Torso in a plain vest and shorts, so a figure never stands bare.
    pen.inked(pen.smooth(torsoQuad(k, 9.5f, 10.5f, 4)), under);
    // The neck reaches 30% of the way to the head's centre. Its upper end lies under the head disc
    // painted next, which hides that end and its ink.
    pen.inked(pen.limb(k.neck, lerp(k.neck, k.head, 0.3f), 4.5f, 4.5f), skin);
    // Head: ear behind, face to the front.
    pen.inked(pen.oval(headAt(k, -5, 3), 4.0f, 5.0f), skin);
    pen.inked(pen.disc(k.head, kHeadRadius), skin);
    // From here the face details are plain fills without ink. They have to follow the head disc,
    // which would cover them.
    pen.c.fill(pen.oval(headAt(k, -5, 3), 1.8f, 2.6f), rgb(236, 170, 150));
    pen.c.fill(pen.oval(headAt(k, 12, 9), 3.6f, 2.2f), rgb(255, 150, 140, 120));  // blush
    // Eyes: the near one large, the far one narrower; lashes for the girl.
    for (const auto& [dx, rx, ry] : {std::tuple{11.5f, 3.4f, 5.0f}, std::tuple{3.0f, 2.4f, 4.6f}}) {
        // The eye's centre follows the head's tilt, but the iris and the glint are shifted in
        // upright figure units, so these small offsets do not turn with the head.
        const Point eye = headAt(k, dx, 1);
        pen.c.fill(pen.oval(eye, rx, ry), rgb(40, 30, 40));
        pen.c.fill(pen.oval(add(eye, {0.6f, 1.6f}), rx * 0.55f, ry * 0.42f), look.gender == 1 ? rgb(70, 120, 200) : rgb(170, 80, 170));
        pen.c.fill(pen.disc(add(eye, {0.8f, -1.8f}), rx * 0.38f), rgb(255, 255, 255));
    }
    if (look.gender == 0) {
        pen.c.fill(pen.limb(headAt(k, 13, -4), headAt(k, 16.5f, -6), 0.9f, 0.6f), rgb(40, 30, 40));
        pen.c.fill(pen.limb(headAt(k, 9.5f, -4.5f), headAt(k, 9.0f, -7.5f), 0.9f, 0.6f), rgb(40, 30, 40));
    } else {
        pen.c.fill(pen.limb(headAt(k, 8.5f, -6), headAt(k, 14.5f, -5.5f), 1.1f, 0.8f), rgb(90, 60, 40));
    }
    pen.c.fill(pen.limb(headAt(k, 12, 12), headAt(k, 15.5f, 11.2f), 0.9f, 0.9f), rgb(150, 60, 60));  // mouth
    // Near arm, in front.
    pen.inked(unite(pen.limb(k.nearShoulder, k.nearElbow, 4.4f, 3.8f), pen.limb(k.nearElbow, k.nearHand, 3.8f, 3.3f)), skin);
    pen.inked(pen.disc(k.nearHand, 4.6f), skin);
}

// ---- hair

void drawHair(const Pen& pen, const Skeleton& k, const Look& look) {
    const Color hair = look.colour, dark = darken(look.colour, 0.3f);
    // An unknown style is not an error here: it gets the cap and the plain fringe, with nothing
    // behind the head.
    const std::string& style = look.style;
    // Behind the head: long hair and tails fall down the back.
    if (style == "long" || style == "wavy") {
        // The shift is added with changing sign down the back edge, pushing it out, in and out
        // again. At 0 the same points give straight hair.
        const float wave = style == "wavy" ? 2.5f : 0;
        pen.inked(pen.smooth(headPoints(k, {{-4, -18}, {-21, -8}, {-24 - wave, 14}, {-22 + wave, 30}, {-16 - wave, 42}, {-6, 40},
                                            {-2, 20}, {2, 6}})),
                  dark);
    } else if (style == "ponytail") {
        pen.inked(pen.smooth(headPoints(k, {{-16, -12}, {-30, -4}, {-36, 10}, {-32, 26}, {-26, 12}, {-20, 2}})), dark);
        pen.inked(pen.oval(headAt(k, -17, -10), 4, 4), look.accent);
    } else if (style == "twintail") {
        pen.inked(pen.smooth(headPoints(k, {{-12, -8}, {-24, 2}, {-28, 22}, {-22, 36}, {-18, 20}, {-14, 6}})), dark);
        pen.inked(pen.oval(headAt(k, -13, -7), 3.6f, 3.6f), look.accent);
    } else if (style == "bob") {
        pen.inked(pen.smooth(headPoints(k, {{-10, -18}, {-23, -4}, {-22, 14}, {-12, 20}, {0, 12}})), dark);
    }
    // The cap over the crown and the back of the head, leaving the face.
    Shape cap = subtract(pen.disc(headAt(k, -2, -3), kHeadRadius + 2.5f), pen.oval(headAt(k, 9, 8), 15, 15));
    // Cuts the hair off at 8 units below the head's centre. The cap's disc reaches 19.5 below it
    // and would otherwise run down over the neck.
    cap = subtract(cap, pen.poly(headPoints(k, {{-30, 8}, {30, 8}, {30, 40}, {-30, 40}})));
    // The side lock reaches down to 16, so it has to be added after that cut or it would lose its
    // lower half.
    if (style == "long" || style == "wavy" || style == "bob" || style == "twintail")
        cap = unite(cap, pen.poly(headPoints(k, {{-18, 0}, {-6, 4}, {-4, 16}, {-20, 14}})));
    // The pieces are collected and united before inking, so one outline runs round the whole
    // hairstyle and none between the locks.
    std::vector<Shape> parts{cap};
    // The fringe over the forehead.
    if (style == "spiky" || style == "mohawk") {
        for (int i = 0; i < 5; ++i) {
            // Angles are negative because up is negative y: the five spikes go from -2.6 (back)
            // over the crown to -0.8 (front). The tip's angle is 0.15 less, which bends each spike
            // backwards. For i = 2 the base lies near (-1, -14) and the tip near (-8, -34), well
            // outside the head's radius of 20.
            const float a = -2.6f + float(i) * 0.45f;
            const float bx = 10 * std::cos(a), by = 10 * std::sin(a) - 4;
            const float tx = 29 * std::cos(a - 0.15f), ty = 29 * std::sin(a - 0.15f) - 6;
            parts.push_back(pen.poly(headPoints(k, {{bx - 5, by}, {tx, ty}, {bx + 5, by + 2}})));
        }
        parts.push_back(pen.poly(headPoints(k, {{4, -16}, {20, -2}, {12, -6}, {16, 2}, {6, -4}})));
    } else if (style == "curly") {
        for (int i = 0; i < 7; ++i) {
            // Seven curls from -3.0 to -0.3 around the head. Neighbours stand about 8.5 units
            // apart and are 13 wide, so they overlap without gaps; a larger step needs a larger
            // disc.
            const float a = -3.0f + float(i) * 0.45f;
            parts.push_back(pen.disc(headAt(k, 19 * std::cos(a), 19 * std::sin(a) - 2), 6.5f));
        }
    } else {
        parts.push_back(pen.smooth(headPoints(k, {{0, -20}, {16, -14}, {22, -2}, {16, -6}, {12, 0}, {6, -8}, {2, -2}, {-4, -10}})));
    }
    // The crest comes on top of the spikes above, which this style gets as well.
    if (style == "mohawk") parts.push_back(pen.smooth(headPoints(k, {{-14, -18}, {-4, -32}, {8, -30}, {10, -20}})));
    // Kept by name because the shine is intersected with it, so that the highlight cannot spill
    // past the hair.
    const Shape all = uniteAll(parts);
    pen.inked(all, hair);
    // A shine across the crown.
    pen.c.fill(intersect(all, pen.limb(headAt(k, -10, -14), headAt(k, 6, -19), 2.2f, 1.4f)), rgb(255, 255, 255, 90));
}

// ---- clothes

void drawClothes(const Pen& pen, const Skeleton& k, const Look& look) {
    const Color main = look.colour, accent = look.accent;
    const Color far = darken(main, 0.18f);
    // Styles switch features on by name. One that matches none of the tests still gets sleeves,
    // trousers, boots, torso, collar and belt, with no error.
    const std::string& style = look.style;
    // A gown counts as both robe and dress: it has the robe's long hem, wide sleeve and rune
    // stripe, but the dress's colours and no trousers.
    const bool robe = style == "robe" || style == "gown";
    const bool dress = style == "dress" || style == "gown";
    const bool armor = style == "armor";
    const Color legs = robe ? darken(main, 0.3f) : (armor ? rgb(120, 120, 140) : darken(accent, 0.45f));
    const Color boots = armor ? rgb(150, 150, 170) : rgb(110, 66, 36);
    // Far sleeve and glove.
    pen.inked(unite(pen.limb(k.farShoulder, k.farElbow, 5.2f, 4.6f), pen.limb(k.farElbow, lerp(k.farElbow, k.farHand, 0.7f), 4.6f, 4.6f)),
              far);
    const Color glove = darken(main, 0.4f);
    pen.inked(pen.disc(k.farHand, 4.6f), darken(glove, 0.15f));
    // Legs and boots.
    for (const auto& [knee, foot, colour] : {std::tuple{k.farKnee, k.farFoot, darken(legs, 0.15f)}, std::tuple{k.nearKnee, k.nearFoot, legs}}) {
        // Trousers run to 60% of the shin and boots start at 45%, so the boot covers the trouser
        // end in any pose. Under a dress the legs painted by drawBody stay visible.
        if (!dress) pen.inked(unite(pen.limb(k.hip, knee, 6.2f, 5.2f), pen.limb(knee, lerp(knee, foot, 0.6f), 5.2f, 4.8f)), colour);
        pen.inked(unite(pen.limb(lerp(knee, foot, 0.45f), foot, 5.0f, 4.6f), pen.oval(add(foot, {3.0f, -1.8f}), 6.6f, 3.8f)), boots);
        // The two ends are only half a unit apart, so this is nearly a disc. At 5.4 it is wider
        // than the boot's 5.0 and shows as a cuff around its top.
        pen.c.fill(pen.limb(lerp(knee, foot, 0.45f), add(lerp(knee, foot, 0.45f), {0.5f, 0}), 5.4f, 5.4f), lighten(boots, 0.2f));
    }
    // The skirt of a robe, a dress or a tunic, between the hips and the knees (or ankles).
    const Point kneeMid = lerp(k.nearKnee, k.farKnee, 0.5f);
    const Point footMid = lerp(k.nearFoot, k.farFoot, 0.5f);
    // Half the distance between the feet plus 4, so the skirt widens with the stride. Standing
    // gives 12 / 2 + 4 = 10; the first firing pose gives 25 / 2 + 4 = 16.5.
    const float spread = std::fabs(k.nearFoot.first - k.farFoot.first) * 0.5f + 4;
    if (robe || dress || style == "tunic" || style == "coat") {
        // How far the hem goes from knees to feet. Standing, with knees at -16 and feet at -1, a
        // robe or gown ends at y -4, a dress at -13 and a tunic or coat at -16. The robe is tested
        // first, which is what makes a gown long.
        const float drop = robe ? 0.8f : (dress ? 0.2f : 0.0f);
        const Point hem = lerp(kneeMid, footMid, drop);
        const float half = robe ? spread + 9 : spread + 8;
        pen.inked(pen.smooth({{k.hip.first - 10, k.hip.second - 4}, {k.hip.first + 10, k.hip.second - 4},
                              {hem.first + half, hem.second - 1}, {hem.first, hem.second + 2}, {hem.first - half, hem.second - 1}}),
                  dress ? accent : main);
        // The trim stays 2 units inside the hem's corners and takes whichever colour the skirt did
        // not.
        pen.c.fill(pen.limb({hem.first - half + 2, hem.second - 2}, {hem.first + half - 2, hem.second - 2}, 1.2f, 1.2f),
                   dress ? main : accent);
    }
    // Torso.
    const auto torso = torsoQuad(k, armor ? 11.5f : 10.5f, armor ? 11.0f : 11.5f, 5);
    // A unit or more wider on each side than drawBody's vest, so that it covers it, and painted
    // after the skirt to hide the waist edge.
    pen.inked(pen.smooth(torso), main);
    if (armor) {
        pen.c.fill(pen.smooth(torsoQuad(k, 7, 7, -2)), rgb(255, 255, 255, 50));
        pen.inked(pen.oval(k.nearShoulder, 7, 5.5f), lighten(main, 0.15f));
    }
    if (style == "coat" || style == "jacket") {  // open front with a lapel
        const Point a = lerp(k.neck, k.hip, 0.05f), b = lerp(k.neck, k.hip, 1.0f);
        // Comes before the collar and the belt, which cover the ends of the strip.
        pen.c.fill(pen.limb({a.first + 5, a.second}, {b.first + 6, b.second}, 2.5f, 2.0f), accent);
    }
    // Collar and belt.
    pen.inked(pen.oval(add(k.neck, {1, 1}), 8, 3.2f), accent);
    // The belt is level whatever the lean: only its centre follows the body line, 92% of the way
    // to the hip.
    const Point belt = lerp(k.neck, k.hip, 0.92f);
    pen.inked(pen.limb({belt.first - 9.5f, belt.second}, {belt.first + 9.5f, belt.second}, 2.6f, 2.6f), armor ? rgb(110, 70, 40) : accent);
    pen.c.fill(pen.oval({belt.first + 3, belt.second}, 2.6f, 2.4f), rgb(255, 225, 120));
    if (style == "robe" || style == "gown") {  // a rune stripe down the front
        const Point a = lerp(k.neck, k.hip, 0.2f);
        pen.c.fill(pen.limb({a.first + 4, a.second}, {belt.first + 4, belt.second - 3}, 1.4f, 1.4f), accent);
    }
    // Near sleeve and glove.
    const bool wide = robe;
    // Sleeves are about a unit thicker than the arm below. The bare upper arm has radius 4.4 and
    // its ink reaches 5.9; the sleeve's 5.4 with ink reaches 6.9 and hides both. A body radius
    // that grows has to be matched here.
    pen.inked(unite(pen.limb(k.nearShoulder, k.nearElbow, 5.4f, 4.8f),
                    pen.limb(k.nearElbow, lerp(k.nearElbow, k.nearHand, 0.72f), 4.8f, wide ? 6.2f : 4.6f)),
              main);
    pen.inked(pen.disc(k.nearHand, 4.8f), armor ? rgb(170, 170, 190) : glove);
    // The sleeve has just covered the middle of the shoulder plate laid on the torso, so a
    // slightly smaller one goes on top.
    if (armor) pen.inked(pen.oval(k.nearShoulder, 6.5f, 5), lighten(main, 0.2f));
}

// ---- hat

void drawHat(const Pen& pen, const Skeleton& k, const Look& look) {
    const Color main = look.colour, accent = look.accent;
    const std::string& style = look.style;
    if (style == "wizard" || style == "witch") {
        // The brim comes first and the cone then covers its middle, so the cone seems to rise out
        // of it.
        pen.inked(pen.oval(headAt(k, -1, -15), 27, 6.5f), darken(main, 0.1f));
        pen.inked(pen.smooth(headPoints(k, {{-16, -17}, {16, -17}, {8, -38}, {-6, -54}, {-22, -52}, {-10, -42}})), main);
        pen.c.fill(pen.poly(headPoints(k, {{-15, -21}, {15, -21}, {14, -26}, {-13, -26}})), accent);
        // star() is given pixels, so its centre and radii are converted by hand. The centre
        // follows the head's tilt, but the star itself stays upright.
        pen.c.fill(star(pen.p(headAt(k, 2, -32)).first, pen.p(headAt(k, 2, -32)).second, pen.l(4.5f), pen.l(1.8f), 5), accent);
    } else if (style == "cap") {
        pen.inked(pen.smooth(headPoints(k, {{-19, -6}, {-16, -20}, {0, -26}, {16, -19}, {20, -8}})), main);
        pen.inked(pen.smooth(headPoints(k, {{12, -10}, {30, -7}, {30, -4}, {12, -5}})), accent);
        pen.c.fill(pen.disc(headAt(k, -1, -25), 2.5f), accent);
    } else if (style == "helmet") {
        pen.inked(pen.smooth(headPoints(k, {{-22, 6}, {-22, -14}, {-8, -25}, {10, -24}, {21, -10}, {20, -4}, {-10, -4}, {-12, 8}})), main);
        pen.c.fill(pen.limb(headAt(k, -20, -6), headAt(k, 20, -6), 2.2f, 2.2f), accent);
        // The plume has a fixed red and takes no colour from the look.
        pen.inked(pen.smooth(headPoints(k, {{-4, -24}, {-14, -38}, {-30, -36}, {-20, -28}, {-12, -22}})), rgb(220, 50, 40));
    } else if (style == "crown") {
        pen.inked(pen.poly(headPoints(k, {{-17, -10}, {-19, -30}, {-10, -20}, {-1, -34}, {8, -20}, {17, -30}, {16, -10}})), main);
        for (const auto& [dx, dy] : {Point{-1, -16}, Point{-11, -15}, Point{9, -15}}) pen.c.fill(pen.disc(headAt(k, dx, dy), 2.4f), accent);
    } else if (style == "beret") {
        pen.inked(pen.smooth(headPoints(k, {{-22, -10}, {-12, -24}, {10, -24}, {22, -14}, {12, -10}})), main);
        pen.c.fill(pen.disc(headAt(k, 0, -25), 2.4f), accent);
    } else if (style == "bandana") {
        pen.inked(pen.smooth(headPoints(k, {{-20, -8}, {-14, -20}, {4, -23}, {19, -13}, {18, -7}, {-2, -12}})), main);
        pen.inked(pen.smooth(headPoints(k, {{-18, -8}, {-30, -2}, {-28, 6}, {-20, -2}})), main);
        for (const auto& [dx, dy] : {Point{-6, -17}, Point{6, -18}, Point{-14, -12}}) pen.c.fill(pen.disc(headAt(k, dx, dy), 1.5f), accent);
    } else if (style == "tophat") {
        pen.inked(pen.oval(headAt(k, 0, -14), 22, 4.5f), darken(main, 0.1f));
        pen.inked(pen.poly(headPoints(k, {{-13, -15}, {13, -15}, {12, -40}, {-12, -40}})), main);
        pen.c.fill(pen.poly(headPoints(k, {{-13, -18}, {13, -18}, {13, -23}, {-13, -23}})), accent);
    } else if (style == "horned") {
        pen.inked(pen.smooth(headPoints(k, {{-21, -4}, {-16, -20}, {0, -25}, {17, -19}, {21, -6}})), main);
        pen.inked(pen.smooth(headPoints(k, {{-12, -20}, {-20, -36}, {-12, -42}, {-14, -32}, {-6, -22}})), accent);
        pen.inked(pen.smooth(headPoints(k, {{6, -22}, {12, -38}, {20, -42}, {16, -32}, {13, -20}})), accent);
    } else if (style == "hood") {
        pen.inked(pen.smooth(headPoints(k, {{-24, 16}, {-25, -10}, {-10, -26}, {10, -25}, {22, -10}, {14, -14}, {-4, -12}, {-10, 14}})), main);
        pen.c.fill(pen.limb(headAt(k, -6, -12), headAt(k, 14, -13), 1.5f, 1.5f), accent);
    } else {
        // No hat is painted before this is reached, so the canvas is unchanged when it throws.
        throw std::runtime_error("no hat style " + style);
    }
}

// ---- beard (for the older characters of the town)

void drawBeard(const Pen& pen, const Skeleton& k, const Look& look) {
    const Color beard = look.colour;
    // The long beard ends 36 units below the head's centre, the other at 22, just past the chin at
    // 20. Any style but "long" gets the short one.
    if (look.style == "long") {
        pen.inked(pen.smooth(headPoints(k, {{-2, 6}, {8, 12}, {20, 8}, {18, 22}, {10, 36}, {4, 30}, {-2, 18}})), beard);
    } else {
        pen.inked(pen.smooth(headPoints(k, {{0, 8}, {10, 14}, {20, 9}, {18, 18}, {8, 22}, {0, 16}})), beard);
    }
    pen.inked(pen.smooth(headPoints(k, {{8, 9}, {14, 8}, {19, 10}, {15, 12}, {11, 11}})), lighten(beard, 0.1f));  // moustache
}

// ---- staff

void drawStaff(const Pen& pen, const Skeleton& k, const Look& look) {
    const Point grip = k.nearHand;
    // The angle is in figure units for a figure facing right, and the pen mirrors the result.
    // Standing at -1.12 with the hand at (15, -36), the top comes to about (31.6, -70.2) and the
    // bottom to (4.5, -14.4).
    const float c = std::cos(k.staffAngle), s = std::sin(k.staffAngle);
    const Point top = {grip.first + c * kStaffUp, grip.second + s * kStaffUp};
    const Point bottom = {grip.first - c * kStaffDown, grip.second - s * kStaffDown};
    const Color wood = look.colour, gem = look.accent;
    const std::string& style = look.style;
    // A bow has no shaft. For the others it is already painted when the style is checked, so an
    // unknown style throws with the shaft on the canvas.
    if (style != "bow") {
        pen.inked(pen.limb(bottom, top, 2.0f, 2.4f), wood);
        pen.c.fill(pen.limb(lerp(bottom, top, 0.1f), lerp(bottom, top, 0.9f), 0.7f, 0.7f), rgb(255, 255, 255, 60));
    }
    const Point head = {top.first + c * 4, top.second + s * 4};
    const Point at = pen.p(head);
    if (style == "orb" || style == "moon" || style == "star") {
        // The glow goes first so that the ornament lies over it. Its radius is in pixels, hence
        // the conversion.
        pen.c.glow(pen.disc(head, 6.5f), withAlpha(gem, 0.55f), pen.l(7));
        // A fitting from 0.8 units before the shaft's end to 1.4 past it, which hides the join
        // with the ornament.
        pen.inked(pen.limb(lerp(top, head, -0.2f), lerp(top, head, 0.35f), 3.8f, 2.6f), rgb(220, 170, 60));
        if (style == "moon") {
            // Removing a disc shifted forward and up leaves a crescent open on that side. The
            // shift does not turn with the staff.
            pen.inked(subtract(pen.disc(head, 7.5f), pen.disc({head.first + 4, head.second - 3}, 6.5f)), rgb(255, 230, 120));
            pen.inked(pen.disc({head.first + 1, head.second + 1}, 3.5f), gem);
        } else if (style == "star") {
            // Inked by hand, because inked() would lay its vertical gradient where this star needs
            // a radial one.
            pen.c.fill(grow(star(at.first, at.second, pen.l(8.5f), pen.l(3.8f), 5), pen.ink()), kFigureInk);
            pen.c.fill(star(at.first, at.second, pen.l(8.5f), pen.l(3.8f), 5), radial(lighten(gem, 0.6f), gem, at.first, at.second, pen.l(8)));
        } else {
            pen.inked(pen.disc(head, 6.5f), gem);
            pen.c.fill(pen.disc({head.first - 2, head.second - 2}, 2.2f), rgb(255, 255, 255, 200));
        }
    } else if (style == "crystal") {
        pen.c.glow(pen.disc(head, 6), withAlpha(gem, 0.5f), pen.l(7));
        // The direction (c, s) turned by a right angle. Adding multiples of (c, s) and (n, m)
        // places points along and across the staff at any angle.
        const float n = -s, m = c;  // across the staff
        pen.inked(pen.poly({{top.first + n * 5, top.second + m * 5}, {head.first + c * 9, head.second + s * 9},
                            {top.first - n * 5, top.second - m * 5}, {top.first - c * 3, top.second - s * 3}}),
                  gem);
        pen.c.fill(pen.limb(top, {head.first + c * 6, head.second + s * 6}, 0.8f, 0.4f), rgb(255, 255, 255, 170));
    } else if (style == "trident") {
        const float n = -s, m = c;
        for (int side = -1; side <= 1; ++side) {
            const Point base = {top.first + n * 5.5f * float(side), top.second + m * 5.5f * float(side)};
            // The middle prong reaches 10 units past the head, the outer ones 6. These also spread
            // from 5.5 to 6 off the centre line.
            const Point tip = {head.first + c * (side == 0 ? 10 : 6) + n * 6 * float(side), head.second + s * (side == 0 ? 10 : 6) + m * 6 * float(side)};
            pen.inked(pen.limb(base, tip, 1.5f, 0.6f), gem);
        }
        // Painted last so that it covers the roots of the three prongs.
        pen.inked(pen.limb({top.first + n * 6, top.second + m * 6}, {top.first - n * 6, top.second - m * 6}, 1.6f, 1.6f), gem);
    } else if (style == "bow") {
        // A bow held across the staff's line, its string straight between the tips.
        const float n = -s, m = c;
        const Point tipA = {grip.first + n * 22 + c * 4, grip.second + m * 22 + s * 4};
        const Point tipB = {grip.first - n * 22 + c * 4, grip.second - m * 22 + s * 4};
        std::vector<Point> limb;
        for (int i = 0; i <= 8; ++i) {
            const float t = float(i) / 8 * 2 - 1;
            // A parabola: 0 at both ends and 9 in the middle. The ends thus meet the string's
            // tips, 4 units ahead of the grip, while the middle stands 13 ahead; at t = -0.5 the
            // bulge is 6.75.
            const float bulge = 9 * (1 - t * t);
            // Converted to pixels here, as stroke() gets these points directly; its width goes
            // through l() for the same reason.
            limb.push_back(pen.p({grip.first + n * 22 * t + c * (4 + bulge), grip.second + m * 22 * t + s * (4 + bulge)}));
        }
        pen.c.fill(grow(stroke(limb, pen.l(3.2f), 4), pen.ink()), kFigureInk);
        pen.c.fill(stroke(limb, pen.l(3.2f), 4), vertical(lighten(wood, 0.2f), darken(wood, 0.2f), limb.front().second, limb.back().second));
        pen.c.fill(pen.limb(tipA, tipB, 0.5f, 0.5f), rgb(240, 240, 230));
        pen.inked(pen.limb({grip.first + c * 8, grip.second + s * 8}, {grip.first - c * 14, grip.second - s * 14}, 0.9f, 0.9f), rgb(200, 170, 120));
        pen.inked(pen.poly({{grip.first + c * 12, grip.second + s * 12}, {grip.first + c * 7 + n * 3, grip.second + s * 7 + m * 3},
                            {grip.first + c * 7 - n * 3, grip.second + s * 7 - m * 3}}),
                  gem);
        return;
    } else if (style == "branch") {
        const float n = -s, m = c;
        pen.inked(pen.limb(top, {head.first + n * 5, head.second + m * 5}, 2.2f, 1.6f), wood);
        pen.inked(pen.limb(top, {head.first - n * 4 + c * 3, head.second - m * 4 + s * 3}, 2.0f, 1.2f), wood);
        for (const auto& [dx, dy] : {Point{n * 6 + c * 2, m * 6 + s * 2}, Point{-n * 5 + c * 6, -m * 5 + s * 6}, Point{c * 1, s * 1}})
            pen.inked(pen.oval({head.first + dx, head.second + dy}, 3.6f, 2.4f), gem);
    } else {
        throw std::runtime_error("no staff style " + style);
    }
}

}  // namespace

Look Look::from(const nlohmann::json& look, const std::string& part, int gender) {
    Look out;
    out.part = part;
    out.gender = gender;
    out.style = look.value("style", std::string());
    // Reads "#rrggbb": "#ff8000" becomes 255, 128, 0. A missing value, one that is not a string or
    // one of another length keeps the default. The first character is skipped unchecked, and a
    // pair that does not start as a number makes stoi throw.
    auto colour = [](const nlohmann::json& value, Color fallback) {
        if (!value.is_string()) return fallback;
        const std::string hex = value.get<std::string>();
        if (hex.size() != 7) return fallback;
        return rgb(std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16), std::stoi(hex.substr(5, 2), nullptr, 16));
    };
    out.colour = colour(look.value("colour", nlohmann::json()), out.colour);
    out.accent = colour(look.value("accent", nlohmann::json()), out.accent);
    return out;
}

void drawPart(Canvas& c, const Look& look, Pose pose, const Placement& at) {
    const Pen pen(c, at);
    Skeleton k = skeleton(pose);
    // The placement may replace the pose's staff angle. The skeleton is a local copy, so this
    // affects only the current call.
    if (at.ownStaffAngle) k.staffAngle = at.staffAngle;
    if (look.part == "body") drawBody(pen, k, look);
    else if (look.part == "hair") drawHair(pen, k, look);
    else if (look.part == "clothes") drawClothes(pen, k, look);
    else if (look.part == "hat") drawHat(pen, k, look);
    else if (look.part == "staff") drawStaff(pen, k, look);
    else if (look.part == "beard") drawBeard(pen, k, look);
    else throw std::runtime_error("no figure part " + look.part);
}

}  // namespace artgen
