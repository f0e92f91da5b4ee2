#pragma once
// The own turn's heads-up display as the fighters' places must leave it: its buttons on the
// 480 x 320 screen, in points from the screen's bottom-left corner (the walk buttons, the fire
// button, the spells icon, chat and back, the timer), and whether a fighter stands under one of
// them while the camera rests on a fighter as a turn begins (centred on him, kept on the map). A
// fighter's box: 22 points either side of his foot, 12 below it and 62 above. Shared by the
// stand-in, which places the fighters at the start, and the tests that check the places. Header
// only.

#include <algorithm>
#include <array>

namespace tavix::testing::hud {

struct Box {
    float x, y, width, height;
};

inline constexpr std::array<Box, 5> kButtons{{
    {10, 18, 124, 60}, {392, 0, 80, 80}, {308, 14, 44, 44}, {4, 276, 84, 40}, {426, 282, 48, 32}}};

// The button a fighter whose foot is at (x, y) stands under, with the camera on the fighter whose
// foot is at (cameraX, cameraY), on a map of that size; nullptr when he stands clear of them all.
inline const Box* buttonOver(float cameraX, float cameraY, float x, float y, float mapWidth, float mapHeight) {
    const float left = std::clamp(cameraX - 240, 0.0f, std::max(0.0f, mapWidth - 480));
    const float bottom = std::clamp(cameraY + 24 - 160, 0.0f, std::max(0.0f, mapHeight - 320));
    const float x0 = x - 22 - left, x1 = x + 22 - left, y0 = y - 12 - bottom, y1 = y + 62 - bottom;
    for (const Box& b : kButtons)
        if (x0 < b.x + b.width && b.x < x1 && y0 < b.y + b.height && b.y < y1) return &b;
    return nullptr;
}

}  // namespace tavix::testing::hud
