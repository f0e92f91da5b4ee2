#pragma once
// Glyphs: the symbols drawn on badges, buttons and tabs (arrows, gear, bag, chat bubble, gift,
// mail, lock, ...) as one-colour shapes, and full-colour illustrations of the game's things
// (gold coin, stone, cups, stat icons, ...). Sizes are the side of the square they fill.

#include "Canvas.h"

#include <string>
#include <vector>

namespace artgen {

// The one-colour shape of a glyph centred at (cx, cy); throws for an unknown name.
Shape glyphShape(const std::string& name, float cx, float cy, float size);
// The glyph with a dark rim under it, so it reads on any face.
void drawGlyph(Canvas& c, const std::string& name, float cx, float cy, float size, Color colour);

// A full-colour illustration centred at (cx, cy); throws for an unknown name.
void drawIllustration(Canvas& c, const std::string& name, float cx, float cy, float size);
bool hasIllustration(const std::string& name);

std::vector<std::string> glyphNames();

}  // namespace artgen
