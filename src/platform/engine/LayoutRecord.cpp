/*
 * Collects what one frame draws as a flat list of elements with parent indices and a list of text
 * lines, then turns both into JSON. The recorder made last is the active one; drawing code finds
 * it through active(). Calls to enter() and leave() must be paired around an element's drawing,
 * since a stack of open elements decides which one a new element or text line belongs to. Pixel
 * rectangles are converted to points on the way in, while glyph masks stay in pixels.
 */
#include "platform/engine/LayoutRecord.h"

#include "platform/foundation/Files.h"

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace tavix::platform {

namespace {
// Head of a chain of recorders linked through previous_.
LayoutRecorder* sActive = nullptr;

nlohmann::json rectJson(const Rect& r) {
    return nlohmann::json::array({r.origin.x, r.origin.y, r.size.width, r.size.height});
}
}  // namespace

// A scale of zero or less becomes 1, as toPoints() divides by it. The recorder that was active is
// remembered before this one takes its place.
LayoutRecorder::LayoutRecorder(int pixelsWide, int pixelsHigh, float pixelsPerPoint, Point offset)
    : pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), scale_(pixelsPerPoint > 0 ? pixelsPerPoint : 1), offset_(offset),
      previous_(sActive) {
    sActive = this;
}

LayoutRecorder::~LayoutRecorder() {
    // Recorders are expected to end in reverse order of creation; one that is not the active one
    // leaves the current recorder in place.
    if (sActive == this) sActive = previous_;
}

LayoutRecorder* LayoutRecorder::active() { return sActive; }

void LayoutRecorder::enter(LayoutElement element) {
    // The parent is the innermost open element, or -1 at the root: three nested elements get
    // parents -1, 0 and 1. Entries stay in the list after leave(), so indices remain valid.
    elements_.push_back({std::move(element), open_.empty() ? -1 : open_.back()});
    open_.push_back(int(elements_.size()) - 1);
}

void LayoutRecorder::leave() {
    // A leave() with nothing open is ignored.
    if (!open_.empty()) open_.pop_back();
}

Rect LayoutRecorder::toPoints(const Rect& pixels) const {
    // Only the origin is shifted by the offset: with offset 10 and scale 2, x = 110 becomes 50 and
    // a width of 30 becomes 15.
    return {(pixels.origin.x - offset_.x) / scale_, (pixels.origin.y - offset_.y) / scale_, pixels.size.width / scale_,
            pixels.size.height / scale_};
}

void LayoutRecorder::textLine(std::string_view text, const Font& font, Color4B colour, const Rect& pixels,
                              const std::optional<Rect>& clip, const Coverage& coverage) {
    Line line;
    line.element = open_.empty() ? -1 : open_.back();
    line.text = std::string(text);
    line.fontSize = font.size;
    line.colour = colour;
    line.box = toPoints(pixels);
    if (clip) line.clip = toPoints(*clip);
    if (coverage.alpha && coverage.width > 0 && coverage.height > 0 && pixels.size.width > 0 &&
        pixels.size.height > 0) {
        // The rendering sampled at each screen pixel's centre: nearest, so a stretched line keeps
        // its strokes.
        const int x0 = int(std::floor(pixels.minX())), y0 = int(std::floor(pixels.minY()));
        const int x1 = int(std::ceil(pixels.maxX())), y1 = int(std::ceil(pixels.maxY()));
        line.maskX = x0;
        line.maskY = y0;
        line.maskWidth = x1 - x0;
        line.maskHeight = y1 - y0;
        line.mask.assign(std::size_t(line.maskWidth) * std::size_t(line.maskHeight), '0');
        for (int y = y0; y < y1; ++y) {
            // Maps the pixel's centre to a coverage row. For a box from 10 to 30 with 40 rows,
            // pixel 12 gives (12.5 - 10) / 20 * 40 = 5.
            const float v = (float(y) + 0.5f - pixels.minY()) / pixels.size.height * float(coverage.height);
            // Edge pixels whose centre lies outside the box keep the '0' they were filled with.
            if (v < 0 || v >= float(coverage.height)) continue;
            const std::uint8_t* row = coverage.alpha + std::ptrdiff_t(int(v)) * coverage.pitch;
            for (int x = x0; x < x1; ++x) {
                const float u = (float(x) + 0.5f - pixels.minX()) / pixels.size.width * float(coverage.width);
                if (u < 0 || u >= float(coverage.width)) continue;
                const std::uint8_t a = row[std::ptrdiff_t(int(u)) * coverage.step];
                // Alpha from 216 counts as whole glyph, 64 to 215 as part, and less as none.
                const char level = a >= 216 ? '2' : a >= 64 ? '1' : '0';
                line.mask[std::size_t(y - y0) * std::size_t(line.maskWidth) + std::size_t(x - x0)] = level;
            }
        }
    }
    lines_.push_back(std::move(line));
}

std::string LayoutRecorder::json() const {
    nlohmann::json elements = nlohmann::json::array();
    for (const auto& [e, parent] : elements_) {
        nlohmann::json j{{"kind", e.kind}, {"frame", rectJson(e.frame)}, {"alpha", e.alpha}, {"parent", parent}};
        // Flags are written only when they differ from their default, which keeps the record
        // small; a reader has to take a missing key as the default. "enabled" therefore appears
        // only as false, and only on controls.
        if (e.control) j["control"] = true;
        if (e.control && !e.enabled) j["enabled"] = false;
        if (e.clips) j["clips"] = true;
        if (e.scrolls) j["scrolls"] = true;
        if (e.filled) j["filled"] = true;
        if (e.translucent) j["translucent"] = true;
        if (e.node) j["node"] = true;
        if (e.moving) j["moving"] = true;
        if (!e.picture.empty()) j["picture"] = e.picture;
        if (!e.text.empty()) j["text"] = e.text;
        if (e.cut) j["cut"] = true;
        if (e.lineLimit > 0) j["lineLimit"] = e.lineLimit;
        if (e.tag != 0) j["tag"] = e.tag;
        elements.push_back(std::move(j));
    }
    nlohmann::json lines = nlohmann::json::array();
    for (const auto& l : lines_) {
        nlohmann::json j{{"element", l.element},
                         {"text", l.text},
                         {"size", l.fontSize},
                         {"colour", nlohmann::json::array({l.colour.r, l.colour.g, l.colour.b, l.colour.a})},
                         {"box", rectJson(l.box)}};
        if (l.clip) j["clip"] = rectJson(*l.clip);
        if (!l.mask.empty())
            j["mask"] = nlohmann::json{{"x", l.maskX}, {"y", l.maskY}, {"width", l.maskWidth}, {"height", l.maskHeight},
                                       {"pixels", l.mask}};
        lines.push_back(std::move(j));
    }
    nlohmann::json all{{"screen", nlohmann::json{{"width", pixelsWide_},
                                                 {"height", pixelsHigh_},
                                                 {"scale", scale_},
                                                 {"offset", nlohmann::json::array({offset_.x, offset_.y})}}},
                       {"elements", std::move(elements)},
                       {"lines", std::move(lines)}};
    // Written without indentation. Text that is not valid UTF-8 gets replacement characters, where
    // the default handler would throw.
    return all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LayoutRecorder::write(const std::string& path) const { return Files::writeAtomically(path, json()); }

std::string LayoutRecorder::className(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so free has to release it. If it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The longer prefix comes first, or "tavix::platform::Label" would become "platform::Label"
    // instead of "Label". "tavix::ui::Label" becomes "ui::Label".
    for (const std::string_view prefix : {"tavix::platform::", "tavix::"})
        if (name.rfind(prefix, 0) == 0) return name.substr(prefix.size());
    return name;
}

}  // namespace tavix::platform
