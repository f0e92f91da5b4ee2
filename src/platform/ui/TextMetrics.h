#pragma once
// Text measuring for layout: the same code path the drawing uses, so a text drawn at the
// measured width fits exactly. Answers 0 x 0 before the director has opened its renderer.

#include "platform/engine/Canvas.h"

#include <string_view>

namespace tavix::platform::ui {

// The game font at a size.
inline Font gameFont(float size) { return Font{"Windsor", size}; }

// Size of a text in one line (explicit line breaks still break), or wrapped at words to
// `wrapWidth` when it is above 0.
Size sizeOfText(std::string_view utf8, const Font& font, float wrapWidth = 0);
float lineHeightOf(const Font& font);

}  // namespace tavix::platform::ui
