// The items' downloadable pictures: the part cut into the battle's pose grid with its cut file,
// the dressed avatar's layer and the item's own picture; magic stones and spells their pictures.

#include "Figure.h"
#include "Glyphs.h"
#include "Shapes.h"
#include "Style.h"
#include "World.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace artgen {

namespace {

constexpr int kCell = 128;      // pixels of one pose of the battle's pose sheet
constexpr int kAvatar = 150;    // pixels of a dressed avatar's layer
constexpr int kPicture = 120;   // pixels of an item's own picture

std::string partOf(int type) {
    switch (type) {
        case -1: return "body";
        case 0: return "staff";
        case 1: return "clothes";
        case 2: return "hat";
        case 3: return "hair";
        default: return "";
    }
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The poses cut to their drawn area and packed in rows into one picture, with the cut file that
// puts every piece back into its cell of the 384 x 384 pose sheet.
std::pair<Bytes, Bytes> poseSheet(const Look& look) {
    struct Piece {
        Canvas picture;
        int cellX, cellY;  // the piece's top-left corner in the pose sheet
        int x = 0, y = 0;  // its place in the packed picture
    };
    std::vector<Piece> pieces;
    for (int i = 0; i < kPoseCount; ++i) {
        if (Pose(i) == Pose::Spare) continue;  // the game never shows it
        Canvas cell(kCell, kCell);
        drawPart(cell, look, Pose(i), {64, 120, 0.9f, true});
        int x, y, w, h;
        cell.opaqueBounds(x, y, w, h);
        if (w == 0) continue;
        pieces.push_back({cell.cropped(x, y, w, h), (i % 3) * kCell + x, (i / 3) * kCell + y});
    }
    constexpr int kRowWidth = 2 * kCell;
    int x = 0, y = 0, rowHeight = 0, width = 1;
    for (auto& piece : pieces) {
        if (x > 0 && x + piece.picture.width() > kRowWidth) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        piece.x = x;
        piece.y = y;
        x += piece.picture.width() + 1;
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, piece.picture.height());
    }
    Canvas packed(width, std::max(1, y + rowHeight));
    std::ostringstream cut;
    for (const auto& piece : pieces) {
        packed.draw(piece.picture, float(piece.x), float(piece.y));
        const int w = piece.picture.width(), h = piece.picture.height();
        if (cut.tellp() > 0) cut << ' ';
        cut << piece.x << ' ' << piece.y << ' ' << piece.x + w << ' ' << piece.y + h << ' ' << piece.cellX << ' ' << piece.cellY
            << ' ' << piece.cellX + w << ' ' << piece.cellY + h;
    }
    return {encodePng(packed), bytesOf(cut.str())};
}

// A soft round glow behind an item's picture, coloured by how rare the item is.
void rarityGlow(Canvas& c, int level) {
    const Color glow = level >= 14 ? rgb(255, 210, 90) : level >= 10 ? rgb(200, 140, 255) : level >= 5 ? rgb(140, 230, 140) : rgb(170, 210, 255);
    const float s = float(c.width());
    c.fill(circle(s / 2, s / 2, s * 0.46f), radial(withAlpha(glow, 0.55f), withAlpha(glow, 0), s / 2, s / 2, s * 0.46f));
}

// The part alone, large, fitted into the item picture.
Bytes itemPicture(const Look& look, int level) {
    Canvas big(512, 512);
    Placement at{256, 500, 3.2f, true};
    if (look.part == "staff") {
        at = {230, 330, 4.6f, true, -0.8f, true};
    }
    drawPart(big, look, Pose::Stand, at);
    int x, y, w, h;
    big.opaqueBounds(x, y, w, h);
    Canvas c(kPicture, kPicture);
    rarityGlow(c, level);
    if (w > 0) {
        const float fit = float(kPicture) * 0.84f / float(std::max(w, h));
        const float dw = float(w) * fit, dh = float(h) * fit;
        c.drawScaled(big.cropped(x, y, w, h), {(kPicture - dw) / 2, (kPicture - dh) / 2, (kPicture + dw) / 2, (kPicture + dh) / 2});
    }
    return encodePng(c);
}

Bytes illustrationPicture(const std::string& name, int level) {
    Canvas c(kPicture, kPicture);
    rarityGlow(c, level);
    drawIllustration(c, name, kPicture / 2.0f, kPicture / 2.0f, kPicture * 0.8f);
    return encodePng(c);
}

// A spell's picture: its symbol on a round badge.
Bytes spellPicture(const std::string& look) {
    static const std::map<std::string, std::pair<std::string, std::string>> kSpells = {
        {"double", {"red", "arrow_right"}},   {"invisible", {"purple", "eye"}}, {"heal", {"green", "heart"}},
        {"power", {"orange", "lightning"}},   {"ice", {"blue", "water"}},       {"flight", {"teal", "wing"}},
        {"triple", {"red", "star"}},          {"shield", {"navy", "shield"}},   {"calm", {"teal", "wind"}},
        {"quake", {"rust", "earth"}},
    };
    const auto found = kSpells.find(look);
    if (found == kSpells.end()) throw std::runtime_error("no spell look " + look);
    Canvas c(kPicture, kPicture);
    badge(c, kPicture / 2.0f, kPicture / 2.0f, kPicture / 2.0f - 2, palette(found->second.first), false);
    drawGlyph(c, found->second.second, kPicture / 2.0f, kPicture / 2.0f, kPicture * 0.56f, rgb(255, 250, 230));
    if (look == "double" || look == "triple") {  // more than one shot: smaller arrows stacked
        drawGlyph(c, "arrow_right", kPicture * 0.42f, kPicture * 0.36f, kPicture * 0.34f, rgb(255, 230, 160));
        if (look == "triple") drawGlyph(c, "arrow_right", kPicture * 0.42f, kPicture * 0.66f, kPicture * 0.34f, rgb(255, 230, 160));
    }
    return encodePng(c);
}

}  // namespace

nlohmann::json readWorld(const std::filesystem::path& root) {
    const auto path = root / "tools" / "world" / "world.json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return nlohmann::json::parse(in);
}

void addItemJobs(const nlohmann::json& world, std::vector<Job>& jobs) {
    const std::string base = kResourceFolder;
    for (const auto& item : world["items"]) {
        const int id = item["id"], type = item["type"], level = item.value("level", 1);
        const std::string name = std::to_string(id);
        const nlohmann::json look = item["look"];
        if (type == 4) {
            const std::string drawing = look.value("illustration", std::string("stone"));
            jobs.push_back({"item" + name, [=] { return Files{{base + "/demo/" + name + ".png", illustrationPicture(drawing, level)}}; }});
            continue;
        }
        const int gender = item.value("gender", 1) == 0 ? 0 : 1;
        const Look part = Look::from(look, partOf(type), gender);
        jobs.push_back({"item" + name, [=] {
                            auto [sheet, cut] = poseSheet(part);
                            Canvas layer(kAvatar, kAvatar);
                            drawPart(layer, part, Pose::Stand, avatarPlacement(kAvatar, kAvatar));
                            return Files{{base + "/character1/" + name + ".png", sheet},
                                         {base + "/text1/" + name + ".txt", cut},
                                         {base + "/shop/" + name + ".png", encodePng(layer)},
                                         {base + "/demo/" + name + ".png", itemPicture(part, level)}};
                        }});
    }
    for (const auto& spell : world["spells"]) {
        const std::string name = std::to_string(spell["id"].get<int>());
        const std::string look = spell["look"];
        jobs.push_back({"spell" + name, [=] { return Files{{base + "/boost/" + name + ".png", spellPicture(look)}}; }});
    }
}

}  // namespace artgen

namespace artgen {

void addWorldJobs(const std::filesystem::path& root, std::vector<Job>& jobs) {
    if (!std::filesystem::exists(root / "tools" / "world" / "world.json")) return;  // a root for trying pictures out
    const nlohmann::json world = readWorld(root);
    addItemJobs(world, jobs);
    addMapJobs(world, jobs);
}

}  // namespace artgen
