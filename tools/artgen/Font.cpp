// The bitmap font of the fighters' name plates ("maagkramp.fnt"): the bundle's bold font with a
// dark outline, white so that the game can tint it, every glyph a name may use (Latin with the
// Vietnamese letters) on one page, described in the text ".fnt" format the engine reads.

#include "Jobs.h"
#include "Text.h"

#include <sstream>

namespace artgen {

namespace {

// kOutline is both the rim's thickness and the shift that centres the white body in it; kGap is
// both the packing gap and the spacing written to the info line.
constexpr int kSize = 40, kOutline = 3, kPageWidth = 1024, kGap = 2;
constexpr const char* kName = "maagkramp";

// Writes one to three bytes, enough up to 0xFFFF and so for every code point listed below: 0x1EA0
// becomes E1 BA A0.
std::string utf8(std::uint32_t cp) {
    std::string out;
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
    else out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
    return out;
}

// 95 + 64 + 12 + 90 = 261 code points, rising and without repeats, so no glyph id is written
// twice.
std::vector<std::uint32_t> codepoints() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) out.push_back(c);
    for (std::uint32_t c = 0xC0; c <= 0xFF; ++c) out.push_back(c);
    for (std::uint32_t c : {0x102u, 0x103u, 0x110u, 0x111u, 0x128u, 0x129u, 0x168u, 0x169u, 0x1A0u, 0x1A1u, 0x1AFu, 0x1B0u}) out.push_back(c);
    for (std::uint32_t c = 0x1EA0; c <= 0x1EF9; ++c) out.push_back(c);
    return out;
}

struct Glyph {
    std::uint32_t id;
    Canvas picture;
    int xOffset, yOffset, advance;
    int x = 0, y = 0;
};

Files makeFont() {
    std::vector<Glyph> glyphs;
    for (const std::uint32_t cp : codepoints()) {
        const int advance = glyphAdvance(cp, kSize, true);
        // A code point without an advance gets no entry, so the count written later comes from the
        // kept glyphs, not from this list.
        if (advance == 0) continue;
        const TextMask body = renderText(utf8(cp), kSize, true);
        const TextMask rim = renderText(utf8(cp), kSize, true, kOutline);
        Canvas cell(rim.mask.width, rim.mask.height);
        cell.fillMask(rim.mask, 0, 0, rgb(34, 18, 10));
        cell.fillMask(body.mask, kOutline, kOutline, rgb(255, 255, 255));
        int x, y, w, h;
        cell.opaqueBounds(x, y, w, h);
        if (w == 0) {  // the space: nothing to draw, only its advance
            glyphs.push_back({cp, Canvas(1, 1), 0, 0, advance});
            continue;
        }
        // The offsets give back what cropping removed, measured from the glyph without its rim: a
        // first opaque column of 1 gives 1 - 3 = -2.
        glyphs.push_back({cp, cell.cropped(x, y, w, h), x - kOutline, y - kOutline, advance});
    }
    int x = 0, y = 0, rowHeight = 0;
    for (auto& g : glyphs) {
        // At x = 1000 a glyph 30 wide would reach 1030 > 1024, so it starts a new row below the
        // tallest glyph of this one. The x > 0 test stops a row from being closed while still
        // empty.
        if (x > 0 && x + g.picture.width() > kPageWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        g.x = x;
        g.y = y;
        x += g.picture.width() + kGap;
        rowHeight = std::max(rowHeight, g.picture.height());
    }
    // The page can only be made after packing, when its height is known.
    Canvas page(kPageWidth, y + rowHeight);
    std::ostringstream fnt;
    fnt << "info face=\"DejaVu Sans Bold\" size=" << kSize << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << kGap << "," << kGap << " outline=" << kOutline << "\n";
    fnt << "common lineHeight=" << lineHeight(kSize, true) << " base=" << fontAscent(kSize, true) << " scaleW=" << page.width()
        << " scaleH=" << page.height() << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << kName << ".png\"\n";
    fnt << "chars count=" << glyphs.size() << "\n";
    for (const auto& g : glyphs) {
        // Recognises the 1x1 transparent placeholder pushed for the space; it is written with size
        // 0 but keeps its advance.
        const bool blank = g.picture.width() == 1 && g.picture.pixel(0, 0).a == 0;
        if (!blank) page.draw(g.picture, float(g.x), float(g.y));
        fnt << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << (blank ? 0 : g.picture.width())
            << " height=" << (blank ? 0 : g.picture.height()) << " xoffset=" << g.xOffset << " yoffset=" << g.yOffset
            << " xadvance=" << g.advance << " page=0 chnl=15\n";
    }
    const std::string text = fnt.str();
    return {{std::string("bundle/") + kName + ".fnt", Bytes(text.begin(), text.end())},
            {std::string("bundle/") + kName + ".png", encodePng(page.rgba8(), page.width(), page.height())}};
}

}  // namespace

// Only registers the work; one run of makeFont returns both the description and its page.
void addFontJobs(const std::filesystem::path&, std::vector<Job>& jobs) {
    jobs.push_back({std::string(kName) + ".fnt", makeFont});
}

}  // namespace artgen
