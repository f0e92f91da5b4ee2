#pragma once
// Text for baked captions and the bitmap font: the bundle's DejaVu fonts rendered through
// SDL2_ttf into coverage masks. Safe from any thread (one lock around the font library).

#include "Canvas.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace artgen {

void setFontFolder(const std::filesystem::path& folder);  // holds DejaVuSans.ttf and DejaVuSans-Bold.ttf

struct TextMask {
    Mask mask;
    int ascent = 0;  // pixels from the mask's top to the baseline
};

// The text's coverage at a pixel size; with an outline the mask is 2 x outline larger each way.
TextMask renderText(const std::string& utf8, int pixelSize, bool bold, int outline = 0);
int textWidth(const std::string& utf8, int pixelSize, bool bold);
int glyphAdvance(std::uint32_t codepoint, int pixelSize, bool bold);  // 0 when the font lacks it
int lineHeight(int pixelSize, bool bold);
int fontAscent(int pixelSize, bool bold);

enum class Align { Left, Centre, Right };

struct TextStyle {
    int size = 24;                   // pixels
    bool bold = true;
    Color top = rgb(255, 246, 190);  // fill, top to bottom
    Color bottom = rgb(236, 170, 40);
    int outline = 0;                 // pixels; 0 for none
    Color outlineColour = rgb(60, 22, 8);
    float shadowDx = 0, shadowDy = 0;  // a soft shadow below when not both 0
    Color shadowColour = rgb(0, 0, 0, 110);
};

// Draws one line so that its box is centred on (x, y) (Centre) or starts / ends at x; the size
// shrinks until the text fits in `maxWidth` pixels (0: no limit).
void drawText(Canvas& canvas, const std::string& utf8, float x, float y, TextStyle style, Align align = Align::Centre,
              float maxWidth = 0);

// A gold caption in the house style, fitted into the box.
void drawCaption(Canvas& canvas, const std::string& utf8, const Box& box, int size, Color top = rgb(255, 246, 190),
                 Color bottom = rgb(236, 170, 40), Color outline = rgb(60, 22, 8));

}  // namespace artgen
