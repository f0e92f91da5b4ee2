/*
 * Turns text into coverage masks and measurements through SDL_ttf, and paints captions from those
 * masks onto a canvas. Opened faces are kept in one process-wide store, keyed by pixel size and
 * boldness, and the measuring and rendering functions lock it for the length of one call. drawText
 * builds on them: it shrinks the size until the text fits, then lays shadow, rim and fill over one
 * another. setFontFolder has to run before the first text is measured or drawn, since faces are
 * opened from that folder on demand.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <mutex>
#include <stdexcept>

namespace artgen {

namespace {

struct Fonts {
    // Not recursive: a function that holds it may call font() but not textWidth or renderText,
    // which is why drawText takes no lock of its own.
    std::mutex mutex;
    std::filesystem::path folder;
    bool started = false;
    std::map<std::pair<int, bool>, TTF_Font*> open;  // (pixel size, bold)
};

Fonts& fonts() {
    static Fonts instance;
    return instance;
}

// The caller must hold the lock. A face already open is returned as it is, so a later change of
// folder only affects sizes not used yet.
TTF_Font* font(Fonts& f, int size, bool bold) {
    if (!f.started) {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
        // Set only after TTF_Init succeeded, so a failed start is tried again at the next call.
        f.started = true;
    }
    const auto key = std::make_pair(size, bold);
    if (auto found = f.open.find(key); found != f.open.end()) return found->second;
    const auto path = f.folder / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* opened = TTF_OpenFont(path.string().c_str(), size);
    if (!opened) throw std::runtime_error("cannot open the font " + path.string() + ": " + TTF_GetError());
    TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
    TTF_SetFontKerning(opened, 1);
    f.open[key] = opened;
    return opened;
}

// The text was drawn in white, so only the alpha byte, the top 8 bits of an ARGB8888 pixel,
// matters: 128 becomes about 0.5. The caller still owns the surface passed in.
Mask maskOf(SDL_Surface* surface) {
    Mask mask;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    mask.width = argb->w;
    mask.height = argb->h;
    mask.alpha.resize(std::size_t(argb->w) * std::size_t(argb->h));
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // Rows are found by pitch, in bytes, because SDL may pad a row beyond its width * 4 bytes.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) mask.alpha[std::size_t(y) * std::size_t(argb->w) + std::size_t(x)] = float(row[x] >> 24) / 255.0f;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return mask;
}

}  // namespace

void setFontFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(fonts().mutex);
    fonts().folder = folder;
}

TextMask renderText(const std::string& utf8, int pixelSize, bool bold, int outline) {
    auto& f = fonts();
    std::lock_guard lock(f.mutex);
    TTF_Font* face = font(f, pixelSize, bold);
    TTF_SetFontOutline(face, outline);
    // An empty text is drawn as one space, since SDL_ttf makes no surface for text of zero width.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face, utf8.empty() ? " " : utf8.c_str(), SDL_Color{255, 255, 255, 255});
    // The face is shared, so its outline goes back to 0 before anything can throw or the lock is
    // released; otherwise later measurements would include it.
    TTF_SetFontOutline(face, 0);
    if (!surface) throw std::runtime_error(std::string("SDL_ttf: ") + TTF_GetError());
    TextMask out;
    out.mask = maskOf(surface);
    // The rim adds rows above the letters: a plain ascent of 22 with an outline of 2 puts the
    // baseline at 24.
    out.ascent = TTF_FontAscent(face) + outline;
    SDL_FreeSurface(surface);
    return out;
}

int textWidth(const std::string& utf8, int pixelSize, bool bold) {
    auto& f = fonts();
    std::lock_guard lock(f.mutex);
    int w = 0, h = 0;
    TTF_SizeUTF8(font(f, pixelSize, bold), utf8.c_str(), &w, &h);
    return w;
}

int glyphAdvance(std::uint32_t codepoint, int pixelSize, bool bold) {
    auto& f = fonts();
    std::lock_guard lock(f.mutex);
    TTF_Font* face = font(f, pixelSize, bold);
    if (!TTF_GlyphIsProvided32(face, codepoint)) return 0;
    int minX, maxX, minY, maxY, advance = 0;
    TTF_GlyphMetrics32(face, codepoint, &minX, &maxX, &minY, &maxY, &advance);
    return advance;
}

int lineHeight(int pixelSize, bool bold) {
    auto& f = fonts();
    std::lock_guard lock(f.mutex);
    return TTF_FontHeight(font(f, pixelSize, bold));
}

int fontAscent(int pixelSize, bool bold) {
    auto& f = fonts();
    std::lock_guard lock(f.mutex);
    return TTF_FontAscent(font(f, pixelSize, bold));
}

void drawText(Canvas& canvas, const std::string& utf8, float x, float y, TextStyle style, Align align, float maxWidth) {
    // The rim counts on both sides: with an outline of 2 and a limit of 100, the letters may take
    // 96. At size 6 the shrinking stops, even if the text is still too wide.
    if (maxWidth > 0)
        while (style.size > 6 && float(textWidth(utf8, style.size, style.bold) + 2 * style.outline) > maxWidth) --style.size;
    const TextMask body = renderText(utf8, style.size, style.bold);
    const float w = float(body.mask.width), h = float(body.mask.height);
    // The rim, not the letters, meets x. With x 100, width 40 and outline 2, Left starts the
    // letters at 102 and Right at 58, so the rim starts or ends at 100.
    float left = x - w / 2;
    if (align == Align::Left) left = x + float(style.outline);
    if (align == Align::Right) left = x - w - float(style.outline);
    const float top = y - h / 2;
    if (style.shadowDx != 0 || style.shadowDy != 0) {
        const TextMask soft = renderText(utf8, style.size, style.bold, std::max(1, style.outline));
        // The shadow's mask has a rim of at least 1 pixel, even for text without an outline, so it
        // is moved back by that rim to line up with the letters before the shadow's offset
        // applies.
        const float o = float(std::max(1, style.outline));
        canvas.fillMask(soft.mask, left - o + style.shadowDx, top - o + style.shadowDy, style.shadowColour);
    }
    if (style.outline > 0) {
        const TextMask rim = renderText(utf8, style.size, style.bold, style.outline);
        canvas.fillMask(rim.mask, left - float(style.outline), top - float(style.outline), style.outlineColour);
    }
    // The fill's gradient runs over the letters' ink (about the upper 70 % of the line).
    const float inkTop = top + h * 0.18f, inkBottom = top + h * 0.82f;
    canvas.fillMask(body.mask, left, top, vertical(style.top, style.bottom, inkTop, inkBottom));
}

void drawCaption(Canvas& canvas, const std::string& utf8, const Box& box, int size, Color top, Color bottom,
                 Color outline) {
    TextStyle style;
    style.size = size;
    style.top = top;
    style.bottom = bottom;
    // Rim and shadow follow the size asked for: 30 gives a rim of 3 and a shadow 2 pixels down.
    // They keep that thickness when drawText shrinks the letters.
    style.outline = std::max(1, size / 10);
    style.outlineColour = outline;
    style.shadowDy = float(std::max(1, size / 14));
    drawText(canvas, utf8, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, style, Align::Centre, box.width());
}

}  // namespace artgen
