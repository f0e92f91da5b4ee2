#pragma once
// The house style: the palette and the pieces every picture is built from (parchment panels,
// glossy rounded buttons, gold lettering, the night sky with hills and pillars).

#include "Canvas.h"
#include "Shapes.h"

#include <string>

namespace artgen {

namespace house {
inline const Color kGold = rgb(247, 227, 121);
inline const Color kGoldDeep = rgb(200, 140, 40);
inline const Color kBrown = rgb(110, 70, 34);
inline const Color kInk = rgb(60, 22, 8);
inline const Color kPaperTop = rgb(252, 242, 212);
inline const Color kPaperBottom = rgb(226, 204, 158);
inline const Color kPaperLine = rgb(150, 104, 56, 150);
inline const Color kCream = rgb(255, 246, 220);
}  // namespace house

// A family of colours for buttons, badges and plates.
struct Palette {
    Color top, bottom;  // the face's gradient
    Color border;       // rim
    Color glyph;        // what is drawn on the face
};
const Palette& palette(const std::string& name);  // "gold", "brown", "blue", ... ; unknown names throw

// A rounded panel with a rim, a vertical gradient and (unless "sheen" is false) a soft highlight
// over its upper half.
void glossyPanel(Canvas& c, float x, float y, float w, float h, float r, Color top, Color bottom, Color border,
                 float borderWidth, float alpha = 1, bool sheen = true);
// A parchment sheet: shadow, brown rim, paper gradient and an inner ruled line.
void parchment(Canvas& c, float x, float y, float w, float h, float r, float rim = 0);
// A glossy button face filling the picture, darker and lower when pressed.
void buttonFace(Canvas& c, float x, float y, float w, float h, const Palette& p, bool pressed, float radiusFactor = 0.4f);
// A round badge (gold rim, gradient face, highlight) of the given radius centred at (cx, cy).
void badge(Canvas& c, float cx, float cy, float r, const Palette& p, bool pressed);
// The night sky: gradient, stars, moon and layered hills.
void nightSky(Canvas& c, Color top, Color bottom, const std::vector<Color>& hills, unsigned seed, bool moon = false);
// A stone pillar filling the picture.
void pillar(Canvas& c, Color stone, Color dark);

// A small deterministic random generator (the same numbers on every machine).
class Random {
public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 1013904223u) {}
    unsigned next() {
        state_ = state_ * 1103515245u + 12345u;
        return (state_ >> 8) & 0xFFFFFFu;
    }
    float uniform() { return float(next()) / float(0x1000000); }         // 0 .. 1
    float range(float a, float b) { return a + (b - a) * uniform(); }

private:
    unsigned state_;
};

}  // namespace artgen
