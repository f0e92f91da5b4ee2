// The battle fighters' HP bar fill: a white band (the fighter tints it green to red) that fills
// the well of the power bar's frame of the same size, so stretched over the frame it sits in it.

#include "Manifest.h"
#include "Style.h"

namespace artgen {
namespace {

const RegisterStyle barFill("bar_fill", [](Canvas& c, const Entry& e) {
    const float w = float(c.width()), h = float(c.height());
    const float r = h / 2;
    c.fill(rrect(3, 3, w - 6, h - 6, r - 3), vertical(rgb(255, 255, 255), rgb(196, 196, 196), 3, h - 3));
    c.fill(rrect(5, 4, w - 10, h * 0.3f, 2), rgb(255, 255, 255, 90));
});

}  // namespace
}  // namespace artgen
