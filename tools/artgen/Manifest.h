#pragma once
// Manifests: one JSON file per subsystem under tools/art/, one line per picture:
//     {"name": "i_back.png", "size": [40, 30], "style": "icon_button", "glyph": "back",
//      "palette": "brown", "pressed": "i_back_click.png"}
// "size" is in points (the picture is drawn at twice that in pixels, or at "pixels_per_point":
// 1 for pictures laid pixel for pixel into the terrain, which the game draws at one pixel a
// point). A name ending ".bin" is a bit mask (the collision file format) of the picture's opaque
// pixels instead of a picture. A name holding "%d" with
// "count" N (and "first", default 1) stands for N pictures. State variants ("pressed",
// "selected", "disabled") name further pictures of the same look in that state. Sheets are
// lines with "sheet" (see Sheets.h); the world's resources come from tools/world/world.json.

#include "Canvas.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace artgen {

enum class State { Normal, Pressed, Selected, Disabled };

// One picture to draw: its manifest line, its size in pixels and the state it is drawn in.
struct Entry {
    std::string name;       // the output file's name
    std::string manifest;   // the manifest it came from
    nlohmann::json line;
    int width = 0, height = 0;  // pixels
    State state = State::Normal;
    int frame = 0;          // the number of a "%d" picture (first .. first + count - 1), else 0
    float pixelsPerPoint = 2.0f;

    float scale() const { return pixelsPerPoint; }
    std::string text(const char* key, const std::string& fallback = {}) const;
    float number(const char* key, float fallback = 0) const;
    bool flag(const char* key, bool fallback = false) const;
    Color colour(const char* key, Color fallback) const;  // "#rrggbb" or "#rrggbbaa" or [r, g, b(, a)]
    bool has(const char* key) const { return line.contains(key); }
    bool down() const { return state == State::Pressed || state == State::Selected; }  // drawn pressed in
};

using StyleFn = std::function<void(Canvas&, const Entry&)>;

// The styles, by name; each style's file registers its own.
std::map<std::string, StyleFn>& styles();
struct RegisterStyle {
    RegisterStyle(const char* name, StyleFn fn) { styles()[name] = std::move(fn); }
};

// Every picture the manifests name, variants and numbered pictures expanded.
std::vector<Entry> readManifests(const std::filesystem::path& folder);

}  // namespace artgen
