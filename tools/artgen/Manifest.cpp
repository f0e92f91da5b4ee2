/*
 * Turns a folder of JSON manifests into a flat list of pictures to draw, and holds the table of
 * drawing functions by style name. readManifests parses the files in sorted order and hands each
 * line to expand, which appends an Entry for every numbered picture and state variant. Each Entry
 * carries its whole JSON line, so the accessors look keys up only when asked.
 */
#include "Manifest.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace artgen {

// The table is built on the first call, so a RegisterStyle object constructed during static
// initialisation can fill it whatever order the files are initialised in.
std::map<std::string, StyleFn>& styles() {
    static std::map<std::string, StyleFn> table;
    return table;
}

// A value of the wrong type counts as missing here and in number and flag: the fallback is
// returned and nothing is reported.
std::string Entry::text(const char* key, const std::string& fallback) const {
    const auto found = line.find(key);
    return found != line.end() && found->is_string() ? found->get<std::string>() : fallback;
}

float Entry::number(const char* key, float fallback) const {
    const auto found = line.find(key);
    return found != line.end() && found->is_number() ? found->get<float>() : fallback;
}

bool Entry::flag(const char* key, bool fallback) const {
    const auto found = line.find(key);
    return found != line.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

// Only an absent key gives the fallback; a present value of another shape throws. The string
// "#ff800040" gives 255, 128, 0 and alpha 64, and alpha is 255 when left out.
Color Entry::colour(const char* key, Color fallback) const {
    const auto found = line.find(key);
    if (found == line.end()) return fallback;
    if (found->is_array() && found->size() >= 3) {
        const int a = found->size() > 3 ? (*found)[3].get<int>() : 255;
        return rgb((*found)[0].get<int>(), (*found)[1].get<int>(), (*found)[2].get<int>(), a);
    }
    if (found->is_string()) {
        const std::string hex = found->get<std::string>();
        if (hex.size() == 7 || hex.size() == 9) {
            auto part = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16); };
            return rgb(part(1), part(3), part(5), hex.size() == 9 ? part(7) : 255);
        }
    }
    throw std::runtime_error("bad colour for " + std::string(key) + " in " + name);
}

namespace {

std::string numbered(const std::string& pattern, int n) {
    const auto at = pattern.find("%d");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

void expand(const nlohmann::json& line, const std::string& manifest, std::vector<Entry>& out) {
    if (!line.contains("name") || !line.contains("size") || !line.contains("style"))
        throw std::runtime_error(manifest + ": a line without name, size or style: " + line.dump());
    const auto& size = line["size"];
    const float scale = line.value("pixels_per_point", 2.0f);
    // Rounded to whole pixels: 40 x 30 points at scale 2 become 80 x 60.
    const int width = int(std::lround(size[0].get<float>() * scale)), height = int(std::lround(size[1].get<float>() * scale));
    const std::string pattern = line["name"].get<std::string>();
    const bool counted = pattern.find("%d") != std::string::npos;
    // "count" matters only when the name holds "%d": first 3 and count 2 give frames 3 and 4.
    const int first = line.value("first", 1), count = counted ? line.value("count", 1) : 1;
    static const std::pair<const char*, State> kStates[] = {
        {"pressed", State::Pressed}, {"selected", State::Selected}, {"disabled", State::Disabled}};
    for (int i = 0; i < count; ++i) {
        const int frame = counted ? first + i : 0;
        Entry entry{numbered(pattern, frame), manifest, line, width, height, State::Normal, frame, scale};
        out.push_back(entry);
        for (const auto& [key, state] : kStates) {
            if (!line.contains(key)) continue;
            // A variant differs from its normal picture only in name and state; its name pattern
            // is filled with the same frame number.
            Entry variant = entry;
            variant.name = numbered(line[key].get<std::string>(), frame);
            variant.state = state;
            out.push_back(variant);
        }
    }
}

}  // namespace

std::vector<Entry> readManifests(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        if (item.path().extension() == ".json") files.push_back(item.path());
    // Directory iteration order is unspecified, so sorting keeps the entries in the same order on
    // every run.
    std::sort(files.begin(), files.end());
    std::vector<Entry> entries;
    for (const auto& file : files) {
        std::ifstream in(file);
        nlohmann::json document;
        try {
            document = nlohmann::json::parse(in);
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
        for (const auto& line : document.value("pictures", nlohmann::json::array()))
            expand(line, file.filename().string(), entries);
    }
    return entries;
}

}  // namespace artgen
