#pragma once
// The game's characters: one jointed figure (a big-headed mage) in nine poses, and the five
// parts dressed on it (body, hair, clothes, hat, staff), each drawn alone so that the game can
// stack them: the battle's pose sheet cuts every part into the nine 128-pixel cells, the dressed
// avatar stacks whole standing layers, and item pictures show one part on its own.

#include "Canvas.h"

#include <nlohmann/json.hpp>

#include <string>

namespace artgen {

// The poses of the battle's pose sheet, in the order of its cells (column, row from the top):
// (0,0) stand, (1,0) and (2,0) ready to fire, (0,1) and (1,1) fire, (2,1) fall, (0,2) unused
// (the stand again), (1,2) walk, (2,2) hurt.
enum class Pose { Stand, Ready1, Ready2, Fire1, Fire2, Fall, Spare, Walk, Hurt };
constexpr int kPoseCount = 9;

// What an item looks like (the "look" of a world item): which part, its style and colours.
struct Look {
    std::string part;    // "body", "hair", "clothes", "hat", "staff"
    std::string style;   // per part, for example "wizard" for a hat
    int gender = 1;      // 1 male, 0 female
    Color colour = rgb(120, 80, 160);
    Color accent = rgb(250, 210, 90);
    static Look from(const nlohmann::json& look, const std::string& part, int gender);
};

// Where the figure stands: the ground point under its feet in pixels, the size of one figure
// unit in pixels (the standing figure is about 104 units tall) and the way it faces.
struct Placement {
    float x = 64, y = 120, scale = 1;
    bool facingRight = true;
    float staffAngle = 0;   // when `ownStaffAngle`: the staff's direction (radians, y downward)
    bool ownStaffAngle = false;
};

void drawPart(Canvas& c, const Look& look, Pose pose, const Placement& at);

// Where the dressed avatar's layers stand in their picture (width x height pixels): the feet at
// 55 points of the avatar (which draws them at 0.8), facing left so that the seats on the left,
// mirrored, face the middle.
Placement avatarPlacement(int width, int height);

}  // namespace artgen
