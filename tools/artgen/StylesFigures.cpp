// Figures: the dressed avatar's layers (a part in the standing pose, facing left) and the
// preview of a whole dressed figure in its nine poses.

#include "Figure.h"
#include "Manifest.h"

namespace artgen {

// Where the dressed avatar's layers stand in their picture: the feet at 55 points of the avatar
// (which draws them at 0.8), facing left so that the seats on the left, mirrored, face the middle.
Placement avatarPlacement(int width, int height) {
    return {float(width) * 0.4583f, float(height) * 0.9167f, float(height) / 120.0f, false};
}

namespace {

Look lookOf(const Entry& e, const nlohmann::json& line) {
    return Look::from(line, line.value("part", std::string("body")), line.value("gender", 1));
}

const RegisterStyle avatarLayer("avatar_layer", [](Canvas& c, const Entry& e) {
    drawPart(c, lookOf(e, e.line), Pose::Stand, avatarPlacement(c.width(), c.height()));
});

// A whole figure (the "parts" list, bottom to top) in the nine poses of the pose sheet.
const RegisterStyle doll("doll", [](Canvas& c, const Entry& e) {
    const float cell = float(c.width()) / 3;
    for (int i = 0; i < kPoseCount; ++i) {
        const Placement at{cell * (float(i % 3) + 0.5f), cell * (float(i / 3) + 0.92f), cell / 128 * 0.92f, true};
        for (const auto& part : e.line["parts"]) drawPart(c, lookOf(e, part), Pose(i), at);
    }
});

}  // namespace
}  // namespace artgen
