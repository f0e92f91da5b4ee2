#include "platform/ui/TextMetrics.h"

#include "platform/engine/CanvasAccess.h"

namespace tavix::platform::ui {

Size sizeOfText(std::string_view utf8, const Font& font, float wrapWidth) {
    Canvas* canvas = currentCanvas();
    return canvas ? canvas->measureText(utf8, font, wrapWidth) : Size{};
}

float lineHeightOf(const Font& font) {
    Canvas* canvas = currentCanvas();
    return canvas ? canvas->lineHeight(font) : 0;
}

}  // namespace tavix::platform::ui
