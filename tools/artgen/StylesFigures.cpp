// Figures: the dressed avatar's layers (a part in the standing pose, facing left) and the
// preview of a whole dressed figure in its nine poses.

#include "Figure.h"
#include "Glyphs.h"
#include "Manifest.h"
#include "Shapes.h"
#include "Style.h"

namespace artgen {

Placement avatarPlacement(int width, int height) {
    return {float(width) * 0.4583f, float(height) * 0.9167f, float(height) / 150.0f, false};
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

void drawFigure(Canvas& c, const Entry& e, const Placement& at) {
    for (const auto& part : e.line["parts"]) drawPart(c, lookOf(e, part), Pose::Stand, at);
}

// A character's portrait card: a gold-rimmed card with a night window and the figure standing
// large in it ("parts" bottom to top, "facing" right or left).
const RegisterStyle portrait("portrait", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    glossyPanel(c, 6, 6, w - 12, h - 12, w * 0.08f, rgb(60, 70, 120), rgb(24, 26, 60), house::kGold, 6);
    c.fill(ellipse(w / 2, h * 0.36f, w * 0.36f, h * 0.3f), radial(rgb(140, 170, 255, 120), rgb(60, 80, 160, 0), w / 2, h * 0.36f, w * 0.4f));
    for (int i = 0; i < 14; ++i) c.fill(circle(w * (0.15f + 0.05f * float((i * 7) % 15)), h * (0.08f + 0.03f * float((i * 5) % 9)), 1.5f), rgb(255, 250, 220, 150));
    c.fill(ellipse(w / 2, h * 0.93f, w * 0.3f, h * 0.035f), rgb(0, 0, 0, 110));
    drawFigure(c, e, {w / 2, h * 0.93f, h * 0.82f / 110, e.text("facing", "right") == "right"});
});

// A town character standing at full height, for dialogs ("parts", and a "prop" illustration
// held up beside it).
const RegisterStyle npc("npc", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float scale = h * 0.95f / 140;
    c.fill(ellipse(w * 0.45f, h * 0.965f, w * 0.32f, h * 0.03f), rgb(0, 0, 0, 100));
    drawFigure(c, e, {w * 0.45f, h * 0.965f, scale, true});
    if (e.has("prop")) drawIllustration(c, e.text("prop"), w * 0.45f - 16 * scale, h * 0.965f - 40 * scale, 26 * scale);
});

}  // namespace
}  // namespace artgen
