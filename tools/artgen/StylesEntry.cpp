// Styles of the first pictures the player sees: sky backgrounds, pillars, parchment sheets, the
// title ribbon, the logo, tabs, text fields, the round go buttons, the gear, the language flags
// and the update clock.

#include "Glyphs.h"
#include "Manifest.h"
#include "Style.h"
#include "Text.h"

#include <cmath>
#include <stdexcept>

namespace artgen {
namespace {

using namespace house;

std::vector<Color> hillColours(const Entry& e, std::vector<Color> fallback) {
    if (!e.line.contains("hills")) return fallback;
    std::vector<Color> out;
    for (const auto& c : e.line["hills"]) out.push_back(rgb(c[0], c[1], c[2]));
    return out;
}

void drawOver(Canvas& c, const Entry& e);

// A night sky over hills; "over" lays further pictures on it (a splash's logo).
const RegisterStyle sky("sky", [](Canvas& c, const Entry& e) {
    nightSky(c, e.colour("top", rgb(16, 30, 66)), e.colour("bottom", rgb(52, 120, 140)),
             hillColours(e, {rgb(40, 96, 88), rgb(30, 72, 64), rgb(22, 52, 46)}), unsigned(e.number("seed", 7)),
             e.flag("moon"));
    drawOver(c, e);
});

const RegisterStyle pillarStyle("pillar", [](Canvas& c, const Entry& e) {
    pillar(c, e.colour("stone", rgb(196, 180, 150)), e.colour("dark", rgb(110, 96, 76)));
});

// A parchment sheet filling the picture (pop-up backgrounds, the paper of the login form); with
// "half" only the left half of a sheet twice as wide (the game mirrors it for the right half).
// "over" lays further pictures on the sheet, each a manifest line of its own (style and its
// parameters) drawn at "at" with its "size", in points: the plates and icons of a card whose
// texts the game draws.
void parchmentSheet(Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = e.number("radius", std::min(w, h) * 0.075f);
    if (e.flag("glossy")) {
        c.fill(rrect(4, 10, w - 4, h - 10, r), rgb(0, 0, 0, 110));
        glossyPanel(c, 0, 0, w - 4, h - 8, r, kPaperTop, kPaperBottom, kBrown, 7);
        c.fill(subtract(rrect(16, 16, w - 36, h - 40, r * 0.6f), rrect(19, 19, w - 42, h - 46, r * 0.5f)), kPaperLine);
        return;
    }
    c.fill(rrect(0, 8, w, h - 8, r + 4), rgb(0, 0, 0, 115));
    c.fill(rrect(4, 4, w - 8, h - 12, r), kBrown);
    c.fill(rrect(11, 11, w - 22, h - 26, r - 7), vertical(kPaperTop, kPaperBottom, 11, h - 15));
    c.fill(subtract(rrect(26, 26, w - 52, h - 56, r - 18), rrect(29, 29, w - 58, h - 62, r - 21)), kPaperLine);
}

void drawOver(Canvas& c, const Entry& e) {
    if (!e.has("over")) return;
    for (const auto& line : e.line["over"]) {
        Entry part = e;
        part.line = line;
        part.width = int(std::lround(line["size"][0].get<float>() * e.scale()));
        part.height = int(std::lround(line["size"][1].get<float>() * e.scale()));
        const auto style = styles().find(line["style"].get<std::string>());
        if (style == styles().end()) throw std::runtime_error(e.manifest + ": " + e.name + " lays an unknown style over it");
        Canvas piece(part.width, part.height);
        style->second(piece, part);
        c.draw(piece, line["at"][0].get<float>() * e.scale(), line["at"][1].get<float>() * e.scale());
    }
}

const RegisterStyle sheet("parchment", [](Canvas& c, const Entry& e) {
    if (!e.flag("half")) {
        parchmentSheet(c, e);
        drawOver(c, e);
        return;
    }
    Canvas whole(c.width() * 2, c.height());
    parchmentSheet(whole, e);
    c.draw(whole.cropped(0, 0, c.width(), c.height()), 0, 0);
});

// The red title ribbon with swallow-tailed ends.
const RegisterStyle ribbon("ribbon", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const Palette& p = palette(e.text("palette", "red"));
    const Color tail = shade(p.bottom, 0.9f);
    const float tw = w * 0.083f;
    c.fill(polygon({{0, h * 0.18f}, {tw, h * 0.18f}, {tw, h * 0.88f}, {0, h * 0.88f}, {tw * 0.45f, h * 0.53f}}), tail);
    c.fill(polygon({{w, h * 0.18f}, {w - tw, h * 0.18f}, {w - tw, h * 0.88f}, {w, h * 0.88f}, {w - tw * 0.45f, h * 0.53f}}),
           tail);
    glossyPanel(c, tw * 0.6f, h * 0.05f, w - tw * 1.2f, h * 0.875f, h * 0.22f, rgb(136, 40, 24), rgb(92, 22, 12), kGold,
                std::max(2.0f, h * 0.05f));
    if (e.has("caption")) drawCaption(c, e.text("caption"), {tw, h * 0.1f, w - tw, h * 0.85f}, int(h * 0.42f));
});

const RegisterStyle logo("logo", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    glossyPanel(c, 6, h * 0.16f, w - 12, h * 0.7f, h * 0.3f, rgb(120, 46, 28), rgb(70, 22, 14), kGold, 5);
    TextStyle style;
    style.size = int(h * 0.52f);
    style.outline = int(h * 0.05f);
    style.outlineColour = rgb(60, 22, 8);
    style.shadowDx = 2;
    style.shadowDy = 3;
    drawText(c, e.text("caption", "TAVIX"), w / 2, h * 0.52f, style, Align::Centre, w * 0.8f);
});

// A tab: a rounded top, open at the bottom. "inset" (points) leaves that much of the picture's
// left clear, where a tab beside it shows through.
const RegisterStyle tab("tab", [](Canvas& c, const Entry& e) {
    const float x = e.number("inset") * e.scale();
    const float w = float(c.width()) - x, h = float(c.height());
    const Palette& p = palette(e.text("palette", "navy"));
    Color top = p.top, bottom = p.bottom, edge = p.border;
    if (e.down()) {
        top = lighten(top, 0.15f);
        edge = kGold;
    }
    const float r = std::min(18.0f, h * 0.32f);
    c.fill(intersect(rrect(x, 0, w, h + 20, r), everywhere(c.box())), edge);
    c.fill(intersect(rrect(x + 4, 4, w - 8, h + 20, r - 4), everywhere(c.box())), vertical(top, bottom, 0, h));
    // "gloss": false leaves out the sheen, where a dim caption is written over it.
    if (e.flag("gloss", true)) c.fill(rrect(x + 8, 7, w - 16, h * 0.35f, r * 0.55f), rgb(255, 255, 255, 40));
    if (e.has("glyph")) drawGlyph(c, e.text("glyph"), x + w / 2, h * 0.55f, h * 0.6f, p.glyph);
    if (e.has("caption")) drawCaption(c, e.text("caption"), {x + 6, 4, w - 6, h - 2}, int(h * 0.42f));
});

// A dark input field with a rounded rim; glowing when focused.
const RegisterStyle textFrame("text_frame", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const bool focused = e.down();
    const Color border = focused ? kGold : e.colour("border", rgb(150, 110, 60));
    if (focused) c.fill(rrect(0, 0, w, h, h / 2), withAlpha(border, 90 / 255.0f));
    c.fill(rrect(3, 3, w - 6, h - 6, (h - 6) / 2), border);
    c.fill(rrect(7, 7, w - 14, h - 14, (h - 14) / 2), vertical(rgb(38, 24, 16), rgb(70, 46, 30), 7, h - 7));
    c.fill(rrect(10, 8, w - 20, std::max(2.0f, h * 0.1f), 2.5f), rgb(0, 0, 0, 70));
});

// The small round clear button of a text field.
const RegisterStyle clearIcon("clear_icon", [](Canvas& c, const Entry& e) {
    const float s = float(c.width()), r = s / 2;
    if (e.state == State::Disabled) {  // the closed look of the chat line's delete button
        c.fill(circle(r, r, r - 1), rgb(150, 40, 30, 255));
    } else {
        c.fill(circle(r, r, r - 1), e.down() ? rgb(200, 70, 50, 255) : e.colour("face", rgb(120, 96, 80, 235)));
    }
    const float d = s * 0.2f;
    c.fill(capsule(r - d, r - d, r + d, r + d, s * 0.07f), rgb(255, 255, 255));
    c.fill(capsule(r + d, r - d, r - d, r + d, s * 0.07f), rgb(255, 255, 255));
});

// The big round gold-rimmed button of the login form, with an arrow or a plus.
const RegisterStyle goButton("go_button", [](Canvas& c, const Entry& e) {
    const float size = float(c.width()), r = size / 2;
    const Palette& p = palette(e.text("palette", "blue"));
    Color top = p.top, bottom = p.bottom;
    if (e.down()) {
        top = shade(top, 0.8f);
        bottom = shade(bottom, 0.8f);
    }
    c.fill(circle(r, r + 4, r - 4), rgb(0, 0, 0, 100));
    c.fill(circle(r, r, r - 4), kGold);
    c.fill(circle(r, r, r - 10), vertical(top, bottom, 10, size - 10));
    c.fill(intersect(circle(r, r, r - 14), halfPlane(r + 1, r * 0.95f, r - 1, r * 0.95f)), rgb(255, 255, 255, 55));
    drawGlyph(c, e.text("glyph", "arrow_right"), r, r, size * 0.6f, rgb(255, 255, 255));
});

const RegisterStyle gear("gear", [](Canvas& c, const Entry& e) {
    const float size = float(c.width()), r = size / 2;
    const Color base = e.down() ? rgb(40, 28, 20) : rgb(60, 44, 30);
    c.fill(circle(r, r, r - 2), kGold);
    c.fill(circle(r, r, r - 6), vertical(mix(base, rgb(255, 255, 255), 0.15f), base, 0, size));
    drawGlyph(c, "gear", r, r, size * 0.7f, kGold);
});

const RegisterStyle flag("flag", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const bool down = e.down();
    c.fill(rrect(0, 0, w, h, 14), down ? rgb(255, 255, 255) : kGold);
    const Shape inner = rrect(5, 5, w - 10, h - 10, 10);
    if (e.text("flag") == "vn") {
        c.fill(inner, vertical(rgb(228, 40, 34), rgb(178, 20, 20), 5, h - 5));
        c.fill(star(w / 2, h / 2 + 2, h * 0.3f, h * 0.12f, 5), rgb(255, 222, 0));
    } else {
        const float stripe = (h - 10) / 7;
        c.fill(inner, Paint([=](float, float py, float) {
                   const int k = int((py - 5) / stripe);
                   return k % 2 == 0 ? rgb(200, 30, 45) : rgb(250, 250, 250);
               }));
        const Shape canton = rrect(5, 5, w * 0.46f, stripe * 4, 10);
        c.fill(intersect(inner, canton), rgb(30, 50, 120));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                c.fill(star(5 + w * 0.46f * (float(col) + 0.5f) / 4, 5 + stripe * 4 * (float(row) + 0.5f) / 3, 5, 2, 5),
                       rgb(255, 255, 255));
    }
    if (down) c.fill(inner, rgb(0, 0, 0, 60));
});

// Frame n of the update clock: a dial whose hand swings round while the rim glows.
const RegisterStyle clock("clock", [](Canvas& c, const Entry& e) {
    const float size = float(c.width()), r = size / 2;
    const int frame = e.frame > 0 ? e.frame : 1;
    const float frames = e.number("count", 9);
    c.fill(circle(r, r, r - 2), rgb(0, 0, 0, 110));
    c.fill(ring(r, r, r - 8, 6), kGold);
    c.fill(circle(r, r, r - 12), vertical(rgb(40, 60, 90), rgb(18, 26, 44), 12, size - 12));
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6;
        c.fill(capsule(r + std::cos(a) * r * 0.62f, r + std::sin(a) * r * 0.62f, r + std::cos(a) * r * 0.72f,
                       r + std::sin(a) * r * 0.72f, 2.2f),
               rgb(230, 220, 190));
    }
    const float angle = -kPi / 2 + float(frame - 1) * (2 * kPi / frames);
    for (int k = 1; k < 5; ++k) {  // the trail of the sweeping hand
        const float ta = angle - float(k) * 0.18f;
        c.fill(capsule(r, r, r + std::cos(ta) * r * 0.55f, r + std::sin(ta) * r * 0.55f, 3.5f),
               rgb(111, 232, 254, 90 - 18 * k));
    }
    c.fill(capsule(r, r, r + std::cos(angle) * r * 0.58f, r + std::sin(angle) * r * 0.58f, 4), rgb(111, 232, 254));
    c.fill(capsule(r, r, r + std::cos(angle * 0.25f) * r * 0.35f, r + std::sin(angle * 0.25f) * r * 0.35f, 4.5f),
           rgb(247, 227, 121));
    c.fill(circle(r, r, 7), kGold);
});

}  // namespace
}  // namespace artgen
