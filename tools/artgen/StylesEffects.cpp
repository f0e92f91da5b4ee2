// Battle effects: bullets in flight, element hits, the plain explosion, auras, waves, the spell
// circle, particle textures and the crater pictures. Animated styles draw frame `frame` of
// `count` (from the manifest line) so that the frames of one sheet loop smoothly.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"

#include <cmath>
#include <map>

namespace artgen {
namespace {

// Three colours that run outwards through an effect: "core" for the hottest middle, "mid" for the
// body and glows, "edge" for the rim or tail.
struct Tint {
    Color core, mid, edge;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// returned reference. It holds more than elements: spell_circle asks for "magic", and spark and
// wave fall back to "white", whose three colours are equal.
const Tint& tintOf(const std::string& element) {
    static const std::map<std::string, Tint> table = {
        {"fire", {rgb(255, 250, 200), rgb(255, 160, 40), rgb(220, 40, 10)}},
        {"water", {rgb(230, 255, 255), rgb(90, 200, 255), rgb(20, 80, 200)}},
        {"poison", {rgb(240, 255, 200), rgb(140, 230, 60), rgb(40, 120, 30)}},
        {"earth", {rgb(255, 230, 170), rgb(190, 130, 70), rgb(100, 60, 30)}},
        {"wind", {rgb(255, 255, 255), rgb(200, 250, 250), rgb(100, 190, 200)}},
        {"ice", {rgb(255, 255, 255), rgb(180, 230, 255), rgb(80, 150, 230)}},
        {"orange", {rgb(255, 250, 220), rgb(255, 170, 60), rgb(230, 90, 20)}},
        {"white", {rgb(255, 255, 255), rgb(255, 255, 255), rgb(255, 255, 255)}},
        {"magic", {rgb(255, 255, 255), rgb(200, 160, 255), rgb(110, 60, 220)}},
    };
    const auto found = table.find(element);
    // A name that is not in the table stops with an error instead of drawing in some default
    // colour, so a new element needs its row here first.
    if (found == table.end()) throw std::runtime_error("no effect colour " + element);
    return found->second;
}

// Turns the frame number, which counts from 1, into a share of the loop. With a count of 4 the
// frames give 0, 0.25, 0.5 and 0.75; the value 1 is left out because it would repeat frame 1.
// Frame 0 is treated as frame 1, and the count is held to at least 1 so the division is sound.
float phaseOf(const Entry& e) { return float(std::max(0, e.frame - 1)) / std::max(1.0f, e.number("count", 1)); }

// A glowing ball with tongues turning round it (fire, water and poison bullets).
const RegisterStyle orbBullet("orb_bullet", [](Canvas& c, const Entry& e) {
    // Only the width is read, and r serves as the centre in both directions, so this style expects
    // a square picture. The other styles here that compute just s and r do the same.
    const float s = float(c.width()), r = s / 2;
    const Tint& t = tintOf(e.text("element", "fire"));
    // One whole turn over the sheet, so the step from the last frame back to the first is as large
    // as the others.
    const float phase = phaseOf(e) * 2 * kPi;
    const float core = s * (e.flag("max") ? 0.24f : 0.2f);
    c.glow(circle(r, r, core), withAlpha(t.mid, 0.7f), s * 0.22f);
    for (int i = 0; i < 5; ++i) {
        const float a = phase + float(i) * 2 * kPi / 5;
        // The tongues flicker between 0.24 and 0.36 of the width. The phase is multiplied by a
        // whole number, so each length is back at its start when the loop closes; a factor such as
        // 1.5 would make the tongues jump there. Adding i keeps the five from swelling together.
        const float len = s * (0.3f + 0.06f * std::sin(phase * 2 + float(i)));
        // The tip sits half a radian further round than the root, which bends the tongues into a
        // swirl. The root starts inside the core, and the ball painted afterwards covers it.
        c.fill(taperedCapsule(r + std::cos(a) * core * 0.6f, r + std::sin(a) * core * 0.6f, core * 0.5f, r + std::cos(a + 0.5f) * len,
                              r + std::sin(a + 0.5f) * len, 1),
               withAlpha(t.edge, 0.8f));
    }
    c.fill(circle(r, r, core), radial(t.core, t.mid, r - core * 0.3f, r - core * 0.3f, core * 1.2f));
    if (e.flag("max")) c.fill(ring(r, r, core * 1.35f, s * 0.03f), withAlpha(t.core, 0.8f));
    c.fill(circle(r - core * 0.35f, r - core * 0.35f, core * 0.25f), rgb(255, 255, 255, 200));
});

// A whirl of wind: three curved streaks turning.
const RegisterStyle windBullet("wind_bullet", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const float phase = phaseOf(e) * 2 * kPi;
    c.glow(circle(r, r, s * 0.12f), rgb(220, 255, 255, 150), s * 0.2f);
    for (int arm = 0; arm < 3; ++arm) {
        std::vector<Point> curve;
        for (int i = 0; i <= 8; ++i) {
            // k runs from 0 at the centre to 1 at the tip, and both the distance and the angle
            // grow with it, which gives a spiral of 2.4 radians. The arms start a third of a turn
            // apart.
            const float k = float(i) / 8, a = phase + float(arm) * 2 * kPi / 3 + k * 2.4f;
            curve.emplace_back(r + std::cos(a) * s * 0.38f * k, r + std::sin(a) * s * 0.38f * k);
        }
        c.fill(stroke(curve, s * 0.07f, 4), rgb(240, 255, 255, 230));
    }
    // Painted last to hide the point where the three streaks meet.
    c.fill(circle(r, r, s * 0.1f), rgb(255, 255, 255));
});

// A rock (earth bullet); "max" glows and shows cracks of light.
const RegisterStyle rockBullet("rock_bullet", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const bool max = e.flag("max");
    if (max) c.glow(circle(r, r, s * 0.28f), rgb(255, 170, 60, 180), s * 0.16f);
    const Shape rock = blob({{r - s * 0.3f, r - s * 0.05f}, {r - s * 0.12f, r - s * 0.3f}, {r + s * 0.18f, r - s * 0.26f}, {r + s * 0.32f, r},
                             {r + s * 0.14f, r + s * 0.3f}, {r - s * 0.2f, r + s * 0.26f}});
    // The outline is a slightly larger dark copy painted first, so just its rim shows round the
    // rock. The ice shard and the wings use the same trick, and the order of the two fills matters
    // in each.
    c.fill(grow(rock, s * 0.03f), rgb(50, 30, 16));
    c.fill(rock, radial(rgb(200, 150, 100), rgb(110, 70, 40), r - s * 0.1f, r - s * 0.12f, s * 0.36f));
    c.fill(circle(r - s * 0.1f, r - s * 0.1f, s * 0.06f), rgb(240, 210, 160, 160));
    if (max) c.fill(stroke({{r - s * 0.2f, r + s * 0.1f}, {r, r - s * 0.02f}, {r + s * 0.06f, r + s * 0.16f}, {r + s * 0.22f, r + s * 0.05f}}, s * 0.035f, 2),
                    rgb(255, 220, 120));
});

// A shard of ice.
const RegisterStyle iceBullet("ice_bullet", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    c.glow(circle(r, r, s * 0.2f), rgb(180, 240, 255, 170), s * 0.18f);
    const Shape shard = polygon({{r, r - s * 0.42f}, {r + s * 0.18f, r}, {r, r + s * 0.42f}, {r - s * 0.18f, r}});
    c.fill(grow(shard, s * 0.025f), rgb(40, 90, 160));
    c.fill(shard, horizontal(rgb(255, 255, 255), rgb(120, 200, 255), r - s * 0.18f, r + s * 0.18f));
    c.fill(polygon({{r, r - s * 0.36f}, {r + s * 0.05f, r}, {r, r + s * 0.1f}}), rgb(255, 255, 255, 180));
});

// A feathered orb (the flying shot that carries its owner).
const RegisterStyle flyBullet("fly_bullet", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    // One wing shape is drawn twice, with side flipping its x offsets. Both wings start at the
    // centre, where the orb painted after the loop covers their roots.
    for (const float side : {-1.0f, 1.0f}) {
        const Shape wing = blob({{r, r}, {r + side * s * 0.2f, r - s * 0.32f}, {r + side * s * 0.46f, r - s * 0.3f}, {r + side * s * 0.34f, r - s * 0.1f},
                                 {r + side * s * 0.4f, r}, {r + side * s * 0.22f, r + s * 0.08f}});
        c.fill(grow(wing, s * 0.02f), rgb(60, 90, 110));
        c.fill(wing, vertical(rgb(255, 255, 255), rgb(180, 230, 240), r - s * 0.3f, r + s * 0.1f));
    }
    c.fill(circle(r, r + s * 0.04f, s * 0.16f), radial(rgb(255, 255, 220), rgb(255, 200, 60), r - s * 0.05f, r, s * 0.18f));
});

// A soft round particle (particle textures and glows).
const RegisterStyle spark("spark", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const Tint& t = tintOf(e.text("element", "white"));
    const float hard = e.number("core", 0.0f);
    // The alpha reaches zero exactly at the picture's edge, so the particle shows no hard border
    // when it is drawn over something.
    c.fill(circle(r, r, r), radial(withAlpha(t.core, 1), withAlpha(t.edge, 0), r, r, r));
    // "core" is a share of the radius: 0.3 paints a solid disc over the inner 30 percent, and the
    // default 0 leaves just the soft glow.
    if (hard > 0) c.fill(circle(r, r, r * hard), radial(t.core, t.mid, r, r, r * hard));
});

// An element's hit: a burst that grows and fades over the frames.
const RegisterStyle hit("hit", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const std::string element = e.text("element", "fire");
    const Tint& t = tintOf(element);
    // Unlike the looping styles, a hit plays once. The added step makes p equal frame / count, so
    // with a count of 6 the first frame already shows a small burst (1/6) and the last one the
    // full size (1).
    const float p = phaseOf(e) + 1.0f / std::max(1.0f, e.number("count", 6));  // 1/n .. 1
    // Full strength up to p = 0.6, then a straight fall: 0.575 at p = 0.8 and 0.15 at p = 1, so
    // the last frame is faint but still visible.
    const float fade = p < 0.6f ? 1.0f : 1.0f - (p - 0.6f) / 0.4f * 0.85f;
    // The seed depends on the element's name and not on the frame, so each frame draws the same
    // numbers and every drop, puff or stone keeps its own path through the sheet. For that, the
    // number and order of the rnd calls must not depend on p.
    Random rnd(unsigned(element.size() * 31));
    if (element == "water") {
        // The ring gets thinner as it widens. Counting down from 1.2 instead of 1 leaves it a
        // little width in the last frame.
        c.fill(ring(r, r, s * 0.42f * p, s * 0.05f * (1.2f - p)), withAlpha(t.mid, 0.9f * fade));
        for (int i = 0; i < 12; ++i) {
            const float a = rnd.range(0, 2 * kPi), d = s * (0.12f + 0.3f * p) * rnd.range(0.7f, 1.0f);
            const float dr = s * 0.035f * (1.2f - p * 0.6f);
            // The sine lifts the drops by up to a tenth of the width at p = 0.5 and lets them sink
            // back by p = 1, like a splash.
            c.fill(ellipse(r + std::cos(a) * d, r + std::sin(a) * d - s * 0.1f * std::sin(p * kPi), dr, dr * 1.4f), withAlpha(t.mid, fade));
        }
        c.fill(circle(r, r, s * 0.2f * (1 - p * 0.7f)), withAlpha(t.core, 0.9f * fade));
        // Each element's branch leaves here, otherwise the fireball at the end would be painted
        // over it.
        return;
    }
    if (element == "poison") {
        for (int i = 0; i < 9; ++i) {
            const float a = float(i) * 2 * kPi / 9 + rnd.range(0, 0.6f), d = s * 0.22f * p * rnd.range(0.6f, 1.1f);
            const float br = s * (0.08f + 0.1f * p) * rnd.range(0.7f, 1.1f);
            c.fill(circle(r + std::cos(a) * d, r + std::sin(a) * d - s * 0.08f * p, br), radial(withAlpha(t.mid, 0.8f * fade), withAlpha(t.edge, 0.6f * fade),
                                                                                                   r + std::cos(a) * d, r + std::sin(a) * d, br));
        }
        for (int i = 0; i < 6; ++i) {
            // Bubbles keep their x and climb with p; y grows downwards, so rising means
            // subtracting.
            const float x = r + rnd.range(-0.3f, 0.3f) * s, y = r - s * 0.3f * p + rnd.range(-0.1f, 0.1f) * s;
            c.fill(ring(x, y, s * 0.03f, s * 0.01f), withAlpha(t.core, fade));
        }
        return;
    }
    if (element == "earth") {
        c.fill(ellipse(r, r + s * 0.1f, s * 0.4f * p, s * 0.18f * p), withAlpha(rgb(160, 130, 90), 0.7f * fade));  // dust
        for (int i = 0; i < 10; ++i) {
            // Negative angles point up, and 0.1 to 0.9 of a half turn keeps the stones from flying
            // out flat.
            const float a = -kPi * rnd.range(0.1f, 0.9f), v = rnd.range(0.25f, 0.45f);
            // A throw with gravity: the way out grows with p, the fall with p squared. For a width
            // of 100 and a stone going straight up at v = 0.4, p = 1 gives 40 up and 25 down, so
            // it ends 15 above the centre.
            const float x = r + std::cos(a) * s * v * p, y = r + std::sin(a) * s * v * p + s * 0.5f * p * p * 0.5f;
            const float rs = s * rnd.range(0.03f, 0.06f);
            c.fill(rotate(rrect(x - rs, y - rs, rs * 2, rs * 1.6f, rs * 0.4f), x, y, a + p * 3), withAlpha(mix(t.mid, t.edge, rnd.uniform()), fade));
        }
        c.fill(circle(r, r, s * 0.16f * (1 - p * 0.6f)), withAlpha(t.core, 0.8f * fade));
        return;
    }
    if (element == "wind") {
        c.glow(circle(r, r, s * 0.08f), withAlpha(t.mid, 0.7f * fade), s * 0.2f * p);
        for (int arm = 0; arm < 4; ++arm) {
            std::vector<Point> curve;
            for (int i = 0; i <= 10; ++i) {
                const float k = float(i) / 10, a = p * 7 + float(arm) * kPi / 2 + k * 3.0f;
                // The smaller factor on y flattens the whirl, and the last factor opens it from
                // 0.4 towards its full size as p grows.
                curve.emplace_back(r + std::cos(a) * s * 0.44f * k * (0.4f + p * 0.6f), r + std::sin(a) * s * 0.3f * k * (0.4f + p * 0.6f));
            }
            c.fill(stroke(curve, s * 0.04f * (1.2f - p * 0.5f), 4), withAlpha(t.core, 0.85f * fade));
        }
        return;
    }
    // Fire (and anything else): a fireball that swells, with sparks flying out.
    c.glow(circle(r, r, s * 0.18f * (0.6f + p)), withAlpha(t.mid, 0.6f * fade), s * 0.2f);
    for (int i = 0; i < 7; ++i) {
        const float a = float(i) * 2 * kPi / 7 + rnd.range(0, 0.5f);
        const float d = s * 0.14f * p;
        const float br = s * (0.1f + 0.12f * p) * rnd.range(0.8f, 1.1f);
        // The gradient is centred on the picture and not on each puff, so the seven overlapping
        // circles shade as one ball.
        c.fill(circle(r + std::cos(a) * d, r + std::sin(a) * d, br), radial(withAlpha(t.core, fade), withAlpha(t.edge, 0.5f * fade), r, r, s * 0.4f * (0.5f + p)));
    }
    for (int i = 0; i < 12; ++i) {
        // All sparks share one distance, which ends at 0.46 of the width, so with their own radius
        // they still fit inside the picture.
        const float a = rnd.range(0, 2 * kPi), d = s * (0.2f + 0.26f * p);
        c.fill(circle(r + std::cos(a) * d, r + std::sin(a) * d, s * 0.018f), withAlpha(t.core, fade));
    }
});

// The plain explosion: a white-yellow star flash growing over the frames.
const RegisterStyle flash("flash", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    // Equals frame / count, as in hit, so the first flash is small but never empty.
    const float p = phaseOf(e) + 1.0f / std::max(1.0f, e.number("count", 5));
    c.glow(circle(r, r, s * 0.2f * p), rgb(255, 200, 80, 200), s * 0.25f);
    c.fill(star(r, r, s * 0.46f * p, s * 0.18f * p, 8, p), rgb(255, 230, 130, 230));
    c.fill(circle(r, r, s * 0.2f * p), radial(rgb(255, 255, 255), rgb(255, 220, 120, 0), r, r, s * 0.22f * p));
});

// The water aura under a figure: a flat ring of ripples, its waves moving outwards.
const RegisterStyle waterCircle("water_circle", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float p = phaseOf(e);
    for (int i = 0; i < 3; ++i) {
        // Three rings a third of the loop apart; fmod sends a ring that reaches the outside back
        // to the middle. At p = 0.25 they stand at about 0.25, 0.58 and 0.92.
        const float k = std::fmod(p + float(i) / 3, 1.0f);
        const float rx = w * (0.2f + 0.28f * k), ry = h * (0.2f + 0.28f * k);
        // The alpha falls from 230 to nothing as k nears 1, so a ring has faded out before it
        // starts again in the middle.
        c.fill(subtract(ellipse(w / 2, h / 2, rx, ry), ellipse(w / 2, h / 2, rx - w * 0.03f, ry - h * 0.06f)), rgb(120, 220, 255, int(230 * (1 - k))));
    }
    c.fill(ellipse(w / 2, h / 2, w * 0.16f, h * 0.16f), rgb(200, 250, 255, 120));
});

// A ring wave flying out of a special shot's hit (fire, water, poison, or a plain shock wave).
const RegisterStyle wave("wave", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const Tint& t = tintOf(e.text("element", "white"));
    // Clear towards the centre and densest near the rim, so the wave has a soft inner side behind
    // the bright line drawn next.
    c.fill(ring(r, r, r * 0.8f, r * 0.22f), radial(withAlpha(t.edge, 0), withAlpha(t.mid, 0.9f), r, r, r * 0.95f));
    c.fill(ring(r, r, r * 0.86f, r * 0.05f), withAlpha(t.core, 0.9f));
    if (e.text("element") == "fire")
        for (int i = 0; i < 10; ++i) {
            const float a = float(i) * 2 * kPi / 10;
            // The tips are 0.3 radians ahead of their roots, so the flames all lean the same way
            // round.
            c.fill(taperedCapsule(r + std::cos(a) * r * 0.7f, r + std::sin(a) * r * 0.7f, r * 0.08f, r + std::cos(a + 0.3f) * r * 0.96f,
                                  r + std::sin(a + 0.3f) * r * 0.96f, 1),
                   withAlpha(t.mid, 0.9f));
        }
});

// The spell circle that glows on a spell's user, growing over its frames.
const RegisterStyle spellCircle("spell_circle", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const float p = phaseOf(e) + 1.0f / std::max(1.0f, e.number("count", 5));
    const Tint& t = tintOf("magic");
    // Radii are multiplied by p but line widths are not, so the circle grows while its strokes
    // stay equally thick.
    c.glow(ring(r, r, r * 0.8f * p, r * 0.04f), withAlpha(t.mid, 0.8f), r * 0.15f);
    c.fill(ring(r, r, r * 0.8f * p, r * 0.05f), t.core);
    c.fill(ring(r, r, r * 0.6f * p, r * 0.025f), withAlpha(t.mid, 0.9f));
    c.fill(star(r, r, r * 0.58f * p, r * 0.25f * p, 6, p * 2), withAlpha(t.mid, 0.5f));
    for (int i = 0; i < 6; ++i) {
        // The six dots run at 0.7 of the radius, between the two rings at 0.6 and 0.8. Their angle
        // uses the same p * 2 that is passed to the star, so change both together.
        const float a = p * 2 + float(i) * kPi / 3;
        c.fill(circle(r + std::cos(a) * r * 0.7f * p, r + std::sin(a) * r * 0.7f * p, r * 0.05f), t.core);
    }
});

// A speaker with waves, for a voice line being played (more waves each frame).
const RegisterStyle voice("voice", [](Canvas& c, const Entry& e) {
    const float s = float(c.width());
    // Frame 1 shows the speaker alone, frame 2 one wave, frame 4 three; the loop stops at three
    // for later frames. The manifest's count plays no part.
    const int waves = std::max(0, e.frame - 1);
    c.fill(circle(s / 2, s / 2, s * 0.48f), rgb(40, 30, 24, 200));
    drawGlyph(c, "speaker", s * 0.44f, s / 2, s * 0.62f, rgb(255, 240, 170));
    for (int i = 0; i < waves && i < 3; ++i)
        c.fill(arc(s * 0.5f, s / 2, s * (0.14f + 0.1f * float(i)), s * 0.05f, -kPi / 3, kPi / 3), rgb(255, 255, 255));
});

// The crater's pictures, centred on the explosion: "alpha" eats the terrain with its red
// channel (full inside the round crater, ragged at its edge); the colour picture paints a
// scorched rim on what remains round it.
const RegisterStyle crater("crater", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    const float radius = (s - 1) / 2;
    // A fixed seed, used before the two pictures part ways, gives both the same ragged edge. They
    // have to match, because one cuts the hole and the other paints the rim round it.
    Random rnd(13);
    std::vector<Point> edge;
    for (int i = 0; i < 40; ++i) {
        const float a = float(i) * 2 * kPi / 40;
        const float d = radius * (0.93f + 0.05f * rnd.uniform());
        edge.emplace_back(r + std::cos(a) * d, r + std::sin(a) * d);
    }
    const Shape hole = blob(edge, 3);
    if (e.flag("alpha")) {
        c.fill(hole, rgb(255, 0, 0));
        return;
    }
    // The hole is shrunk by 2 percent of the radius before it is cut out, so the scorched band
    // reaches slightly under the ragged edge and leaves no gap there.
    c.fill(subtract(circle(r, r, radius), grow(hole, -radius * 0.02f)), Paint([=](float x, float y, float) {
               const float d = std::hypot(x - r, y - r) / radius;
               // The scorch covers the outer eighth of the radius: alpha is 200 at d = 1, 100 at d
               // = 0.9375 and 0 at d = 0.875. Further in the formula turns negative, which the max
               // holds at 0.
               return rgb(40, 24, 14, int(std::max(0.0f, 1 - (1 - d) * 8) * 200));
           }));
    c.fill(outline(hole, radius * 0.04f), rgb(30, 18, 10, 200));
});

}  // namespace
}  // namespace artgen
