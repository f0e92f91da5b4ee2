// The battle maps of the stand-in world: for each map its sky (map/<id>.png), its middle layer
// (object/<id>.png of the plan at depth -1), its terrain colour picture (object/<id>.png of the
// plan at depth 0, one pixel per map point, the sky transparent) with the collision file made
// from its alpha (object/-<id>.bin), the room card's thumbnail and the map chooser's two icons.
// Every map has a look ("meadow", "desert", ...) that chooses its colours and shapes. The
// world's "tutorial" entry is drawn the same way into the bundle (the offline tutorial carries
// its map), with the ground's level and relief it names.

#include "Glyphs.h"
#include "Shapes.h"
#include "Style.h"
#include "World.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

constexpr int kSkyWidth = 960, kSkyHeight = 640;  // stretched over the 480 x 320 screen

struct MapLook {
    Color skyTop, skyBottom;
    Color far, near;                        // the middle layer's two rows of shapes
    Color top, topEdge, body, deep, stone;  // the terrain: its surface, the surface's rim, the ground, stones
    std::string silhouette;                 // what stands in the middle layer: hills, dunes, peaks, volcanoes, trees, islands, castle
    int topDepth = 12;                      // pixels of the surface layer
    bool moon = false, sun = false, clouds = false, islands = false, lava = false, bricks = false;
};

const MapLook& mapLook(const std::string& name) {
    static const std::map<std::string, MapLook> table = {
        {"meadow", {rgb(24, 40, 90), rgb(120, 170, 200), rgb(70, 110, 120), rgb(50, 100, 80), rgb(110, 190, 80), rgb(60, 120, 40), rgb(150, 108, 66), rgb(100, 70, 44), rgb(170, 150, 130), "hills", 12, true, false, false, false, false, false}},
        {"desert", {rgb(250, 140, 80), rgb(255, 226, 160), rgb(220, 150, 100), rgb(200, 130, 80), rgb(240, 206, 130), rgb(200, 150, 80), rgb(214, 160, 96), rgb(160, 100, 60), rgb(230, 190, 140), "dunes", 12, false, true, false, false, false, false}},
        {"snow", {rgb(120, 170, 230), rgb(225, 240, 255), rgb(170, 190, 220), rgb(140, 160, 200), rgb(250, 252, 255), rgb(180, 200, 230), rgb(120, 140, 170), rgb(80, 96, 130), rgb(190, 210, 230), "peaks", 16, false, false, true, false, false, false}},
        {"lava", {rgb(40, 10, 16), rgb(160, 60, 30), rgb(80, 30, 30), rgb(60, 20, 20), rgb(90, 70, 66), rgb(255, 120, 40), rgb(66, 50, 50), rgb(40, 30, 32), rgb(110, 90, 90), "volcanoes", 8, false, false, false, false, true, false}},
        {"swamp", {rgb(30, 50, 46), rgb(100, 130, 90), rgb(60, 80, 60), rgb(40, 60, 44), rgb(100, 140, 60), rgb(60, 90, 40), rgb(96, 84, 56), rgb(60, 52, 36), rgb(120, 140, 100), "trees", 12, true, false, false, false, false, false}},
        {"sky", {rgb(70, 140, 230), rgb(200, 236, 255), rgb(150, 190, 230), rgb(120, 170, 220), rgb(120, 200, 90), rgb(60, 140, 50), rgb(170, 130, 90), rgb(110, 80, 56), rgb(190, 170, 150), "islands", 12, false, true, true, true, false, false}},
        {"castle", {rgb(30, 20, 60), rgb(100, 70, 130), rgb(60, 46, 90), rgb(44, 32, 70), rgb(170, 168, 180), rgb(110, 106, 124), rgb(130, 124, 140), rgb(80, 74, 92), rgb(160, 150, 170), "castle", 10, true, false, false, false, false, true}},
    };
    const auto found = table.find(name);
    if (found == table.end()) throw std::runtime_error("no map look " + name);
    return found->second;
}

// A smooth noise in 0 .. 1 (value noise on a lattice, the same everywhere).
float hashNoise(int x, int y, unsigned seed) {
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float valueNoise(float x, float y, unsigned seed) {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const float fx = x - float(ix), fy = y - float(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = hashNoise(ix, iy, seed), b = hashNoise(ix + 1, iy, seed);
    const float c = hashNoise(ix, iy + 1, seed), d = hashNoise(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

float fractal(float x, float y, unsigned seed) {
    return valueNoise(x, y, seed) * 0.55f + valueNoise(x * 2.1f, y * 2.1f, seed + 1) * 0.3f + valueNoise(x * 4.3f, y * 4.3f, seed + 2) * 0.15f;
}

// ---- the sky and the middle layer

void drawSky(Canvas& c, const MapLook& look, unsigned seed) {
    const float w = float(c.width()), h = float(c.height());
    c.fill(everywhere(c.box()), vertical(look.skyTop, look.skyBottom, 0, h * 0.9f));
    Random rnd(seed);
    if (look.moon) {
        for (int i = 0; i < 90; ++i) {
            const float x = rnd.range(0, w), y = rnd.range(0, h * 0.55f), r = rnd.range(0.6f, 1.8f);
            c.fill(circle(x, y, r), rgb(255, 250, 225, int(rnd.range(90, 230))));
        }
        c.glow(circle(w * 0.76f, h * 0.18f, h * 0.06f), rgb(255, 250, 220, 90), h * 0.1f);
        c.fill(subtract(circle(w * 0.76f, h * 0.18f, h * 0.06f), circle(w * 0.785f, h * 0.16f, h * 0.052f)), rgb(255, 246, 214));
    }
    if (look.sun) {
        c.fill(circle(w * 0.22f, h * 0.2f, h * 0.3f), radial(rgb(255, 250, 220, 140), rgb(255, 240, 200, 0), w * 0.22f, h * 0.2f, h * 0.3f));
        c.fill(circle(w * 0.22f, h * 0.2f, h * 0.07f), rgb(255, 250, 230));
    }
    if (look.clouds) {
        for (int i = 0; i < 7; ++i) {
            const float cx = rnd.range(0, w), cy = rnd.range(h * 0.08f, h * 0.5f), cw = rnd.range(60, 150);
            std::vector<Shape> puffs;
            for (int k = 0; k < 5; ++k)
                puffs.push_back(circle(cx + (float(k) - 2) * cw * 0.3f, cy - std::sin(float(k) / 4 * kPi) * cw * 0.2f, cw * rnd.range(0.22f, 0.32f)));
            c.fill(uniteAll(puffs), rgb(255, 255, 255, 170));
        }
    }
    if (look.lava) {  // a red glow rising from below
        c.fill(rrect(0, h * 0.5f, w, h * 0.5f, 0), vertical(rgb(255, 90, 30, 0), rgb(255, 110, 30, 140), h * 0.5f, h));
        for (int i = 0; i < 60; ++i) {
            const float x = rnd.range(0, w), y = rnd.range(h * 0.2f, h), r = rnd.range(1, 2.5f);
            c.fill(circle(x, y, r), rgb(255, 180, 80, int(rnd.range(80, 200))));
        }
    }
}

// Shapes standing along the bottom of the middle layer (the game stretches it over the screen).
void drawMiddle(Canvas& c, const MapLook& look, unsigned seed) {
    const float w = float(c.width()), h = float(c.height());
    Random rnd(seed);
    auto ridge = [&](float base, float amp, float f1, float f2, float phase) {
        return Shape([=](float x, float y) { return (base - amp * (0.6f * std::sin(x * f1 + phase) + 0.4f * std::sin(x * f2 + phase * 2.3f))) - y; },
                     {0, base - amp * 1.2f, w, h});
    };
    const std::string& kind = look.silhouette;
    if (kind == "peaks" || kind == "volcanoes") {
        for (int row = 0; row < 2; ++row) {
            const Color colour = row == 0 ? look.far : look.near;
            const float base = h * (0.62f + 0.1f * float(row));
            for (int i = 0; i < 5; ++i) {
                const float px = w * (float(i) + rnd.range(0.1f, 0.9f)) / 5, ph = h * rnd.range(0.2f, 0.34f), pw = ph * rnd.range(0.8f, 1.3f);
                const Shape peak = polygon({{px - pw, base + 40}, {px, base - ph}, {px + pw, base + 40}});
                c.fill(peak, vertical(lighten(colour, 0.1f), darken(colour, 0.2f), base - ph, base));
                if (kind == "peaks") c.fill(intersect(peak, rrect(0, base - ph, w, ph * 0.3f, 0)), rgb(255, 255, 255, 220));
                else {
                    c.fill(ellipse(px, base - ph, pw * 0.12f, ph * 0.05f), rgb(255, 150, 50));
                    c.glow(ellipse(px, base - ph - ph * 0.1f, pw * 0.1f, ph * 0.12f), rgb(255, 120, 40, 120), ph * 0.2f);
                }
            }
            c.fill(rrect(0, base + 30, w, h - base, 0), colour);
        }
        return;
    }
    if (kind == "islands") {
        for (int i = 0; i < 6; ++i) {
            const float ix = rnd.range(0, w), iy = h * rnd.range(0.45f, 0.75f), iw = rnd.range(50, 120);
            const Shape island = unite(ellipse(ix, iy, iw, iw * 0.15f), polygon({{ix - iw, iy}, {ix + iw, iy}, {ix + iw * 0.2f, iy + iw * 0.7f}}));
            c.fill(island, vertical(look.far, darken(look.far, 0.3f), iy - iw * 0.2f, iy + iw * 0.7f));
            c.fill(ellipse(ix, iy - iw * 0.05f, iw * 0.95f, iw * 0.1f), rgb(120, 190, 110, 200));
        }
        return;
    }
    // Hills, dunes, trees and the castle stand on two ridges.
    c.fill(ridge(h * 0.66f, h * 0.06f, 0.006f, 0.017f, float(seed % 7)), vertical(look.far, darken(look.far, 0.2f), h * 0.55f, h));
    if (kind == "castle") {
        for (int i = 0; i < 3; ++i) {
            const float cx = w * (0.2f + 0.3f * float(i)), top = h * rnd.range(0.3f, 0.42f), tw = rnd.range(60, 90);
            std::vector<Shape> parts{rrect(cx - tw, top + tw * 0.4f, tw * 2, h, 0)};
            for (const float side : {-1.0f, 1.0f}) {
                parts.push_back(rrect(cx + side * tw - 22, top, 44, h, 0));
                parts.push_back(polygon({{cx + side * tw - 28, top}, {cx + side * tw, top - 50}, {cx + side * tw + 28, top}}));
            }
            const Shape castle = uniteAll(parts);
            c.fill(castle, look.near);
            for (int k = 0; k < 4; ++k) c.fill(rrect(cx - tw + 20 + float(k) * tw * 0.45f, top + tw * 0.7f, 10, 16, 5), rgb(255, 210, 120, 220));
        }
    }
    if (kind == "trees" || kind == "hills") {
        for (int i = 0; i < 18; ++i) {
            const float tx = rnd.range(0, w), ty = h * rnd.range(0.66f, 0.78f), ts = rnd.range(20, 40);
            if (kind == "trees") {  // bare, crooked swamp trees
                c.fill(stroke({{tx, ty + ts}, {tx + ts * 0.1f, ty}, {tx - ts * 0.2f, ty - ts * 0.8f}}, ts * 0.18f, 4), look.near);
                c.fill(stroke({{tx + ts * 0.05f, ty - ts * 0.3f}, {tx + ts * 0.5f, ty - ts * 0.7f}}, ts * 0.1f, 2), look.near);
            } else {
                c.fill(unite(circle(tx, ty - ts * 0.6f, ts * 0.55f), rrect(tx - ts * 0.08f, ty - ts * 0.3f, ts * 0.16f, ts * 0.5f, 2)), look.near);
            }
        }
    }
    c.fill(ridge(h * 0.8f, h * 0.05f, 0.009f, 0.023f, float(seed % 5) + 1), vertical(look.near, darken(look.near, 0.25f), h * 0.7f, h));
    if (kind == "trees") c.fill(rrect(0, h * 0.7f, w, h * 0.3f, 0), vertical(rgb(200, 230, 200, 0), rgb(200, 230, 200, 90), h * 0.7f, h));  // fog
}

// ---- the terrain

// The surface: rows from the picture's top where the ground begins at each column (a large value
// where there is no ground), and for floating islands the row where each column's ground ends.
struct Surface {
    std::vector<float> top, bottom;
};

// The ground's line: around `level` of the picture's height from its top, its hills scaled by `relief`.
struct Ground {
    float level = 0.42f;
    float relief = 1.0f;
};

Surface surfaceOf(int width, int height, const MapLook& look, unsigned seed, const Ground& ground) {
    Surface s{std::vector<float>(std::size_t(width)), std::vector<float>(std::size_t(width), float(height) + 1)};
    Random rnd(seed);
    const float phaseA = rnd.range(0, 6), phaseB = rnd.range(0, 6), phaseC = rnd.range(0, 6);
    const float h = float(height);
    for (int x = 0; x < width; ++x) {
        const float fx = float(x);
        const float r = ground.relief;
        float t = h * ground.level + h * 0.12f * std::sin(fx * 0.0061f + phaseA) * r +
                  h * 0.06f * std::sin(fx * 0.017f + phaseB) * r + h * 0.025f * std::sin(fx * 0.043f + phaseC) * r;
        if (look.bricks) t = std::round(t / 24) * 24;  // the castle's ground in steps
        s.top[std::size_t(x)] = std::clamp(t, h * 0.12f, h * 0.85f);
    }
    if (look.islands) {
        // Separate islands: each a flat top and a rounded underside, with gaps of sky between.
        std::vector<float> top(std::size_t(width), h + 1), bottom(std::size_t(width), h + 1);
        float x = rnd.range(10, 40);
        while (x < float(width) - 120) {
            const float iw = rnd.range(220, 380), it = h * rnd.range(0.22f, 0.5f), depth = rnd.range(150, 230);
            for (int i = int(x); i < int(x + iw) && i < width; ++i) {
                const float u = (float(i) - x) / iw * 2 - 1;  // -1 .. 1 across the island
                const float rim = std::sqrt(std::max(0.0f, 1 - u * u));
                top[std::size_t(i)] = it - 10 * rim + 4 * std::sin(float(i) * 0.05f) + (1 - rim) * 30;
                bottom[std::size_t(i)] = it + depth * std::pow(rim, 0.7f);
            }
            x += iw + rnd.range(90, 150);
        }
        s.top = top;
        s.bottom = bottom;
    }
    return s;
}

// The terrain picture; `bare` (when given) receives it before the tufts and crystals of its
// surface, which are looks only: the collision file is made from the bare ground, so nothing
// walks into a blade of grass.
Canvas drawTerrain(int width, int height, const MapLook& look, unsigned seed, const Ground& ground = {},
                   Canvas* bare = nullptr) {
    const Surface surface = surfaceOf(width, height, look, seed, ground);
    Canvas c(width, height);
    const float topDepth = float(look.topDepth);
    for (int x = 0; x < width; ++x) {
        const float top = surface.top[std::size_t(x)], bottom = surface.bottom[std::size_t(x)];
        for (int y = 0; y < height; ++y) {
            const float cy = float(y) + 0.5f;
            const float cover = std::clamp(cy - top + 0.5f, 0.0f, 1.0f) * std::clamp(bottom - cy + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const float depth = cy - top;
            Color colour;
            if (depth < topDepth) {
                const float t = depth / topDepth;
                colour = t > 0.7f ? look.topEdge : mix(lighten(look.top, 0.15f), look.top, t / 0.7f);
                if (look.lava && t > 0.5f) colour = mix(look.topEdge, rgb(255, 220, 120), 0.3f);
            } else {
                // Strata that follow the surface, grain and a little darkening with depth.
                const float band = std::sin((depth + fractal(float(x) * 0.02f, depth * 0.02f, seed) * 30) * 0.09f);
                const float grain = valueNoise(float(x) * 0.3f, float(y) * 0.3f, seed + 9) - 0.5f;
                colour = mix(look.body, look.deep, std::clamp((depth - topDepth) / (float(height) * 0.8f), 0.0f, 0.7f));
                colour = band > 0.6f ? darken(colour, 0.12f) : colour;
                colour = shade(colour, 1 + grain * 0.12f);
                if (look.bricks) {  // courses of stone blocks
                    const int row = int(depth / 14);
                    const bool mortar = int(depth) % 14 < 2 || (x + (row % 2) * 14) % 28 < 2;
                    if (mortar) colour = darken(colour, 0.3f);
                }
                if (look.lava) {  // glowing cracks
                    const float crack = std::fabs(fractal(float(x) * 0.03f, float(y) * 0.03f, seed + 5) - 0.5f);
                    if (crack < 0.013f) colour = mix(rgb(255, 200, 80), rgb(255, 90, 20), crack / 0.013f);
                }
            }
            if (bottom < float(height) && bottom - cy < 6) colour = darken(colour, 0.3f);  // the underside of an island
            c.put(x, y, colour, cover);
        }
    }
    // Stones set in the ground, and tufts or crystals on the surface.
    Random rnd(seed + 3);
    for (int i = 0; i < width / 40; ++i) {
        const int x = int(rnd.range(10, float(width) - 10));
        const float top = surface.top[std::size_t(x)];
        if (top > float(height)) continue;
        const float y = top + rnd.range(30, 160), r = rnd.range(5, 14);
        if (y + r > surface.bottom[std::size_t(x)] - 4 || y > float(height) - r) continue;
        const Shape rock = ellipse(float(x), y, r, r * 0.7f);
        c.fill(rock, vertical(lighten(look.stone, 0.15f), darken(look.stone, 0.2f), y - r, y + r));
        c.fill(ellipse(float(x) - r * 0.3f, y - r * 0.3f, r * 0.3f, r * 0.15f), rgb(255, 255, 255, 80));
    }
    if (bare != nullptr) *bare = c;
    for (int i = 0; i < width / 25; ++i) {
        const int x = int(rnd.range(4, float(width) - 4));
        const float top = surface.top[std::size_t(x)];
        if (top > float(height) - 8) continue;
        const Color tuft = look.lava ? rgb(255, 140, 50) : lighten(look.top, 0.2f);
        for (int k = -1; k <= 1; ++k)
            c.fill(capsule(float(x) + float(k) * 2.5f, top + 2, float(x) + float(k) * 4, top - rnd.range(3, 7), 1.0f), tuft);
    }
    return c;
}


// The map as one small picture: sky, middle layer and terrain in their places.
Canvas overview(const Canvas& sky, const Canvas& middle, const Canvas& terrain, int mapWidth, int mapHeight, int planX, int planY, int width, int height) {
    Canvas c(width, height);
    c.drawScaled(sky, {0, 0, float(width), float(height)});
    c.drawScaled(middle, {0, 0, float(width), float(height)});
    const float sx = float(width) / float(mapWidth), sy = float(height) / float(mapHeight);
    const float top = float(mapHeight - planY - terrain.height());  // map points from the bottom, picture rows from the top
    c.drawScaled(terrain, {float(planX) * sx, top * sy, float(planX + terrain.width()) * sx, (top + float(terrain.height())) * sy});
    return c;
}

// A map chooser's icon: the map in a frame; the second icon, for the marked map, glows gold.
Bytes mapIcon(const Canvas& picture, bool marked) {
    constexpr int kWidth = 206, kHeight = 176;
    Canvas c(kWidth, kHeight);
    const float w = float(kWidth), h = float(kHeight);
    if (marked) c.glow(rrect(8, 8, w - 16, h - 16, 18), rgb(255, 226, 120, 220), 10);
    glossyPanel(c, 6, 6, w - 12, h - 14, 18, marked ? rgb(255, 240, 170) : rgb(150, 104, 60), marked ? rgb(230, 160, 50) : rgb(90, 56, 30),
                marked ? rgb(255, 255, 230) : house::kGold, 4);
    Canvas inner(kWidth - 32, kHeight - 38);
    inner.drawScaled(picture, {0, 0, float(inner.width()), float(inner.height())});
    inner.clip(rrect(0, 0, float(inner.width()), float(inner.height()), 12));
    c.draw(inner, 16, 14);
    if (!marked) c.fill(rrect(16, 14, float(inner.width()), float(inner.height()), 12), rgb(0, 0, 0, 40));
    return encodePng(c);
}

// A map's pictures: its sky and middle layer, its terrain, and the bare ground the collision
// file is made from.
struct MapPictures {
    Canvas sky, middle, terrain, ground;
};

MapPictures drawMap(const std::string& look, int id, int terrainWidth, int terrainHeight, const Ground& ground = {}) {
    const MapLook& style = mapLook(look);
    const unsigned seed = unsigned(id) * 977u;
    MapPictures pictures{Canvas(kSkyWidth, kSkyHeight), Canvas(kSkyWidth, kSkyHeight), Canvas(),
                         Canvas(terrainWidth, terrainHeight)};
    drawSky(pictures.sky, style, seed);
    drawMiddle(pictures.middle, style, seed + 1);
    pictures.terrain = drawTerrain(terrainWidth, terrainHeight, style, seed + 2, ground, &pictures.ground);
    return pictures;
}

}  // namespace

void addMapJobs(const nlohmann::json& world, std::vector<Job>& jobs) {
    const std::string base = kResourceFolder;
    for (const auto& map : world["maps"]) {
        const int id = map["id"], mapWidth = map["width"], mapHeight = map["height"];
        const std::string look = map["look"];
        int middleId = 0, terrainId = 0, terrainWidth = 0, terrainHeight = 0, planX = 0, planY = 0;
        for (const auto& plan : map["plans"]) {
            if (plan["z"] == -1) middleId = plan["id"];
            if (plan["z"] == 0) {
                terrainId = plan["id"], terrainWidth = plan["width"], terrainHeight = plan["height"];
                planX = plan["x"], planY = plan["y"];
            }
        }
        jobs.push_back({"map" + std::to_string(id), [=] {
                            const MapPictures map = drawMap(look, id, terrainWidth, terrainHeight);
                            const Canvas small =
                                overview(map.sky, map.middle, map.terrain, mapWidth, mapHeight, planX, planY, 412, 260);
                            Canvas thumb(208, 128);
                            thumb.drawScaled(small, {0, 0, 208, 128});
                            const std::string name = std::to_string(id);
                            return Files{{base + "/map/" + name + ".png", encodePng(map.sky)},
                                         {base + "/thumb/" + name + ".png", encodePng(thumb)},
                                         {base + "/object/" + std::to_string(middleId) + ".png", encodePng(map.middle)},
                                         {base + "/object/" + std::to_string(terrainId) + ".png", encodePng(map.terrain)},
                                         {base + "/object/" + std::to_string(-terrainId) + ".bin", encodeCollisionBits(map.ground)},
                                         {base + "/mapicon/" + name + ".0.png", mapIcon(small, false)},
                                         {base + "/mapicon/" + name + ".1.png", mapIcon(small, true)}};
                        }});
    }
    // The offline tutorial's map, in the bundle: its sky (map<id>.png), middle layer and terrain
    // (object<id>.png) and collision file (object<-id>.bin), under the folder it names.
    if (world.contains("tutorial")) {
        const auto& tutorial = world["tutorial"];
        const int id = tutorial["id"], middleId = tutorial["middle"], terrainId = tutorial["terrain"];
        const int terrainWidth = tutorial["width"], terrainHeight = tutorial["height"];
        const std::string look = tutorial["look"], folder = "bundle/" + tutorial["bundle"].get<std::string>() + "/";
        const Ground ground{tutorial.value("ground", 0.42f), tutorial.value("relief", 1.0f)};
        jobs.push_back({"tutorial", [=] {
                            const MapPictures map = drawMap(look, id, terrainWidth, terrainHeight, ground);
                            return Files{{folder + "map" + std::to_string(id) + ".png", encodePng(map.sky)},
                                         {folder + "object" + std::to_string(middleId) + ".png", encodePng(map.middle)},
                                         {folder + "object" + std::to_string(terrainId) + ".png", encodePng(map.terrain)},
                                         {folder + "object" + std::to_string(-terrainId) + ".bin", encodeCollisionBits(map.ground)}};
                        }});
    }
    // The event's icon on the main menu (map icon -100): a gift on a badge, normal and pressed.
    const int event = world.value("eventIcon", -100);
    jobs.push_back({"mapicon" + std::to_string(event), [=] {
                        Files files;
                        for (const int pressed : {0, 1}) {
                            Canvas c(80, 80);
                            badge(c, 40, 40, 38, palette("red"), pressed == 1);
                            drawIllustration(c, "gift", 40, 40 + float(pressed) * 2, 48);
                            files.push_back({base + "/mapicon/" + std::to_string(event) + "." + std::to_string(pressed) + ".png", encodePng(c)});
                        }
                        return files;
                    }});
}

}  // namespace artgen
