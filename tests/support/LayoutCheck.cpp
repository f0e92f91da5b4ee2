#include "support/LayoutCheck.h"

#include "platform/engine/Geometry.h"
#include "platform/engine/MutableTexture.h"
#include "support/LayoutShots.h"
#include "support/UntranslatedText.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace tavix::testing {

namespace {

using platform::Color4B;
using platform::MutableTexture;
using platform::Rect;

constexpr float kMinimumContrast = 3.0f;
constexpr float kSmallestSize = 8.0f;
constexpr int kToastTag = 110;  // the game view's short messages

// A rectangle of whole pixels, [x0, x1) x [y0, y1).
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box intersect(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
    Box grown(int by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    long area() const { return empty() ? 0 : long(x1 - x0) * long(y1 - y0); }
};

struct Element {
    std::string kind;
    Rect frame;
    float alpha = 1;
    int parent = -1;
    bool control = false, enabled = true, clips = false, scrolls = false, filled = false, cut = false, node = false;
    bool translucent = false;
    bool moving = false;
    int lineLimit = 0;
    std::string text;
    std::string picture;
    int tag = 0;
};

struct Line {
    int element = -1;
    std::string text;
    float size = 0;
    Color4B colour;
    Rect box;
    std::optional<Rect> clip;
    Box mask;            // pixels
    std::string pixels;  // a digit a pixel of `mask`
    bool hasMask = false;
    // Worked out by the check.
    bool decoration = false;  // a shadow or outline copy drawn under a later line of the same text
    int copiesUnder = 0;      // the copies drawn under this line
    Color4B outline;          // their colour
    Box ink;        // the glyphs' pixels, tight (the box when there is no mask)
    Box visible;    // the ink inside its clip and the picture
    bool shown = false;
    bool counted = false;  // a player sees it (Checker::seen)
    Color4B background;
    Color4B drawn;  // the colour blended over the background by its opacity
    int level(int x, int y) const {
        if (!hasMask) return ink.contains(x, y) ? 1 : 0;
        if (!mask.contains(x, y)) return 0;
        return pixels[std::size_t(y - mask.y0) * std::size_t(mask.x1 - mask.x0) + std::size_t(x - mask.x0)] - '0';
    }
};

struct Record {
    float scale = 1;
    float offsetX = 0, offsetY = 0;
    std::vector<Element> elements;
    std::vector<Line> lines;
    Box toPixels(const Rect& r) const {
        return {int(std::floor(offsetX + r.minX() * scale)), int(std::floor(offsetY + r.minY() * scale)),
                int(std::ceil(offsetX + r.maxX() * scale)), int(std::ceil(offsetY + r.maxY() * scale))};
    }
};

Rect rectOf(const nlohmann::json& j) {
    if (!j.is_array() || j.size() != 4) return {};
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

std::optional<Record> readRecord(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    Record record;
    const auto& screen = j["screen"];
    record.scale = screen.value("scale", 1.0f);
    if (screen.contains("offset") && screen["offset"].size() == 2) {
        record.offsetX = screen["offset"][0].get<float>();
        record.offsetY = screen["offset"][1].get<float>();
    }
    for (const auto& e : j["elements"]) {
        Element element;
        element.kind = e.value("kind", "");
        element.frame = rectOf(e["frame"]);
        element.alpha = e.value("alpha", 1.0f);
        element.parent = e.value("parent", -1);
        element.control = e.value("control", false);
        element.enabled = e.value("enabled", true);
        element.clips = e.value("clips", false);
        element.scrolls = e.value("scrolls", false);
        element.filled = e.value("filled", false);
        element.translucent = e.value("translucent", false);
        element.node = e.value("node", false);
        element.moving = e.value("moving", false);
        element.cut = e.value("cut", false);
        element.lineLimit = e.value("lineLimit", 0);
        element.text = e.value("text", "");
        element.tag = e.value("tag", 0);
        element.picture = e.value("picture", "");
        record.elements.push_back(std::move(element));
    }
    for (const auto& l : j["lines"]) {
        Line line;
        line.element = l.value("element", -1);
        line.text = l.value("text", "");
        line.size = l.value("size", 0.0f);
        const auto& c = l["colour"];
        if (c.is_array() && c.size() == 4)
            line.colour = {c[0].get<std::uint8_t>(), c[1].get<std::uint8_t>(), c[2].get<std::uint8_t>(),
                           c[3].get<std::uint8_t>()};
        line.box = rectOf(l["box"]);
        if (l.contains("clip")) line.clip = rectOf(l["clip"]);
        if (l.contains("mask")) {
            const auto& m = l["mask"];
            line.mask = {m.value("x", 0), m.value("y", 0), m.value("x", 0) + m.value("width", 0),
                         m.value("y", 0) + m.value("height", 0)};
            line.pixels = m.value("pixels", "");
            line.hasMask = line.pixels.size() == std::size_t(line.mask.area()) && !line.mask.empty();
        }
        record.lines.push_back(std::move(line));
    }
    return record;
}

// sRGB relative luminance and the contrast ratio of two colours.
float luminance(Color4B c) {
    auto channel = [](std::uint8_t v) {
        const float s = float(v) / 255.0f;
        return s <= 0.03928f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float contrast(Color4B a, Color4B b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
int channelGap(Color4B a, Color4B b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
Color4B blend(Color4B top, Color4B under) {
    const float a = float(top.a) / 255.0f;
    auto mix = [a](std::uint8_t t, std::uint8_t u) { return std::uint8_t(std::lround(float(t) * a + float(u) * (1 - a))); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}

class Checker {
public:
    Checker(Record record, const MutableTexture& shot) : r_(std::move(record)), shot_(shot) {
        screen_ = {0, 0, shot.pixelWidth(), shot.pixelHeight()};
        screenPoints_ = r_.toPixels({0, 0, platform::kScreenWidth, platform::kScreenHeight});
    }

    std::vector<LayoutFault> run() {
        prepare();
        for (std::size_t i = 0; i < r_.lines.size(); ++i) {
            const Line& line = r_.lines[i];
            if (!counts(line)) continue;
            checkCut(line);
            checkOverflow(line);
            checkPlateEnds(line);
            checkOffscreen(line);
            checkContrast(line);
            checkSmall(line);
            checkHidden(line);
            for (std::size_t j = i + 1; j < r_.lines.size(); ++j)
                if (counts(r_.lines[j])) checkOverlap(line, r_.lines[j]);
        }
        checkWraps();
        checkControls();
        checkObscured();
        checkDims();
        checkToasts();
        return std::move(faults_);
    }

    std::vector<SeenText> seenTexts() {
        prepare();
        std::vector<SeenText> out;
        for (const Line& line : r_.lines)
            if (counts(line)) out.push_back({line.text, line.box, path(line.element)});
        return out;
    }

private:
    void prepare() {
        if (prepared_) return;
        prepared_ = true;
        joinCopies();
        for (auto& line : r_.lines) measure(line);
        for (auto& line : r_.lines) line.counted = seen(line);
    }

    // --- the record's tree

    bool isWithin(int element, int ancestor) const {
        for (int e = element; e >= 0; e = r_.elements[std::size_t(e)].parent)
            if (e == ancestor) return true;
        return false;
    }
    // Whether an animation carries the element, or one of its ancestors below `ancestor` (-1: any),
    // so that its place against that ancestor (or the screen) is on its way, not where it rests.
    bool moving(int element, int ancestor = -1) const {
        for (int e = element; e >= 0 && e != ancestor; e = r_.elements[std::size_t(e)].parent)
            if (r_.elements[std::size_t(e)].moving) return true;
        return false;
    }
    // An element's frame as far as the views that clip or scroll around it let it show.
    Box shownBox(int element) const {
        Box box = r_.toPixels(r_.elements[std::size_t(element)].frame);
        for (int p = r_.elements[std::size_t(element)].parent; p >= 0; p = r_.elements[std::size_t(p)].parent) {
            const auto& parent = r_.elements[std::size_t(p)];
            if (parent.clips || parent.scrolls) box = box.intersect(r_.toPixels(parent.frame));
        }
        return box;
    }
    bool inScroller(int element) const {
        for (int p = r_.elements[std::size_t(element)].parent; p >= 0; p = r_.elements[std::size_t(p)].parent)
            if (r_.elements[std::size_t(p)].scrolls) return true;
        return false;
    }
    std::string path(int element) const {
        std::vector<std::string> kinds;
        for (int e = element; e >= 0; e = r_.elements[std::size_t(e)].parent) {
            const auto& it = r_.elements[std::size_t(e)];
            kinds.push_back(it.tag == 0 ? it.kind : it.kind + "#" + std::to_string(it.tag));
        }
        std::string out;
        for (auto it = kinds.rbegin(); it != kinds.rend(); ++it) out += (out.empty() ? "" : " > ") + *it;
        return out;
    }
    std::string name(const Line& line) const { return path(line.element) + " \"" + line.text + "\""; }
    std::string name(int element) const {
        const auto& e = r_.elements[std::size_t(element)];
        return path(element) + (e.text.empty() ? "" : " \"" + e.text + "\"");
    }
    // Behind a later view that fills the screen (a dialog's backdrop, a full-screen panel).
    bool behindBackdrop(int element) const {
        const long screenArea = screenPoints_.area();
        for (std::size_t j = std::size_t(std::max(element, 0)) + 1; j < r_.elements.size(); ++j) {
            const auto& e = r_.elements[j];
            if (!e.filled || e.alpha < 0.2f || isWithin(int(j), element)) continue;
            if (r_.toPixels(e.frame).intersect(screenPoints_).area() * 10 >= screenArea * 9) return true;
        }
        return false;
    }

    // --- a line's pixels

    Color4B pixel(int x, int y) const { return shot_.pixelAt(x, y); }

    void measure(Line& line) {
        const Box box = r_.toPixels(line.box);
        line.ink = box;
        if (line.hasMask) {
            Box tight{line.mask.x1, line.mask.y1, line.mask.x0, line.mask.y0};
            for (int y = line.mask.y0; y < line.mask.y1; ++y)
                for (int x = line.mask.x0; x < line.mask.x1; ++x)
                    if (line.level(x, y) > 0) {
                        tight.x0 = std::min(tight.x0, x);
                        tight.y0 = std::min(tight.y0, y);
                        tight.x1 = std::max(tight.x1, x + 1);
                        tight.y1 = std::max(tight.y1, y + 1);
                    }
            line.ink = tight;
        }
        line.visible = line.ink.intersect(screen_);
        if (line.clip) line.visible = line.visible.intersect(r_.toPixels(*line.clip));
        if (line.visible.empty() || line.element < 0) return;
        line.background = backgroundOf(line);
        line.drawn = blend(line.colour, line.background);
        // Shown: the glyphs' whole pixels hold the text's colour in the picture.
        if (!line.hasMask) {
            line.shown = true;
            return;
        }
        for (int wanted : {2, 1}) {
            int all = 0, matching = 0;
            const int tolerance = 30 + channelGap(line.drawn, line.background) / 4 + (wanted == 1 ? 30 : 0);
            for (int y = line.visible.y0; y < line.visible.y1; ++y)
                for (int x = line.visible.x0; x < line.visible.x1; ++x)
                    if (line.level(x, y) == wanted) {
                        ++all;
                        if (channelGap(pixel(x, y), line.drawn) <= tolerance) ++matching;
                    }
            if (all > 0) {
                line.shown = matching * 2 >= all;
                return;
            }
        }
    }

    // The median colour (by luminance) between and around the glyphs of `part` (the whole line by
    // default), the glyphs and their edge left out: what the letters stand on. With `within`, only
    // the pixels inside it count (a picture under a part of the text).
    Color4B backgroundOf(const Line& line, std::optional<Box> part = std::nullopt, std::optional<Box> within = std::nullopt) const {
        const Box inked = part ? line.ink.intersect(*part) : line.ink;
        std::vector<Color4B> around;
        for (int grow : {1, 3, 6}) {
            around.clear();
            const Box area = inked.grown(grow).intersect(within ? *within : screen_).intersect(screen_).intersect(
                line.clip ? r_.toPixels(*line.clip).grown(grow) : screen_);
            for (int y = area.y0; y < area.y1; ++y)
                for (int x = area.x0; x < area.x1; ++x) {
                    bool glyph = false;
                    if (line.hasMask)
                        for (int dy = -1; dy <= 1 && !glyph; ++dy)
                            for (int dx = -1; dx <= 1 && !glyph; ++dx) glyph = line.level(x + dx, y + dy) > 0;
                    if (!glyph) around.push_back(pixel(x, y));
                }
            if (around.size() >= 12) break;
        }
        if (around.empty()) return {0, 0, 0, 255};
        std::nth_element(around.begin(), around.begin() + long(around.size() / 2), around.end(),
                         [](Color4B a, Color4B b) { return luminance(a) < luminance(b); });
        return around[around.size() / 2];
    }

    // A text drawn in bands (a gradient: each band of rows clipped and coloured on its own) is one
    // line, of the middle band's colour; a copy drawn a few points off under a later copy of the
    // same text and view is its shadow or outline, not a text of its own.
    void joinCopies() {
        auto& lines = r_.lines;
        std::vector<Line> joined;
        for (std::size_t i = 0; i < lines.size();) {
            std::size_t j = i + 1;
            auto band = [](const Line& l) { return l.clip && l.clip->size.height <= 2; };
            while (j < lines.size() && band(lines[i]) && band(lines[j]) && lines[j].element == lines[i].element &&
                   lines[j].text == lines[i].text && lines[j].box == lines[i].box)
                ++j;
            Line line = lines[i];
            if (j - i > 1) {
                float top = line.clip->minY(), bottom = line.clip->maxY();
                for (std::size_t k = i; k < j; ++k) {
                    top = std::min(top, lines[k].clip->minY());
                    bottom = std::max(bottom, lines[k].clip->maxY());
                }
                line.clip = Rect(line.clip->minX(), top, line.clip->size.width, bottom - top);
                line.colour = lines[i + (j - i) / 2].colour;
            }
            joined.push_back(std::move(line));
            i = j;
        }
        lines = std::move(joined);
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                const Line &under = lines[i], &over = lines[j];
                if (under.element != over.element || under.text != over.text || under.colour == over.colour) continue;
                if (std::abs(under.box.minX() - over.box.minX()) > 4 || std::abs(under.box.minY() - over.box.minY()) > 4) continue;
                lines[i].decoration = true;
                lines[j].copiesUnder++;
                lines[j].outline = under.colour;
                break;
            }
    }

    bool counts(const Line& line) const { return line.counted; }
    // Whether a player sees the line on this picture.
    bool seen(const Line& line) const {
        if (line.decoration || line.element < 0 || line.visible.empty() || line.text.find_first_not_of(' ') == std::string::npos) return false;
        if (r_.elements[std::size_t(line.element)].alpha < 0.1f || line.colour.a < 26) return false;
        return line.shown && !behindBackdrop(line.element) && !underLaterPanel(line);
    }
    // Wholly under later opaque views or pictures of other branches (a window opened over it, the
    // two mirrored halves of a full-screen backdrop): a light text under a light panel would
    // otherwise pass for shown.
    bool underLaterPanel(const Line& line) const { return underLaterPanel(line, line.visible); }
    // The same for the part `v` of the line's pixels.
    bool underLaterPanel(const Line& line, const Box& v) const {
        if (v.empty()) return true;
        std::vector<char> covered(std::size_t(v.area()), 0);
        long left = v.area();
        for (std::size_t j = std::size_t(line.element) + 1; j < r_.elements.size() && left > 0; ++j) {
            const auto& e = r_.elements[j];
            if (!e.filled || e.alpha < 0.9f || isWithin(int(j), line.element) || isWithin(line.element, int(j))) continue;
            const Box over = r_.toPixels(e.frame).intersect(v);
            for (int y = over.y0; y < over.y1; ++y)
                for (int x = over.x0; x < over.x1; ++x) {
                    char& c = covered[std::size_t(y - v.y0) * std::size_t(v.x1 - v.x0) + std::size_t(x - v.x0)];
                    if (!c) {
                        c = 1;
                        --left;
                    }
                }
        }
        return left == 0;
    }

    void add(std::string rule, std::string subject, std::string other, std::string detail) {
        faults_.push_back({std::move(rule), std::move(subject), std::move(other), std::move(detail)});
    }
    std::string where(const Box& b) const {
        std::ostringstream s;
        s << "at (" << (float(b.x0) - r_.offsetX) / r_.scale << ", " << (float(b.y0) - r_.offsetY) / r_.scale << ") size "
          << float(b.x1 - b.x0) / r_.scale << " x " << float(b.y1 - b.y0) / r_.scale;
        return s.str();
    }
    // ", on <picture>": the last picture drawn before the line under the middle of its glyphs.
    std::string pictureUnder(const Line& line) const {
        const int x = (line.ink.x0 + line.ink.x1) / 2, y = (line.ink.y0 + line.ink.y1) / 2;
        std::string found;
        for (int e = 0; e <= line.element && e < int(r_.elements.size()); ++e) {
            const auto& element = r_.elements[std::size_t(e)];
            if (!element.picture.empty() && r_.toPixels(element.frame).contains(x, y)) found = element.picture;
        }
        return found.empty() ? "" : ", on " + std::filesystem::path(found).filename().string();
    }

    // Whole glyph pixels of the line outside the box (with `drawn`, only those its clip lets show;
    // `level` 1 counts the glyphs' edges too).
    int inkOutside(const Line& line, const Box& box, bool drawn = false, int level = 2) const {
        const Box ink = drawn && line.clip ? line.ink.intersect(r_.toPixels(*line.clip)) : line.ink;
        int outside = 0;
        for (int y = ink.y0; y < ink.y1; ++y)
            for (int x = ink.x0; x < ink.x1; ++x)
                if (line.level(x, y) >= level && !box.contains(x, y)) ++outside;
        return outside;
    }

    // --- the rules

    void checkCut(const Line& line) {
        const auto& e = r_.elements[std::size_t(line.element)];
        if (e.cut && line.text.size() >= 3 && line.text.compare(line.text.size() - 3, 3, "...") == 0)
            add("cut", name(line), {}, "\"" + e.text + "\" does not fit its box " + where(r_.toPixels(e.frame)));
    }

    // Beyond the text's own box (a text view that scrolls its text excepted); else beyond the
    // first of its parents that has a size (of the engine's nodes only a picture is a frame for
    // what it holds: a layer's size is no box); else, inside a scroll view, beyond the visible
    // part of its row; else beyond the picture under it (a paper or a panel drawn before it, its
    // parent's or a sibling's).
    void checkOverflow(const Line& line) {
        if (!line.hasMask) return;
        const auto& e = r_.elements[std::size_t(line.element)];
        if (!e.text.empty() && !e.scrolls) {
            const Box own = r_.toPixels(e.frame).grown(1);
            if (inkOutside(line, own) >= 2) {
                add("overflow", name(line), {}, "glyphs " + where(line.ink) + " beyond its box " + where(r_.toPixels(e.frame)));
                return;
            }
        }
        for (int p = e.parent; p >= 0; p = r_.elements[std::size_t(p)].parent) {
            const auto& parent = r_.elements[std::size_t(p)];
            if (parent.frame.empty() || (parent.node && !parent.filled)) continue;
            if (parent.scrolls) break;
            const Box frame = r_.toPixels(parent.frame).grown(1);
            if (!moving(line.element, p) && inkOutside(line, frame) >= 2) {
                add("overflow", name(line), name(p), "glyphs " + where(line.ink) + " beyond its parent " + where(frame.grown(-1)));
                return;
            }
            break;
        }
        // A text that paints its own box (a toast) stands on that.
        if (checkScrolledRow(line) || e.filled) return;
        const int under = pictureUnderText(line);
        if (under < 0) return;
        const Box frame = pictureBox(under);
        if (inkOutside(line, frame.grown(1), true) >= 2)
            add("overflow", name(line), name(under), "glyphs " + where(line.ink) + " beyond the picture under it " + where(frame));
    }

    // A text on a plate (a picture or panel under it, not one that fills the screen) keeps
    // within the plate's field: on the rows of its small letters, the pixels just beyond its
    // first and its last glyph are of the colour its letters stand on there, not the plate's rim
    // or what lies past the plate (a name run onto the rounded end of its plate), nor an icon
    // laid against the letters. The copies of the text itself (a shadow, an outline) are no
    // such pixels.
    void checkPlateEnds(const Line& line) {
        if (!line.hasMask || moving(line.element) || underToast(line)) return;
        // A text that paints its own plate (a label on a dark plate) stands on that; a toast's
        // shaded box is its text's own size, as its place is given.
        const auto& own = r_.elements[std::size_t(line.element)];
        if (own.filled && own.tag == kToastTag) return;
        const int plate = own.filled ? line.element : pictureUnderText(line);
        if (plate < 0) return;
        const int height = line.ink.y1 - line.ink.y0;
        const Box rows{line.ink.x0, line.ink.y0 + height / 3, line.ink.x1, line.ink.y1 - height / 4};
        if (rows.y1 - rows.y0 < 3 || line.ink.x1 - line.ink.x0 < 2 * height) return;
        const auto glyph = [&](int x, int y) {
            for (const Line& other : r_.lines)
                if (other.element == line.element && other.level(x, y) > 0) return true;
            return false;
        };
        // Another picture or text laid on the plate there (an icon beside a number, a second
        // text) is that one's; the plate's own pixels and what lies past the plate are judged.
        const auto laidOn = [&](int x, int y) {
            for (std::size_t j = std::size_t(plate) + 1; j < r_.elements.size(); ++j) {
                const auto& e = r_.elements[j];
                if (!e.filled || e.alpha < 0.2f || isWithin(line.element, int(j)) || !shownBox(int(j)).contains(x, y)) continue;
                if (!pictureBox(plate).contains(x, y) || int(j) > line.element) return true;
                if (!isWithin(int(j), plate)) return true;
            }
            for (const Line& other : r_.lines)
                if (other.element != line.element && other.counted && other.level(x, y) > 0) return true;
            return false;
        };
        for (const bool right : {false, true}) {
            // What the letters stand on at this end: the pixels between the glyphs of its last
            // line height.
            const Box end = right ? Box{std::max(rows.x0, rows.x1 - height), rows.y0, rows.x1, rows.y1}
                                  : Box{rows.x0, rows.y0, std::min(rows.x1, rows.x0 + height), rows.y1};
            std::vector<Color4B> between;
            for (int y = end.y0; y < end.y1; ++y)
                for (int x = end.x0; x < end.x1; ++x)
                    if (!glyph(x, y)) between.push_back(pixel(x, y));
            if (between.size() < 6) continue;
            std::nth_element(between.begin(), between.begin() + long(between.size() / 2), between.end(),
                             [](Color4B a, Color4B b) { return luminance(a) < luminance(b); });
            const Color4B ground = between[between.size() / 2];
            const int tolerance = 40 + channelGap(blend(line.colour, ground), ground) / 4;
            int beside = 0, foreign = 0;
            for (int y = rows.y0; y < rows.y1; ++y)
                for (int step = 1; step <= 2; ++step) {
                    const int x = right ? line.ink.x1 - 1 + step : line.ink.x0 - step;
                    if (!screen_.contains(x, y) || glyph(x, y) || laidOn(x, y)) continue;
                    ++beside;
                    foreign += channelGap(pixel(x, y), ground) > tolerance;
                }
            if (beside >= 4 && foreign * 2 >= beside) {
                const Box at{right ? line.ink.x1 : line.ink.x0 - 2, rows.y0, right ? line.ink.x1 + 2 : line.ink.x0, rows.y1};
                add("plate", name(line), name(plate),
                    std::string("its ") + (right ? "last" : "first") + " glyph meets another colour than the plate's field " +
                        where(at) + pictureUnder(line));
                return;
            }
        }
    }

    // A caption (the text of a control, a button's title or a label on it) is one line, unless it
    // was laid out for more (a two-line tab caption): its text, without a line break of its own,
    // drawn on more than one broke where it did not fit.
    void checkWraps() {
        std::map<int, std::vector<const Line*>> byText;
        for (const Line& line : r_.lines)
            if (counts(line) && line.element >= 0) byText[line.element].push_back(&line);
        for (const auto& [element, lines] : byText) {
            const auto& e = r_.elements[std::size_t(element)];
            if (e.text.empty() || e.scrolls || e.lineLimit >= 2 || e.text.find('\n') != std::string::npos || !inControl(element))
                continue;
            std::vector<float> tops;
            for (const Line* line : lines)
                if (std::none_of(tops.begin(), tops.end(), [&](float top) { return std::abs(top - line->box.minY()) < 2; }))
                    tops.push_back(line->box.minY());
            if (tops.size() < 2) continue;
            add("wrap", name(element), {}, "\"" + e.text + "\" broke onto " + std::to_string(tops.size()) + " lines " +
                                              where(r_.toPixels(e.frame)));
        }
    }

    // Inside a scroll view a text is judged against the visible part of its row (the scroll
    // view's child that holds it): glyphs beyond the row, or cut by the scroll view's edge where
    // the row ends within a line's height of it (a row that does not quite fit, not one
    // scrolled away), are lost to the player.
    bool checkScrolledRow(const Line& line) {
        if (r_.elements[std::size_t(line.element)].scrolls) return false;  // a text view's own lines scroll
        int row = line.element;
        int view = r_.elements[std::size_t(row)].parent;
        while (view >= 0 && !r_.elements[std::size_t(view)].scrolls) {
            row = view;
            view = r_.elements[std::size_t(view)].parent;
        }
        if (view < 0) return false;
        const Box rowBox = r_.toPixels(r_.elements[std::size_t(row)].frame);
        const Box shown = r_.toPixels(r_.elements[std::size_t(view)].frame);
        // Where the row goes on beyond the scroll view by half a line or more, it is scrolled
        // (or crawls) out of sight there.
        const int reach = std::max(2, (line.ink.y1 - line.ink.y0) / 2);
        Box visible = rowBox.intersect(shown);
        if (rowBox.x0 <= shown.x0 - reach) visible.x0 = std::min(visible.x0, line.ink.x0);
        if (rowBox.x1 >= shown.x1 + reach) visible.x1 = std::max(visible.x1, line.ink.x1);
        if (rowBox.y0 <= shown.y0 - reach) visible.y0 = std::min(visible.y0, line.ink.y0);
        if (rowBox.y1 >= shown.y1 + reach) visible.y1 = std::max(visible.y1, line.ink.y1);
        // A clip's edge is sharp: every pixel of a glyph beyond it is lost, thin strokes too.
        if (rowBox.empty() || inkOutside(line, visible, false, 1) < 4) return false;
        add("overflow", name(line), name(row),
            "glyphs " + where(line.ink) + " beyond the visible part of its row " + where(rowBox.intersect(shown)) +
                " in the scroll view " + where(shown));
        return true;
    }

    // The picture or panel the text stands on: the last view or node drawn before it that paints
    // its frame and holds the middle of its glyphs and at least half of their box (not a small
    // picture under a few letters), unless it fills the screen; -1 when none.
    int pictureUnderText(const Line& line) const {
        const int x = (line.ink.x0 + line.ink.x1) / 2, y = (line.ink.y0 + line.ink.y1) / 2;
        const long screenArea = screenPoints_.area();
        for (int e = std::min(line.element, int(r_.elements.size())) - 1; e >= 0; --e) {
            const auto& element = r_.elements[std::size_t(e)];
            if (!element.filled || element.alpha < 0.2f) continue;
            const Box frame = shownBox(e);
            if (!frame.contains(x, y) || frame.intersect(line.ink).area() * 2 < line.ink.area()) continue;
            if (frame.intersect(screenPoints_).area() * 10 >= screenArea * 9) return -1;
            return e;
        }
        return -1;
    }
    // Its box, with the pieces of one picture laid edge to edge with it (the mirrored halves of
    // a background, the quarters of a board: the same picture and size, the same parent).
    Box pictureBox(int picture) const {
        const auto& p = r_.elements[std::size_t(picture)];
        Box box = shownBox(picture);
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t e = 0; e < r_.elements.size(); ++e) {
                const auto& piece = r_.elements[e];
                if (piece.picture != p.picture || piece.parent != p.parent || !piece.filled ||
                    piece.frame.size != p.frame.size)
                    continue;
                const Box other = shownBox(int(e));
                if (other.empty() || box.grown(1).intersect(other).empty()) continue;
                const Box both{std::min(box.x0, other.x0), std::min(box.y0, other.y0), std::max(box.x1, other.x1),
                               std::max(box.y1, other.y1)};
                if (both.area() == box.area()) continue;
                box = both;
                grew = true;
            }
        }
        return box;
    }

    void checkOffscreen(const Line& line) {
        if (moving(line.element)) return;  // sliding in or out of sight
        const Box inClip = line.clip ? line.ink.intersect(r_.toPixels(*line.clip)) : line.ink;
        if (inClip.empty()) return;
        if (inClip.x0 < screenPoints_.x0 - 1 || inClip.y0 < screenPoints_.y0 - 1 || inClip.x1 > screenPoints_.x1 + 1 ||
            inClip.y1 > screenPoints_.y1 + 1)
            add("offscreen", name(line), {}, "glyphs " + where(inClip) + " beyond the screen");
    }

    // Within a control (a button's picture is judged by the covers rule).
    bool inControl(int element) const {
        for (int e = element; e >= 0; e = r_.elements[std::size_t(e)].parent)
            if (r_.elements[std::size_t(e)].control) return true;
        return false;
    }
    // Within a control that is switched off: its dimmed caption is meant to stand back.
    bool inDisabledControl(int element) const {
        for (int e = element; e >= 0; e = r_.elements[std::size_t(e)].parent) {
            const auto& it = r_.elements[std::size_t(e)];
            if (it.control && !it.enabled) return true;
        }
        return false;
    }

    // The contrast of the line's colour on `background`; an outline all round the glyphs is what
    // they stand out from.
    float contrastOn(const Line& line, Color4B background) const {
        const Color4B drawn = blend(line.colour, background);
        float ratio = contrast(drawn, background);
        if (line.copiesUnder >= 8) ratio = std::max(ratio, contrast(drawn, blend(line.outline, background)));
        return ratio;
    }
    void addContrast(const Line& line, float ratio, Color4B background, const Box& at, int art = -1) {
        const Color4B drawn = blend(line.colour, background);
        std::ostringstream s;
        s.precision(2);
        s << std::fixed << "contrast " << ratio << ":1 of (" << int(drawn.r) << ", " << int(drawn.g) << ", "
          << int(drawn.b) << ") on (" << int(background.r) << ", " << int(background.g) << ", " << int(background.b)
          << ") " << where(at)
          << (art >= 0 ? ", over " + std::filesystem::path(r_.elements[std::size_t(art)].picture).filename().string()
                       : pictureUnder(line));
        add("contrast", name(line), {}, s.str());
    }

    void checkContrast(const Line& line) {
        // A text a toast lies over is the toast's overlap (reported as such): its shade is not
        // what the text stands on once the toast has gone.
        if (!line.hasMask || inDisabledControl(line.element) || underToast(line)) return;
        const float ratio = contrastOn(line, line.background);
        if (ratio < kMinimumContrast) {
            addContrast(line, ratio, line.background, line.ink);
            return;
        }
        // A part of the text may stand on other pixels than the rest (a line running off its
        // paper onto the night sky): each stretch of about two line heights is judged on its own.
        const int step = std::max(8, 2 * (line.ink.y1 - line.ink.y0));
        for (int x0 = line.visible.x0; x0 < line.visible.x1; x0 += step) {
            const Box part{x0, line.visible.y0, std::min(x0 + step, line.visible.x1), line.visible.y1};
            int glyphs = 0;
            for (int y = part.y0; y < part.y1; ++y)
                for (int x = part.x0; x < part.x1; ++x) glyphs += line.level(x, y) == 2;
            // A stretch under a later window is not on this picture.
            if (glyphs < 12 || underLaterPanel(line, part)) continue;
            const Color4B background = backgroundOf(line, part);
            const float partRatio = contrastOn(line, background);
            if (partRatio < kMinimumContrast) {
                addContrast(line, partRatio, background, line.ink.intersect(part));
                return;
            }
        }
        // Artwork under a part of the text (a torch, a shelf: a picture that is no control) is
        // what those letters stand on, however small it is beside the rest of the line.
        for (int e = std::min(line.element, int(r_.elements.size())) - 1; e >= 0; --e) {
            const auto& art = r_.elements[std::size_t(e)];
            if (art.picture.empty() || !art.filled || art.alpha < 0.5f || isWithin(line.element, e) || inControl(e)) continue;
            const Box frame = shownBox(e);
            const Box part = frame.intersect(line.visible);
            if (part.empty() || part.area() == line.visible.area()) continue;
            int glyphs = 0;  // a letter or so: thin strokes at one pixel a point are seldom whole
            for (int y = part.y0; y < part.y1; ++y)
                for (int x = part.x0; x < part.x1; ++x) glyphs += line.level(x, y) > 0;
            if (glyphs < 12 || underLaterPanel(line, part)) continue;
            const Color4B background = backgroundOf(line, part, frame);
            const float partRatio = contrastOn(line, background);
            if (partRatio < kMinimumContrast) {
                addContrast(line, partRatio, background, part, e);
                return;
            }
        }
    }

    bool underToast(const Line& line) const {
        for (std::size_t j = std::size_t(line.element) + 1; j < r_.elements.size(); ++j) {
            const auto& e = r_.elements[j];
            if (e.tag == kToastTag && e.kind.find("Label") != std::string::npos && e.alpha >= 0.1f &&
                !shownBox(int(j)).intersect(line.visible).empty())
                return true;
        }
        return false;
    }

    // Letters under a small picture drawn after the text (an icon, a badge laid over its end):
    // where that picture is not clear, the glyphs' pixels do not show the text's colour. A
    // window or panel drawn over a text hides it on purpose and is left out (over a few letters
    // only a picture of icon size is a fault).
    void checkHidden(const Line& line) {
        if (!line.hasMask) return;
        const Box screenSized = r_.toPixels({0, 0, 64, 64});
        for (std::size_t j = std::size_t(line.element) + 1; j < r_.elements.size(); ++j) {
            const auto& e = r_.elements[j];
            if (!e.filled || e.alpha < 0.5f || isWithin(line.element, int(j))) continue;
            const Box frame = shownBox(int(j));
            if (frame.x1 - frame.x0 > screenSized.x1 - screenSized.x0 || frame.y1 - frame.y0 > screenSized.y1 - screenSized.y0)
                continue;
            const Box over = frame.intersect(line.visible);
            if (over.empty()) continue;
            const int tolerance = 30 + channelGap(line.drawn, line.background) / 4;
            int glyphs = 0, lost = 0;
            for (int y = over.y0; y < over.y1; ++y)
                for (int x = over.x0; x < over.x1; ++x)
                    if (line.level(x, y) == 2) {
                        ++glyphs;
                        lost += channelGap(pixel(x, y), line.drawn) > tolerance;
                    }
            if (lost >= 4 && lost * 2 >= glyphs)
                add("hidden", name(line), name(int(j)),
                    std::to_string(lost) + " glyph pixels under it " + where(over) + pictureName(int(j)));
        }
    }
    std::string pictureName(int element) const {
        const auto& picture = r_.elements[std::size_t(element)].picture;
        return picture.empty() ? "" : ", " + std::filesystem::path(picture).filename().string();
    }

    void checkSmall(const Line& line) {
        if (!line.hasMask || line.size <= 0 || line.size >= kSmallestSize - 0.01f) return;
        std::ostringstream s;
        s.precision(1);
        s << std::fixed << line.size << " points " << where(line.ink);
        add("small", name(line), {}, s.str());
    }

    void checkOverlap(const Line& a, const Line& b) {
        if (a.element == b.element) return;
        const Box both = a.visible.intersect(b.visible);
        if (both.empty()) return;
        int common = 0;
        for (int y = both.y0; y < both.y1; ++y)
            for (int x = both.x0; x < both.x1; ++x)
                if (a.level(x, y) > 0 && b.level(x, y) > 0) ++common;
        if (common >= 3) add("overlap", name(a), name(b), std::to_string(common) + " pixels in common " + where(both));
    }

    // The caption of a control drawn after `other` and wholly on it: it lies on its own control,
    // which hides `other` where the two overlap (two tabs side by side, the front one's caption).
    bool onOwnControlInFront(const Line& line, int other) const {
        for (int e = line.element; e >= 0; e = r_.elements[std::size_t(e)].parent) {
            const auto& it = r_.elements[std::size_t(e)];
            if (!it.control) continue;
            if (e <= other || !it.filled) return false;
            return line.visible.intersect(r_.toPixels(it.frame).grown(1)).area() == line.visible.area();
        }
        return false;
    }

    // Controls: within the screen, and not covered by a later text of another view.
    void checkControls() {
        for (std::size_t i = 0; i < r_.elements.size(); ++i) {
            const auto& e = r_.elements[i];
            if (!e.control || e.alpha < 0.1f || e.frame.empty() || behindBackdrop(int(i))) continue;
            const Box shown = shownBox(int(i));
            // A control wholly off the screen is not drawn (parked out of sight until it slides in).
            if (shown.intersect(screenPoints_).empty()) continue;
            if (!moving(int(i)) && (shown.x0 < screenPoints_.x0 - 2 || shown.y0 < screenPoints_.y0 - 2 ||
                                    shown.x1 > screenPoints_.x1 + 2 || shown.y1 > screenPoints_.y1 + 2))
                add("offscreen", name(int(i)), {}, "control " + where(shown) + " beyond the screen");
            for (const auto& line : r_.lines) {
                if (line.element <= int(i) || isWithin(line.element, int(i)) || !counts(line)) continue;
                if (onOwnControlInFront(line, int(i))) continue;
                const Box over = line.visible.intersect(shown);
                if (over.x1 - over.x0 < 3 || over.y1 - over.y0 < 3) continue;
                int glyphs = 0;
                for (int y = over.y0; y < over.y1; ++y)
                    for (int x = over.x0; x < over.x1; ++x) glyphs += line.level(x, y) > 0;
                // A caption inside the control is its label; a text that crosses its edge lies over it.
                const Box inner = shown.grown(1);
                const bool inside = line.visible.intersect(inner).area() == line.visible.area();
                if (glyphs >= 12 && !inside)
                    add("covers", name(line), name(int(i)), "glyphs " + where(over) + " over the control " + where(shown));
            }
        }
    }

    // A control a later opaque view of another branch lies over in part (a button half under the
    // panel beside it): the player sees a piece of it, or touches the view over it. A control wholly
    // under a panel or a window is hidden on purpose, and one whose corner a badge touches is whole
    // enough; a toast over a control is the toast rule's, a text over it the covers rule's.
    void checkObscured() {
        const long screenArea = screenPoints_.area();
        for (std::size_t i = 0; i < r_.elements.size(); ++i) {
            const auto& control = r_.elements[i];
            if (!control.control || !control.enabled || control.alpha < 0.5f || moving(int(i)) || behindBackdrop(int(i)))
                continue;
            const Box shown = shownBox(int(i)).intersect(screenPoints_);
            if (shown.x1 - shown.x0 < 6 || shown.y1 - shown.y0 < 6) continue;
            // A card a scroll view shows in part, at its edge, peeks out on purpose: the scroller's
            // frame or rim may lie over the rest of what shows.
            if (shown.area() < r_.toPixels(control.frame).intersect(screenPoints_).area() && inScroller(int(i))) continue;
            // What lies within the control's frame is laid on it (its picture, a ring, a badge).
            const Box own = r_.toPixels(control.frame).grown(std::max(2, int(std::lround(2 * r_.scale))));
            std::vector<char> covered(std::size_t(shown.area()), 0);
            long hidden = 0, mostOver = 0;
            int by = -1;
            for (std::size_t j = i + 1; j < r_.elements.size(); ++j) {
                const auto& e = r_.elements[j];
                if (!e.filled || e.alpha < 0.9f || e.tag == kToastTag || e.moving || isWithin(int(j), int(i)) ||
                    isWithin(int(i), int(j)))
                    continue;
                const Box frame = shownBox(int(j));
                if (frame.intersect(screenPoints_).area() * 10 >= screenArea * 9) continue;  // a backdrop's: judged so
                if (frame.intersect(own).area() == frame.area()) continue;
                const Box over = frame.intersect(shown);
                long added = 0;
                for (int y = over.y0; y < over.y1; ++y)
                    for (int x = over.x0; x < over.x1; ++x) {
                        char& c = covered[std::size_t(y - shown.y0) * std::size_t(shown.x1 - shown.x0) + std::size_t(x - shown.x0)];
                        if (!c) c = 1, ++added;
                    }
                hidden += added;
                if (over.area() > mostOver) mostOver = over.area(), by = int(j);
            }
            if (by < 0 || hidden * 4 < shown.area() || hidden * 10 > shown.area() * 9) continue;
            add("obscured", name(int(i)), name(by),
                "control " + where(shown) + ": " + std::to_string(hidden * 100 / shown.area()) + "% under later views" +
                    pictureName(by));
        }
    }

    // A dialog's dim (a translucent colour over the whole screen, with no picture) darkens what
    // was drawn before it; a picture drawn after it that is not of the dim's own view (the dialog
    // it belongs to, or the panel it paints) stands bright over the dim: a piece of the screen
    // behind that the dim missed. A toast stands in front of every dim on purpose.
    void checkDims() {
        const long screenArea = screenPoints_.area();
        for (std::size_t d = 0; d < r_.elements.size(); ++d) {
            const auto& dim = r_.elements[d];
            if (!dim.filled || !dim.picture.empty() || dim.alpha < 0.2f || !dim.text.empty()) continue;
            if (dim.alpha >= 0.9f && !dim.translucent) continue;
            if (r_.toPixels(dim.frame).intersect(screenPoints_).area() * 10 < screenArea * 9) continue;
            // Its own view: the dim itself where it holds the dialog, else the view it dims for.
            bool holds = false;
            for (std::size_t j = d + 1; j < r_.elements.size() && !holds; ++j) holds = r_.elements[j].parent == int(d);
            const int owner = holds || dim.parent < 0 ? int(d) : dim.parent;
            for (std::size_t j = d + 1; j < r_.elements.size(); ++j) {
                const auto& e = r_.elements[j];
                if (e.picture.empty() || !e.filled || e.alpha < 0.5f || e.tag == kToastTag || isWithin(int(j), owner) ||
                    isWithin(int(j), int(d)))
                    continue;
                const Box shown = shownBox(int(j)).intersect(screenPoints_);
                if (shown.x1 - shown.x0 < 6 || shown.y1 - shown.y0 < 6 || behindBackdrop(int(j))) continue;
                add("undimmed", name(int(j)), name(int(d)),
                    "picture " + where(shown) + pictureName(int(j)) + " drawn over the dim " + where(r_.toPixels(dim.frame)));
            }
        }
    }

    // Toasts (the game view's messages, tagged 110): each stands where it covers no control that
    // answers touches now (drawn before it, shown, not hidden there by a panel drawn between
    // them), and in front of every dialog's dim.
    void checkToasts() {
        for (std::size_t t = 0; t < r_.elements.size(); ++t) {
            const auto& toast = r_.elements[t];
            if (toast.tag != kToastTag || toast.kind.find("Label") == std::string::npos || toast.alpha < 0.1f) continue;
            if (behindBackdrop(int(t))) {
                add("toast", name(int(t)), {}, "under the dim of a view drawn after it");
                continue;
            }
            const Box box = shownBox(int(t));
            const int least = std::max(2, int(std::lround(2 * r_.scale)));  // two points each way
            for (std::size_t c = 0; c < t; ++c) {
                const auto& control = r_.elements[c];
                if (!control.control || !control.enabled || control.alpha < 0.1f || behindBackdrop(int(c))) continue;
                const Box shown = shownBox(int(c));
                // Not one over the whole screen (the catcher of a dialog's outside), nor a clear
                // band whose own controls take the touches (they are judged themselves).
                if (shown.intersect(screenPoints_).area() * 10 >= screenPoints_.area() * 9 || clearBand(int(c))) continue;
                const Box over = box.intersect(shown);
                if (over.x1 - over.x0 < least || over.y1 - over.y0 < least || hiddenBetween(over, int(c), int(t))) continue;
                add("toast", name(int(t)), name(int(c)), "its box " + where(box) + " over the control " + where(shown));
            }
        }
    }
    // A control that paints nothing and holds controls of its own.
    bool clearBand(int control) const {
        if (r_.elements[std::size_t(control)].filled) return false;
        for (std::size_t e = std::size_t(control) + 1; e < r_.elements.size(); ++e)
            if (r_.elements[e].control && isWithin(int(e), control)) return true;
        return false;
    }
    // Whether views drawn after `from` and before `to` (not of `from`'s own tree) cover all of `part`
    // with an opaque picture or colour: a panel between a control and a toast hides the control there.
    bool hiddenBetween(const Box& part, int from, int to) const {
        std::vector<char> covered(std::size_t(part.area()), 0);
        long left = part.area();
        for (int j = from + 1; j < to && left > 0; ++j) {
            const auto& e = r_.elements[std::size_t(j)];
            if (!e.filled || e.alpha < 0.9f || isWithin(j, from)) continue;
            const Box over = shownBox(j).intersect(part);
            for (int y = over.y0; y < over.y1; ++y)
                for (int x = over.x0; x < over.x1; ++x) {
                    char& c = covered[std::size_t(y - part.y0) * std::size_t(part.x1 - part.x0) + std::size_t(x - part.x0)];
                    if (!c) {
                        c = 1;
                        --left;
                    }
                }
        }
        return left == 0;
    }

    Record r_;
    bool prepared_ = false;
    const MutableTexture& shot_;
    Box screen_;
    Box screenPoints_;
    std::vector<LayoutFault> faults_;
};

struct Allowance {
    std::string rule, first, second, reason;
};

const std::vector<Allowance>& allowances() {
    static std::vector<Allowance> list;
    static std::once_flag once;
    std::call_once(once, [] {
        std::ifstream in(TAVIX_LAYOUT_ALLOWED);
        std::string text;
        while (std::getline(in, text)) {
            if (text.empty() || text[0] == '#') continue;
            std::vector<std::string> fields;
            std::size_t start = 0;
            while (true) {
                const auto bar = text.find(" | ", start);
                fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
                if (bar == std::string::npos) break;
                start = bar + 3;
            }
            if (fields.size() != 4) {
                ADD_FAILURE() << "layout allow list: not \"rule | first | other | reason\": " << text;
                continue;
            }
            for (auto& f : fields) {
                while (!f.empty() && f.back() == ' ') f.pop_back();
                while (!f.empty() && f.front() == ' ') f.erase(f.begin());
                if (f == "*") f.clear();
            }
            list.push_back({fields[0], fields[1], fields[2], fields[3]});
        }
    });
    return list;
}

// A Vietnamese screen's lines that show English: a key of the text tables, a literal or a
// server's text in English.
void addUntranslated(const std::vector<SeenText>& seen, std::vector<LayoutFault>& faults) {
    for (const auto& line : seen) {
        const auto words = untranslatedWords(line.text);
        if (words.empty()) continue;
        std::string list;
        for (const auto& word : words) list += (list.empty() ? "" : ", ") + word;
        std::ostringstream at;
        at << "at (" << line.box.minX() << ", " << line.box.minY() << ")";
        faults.push_back({"untranslated", line.path + " \"" + line.text + "\"", {},
                          "English in the Vietnamese screen (" + list + ") " + at.str()});
    }
}

}  // namespace

std::string LayoutFault::describe() const {
    std::string out = rule + ": " + subject;
    if (!other.empty()) out += "\n    with " + other;
    out += "\n    " + detail;
    return out;
}

bool layoutFaultAllowed(const LayoutFault& fault) {
    auto has = [](const std::string& in, const std::string& part) { return part.empty() || in.find(part) != std::string::npos; };
    // The first name may also match the detail (a place: "at (-14, 253)").
    const std::string subject = fault.subject + "\n" + fault.detail, other = fault.other + "\n" + fault.detail;
    for (const auto& a : allowances()) {
        if (a.rule != fault.rule) continue;
        if ((has(subject, a.first) && has(fault.other, a.second)) || (has(other, a.first) && has(fault.subject, a.second)))
            return true;
    }
    return false;
}

std::vector<LayoutFault> allLayoutFaults(const std::filesystem::path& screenshot) {
    return allLayoutFaults(screenshot, testsInVietnamese() ? ShotLanguage::Vietnamese : ShotLanguage::English);
}

std::vector<LayoutFault> allLayoutFaults(const std::filesystem::path& screenshot, ShotLanguage language) {
    const auto recordFile = std::filesystem::path(screenshot.string() + ".layout.json");
    auto record = readRecord(recordFile);
    if (!record) return {{"record", screenshot.string(), {}, "no layout record " + recordFile.string()}};
    auto shot = MutableTexture::createFromImage(screenshot.string());
    if (!shot) return {{"record", screenshot.string(), {}, "the picture does not read"}};
    Checker checker(std::move(*record), *shot);
    auto faults = checker.run();
    if (language == ShotLanguage::Vietnamese) addUntranslated(checker.seenTexts(), faults);
    return faults;
}

std::vector<SeenText> seenTexts(const std::filesystem::path& screenshot) {
    auto record = readRecord(std::filesystem::path(screenshot.string() + ".layout.json"));
    auto shot = MutableTexture::createFromImage(screenshot.string());
    if (!record || !shot) return {};
    return Checker(std::move(*record), *shot).seenTexts();
}

std::vector<DrawnPicture> drawnPictures(const std::filesystem::path& screenshot) {
    std::vector<DrawnPicture> out;
    if (auto record = readRecord(std::filesystem::path(screenshot.string() + ".layout.json")))
        for (const auto& element : record->elements)
            if (!element.picture.empty()) out.push_back({element.picture, element.frame, element.alpha});
    return out;
}

bool showsText(const std::filesystem::path& screenshot, const std::string& text, const platform::Rect& within) {
    for (const auto& seen : seenTexts(screenshot))
        if (seen.text == text && within.intersects(seen.box)) return true;
    return false;
}

std::vector<LayoutFault> layoutFaults(const std::filesystem::path& screenshot) {
    return layoutFaults(screenshot, testsInVietnamese() ? ShotLanguage::Vietnamese : ShotLanguage::English);
}

std::vector<LayoutFault> layoutFaults(const std::filesystem::path& screenshot, ShotLanguage language) {
    auto all = allLayoutFaults(screenshot, language);
    all.erase(std::remove_if(all.begin(), all.end(), [](const LayoutFault& f) { return layoutFaultAllowed(f); }), all.end());
    return all;
}

void expectReadableLayout(const std::filesystem::path& screenshot) {
    expectReadableLayout(screenshot, testsInVietnamese() ? ShotLanguage::Vietnamese : ShotLanguage::English);
}

void expectReadableLayout(const std::filesystem::path& screenshot, ShotLanguage language) {
    for (const auto& fault : layoutFaults(screenshot, language))
        ADD_FAILURE() << "layout of " << screenshot.filename().string() << ": " << fault.describe();
}

}  // namespace tavix::testing
