// The bosses: frames of 128 pixels (the battle shows them at 0.45) numbered as the battle's
// animation tables use them: 1 and 2 standing, 6 and 7 getting ready, 8 and 9 firing, 10 and 11
// walking, 12 and 13 hurt, 1 to 3 falling; the small water boss lies spilt in frame 4 and the
// princess fallen in frame 5. The winged fire boss, the princess and the archer are dressed
// figures; the water slime, the poison mushroom and the three orbs are drawn here.

#include "Figure.h"
#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"

#include <cmath>
#include <map>

namespace artgen {
namespace {

// The rim colour of the shapes drawn here: a shape is first filled grown by 2 or 2.5 pixels in
// this ink, then at its true size on top, so just the edge stays visible.
const Color kBossInk = rgb(40, 24, 30);

// What a frame number shows, for the figure bosses.
struct FigureFrame {
    // Handed unchanged to drawPart for every part, so the clothes follow the body.
    Pose pose;
    float lift;   // units the figure is raised (the idle bob)
    bool flash;   // hurt: a red flash
    bool fallen;  // lying greyed
};

// The princess has a table of her own because her frames 4 and 5 mean a flash and lying fallen.
// Frames missing from a table fall to its default and stand still: hers from 6 up, the others' 1
// and 5.
FigureFrame figureFrame(const std::string& kind, int n) {
    if (kind == "princess") {
        switch (n) {
            case 2: return {Pose::Stand, 2, false, false};
            case 3: return {Pose::Hurt, 0, false, false};
            case 4: return {Pose::Hurt, 0, true, false};
            case 5: return {Pose::Fall, 0, false, true};
            default: return {Pose::Stand, 0, false, false};
        }
    }
    switch (n) {
        case 2: return {Pose::Stand, 2, false, false};
        // The last frame of the fall keeps its colours; only the princess's frame 5 is greyed.
        case 3: return {Pose::Fall, 0, false, false};
        case 4: return {Pose::Hurt, 0, false, false};
        case 6: return {Pose::Ready1, 0, false, false};
        case 7: return {Pose::Ready2, 0, false, false};
        case 8: return {Pose::Fire1, 0, false, false};
        case 9: return {Pose::Fire2, 0, false, false};
        case 10: return {Pose::Walk, 0, false, false};
        // Both walking frames use the same pose, so the 2 units of lift in frame 11 are what makes
        // the step visible.
        case 11: return {Pose::Walk, 2, false, false};
        case 12: return {Pose::Hurt, 0, false, false};
        case 13: return {Pose::Hurt, 0, true, false};
        default: return {Pose::Stand, 0, false, false};
    }
}

// The order of the list is the order in which figureBoss draws, so later parts land on earlier
// ones. Any kind other than the two tested gets the archer's outfit, so callers must check the
// name first, as the boss style does.
std::vector<Look> figureParts(const std::string& kind) {
    // Sets five fields and leaves the rest of Look at its defaults. An empty colour is passed
    // where a part is given none of its own.
    auto look = [](const char* part, const char* style, int gender, Color colour, Color accent) {
        Look l;
        l.part = part;
        l.style = style;
        l.gender = gender;
        l.colour = colour;
        l.accent = accent;
        return l;
    };
    if (kind == "valkyrie")
        return {look("body", "", 0, {}, {}), look("hair", "long", 0, rgb(230, 90, 40), {}), look("clothes", "armor", 0, rgb(200, 60, 40), rgb(250, 200, 60)),
                look("hat", "helmet", 0, rgb(240, 190, 80), rgb(200, 40, 30)), look("staff", "trident", 0, rgb(120, 40, 30), rgb(255, 140, 40))};
    if (kind == "princess")
        return {look("body", "", 0, {}, {}), look("hair", "wavy", 0, rgb(250, 220, 120), {}), look("clothes", "gown", 0, rgb(120, 160, 240), rgb(255, 255, 255)),
                look("hat", "crown", 0, rgb(250, 210, 80), rgb(80, 200, 255)), look("staff", "star", 0, rgb(240, 240, 255), rgb(150, 220, 255))};
    return {look("body", "", 1, {}, {}), look("hair", "spiky", 1, rgb(60, 90, 50), {}), look("clothes", "coat", 1, rgb(60, 110, 60), rgb(200, 170, 100)),
            look("hat", "hood", 1, rgb(50, 90, 50), rgb(220, 200, 120)), look("staff", "bow", 1, rgb(140, 90, 50), rgb(230, 230, 240))};
}

void figureBoss(Canvas& c, const std::string& kind, int n) {
    const FigureFrame f = figureFrame(kind, n);
    const float s = float(c.width());
    // Sizes are given for a 128 pixel frame and scale with the canvas. At 128 the valkyrie is
    // drawn at 1.06 and the other two at 0.92.
    const float scale = kind == "valkyrie" ? s / 128 * 1.06f : s / 128 * 0.92f;
    const float ground = kind == "valkyrie" ? s * 0.98f : s * 0.94f;
    // The figure gets a layer of its own so that the tints below, which cover the whole box,
    // cannot touch what is already on c.
    Canvas layer(c.width(), c.height());
    // Lift is in figure units, hence the scale: 2 units at 0.92 raise the feet by 1.84 pixels. It
    // is subtracted because y grows downwards.
    const Placement at{s / 2, ground - f.lift * scale, scale, true};
    for (const Look& part : figureParts(kind)) drawPart(layer, part, f.pose, at);
    if (f.flash) layer.tint(everywhere(layer.box()), rgb(255, 150, 150), 0.6f);
    if (f.fallen) layer.tint(everywhere(layer.box()), rgb(150, 150, 170), 0.8f);
    c.draw(layer, 0, 0);
}

// Fiery wings spread from the middle of the frame's bottom edge (the boss's shoulders).
void wings(Canvas& c, int n) {
    const float s = float(c.width());
    // Spread sets how far the feathers turn away from upright, and lift raises their common root.
    float spread = 0.5f, lift = 0;
    // Frames 1 to 5 cover one full flap in fifths, so frame 5 leads back into 1 without repeating
    // it. Frame 1 has spread 0.35 and the full lift of 0.04. Getting ready opens the wings to 0.72
    // and 0.78, firing pulls them in to 0.2 and 0.25, and from 10 on they stay folded.
    if (n <= 5) spread = 0.35f + 0.15f * std::sin(float(n - 1) / 5 * 2 * kPi), lift = 0.04f * std::cos(float(n - 1) / 5 * 2 * kPi);
    else if (n <= 7) spread = 0.72f + 0.06f * float(n - 6);
    else if (n <= 9) spread = 0.2f + 0.05f * float(n - 8);
    else spread = -0.1f;
    const float bx = s / 2, by = s * (0.98f - lift);
    for (const float side : {-1.0f, 1.0f}) {
        for (int f = 0; f < 5; ++f) {
            // The angle -kPi / 2 points straight up and side mirrors the fan. In frame 6 the first
            // feather leans 0.998 * 1.044, about 1.04 radians or 60 degrees, and each further one
            // leans more and is shorter.
            const float a = -kPi / 2 + side * (0.35f + spread * 0.9f + float(f) * 0.22f) * (0.9f + spread * 0.2f);
            const float len = s * (0.44f - 0.04f * float(f));
            const float tx = bx + std::cos(a) * len, ty = by + std::sin(a) * len;
            const Shape feather = taperedCapsule(bx + side * s * 0.04f, by, s * 0.05f, tx, ty, s * 0.012f);
            c.glow(feather, rgb(255, 150, 40, 110), s * 0.03f);
            c.fill(grow(feather, 1.5f), rgb(90, 20, 10));
            // The gradient runs along the feather itself, pale at the root and red at the tip,
            // whatever its angle.
            c.fill(feather, linear(rgb(255, 240, 160), rgb(230, 60, 20), bx, by, tx, ty));
        }
    }
}

// The small water boss: a slime with big eyes.
void slime(Canvas& c, int n) {
    const float s = float(c.width()), cx = s / 2;
    // The puddle shares nothing with the standing body, so it returns before any of the body's
    // sizes are worked out.
    if (n == 4) {  // spilt
        c.fill(ellipse(cx, s * 0.86f, s * 0.4f, s * 0.08f), rgb(60, 160, 230, 220));
        c.fill(ellipse(cx - s * 0.1f, s * 0.84f, s * 0.1f, s * 0.025f), rgb(220, 250, 255, 200));
        return;
    }
    // Squash above 1 makes the body taller and narrower, below 1 flatter and wider, because the
    // width is divided by it and the height multiplied. Frame 3 at 128 pixels has half-width 60.8
    // and half-height 34.8, against 48.6 and 43.5 at rest.
    float squash = 1, rise = 0;
    if (n == 2 || n == 11) rise = s * 0.04f, squash = 1.04f;
    if (n == 3 || n == 10) squash = n == 3 ? 0.8f : 1.1f;
    const bool hurt = n >= 12, charge = n == 6 || n == 7, spit = n == 8 || n == 9;
    const float w = s * 0.38f / squash, h = s * 0.34f * squash;
    // Rise moves the body but not the shadow below, which makes the slime seem to hop.
    const float base = s * 0.92f - rise;
    // Drawn before the body, which hides the middle and leaves a halo; frame 7's is wider than
    // frame 6's.
    if (charge) c.glow(ellipse(cx, base - h, w, h), rgb(120, 220, 255, 180), s * (n == 7 ? 0.1f : 0.06f));
    c.fill(ellipse(cx, s * 0.94f, w * 0.9f, s * 0.04f), rgb(0, 0, 0, 70));
    // The block fills the lower corners of the ellipse, so the slime sits on a broad base.
    const Shape body = unite(ellipse(cx, base - h * 0.9f, w, h), rrect(cx - w, base - h * 0.9f, w * 2, h * 0.9f, s * 0.06f));
    c.fill(grow(body, 2.5f), kBossInk);
    c.fill(body, radial(rgb(200, 245, 255), hurt ? rgb(120, 80, 200) : rgb(40, 130, 230), cx - w * 0.3f, base - h * 1.4f, w * 1.6f));
    c.fill(ellipse(cx - w * 0.45f, base - h * 1.45f, w * 0.2f, h * 0.12f), rgb(255, 255, 255, 170));
    // Face: eyes (crosses when hurt) and a mouth (open when spitting).
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * w * 0.38f, ey = base - h;
        if (hurt) {
            c.fill(unite(capsule(ex - s * 0.04f, ey - s * 0.04f, ex + s * 0.04f, ey + s * 0.04f, s * 0.012f),
                         capsule(ex + s * 0.04f, ey - s * 0.04f, ex - s * 0.04f, ey + s * 0.04f, s * 0.012f)),
                   kBossInk);
        } else {
            c.fill(ellipse(ex, ey, s * 0.055f, s * 0.07f), rgb(255, 255, 255));
            // The pupils sit a little right of centre on both eyes, so the slime looks to the
            // right, where the drop of frame 9 flies.
            c.fill(ellipse(ex + s * 0.012f, ey + s * 0.01f, s * 0.03f, s * 0.045f), kBossInk);
        }
    }
    if (spit) {
        c.fill(ellipse(cx, base - h * 0.45f, w * 0.2f, h * 0.16f), rgb(20, 30, 70));
        if (n == 9) c.fill(ellipse(cx + s * 0.22f, base - h * 0.5f, s * 0.04f, s * 0.05f), rgb(120, 220, 255));
    } else {
        // Angles between 0 and kPi lie below the centre because y grows downwards, so this arc is
        // a smile.
        c.fill(arc(cx, base - h * 0.62f, w * 0.18f, s * 0.015f, 0.3f, kPi - 0.3f), kBossInk);
    }
}

// The poison boss: a spotted mushroom with a grumpy face and little feet.
void mushroom(Canvas& c, int n) {
    const float s = float(c.width()), cx = s / 2;
    const bool hurt = n >= 12, charge = n == 6 || n == 7, puff = n == 8 || n == 9;
    // The share of height by which the picture is sheared: positive leans right, negative left.
    // Hurt frames get -0.12, the standing ones 0, which skips the shear.
    const float lean = (n == 10 ? 0.1f : n == 11 ? -0.06f : n == 3 ? -0.2f : 0) + (hurt ? -0.12f : 0);
    const float bob = (n == 2 || n == 5) ? s * 0.03f : 0;
    // Everything but the puffs goes onto this canvas first, so the lean can shift the finished
    // mushroom as a whole.
    Canvas body(c.width(), c.height());
    body.fill(ellipse(cx, s * 0.94f, s * 0.3f, s * 0.04f), rgb(0, 0, 0, 70));
    for (const float side : {-1.0f, 1.0f}) {
        const Shape foot = ellipse(cx + side * s * 0.12f, s * 0.9f, s * 0.08f, s * 0.045f);
        body.fill(grow(foot, 2), kBossInk);
        body.fill(foot, rgb(230, 210, 170));
    }
    // Bob is taken from the top and added to the height, so the stem stretches while its bottom
    // stays at 0.9 s on the feet.
    const Shape stem = rrect(cx - s * 0.17f, s * 0.5f - bob, s * 0.34f, s * 0.4f + bob, s * 0.12f);
    body.fill(grow(stem, 2.5f), kBossInk);
    body.fill(stem, vertical(rgb(255, 244, 220), rgb(220, 200, 160), s * 0.5f, s * 0.9f));
    // The upper half of a large ellipse, cut at the brim, joined to a flat ellipse that rounds off
    // the underside.
    const Shape cap = unite(intersect(ellipse(cx, s * 0.52f - bob, s * 0.42f, s * 0.36f), rrect(0, 0, s, s * 0.52f - bob, 0)),
                            ellipse(cx, s * 0.52f - bob, s * 0.42f, s * 0.08f));
    if (charge) body.glow(cap, rgb(160, 255, 90, 180), s * (n == 7 ? 0.1f : 0.06f));
    body.fill(grow(cap, 2.5f), kBossInk);
    body.fill(cap, radial(rgb(200, 255, 120), hurt ? rgb(160, 60, 140) : rgb(70, 150, 40), cx - s * 0.1f, s * 0.22f, s * 0.45f));
    // Each spot is x from the centre, y from the top and radius, as shares of s; the spots rise
    // with the cap.
    for (const auto& [sx, sy, sr] : std::vector<std::tuple<float, float, float>>{{-0.22f, 0.36f, 0.06f}, {0.05f, 0.26f, 0.07f}, {0.24f, 0.38f, 0.05f}, {-0.05f, 0.44f, 0.04f}})
        body.fill(circle(cx + s * sx, s * sy - bob, s * sr), rgb(230, 255, 200, 220));
    // Face on the stem.
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = cx + side * s * 0.07f, ey = s * 0.64f - bob;
        body.fill(ellipse(ex, ey, s * 0.03f, hurt ? s * 0.008f : s * 0.04f), kBossInk);
        body.fill(capsule(ex - side * s * 0.05f, ey - s * 0.07f, ex + side * s * 0.01f, ey - s * 0.05f, s * 0.01f), kBossInk);
    }
    // The mouth is an open oval when puffing. Otherwise the arc runs over the upper half of its
    // circle, which gives a frown.
    body.fill(puff ? ellipse(cx, s * 0.76f - bob, s * 0.05f, s * 0.04f) : arc(cx, s * 0.8f - bob, s * 0.05f, s * 0.014f, kPi + 0.4f, 2 * kPi - 0.4f), kBossInk);
    c.draw(body, 0, 0);
    if (lean != 0) {  // lean by redrawing slanted: a shear is enough for a mushroom
        Canvas slanted(c.width(), c.height());
        for (int y = 0; y < c.height(); ++y) {
            // Rows move in proportion to their height above 0.9 s, so the feet stay in place. In
            // frame 10 at 128 pixels the top row moves 11.5 pixels to the right.
            const float dx = (s * 0.9f - float(y)) * lean;
            slanted.draw(body.cropped(0, y, c.width(), 1), dx, float(y));
        }
        // This replaces the whole canvas, including the upright copy drawn above. Anything added
        // to c before this point is lost on leaning frames, so the puffs must come after it.
        c = slanted;
    }
    if (puff) {
        // Seeding with the frame number gives frames 8 and 9 different clouds that come out the
        // same on every run.
        Random rnd{unsigned(n)};
        for (int i = 0; i < 7; ++i) {
            // Frame 8 keeps the puffs 0.08 to 0.36 s right of the centre; frame 9 spreads them
            // over 0.12 to 0.54 s.
            const float px = cx + s * rnd.range(0.1f, 0.45f) * (n == 9 ? 1.2f : 0.8f), py = s * rnd.range(0.2f, 0.55f);
            c.fill(circle(px, py, s * rnd.range(0.03f, 0.06f)), rgb(170, 255, 110, 190));
        }
    }
}

// A floating orb of an element with a turning ring of runes and one eye.
void orb(Canvas& c, const std::string& element, int n) {
    static const std::map<std::string, std::pair<Color, Color>> kColours = {
        {"water", {rgb(170, 230, 255), rgb(30, 90, 200)}}, {"poison", {rgb(210, 255, 150), rgb(50, 130, 40)}}, {"earth", {rgb(240, 200, 140), rgb(120, 70, 30)}}};
    // An unknown element makes at() throw std::out_of_range instead of painting a default colour.
    const auto& [light, dark] = kColours.at(element);
    const float s = float(c.width()), cx = s / 2;
    // Frames 2, 3 and 4 raise the orb by 0, 0.02 and 0.04 s; its shadow stays where it is.
    const float pulse = n >= 2 && n <= 4 ? 0.02f * float(n - 2) : 0;
    const float cy = s * (0.46f - pulse);
    const float r = s * (0.26f + (n == 7 ? 0.02f : 0));
    const bool shielded = n == 1, charge = n == 6 || n == 7, fire = n == 8 || n == 9;
    c.fill(ellipse(cx, s * 0.92f, s * 0.2f, s * 0.035f), rgb(0, 0, 0, 70));
    if (charge || fire) c.glow(circle(cx, cy, r), withAlpha(light, 0.8f), s * (fire ? 0.14f : 0.08f));
    c.fill(grow(circle(cx, cy, r), 2.5f), kBossInk);
    c.fill(circle(cx, cy, r), radial(lighten(light, 0.3f), dark, cx - r * 0.35f, cy - r * 0.4f, r * 1.5f));
    c.fill(ellipse(cx - r * 0.35f, cy - r * 0.45f, r * 0.25f, r * 0.14f), rgb(255, 255, 255, 170));
    // The eye (half shut when hurt, wide open when firing).
    const float open = (n == 3 || n == 4) ? 0.35f : fire ? 1.2f : 1.0f;
    c.fill(ellipse(cx, cy + r * 0.05f, r * 0.42f, r * 0.3f * open), rgb(255, 255, 240));
    // The pupil's height is capped at its normal size, so a firing eye shows more white round it,
    // while a half-shut eye squeezes both.
    c.fill(ellipse(cx + r * 0.06f, cy + r * 0.05f, r * 0.16f, r * 0.22f * std::min(1.0f, open)), fire ? rgb(220, 30, 30) : kBossInk);
    // The ring of runes round it, turned a little more each frame.
    const float turn = float(n) * 0.35f;
    for (int i = 0; i < 8; ++i) {
        const float a = turn + float(i) * kPi / 4;
        const float rx = cx + std::cos(a) * r * 1.55f, ry = cy + std::sin(a) * r * 0.5f;
        // A negative sine puts the rune on the upper, far side of the flattened ring, so it is
        // left out.
        if (std::sin(a) < 0) continue;  // behind the orb
        c.fill(star(rx, ry, s * 0.03f, s * 0.012f, 4, a), shielded ? rgb(255, 255, 255) : lighten(light, 0.3f));
    }
    // The band is a large ellipse minus a smaller one. Taking away the orb's upper half as well
    // hides the band where it passes behind, while the lower half still crosses in front.
    c.fill(subtract(subtract(ellipse(cx, cy, r * 1.55f, r * 0.5f), ellipse(cx, cy, r * 1.45f, r * 0.42f)), intersect(circle(cx, cy, r), rrect(0, 0, s, cy, 0))),
           withAlpha(light, 0.7f));
    if (shielded) c.fill(ring(cx, cy, r * 1.2f, s * 0.02f), rgb(255, 255, 255, 180));
}

// Picks the painter by kind and hands it the frame number. Wings are a kind of their own, so they
// make a separate picture from the valkyrie. The figure kinds are named one by one because
// figureParts would dress any other name as the archer.
const RegisterStyle boss("boss", [](Canvas& c, const Entry& e) {
    const std::string kind = e.text("kind");
    const int n = e.frame;
    if (kind == "valkyrie" || kind == "princess" || kind == "archer") figureBoss(c, kind, n);
    else if (kind == "wings") wings(c, n);
    else if (kind == "slime") slime(c, n);
    else if (kind == "mushroom") mushroom(c, n);
    else if (kind == "orb") orb(c, e.text("element"), n);
    else throw std::runtime_error("no boss " + kind);
});

// What a boss leaves when it dies: the archer's grave with his bow, the wilted mushroom, the
// cracked orb.
const RegisterStyle bossRemains("boss_remains", [](Canvas& c, const Entry& e) {
    const std::string kind = e.text("kind");
    const float s = float(c.width()), cx = s / 2;
    if (kind == "archer") {
        c.fill(ellipse(cx, s * 0.86f, s * 0.36f, s * 0.08f), rgb(110, 90, 60));
        std::vector<Point> limb;
        for (int i = 0; i <= 8; ++i) {
            // t runs from -1 to 1, and 1 - t * t bends the limb: its middle lies at 0.7 s and its
            // ends at 0.8 s, where the string joins them.
            const float t = float(i) / 8 * 2 - 1;
            limb.emplace_back(cx + t * s * 0.34f, s * 0.8f - (1 - t * t) * s * 0.1f);
        }
        c.fill(grow(stroke(limb, s * 0.04f, 4), 2), kBossInk);
        c.fill(stroke(limb, s * 0.04f, 4), rgb(150, 100, 50));
        c.fill(capsule(cx - s * 0.34f, s * 0.8f, cx + s * 0.34f, s * 0.8f, s * 0.006f), rgb(230, 230, 220));
        c.fill(grow(ellipse(cx - s * 0.1f, s * 0.74f, s * 0.14f, s * 0.08f), 2), kBossInk);
        c.fill(ellipse(cx - s * 0.1f, s * 0.74f, s * 0.14f, s * 0.08f), rgb(60, 100, 60));
        return;
    }
    if (kind == "mushroom") {
        const Shape cap = ellipse(cx, s * 0.8f, s * 0.4f, s * 0.12f);
        c.fill(grow(cap, 2.5f), kBossInk);
        c.fill(cap, vertical(rgb(150, 170, 110), rgb(80, 100, 60), s * 0.68f, s * 0.92f));
        for (const float x : {-0.2f, 0.05f, 0.22f}) c.fill(circle(cx + s * x, s * 0.78f, s * 0.035f), rgb(200, 210, 180));
        return;
    }
    static const std::map<std::string, Color> kColours = {{"water", rgb(90, 150, 220)}, {"poison", rgb(110, 170, 80)}, {"earth", rgb(170, 120, 70)}};
    const Color colour = kColours.at(e.text("element"));
    // A fixed seed gives the three elements the same shards in different colours.
    Random rnd(7);
    for (int i = 0; i < 6; ++i) {
        // The three values are drawn in this order for each shard, so swapping them or adding a
        // call would rearrange the whole heap.
        const float x = cx + rnd.range(-0.3f, 0.3f) * s, y = s * rnd.range(0.7f, 0.86f), r = s * rnd.range(0.06f, 0.11f);
        const Shape shard = polygon({{x - r, y}, {x - r * 0.2f, y - r}, {x + r, y - r * 0.3f}, {x + r * 0.6f, y + r * 0.4f}});
        c.fill(grow(shard, 2), kBossInk);
        c.fill(shard, vertical(lighten(colour, 0.4f), darken(colour, 0.3f), y - r, y + r));
    }
});

}  // namespace
}  // namespace artgen
