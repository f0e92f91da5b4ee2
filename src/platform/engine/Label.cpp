/*
 * Draws text nodes in two ways: LabelTTF renders its whole string into one white texture and tints
 * it when drawn, while LabelBMFont places glyph rectangles cut from a font page and draws them one
 * by one. In both, changing the text runs layout(), which updates the content size at once, before
 * the label is next drawn. The TrueType texture is rebuilt later, inside draw(), where a renderer
 * is certain to exist. Parsed bitmap fonts are shared between labels through a cache keyed by file
 * name. While a layout recorder is active, both draw methods also report their text to it.
 */
#include "platform/engine/Label.h"

#include "platform/engine/LayoutRecord.h"
#include "platform/engine/RenderImpl.h"
#include "platform/foundation/Log.h"

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tavix::platform {

// --- TrueType labels: the text is rendered once into a texture, again when it changes.

struct LabelTTF::Cache {
    // Null until the first draw, and after a rendering that had no area, no font or no surface;
    // draw() then paints nothing.
    std::unique_ptr<detail::TextureData> texture;
    // Screen scale the texture was rendered for. A different scale at draw time forces a new
    // rendering, so the glyphs stay sharp.
    float scale = 0;
    bool dirty = true;
    // Measures the text itself, which can differ from the content size when the label has a box.
    Size textSize;  // points
};

LabelTTF::LabelTTF() : cache_(std::make_unique<Cache>()) { setAnchorPoint({0.5f, 0.5f}); }
// Defined here because destroying the unique_ptr needs the full Cache type, which the header only
// declares.
LabelTTF::~LabelTTF() = default;

LabelTTF::Ptr LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto l = std::make_shared<LabelTTF>();
    l->text_ = text;
    l->font_ = {fontName, fontSize};
    l->layout();
    return l;
}

LabelTTF::Ptr LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                               TextAlign alignment) {
    auto l = std::make_shared<LabelTTF>();
    l->text_ = text;
    l->font_ = {fontName, fontSize};
    // The box has to be set before layout(), since its width is the wrapping width.
    l->dimensions_ = dimensions;
    l->align_ = alignment;
    l->layout();
    return l;
}

void LabelTTF::setString(const std::string& text) {
    // Unchanged text keeps the rendered texture, so setting the same string every frame costs no
    // new rendering.
    if (text == text_) return;
    text_ = text;
    layout();
}

void LabelTTF::setFontSize(float size) {
    font_.size = size;
    layout();
}

// Measures only; the texture is marked stale and left to draw(). Changes to text, font or box have
// to end here, or the content size and picture would keep the old values.
void LabelTTF::layout() {
    cache_->dirty = true;
    auto* r = detail::currentRenderer();
    // Without a renderer the text cannot be measured, so the size is the box, or the default size
    // for a label without one. draw() sets the measured size later for labels without a box.
    if (!r) {
        setContentSize(dimensions_);
        return;
    }
    auto text = r->layoutText(text_, font_, dimensions_.width, r->screenScale());
    cache_->textSize = text.size;
    setContentSize(dimensions_.empty() ? text.size : dimensions_);
}

void LabelTTF::draw(DrawContext& context) {
    auto& r = context.renderer();
    float scale = r.screenScale();
    if (cache_->dirty || cache_->scale != scale) {
        // The old texture goes first, so a failed rendering leaves nothing to draw instead of
        // outdated text. Clearing the dirty flag here also means a failure is not retried each
        // frame, but waits for the next change.
        cache_->texture.reset();
        cache_->scale = scale;
        cache_->dirty = false;
        auto layout = r.layoutText(text_, font_, dimensions_.width, scale);
        cache_->textSize = layout.size;
        // Corrects the size of a label that was laid out while there was no renderer, or at
        // another scale.
        if (dimensions_.empty()) setContentSize(layout.size);
        // Rounded up so the last partly covered pixel is kept: 40.3 points at scale 2 are 80.6
        // pixels, giving a surface 81 wide.
        int w = int(std::ceil(layout.size.width * scale)), h = int(std::ceil(layout.size.height * scale));
        TTF_Font* f = r.font(font_.name, font_.size, scale);
        if (w > 0 && h > 0 && f) {
            SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            if (all) {
                // Transparent, but white instead of black, so that filtering at glyph edges does
                // not mix in a dark fringe.
                SDL_FillRect(all, nullptr, SDL_MapRGBA(all->format, 255, 255, 255, 0));
                float y = 0;
                for (auto& line : layout.lines) {
                    if (!line.text.empty()) {
                        // Rendered in white because the label's colour is applied as a tint in
                        // drawQuad; a colour change therefore needs no new texture.
                        SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.text.c_str(), SDL_Color{255, 255, 255, 255});
                        if (s) {
                            float x = 0;
                            if (align_ == TextAlign::Center) x = (layout.size.width - line.width) / 2;
                            else if (align_ == TextAlign::Right) x = layout.size.width - line.width;
                            SDL_Rect dst{int(std::lround(x * scale)), int(std::lround(y * scale)), s->w, s->h};
                            // Copies colour and alpha as they are instead of blending the line
                            // with the surface.
                            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                            SDL_BlitSurface(s, nullptr, all, &dst);
                            SDL_FreeSurface(s);
                        }
                    }
                    // Outside the test for text, so an empty line still takes its height.
                    y += layout.lineHeight;
                }
                cache_->texture = r.textureFromSurface(all);
                SDL_FreeSurface(all);
            }
        }
    }
    if (!cache_->texture) return;
    Color3B c = getColor();
    // Opacity from 0 to 1 becomes a byte by rounding: 0.5 gives 127.5, stored as 128.
    auto a = std::uint8_t(std::lround(displayedOpacity(context) * 255.0f));
    // A label that rounds to fully transparent is neither drawn nor recorded.
    if (a == 0) return;
    Size box = getContentSize();
    Size text = cache_->textSize;
    // Inside a box the text keeps its alignment across and sits at the top.
    float x = 0;
    if (!dimensions_.empty()) {
        if (align_ == TextAlign::Center) x = (box.width - text.width) / 2;
        else if (align_ == TextAlign::Right) x = box.width - text.width;
    }
    // Node space grows upwards, so sitting at the top means a raised lower edge: a box 50 high
    // with text 20 high gives y = 30.
    float y = box.height - text.height;
    auto& data = *cache_->texture;
    // Bottom-left, bottom-right, top-right, top-left in node space. Each corner goes through the
    // transform separately, so a turned or skewed label keeps its shape.
    SDL_FPoint corners[4] = {r.engineToPixels(context.transform().apply({x, y})),
                             r.engineToPixels(context.transform().apply({x + text.width, y})),
                             r.engineToPixels(context.transform().apply({x + text.width, y + text.height})),
                             r.engineToPixels(context.transform().apply({x, y + text.height}))};
    r.drawQuad(&data, {0, 0, float(data.width), float(data.height)}, corners, {c.r, c.g, c.b, a},
               detail::Blend::Normal, isFlipX(), isFlipY());
    if (LayoutRecorder::active()) {
        // Each line where the block put it, through the same transform.
        auto layout = r.layoutText(text_, font_, dimensions_.width, scale);
        float top = y + text.height;
        for (auto& line : layout.lines) {
            float left = x;
            if (align_ == TextAlign::Center) left += (text.width - line.width) / 2;
            else if (align_ == TextAlign::Right) left += text.width - line.width;
            const SDL_FPoint p0 = r.engineToPixels(context.transform().apply({left, top}));
            const SDL_FPoint p1 = r.engineToPixels(context.transform().apply({left + line.width, top - layout.lineHeight}));
            // Two opposite corners may swap order on the way to pixels, as the vertical direction
            // can flip, so the minimum and absolute difference keep the rectangle's size positive.
            const SDL_FRect pixels{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
            const auto& t = context.transform();
            // The font size is recorded as it appears on screen: with c = 0 and d = 1.5, a 20
            // point font is reported as 30.
            r.recordTextLine(line.text, font_, scale, {c.r, c.g, c.b, a}, pixels, true,
                             font_.size * std::sqrt(t.c * t.c + t.d * t.d));
            top -= layout.lineHeight;
        }
    }
}

// --- bitmap fonts

struct LabelBMFont::FontData {
    // Stays null when the description names no page; draw() then paints nothing, though the text
    // is still measured.
    TexturePtr page;
    float lineHeight = 0;
    float base = 0;
    // Labels hold pointers to these glyphs and share ownership of the font to keep them valid.
    // Erasing an entry while a label uses it would leave its pointer dangling.
    std::unordered_map<std::uint32_t, Glyph> glyphs;
    // The key packs both code points, the first in the upper 32 bits: the pair 65, 86 is stored
    // under (65 << 32) | 86.
    std::unordered_map<std::uint64_t, float> kerning;
};

namespace {

std::unordered_map<std::string, std::shared_ptr<LabelBMFont::FontData>>& fontCache() {
    // Allocated once and kept until the process ends, so no static destructor releases the page
    // textures during exit.
    static auto* c = new std::unordered_map<std::string, std::shared_ptr<LabelBMFont::FontData>>;
    return *c;
}

// key=value pairs of one line of a text .fnt file; values may be quoted.
std::unordered_map<std::string, std::string> fields(const std::string& line) {
    std::unordered_map<std::string, std::string> out;
    // Starting at the first space skips the line's tag: "char id=65 x=2" gives id and x. A line
    // without a space gives an empty map, and a repeated key keeps its last value.
    std::size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        std::string key = line.substr(i, eq - i);
        std::size_t v = eq + 1, end;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            // Spaces inside quotes belong to the value. A quote that is never closed takes the
            // rest of the line and ends the loop.
            end = line.find('"', v + 1);
            value = line.substr(v + 1, end == std::string::npos ? std::string::npos : end - v - 1);
            if (end != std::string::npos) ++end;
        } else {
            end = line.find(' ', v);
            value = line.substr(v, end == std::string::npos ? std::string::npos : end - v);
        }
        out[key] = value;
        i = end;
    }
    return out;
}

// A missing key or a value that is not a number counts as 0, so an incomplete line does not stop
// the font from loading.
float num(const std::unordered_map<std::string, std::string>& f, const char* key) {
    auto it = f.find(key);
    if (it == f.end()) return 0;
    try {
        return std::stof(it->second);
    } catch (...) {
        return 0;
    }
}

// Fonts are cached under the name as passed in, and only after a successful read. A missing file
// is looked up again on the next call, but the warning is logged once per name.
std::shared_ptr<LabelBMFont::FontData> loadFont(const std::string& fntFile) {
    auto& cache = fontCache();
    if (auto it = cache.find(fntFile); it != cache.end()) return it->second;
    auto path = ResourcePaths::resolve(fntFile);
    std::ifstream in(path);
    if (path.empty() || !in) {
        static std::set<std::string> logged;
        if (logged.insert(fntFile).second) consoleWarning("Bitmap font not found: " + fntFile);
        return nullptr;
    }
    auto font = std::make_shared<LabelBMFont::FontData>();
    std::string line;
    while (std::getline(in, line)) {
        // Files with Windows line ends leave a carriage return, which would otherwise end up in
        // the last value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto f = fields(line);
        // The space in each tag matters: it keeps a "chars count=95" line from being read as a
        // "char" entry.
        if (line.rfind("common ", 0) == 0) {
            font->lineHeight = num(f, "lineHeight");
            font->base = num(f, "base");
        } else if (line.rfind("page ", 0) == 0) {
            std::string file = f["file"];
            auto beside = path.parent_path() / file;
            std::error_code ec;
            // An image beside the description wins; otherwise the bare file name goes to the
            // texture cache. The error code keeps a failed file check from throwing.
            font->page = std::filesystem::is_regular_file(beside, ec) ? TextureCache::addImage(beside.string())
                                                                      : TextureCache::addImage(file);
        } else if (line.rfind("char ", 0) == 0) {
            LabelBMFont::Glyph g;
            g.rect = {num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height")};
            g.xOffset = num(f, "xoffset");
            g.yOffset = num(f, "yoffset");
            g.xAdvance = num(f, "xadvance");
            font->glyphs[std::uint32_t(num(f, "id"))] = g;
        } else if (line.rfind("kerning ", 0) == 0) {
            auto first = std::uint64_t(num(f, "first")), second = std::uint64_t(num(f, "second"));
            font->kerning[(first << 32) | second] = num(f, "amount");
        }
    }
    cache[fntFile] = font;
    return font;
}

// Decodes UTF-8: the lead byte tells how many bytes follow, and each adds six bits. Bytes C3 A9
// give 3, then (3 << 6) | 0x29 = 233. A sequence cut off by the end of the string yields what was
// read so far.
std::vector<std::uint32_t> codepoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) cp = c & 0x07, extra = 3;
        else if (c >= 0xE0) cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0) cp = c & 0x1F, extra = 1;
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

}  // namespace

LabelBMFont::LabelBMFont() { setAnchorPoint({0.5f, 0.5f}); }

LabelBMFont::Ptr LabelBMFont::create(const std::string& text, const std::string& fntFile) {
    auto l = std::make_shared<LabelBMFont>();
    // Null when the font cannot be loaded; the label is then valid but has no size and draws
    // nothing.
    l->font_ = loadFont(fntFile);
    l->text_ = text;
    l->layout();
    return l;
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

// Existing labels keep their font through shared ownership; only labels created later read the
// file again.
void LabelBMFont::purgeCachedData() { fontCache().clear(); }

void LabelBMFont::layout() {
    placed_.clear();
    if (!font_) {
        setContentSize({});
        return;
    }
    auto cps = codepoints(text_);
    int lines = 1;
    // Lines are counted first because y grows upwards: the first line's top is the total height.
    // Three lines of height 20 have their tops at 60, 40 and 20.
    for (auto cp : cps) lines += cp == '\n';
    float height = font_->lineHeight * float(lines);
    float x = 0, widest = 0, top = height;  // y of the current line's top, in node space
    std::uint32_t previous = 0;
    for (auto cp : cps) {
        if (cp == '\n') {
            widest = std::max(widest, x);
            x = 0;
            top -= font_->lineHeight;
            // Kerning does not reach across a line break.
            previous = 0;
            continue;
        }
        auto it = font_->glyphs.find(cp);
        // A character the font lacks takes no space and leaves the previous one in place, so
        // kerning joins its neighbours.
        if (it == font_->glyphs.end()) continue;
        if (auto k = font_->kerning.find((std::uint64_t(previous) << 32) | cp); k != font_->kerning.end()) x += k->second;
        const Glyph& g = it->second;
        // The glyph's offset runs down from the line's top, while the origin is its bottom-left
        // corner: top 60, offset 4 and height 12 give y = 44.
        placed_.push_back({&g, {x + g.xOffset, top - g.yOffset - g.rect.size.height}});
        x += g.xAdvance;
        previous = cp;
    }
    // The last line has no newline after it, so its width is compared here.
    widest = std::max(widest, x);
    setContentSize({widest, height});
}

void LabelBMFont::draw(DrawContext& context) {
    if (!font_ || !font_->page) return;
    Color3B c = getColor();
    auto a = std::uint8_t(std::lround(displayedOpacity(context) * 255.0f));
    if (a == 0) return;
    for (auto& p : placed_) {
        // Glyphs without pixels, such as a space, only move the pen in layout().
        if (p.glyph->rect.empty()) continue;
        context.drawTexture(*font_->page, p.glyph->rect,
                            {p.origin.x, p.origin.y, p.glyph->rect.size.width, p.glyph->rect.size.height},
                            {c.r, c.g, c.b, a});
    }
    if (LayoutRecorder::active() && !placed_.empty()) {
        // The whole text as one box, without its glyphs: the page's pixels stay on the card.
        auto& r = context.renderer();
        float x0 = placed_.front().origin.x, y0 = placed_.front().origin.y, x1 = x0, y1 = y0;
        for (auto& p : placed_) {
            x0 = std::min(x0, p.origin.x);
            y0 = std::min(y0, p.origin.y);
            x1 = std::max(x1, p.origin.x + p.glyph->rect.size.width);
            y1 = std::max(y1, p.origin.y + p.glyph->rect.size.height);
        }
        const SDL_FPoint p0 = r.engineToPixels(context.transform().apply({x0, y0}));
        const SDL_FPoint p1 = r.engineToPixels(context.transform().apply({x1, y1}));
        const SDL_FRect pixels{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
        // A bitmap font carries no point size here, so the height of the box in points is reported
        // instead.
        r.recordTextLine(text_, Font{"bitmap", pixels.h / r.screenScale()}, r.screenScale(), {c.r, c.g, c.b, a}, pixels, false);
    }
}

// The rest of this class's interface, which the game does not use.

void LabelTTF::setFontName(const std::string& name) {
    font_.name = name;
    layout();
}

void LabelTTF::setDimensions(Size dimensions) {
    dimensions_ = dimensions;
    layout();
}

void LabelTTF::setHorizontalAlignment(TextAlign alignment) {
    align_ = alignment;
    // Alignment does not alter the measured size, so only the texture needs rebuilding.
    cache_->dirty = true;
}

}  // namespace tavix::platform
