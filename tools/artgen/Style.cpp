/*
 * Paints the shared pieces by stacking filled shapes back to front, so the order of the fill calls
 * is what makes shadows, rims and highlights show. Button and badge colours come from a named
 * entry of one table; the button face works out its geometry and leaves rim, gradient and
 * highlight to the glossy panel. Panels, sheets, buttons and badges go where the caller's
 * coordinates say, while the sky and the pillar take their size from the canvas.
 */
#include "Style.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace artgen {

// The reference points into a static table, so it stays valid for the rest of the run.
const Palette& palette(const std::string& name) {
    using namespace house;
    // Built on the first call. Rows are filled by position, so the order must stay that of
    // Palette's fields: top, bottom, border, glyph.
    static const std::map<std::string, Palette> table = {
        {"gold", {rgb(255, 232, 130), rgb(228, 156, 40), rgb(120, 70, 20), rgb(96, 48, 12)}},
        {"brown", {rgb(122, 74, 40), rgb(70, 38, 20), kGold, kGold}},
        {"dark", {rgb(72, 54, 38), rgb(40, 28, 20), kGold, kGold}},
        {"blue", {rgb(70, 200, 240), rgb(20, 110, 170), kGold, rgb(255, 255, 255)}},
        {"navy", {rgb(52, 70, 96), rgb(24, 34, 52), rgb(82, 174, 191), rgb(200, 240, 250)}},
        {"rust", {rgb(96, 58, 34), rgb(52, 30, 18), rgb(180, 104, 44), kGold}},
        {"orange", {rgb(255, 170, 90), rgb(200, 90, 30), kGold, rgb(255, 255, 255)}},
        {"red", {rgb(226, 82, 58), rgb(140, 28, 20), kGold, rgb(255, 240, 220)}},
        {"green", {rgb(130, 214, 96), rgb(36, 128, 48), kGold, rgb(255, 255, 240)}},
        {"purple", {rgb(178, 120, 228), rgb(92, 42, 146), kGold, rgb(255, 245, 255)}},
        {"teal", {rgb(96, 210, 200), rgb(24, 118, 120), kGold, rgb(255, 255, 255)}},
        {"stone", {rgb(206, 196, 178), rgb(120, 108, 94), rgb(70, 56, 44), rgb(60, 44, 30)}},
        {"paper", {kPaperTop, kPaperBottom, kBrown, rgb(110, 70, 34)}},
        {"grey", {rgb(150, 150, 150), rgb(90, 90, 90), rgb(60, 60, 60), rgb(220, 220, 220)}},
        // Deep faces for buttons whose caption the game writes over them in gold or cream: dark
        // enough that the caption stands out at least 3:1.
        {"forest", {rgb(36, 96, 34), rgb(14, 54, 18), kGold, rgb(255, 255, 240)}},
        {"ocean", {rgb(34, 104, 160), rgb(10, 52, 96), kGold, rgb(255, 255, 255)}},
        {"pine", {rgb(22, 86, 84), rgb(8, 46, 48), kGold, rgb(255, 255, 255)}},
        {"amber", {rgb(196, 100, 34), rgb(120, 50, 12), kGold, rgb(255, 255, 255)}},
        {"wine", {rgb(160, 44, 30), rgb(92, 18, 12), kGold, rgb(255, 240, 220)}},
        // A night-blue panel for red and white texts written over it.
        {"night", {rgb(16, 18, 28), rgb(8, 9, 16), rgb(82, 174, 191), rgb(200, 240, 250)}},
        // A near-black brown for a tab whose idle caption is a dim orange.
        {"cocoa", {rgb(44, 28, 18), rgb(22, 12, 8), rgb(70, 44, 28), kGold}},
        // Ink: near-black brown with a rim of its own, for plates under small light texts.
        {"ink", {rgb(40, 28, 20), rgb(22, 14, 10), rgb(62, 44, 30), kGold}},
    };
    const auto found = table.find(name);
    if (found == table.end()) throw std::runtime_error("no palette " + name);
    return found->second;
}

// The rim is a full-size shape in the border colour; the face, inset by bw, covers all but its
// edge. With alpha below 1 the border therefore also shows through the face.
void glossyPanel(Canvas& c, float x, float y, float w, float h, float r, Color top, Color bottom, Color border,
                 float bw, float alpha, bool sheen) {
    c.fill(rrect(x, y, w, h, r), withAlpha(border, border.a * alpha));
    // Taking bw off the radius keeps both corners concentric: r 10 and bw 3 give 7. The floor of 1
    // covers rims thicker than the radius.
    c.fill(rrect(x + bw, y + bw, w - 2 * bw, h - 2 * bw, std::max(1.0f, r - bw)),
           vertical(withAlpha(top, alpha), withAlpha(bottom, alpha), y, y + h));
    // A soft highlight over the upper half.
    if (sheen)
        c.fill(rrect(x + bw + 2, y + bw + 2, w - 2 * bw - 4, (h - 2 * bw) * 0.45f, std::max(1.0f, r - bw - 2)),
               rgb(255, 255, 255, 46));
}

void parchment(Canvas& c, float x, float y, float w, float h, float r, float rim) {
    using namespace house;
    // Zero or less asks for an automatic rim: 1.5% of the smaller side, at least 4. A 600 by 400
    // sheet gets 6, a 200 by 100 one gets 4.
    if (rim <= 0) rim = std::max(4.0f, std::min(w, h) * 0.015f);
    c.fill(rrect(x, y + rim * 0.8f, w, h - rim * 0.8f, r + rim), rgb(0, 0, 0, 120));
    c.fill(rrect(x + rim * 0.6f, y + rim * 0.6f, w - rim * 1.2f, h - rim * 1.8f, r), kBrown);
    const float inset = rim * 1.5f;
    // The extra 0.6 rim off the height matches the brown sheet's shorter bottom, so 0.9 rim of
    // brown shows on all four sides.
    c.fill(rrect(x + inset, y + inset, w - 2 * inset, h - 2 * inset - rim * 0.6f, std::max(2.0f, r - rim)),
           vertical(kPaperTop, kPaperBottom, y + inset, y + h - inset));
    const float line = inset + rim * 2.2f;
    // Small sheets go without the ruled line: with rim 4 it lies 14.8 in, so both sides must
    // exceed 37.6. The line is a shape minus its copy 3 pixels further in.
    if (w > 2 * line + 8 && h > 2 * line + 8)
        c.fill(subtract(rrect(x + line, y + line, w - 2 * line, h - 2 * line - rim * 0.6f, std::max(2.0f, r - 2 * rim)),
                        rrect(x + line + 3, y + line + 3, w - 2 * line - 6, h - 2 * line - 6 - rim * 0.6f,
                              std::max(2.0f, r - 2 * rim - 3))),
               kPaperLine);
}

void buttonFace(Canvas& c, float x, float y, float w, float h, const Palette& p, bool pressed, float radiusFactor) {
    Color top = p.top, bottom = p.bottom;
    if (pressed) {
        top = shade(top, 0.82f);
        bottom = shade(bottom, 0.82f);
    }
    // The shadow stays put when pressed and ends at y + h - 1. The face ends at y + h - 6, or 3
    // lower when pressed, so the visible shadow shrinks from 5 pixels to 2.
    c.fill(rrect(x + 2, y + 5, w - 4, h - 6, h * (radiusFactor + 0.02f)), rgb(0, 0, 0, 90));
    glossyPanel(c, x + 2, y + 2 + (pressed ? 3.0f : 0.0f), w - 4, h - 8, h * radiusFactor, top, bottom, p.border,
                std::max(2.0f, std::min(4.0f, h * 0.06f)));
}

void badge(Canvas& c, float cx, float cy, float r, const Palette& p, bool pressed) {
    Color top = p.top, bottom = p.bottom;
    if (pressed) {
        top = shade(top, 0.8f);
        bottom = shade(bottom, 0.8f);
    }
    const float rim = std::max(2.0f, r * 0.1f);
    // The shadow reaches 1.06 r below the centre, so the picture needs that much room there.
    c.fill(circle(cx, cy + r * 0.06f, r), rgb(0, 0, 0, 100));
    c.fill(circle(cx, cy, r - r * 0.04f), p.border);
    c.fill(circle(cx, cy, r - r * 0.04f - rim), vertical(lighten(top, 0.08f), bottom, cy - r, cy + r));
    // The upper highlight, cut off at the middle.
    c.fill(intersect(circle(cx, cy, r - r * 0.04f - rim * 1.6f), halfPlane(cx + 1, cy - r * 0.05f, cx - 1, cy - r * 0.05f)),
           rgb(255, 255, 255, 55));
}

void nightSky(Canvas& c, Color top, Color bottom, const std::vector<Color>& hills, unsigned seed, bool moon) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(everywhere(c.box()), vertical(top, bottom, 0, h));
    unsigned rnd = seed;
    auto next = [&rnd] {
        rnd = (rnd * 1103515245u + 12345u) & 0x7FFFFFFFu;
        return rnd;
    };
    // The count follows the area: 480 by 640 gives 52 stars, 960 by 1280 gives 172.
    const int stars = int(40 * (w * h) / (480.0f * 640.0f)) + 12;
    for (int i = 0; i < stars; ++i) {
        const float sx = float(next() % unsigned(w));
        // Each star takes three numbers in a fixed order, so one more or one fewer call changes
        // every later star. The canvas must be at least 1 wide and 2 high, or the modulo divides
        // by zero.
        const float sy = float(next() % unsigned(h / 2));
        // One number sets both size and brightness: k = 7 gives 1.6 (before scaling) and alpha
        // 117.
        const unsigned k = next();
        const float size = (1.0f + float(k % 3) * 0.6f) * std::max(1.0f, w / 480.0f);
        c.fill(circle(sx, sy, size), rgb(255, 250, 225, int(110 + k % 100)));
    }
    if (moon) {
        const float mx = w * 0.78f, my = h * 0.16f, mr = std::min(w, h) * 0.07f;
        c.glow(circle(mx, my, mr), rgb(255, 250, 220, 90), mr * 1.4f);
        c.fill(subtract(circle(mx, my, mr), circle(mx + mr * 0.45f, my - mr * 0.2f, mr * 0.9f)), rgb(255, 246, 210));
    }
    // Hills run from far to near, each painted over the last. Index 0 has its base at 0.62 h and
    // amplitude 0.05 h; index 2 has 0.82 h, 0.03 h and shorter waves.
    for (std::size_t i = 0; i < hills.size(); ++i) {
        const float k = float(i);
        const float base = h * (0.62f + 0.1f * k);
        const float amp = h * (0.05f - 0.01f * k);
        const float freq = 2 * 3.14159265f / (w * (0.9f - 0.2f * k));
        const float phase = k * 1.7f;
        // The function is the crest's y minus the point's y, so it drops below zero under the
        // crest. The box starts 2 pixels above the highest crest.
        Shape hill([=](float px, float py) { return (base + amp * std::sin(px * freq + phase)) - py; },
                   {0, base - amp - 2, w, h});
        c.fill(hill, vertical(hills[i], shade(hills[i], 0.6f), base - amp, h));
    }
}

void pillar(Canvas& c, Color stone, Color dark) {
    const float w = float(c.width()), h = float(c.height());
    const float cap = h * 0.06f;
    Paint shadeAcross([=](float px, float, float) {
        // t runs from -1 at the left edge to 1 at the right. Light is 1 in the middle, about 0.82
        // at the shaft's left side and 0.61 at its right, as if lit from the left.
        const float t = (px / w) * 2 - 1;
        const float light = 1.0f - 0.55f * t * t + 0.15f * (-t);
        return shade(stone, light);
    });
    c.fill(rrect(w * 0.14f, cap, w * 0.72f, h - 2 * cap, 2), shadeAcross);
    for (int i = 1; i < 4; ++i) {  // flutes
        const float fx = w * (0.14f + 0.72f * float(i) / 4);
        c.fill(capsule(fx, cap * 1.6f, fx, h - cap * 1.6f, w * 0.025f), withAlpha(dark, 120 / 255.0f));
    }
    c.fill(rrect(0, 0, w, cap, 4), vertical(mix(stone, rgb(255, 255, 255), 0.25f), dark, 0, cap));
    c.fill(rrect(0, h - cap, w, cap, 4), vertical(stone, dark, h - cap, h));
    c.fill(rrect(w * 0.06f, cap - 2, w * 0.88f, cap * 0.35f, 3), shade(stone, 0.85f));
    c.fill(rrect(w * 0.06f, h - cap - cap * 0.3f, w * 0.88f, cap * 0.35f, 3), shade(stone, 0.85f));
}

}  // namespace artgen
