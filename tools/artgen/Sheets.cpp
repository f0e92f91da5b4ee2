// Sprite sheets: the manifests' "sheets" lines. Each sheet is one picture with its frames packed
// in rows, whole and unrotated, and a property list in the project's sheet format:
//     <dict><key>image</key><string>FireHit.png</string>
//           <key>frames</key><dict><key>FireHit_01.png</key><array>x y w h</array>...</dict></dict>
// A line names the sheet ("sheet": "FireHit.plist") and either one group of frames (a "frame"
// name with "%d", "count", "size", "style" and the style's parameters) or "groups", a list of such.

#include "Jobs.h"
#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {

namespace {

// A picture to draw and the top left pixel of its place in the sheet, which stays 0, 0 until
// makeSheet lays out the rows.
struct Frame {
    Entry entry;
    int x = 0, y = 0;
};

// Replaces only the first "%d" and adds no padding, so leading zeros belong in the pattern:
// "FireHit_0%d.png" with 1 gives "FireHit_01.png".
std::string frameName(const std::string& pattern, int n) {
    const auto at = pattern.find("%d");
    if (at == std::string::npos) return pattern;
    return pattern.substr(0, at) + std::to_string(n) + pattern.substr(at + 2);
}

// Expands a group into one entry per frame. Each carries the whole group as its line, so the style
// finds its parameters there, and its own number to tell the frames apart: first 1 and count 3
// give 1, 2 and 3.
std::vector<Entry> frameEntries(const nlohmann::json& group, const std::string& manifest) {
    if (!group.contains("frame") || !group.contains("size") || !group.contains("style"))
        throw std::runtime_error(manifest + ": a sheet group without frame, size or style: " + group.dump());
    std::vector<Entry> out;
    // Sizes are doubled before rounding, so 12.5 becomes exactly 25 pixels.
    const int width = int(std::lround(group["size"][0].get<float>() * 2)), height = int(std::lround(group["size"][1].get<float>() * 2));
    const std::string pattern = group["frame"];
    const int first = group.value("first", 1), count = group.value("count", 1);
    for (int i = 0; i < count; ++i) {
        Entry entry{frameName(pattern, first + i), manifest, group, width, height, State::Normal, first + i};
        out.push_back(entry);
    }
    return out;
}

// Works on single characters, so the & of an inserted entity is not escaped again. Bytes of UTF-8
// text pass through unchanged.
std::string xmlEscape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Needs two passes, because the canvas size is known only once all frames are placed. The frames
// come by value since the layout writes their positions.
Files makeSheet(const std::string& sheetName, std::vector<Frame> frames) {
    // Rows of frames no wider than 1024 pixels, two pixels apart.
    constexpr int kRowWidth = 1024, kGap = 2;
    int x = 0, y = 0, rowHeight = 0, width = 1;
    for (auto& frame : frames) {
        // With frames 400 wide, the third would end at 804 + 400 = 1204 and starts a new row. The
        // x > 0 test lets a frame wider than the limit stand alone in its row, widening the sheet,
        // instead of leaving an empty row before it.
        if (x > 0 && x + frame.entry.width > kRowWidth) {
            x = 0;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        frame.x = x;
        frame.y = y;
        x += frame.entry.width + kGap;
        // Takes back the gap after the last frame, so two frames of 400 make 802 pixels.
        width = std::max(width, x - kGap);
        rowHeight = std::max(rowHeight, frame.entry.height);
    }
    // A sheet without frames still gets a canvas of 1 by 1.
    Canvas sheet(width, std::max(1, y + rowHeight));
    std::ostringstream plist;
    const std::string stem = sheetName.substr(0, sheetName.rfind('.'));
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          << "\t<key>image</key>\n\t<string>" << xmlEscape(stem) << ".png</string>\n\t<key>frames</key>\n\t<dict>\n";
    for (const auto& frame : frames) {
        const auto style = styles().find(frame.entry.line["style"].get<std::string>());
        // Surfaces when the job runs, not while the jobs are being listed.
        if (style == styles().end()) throw std::runtime_error(sheetName + ": " + frame.entry.name + " has an unknown style");
        // Each frame gets a canvas of its own, so its style draws from 0, 0 and cannot spill over
        // its neighbours.
        Canvas picture(frame.entry.width, frame.entry.height);
        style->second(picture, frame.entry);
        sheet.draw(picture, float(frame.x), float(frame.y));
        plist << "\t\t<key>" << xmlEscape(frame.entry.name) << "</key>\n\t\t<array>\n";
        // The order is the format's x, y, width, height, in sheet pixels.
        for (const int v : {frame.x, frame.y, frame.entry.width, frame.entry.height}) plist << "\t\t\t<integer>" << v << "</integer>\n";
        plist << "\t\t</array>\n";
    }
    plist << "\t</dict>\n</dict>\n</plist>\n";
    const std::string text = plist.str();
    return {{"bundle/" + sheetName, Bytes(text.begin(), text.end())},
            {"bundle/" + stem + ".png", encodePng(sheet.rgba8(), sheet.width(), sheet.height())}};
}

}  // namespace

// Parses the manifests and expands the groups at once, so a group lacking a required key stops the
// listing; drawing and encoding wait for the job.
void addSheetJobs(const std::filesystem::path& root, std::vector<Job>& jobs) {
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::directory_iterator(root / "tools" / "art"))
        if (item.path().extension() == ".json") files.push_back(item.path());
    // Directory order is unspecified; sorting keeps the order of the jobs the same on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        const nlohmann::json document = nlohmann::json::parse(in);
        for (const auto& line : document.value("sheets", nlohmann::json::array())) {
            const std::string sheetName = line["sheet"];
            std::vector<Frame> frames;
            // A line without "groups" serves as its own single group.
            const nlohmann::json groups = line.contains("groups") ? line["groups"] : nlohmann::json::array({line});
            for (const auto& group : groups)
                for (auto& entry : frameEntries(group, file.filename().string())) frames.push_back({std::move(entry)});
            // Captures copies, since the parsed document is gone by the time the job runs.
            jobs.push_back({sheetName, [sheetName, frames] { return makeSheet(sheetName, frames); }});
        }
    }
}

}  // namespace artgen
