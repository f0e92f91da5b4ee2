/*
 * Answers text sizes and line heights from one shared cache and asks the canvas only on a miss.
 * Both functions build a key from the font's bytes, and the cache is emptied when the current
 * canvas is not the one it was filled from. Without a canvas they answer zero and store nothing.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/engine/CanvasAccess.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace tavix::platform::ui {

namespace {

// Layouts measure the same texts over and over (labels, button titles every frame): the
// answers are kept, per renderer, keyed by font, size, wrap width and text.
struct Cache {
    const Canvas* canvas = nullptr;
    std::unordered_map<std::string, Size> sizes;
    std::unordered_map<std::string, float> lineHeights;
};

Cache& cache(Canvas* canvas) {
    static Cache c;
    if (c.canvas != canvas) {
        c.canvas = canvas;
        c.sizes.clear();
        c.lineHeights.clear();
    }
    return c;
}

std::string fontKey(const Font& font) {
    std::string key = font.name;
    // The zero byte marks where the name ends and the bytes of the size begin.
    key.push_back('\0');
    char size[sizeof(float)];
    std::memcpy(size, &font.size, sizeof size);
    key.append(size, sizeof size);
    return key;
}

constexpr std::size_t kMaxEntries = 4096;

}  // namespace

Size sizeOfText(std::string_view utf8, const Font& font, float wrapWidth) {
    Canvas* canvas = currentCanvas();
    if (!canvas) return {};
    Cache& c = cache(canvas);
    std::string key = fontKey(font);
    char wrap[sizeof(float)];
    std::memcpy(wrap, &wrapWidth, sizeof wrap);
    // The same text wrapped at 100 and not wrapped (0) gets two entries.
    key.append(wrap, sizeof wrap);
    key.append(utf8);
    if (auto it = c.sizes.find(key); it != c.sizes.end()) return it->second;
    Size s = canvas->measureText(utf8, font, wrapWidth);
    // At the limit all sizes are dropped at once and gather again as texts are measured.
    if (c.sizes.size() >= kMaxEntries) c.sizes.clear();
    c.sizes.emplace(std::move(key), s);
    return s;
}

float lineHeightOf(const Font& font) {
    Canvas* canvas = currentCanvas();
    if (!canvas) return 0;
    Cache& c = cache(canvas);
    std::string key = fontKey(font);
    if (auto it = c.lineHeights.find(key); it != c.lineHeights.end()) return it->second;
    float h = canvas->lineHeight(font);
    c.lineHeights.emplace(std::move(key), h);
    return h;
}

}  // namespace tavix::platform::ui
