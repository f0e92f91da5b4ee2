#pragma once
// The stat and price lines the gear panel and the player panel share: a small label in the
// game font with its icon beside it, a stat written with its extra percentage ("12+5%"; only
// an extra of -1 leaves the percentage out), and the height of a line. Main thread.

#include "platform/engine/Canvas.h"
#include "platform/engine/Geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavix::platform::ui {
class ImageView;
class Label;
class View;
}  // namespace tavix::platform::ui

namespace tavix::shop::stat_lines {

inline constexpr float kFontSize = 10;
inline constexpr platform::Color4B kNumberColour{16, 75, 79, 255};  // stat and price numbers
inline constexpr platform::Color4B kPlateColour{247, 227, 121, 255};  // names and balances on plates

platform::Font font(float size = kFontSize);  // the game font
float lineHeight();                           // the height of "temp" in the 10-point game font
platform::Size lineSize();                    // the size of "temp"

// "%d" when the extra is -1, else "%d+%d%%".
std::string statText(std::int32_t number, std::int32_t extra);

// A 10-point line at (x, y) the size of "temp", added to `parent`, with the picture of
// `iconKey` (a layout key) centred on x `iconX` and on the line; the icon view is returned.
std::shared_ptr<platform::ui::ImageView> placeLine(platform::ui::View& parent,
                                                   const std::shared_ptr<platform::ui::Label>& label,
                                                   std::string_view iconKey, float x, float y, float iconX);

// Where a line stands and its icon: the layout key of the icon's picture, the label's top-left,
// and the x the icon is centred on.
struct LineLook {
    const char* iconKey;
    platform::Point origin;
    float iconX;
};
// One new line per look, in order, each placed with placeLine.
template <std::size_t N>
std::array<std::shared_ptr<platform::ui::Label>, N> placeLines(platform::ui::View& parent, const LineLook (&looks)[N]);

// Writes a stat line: its top-left stays, its width becomes `width`, its height the text's.
void setLine(platform::ui::Label& label, std::int32_t number, std::int32_t extra, float width);

std::shared_ptr<platform::ui::Label> newLine();

template <std::size_t N>
std::array<std::shared_ptr<platform::ui::Label>, N> placeLines(platform::ui::View& parent, const LineLook (&looks)[N]) {
    std::array<std::shared_ptr<platform::ui::Label>, N> lines;
    for (std::size_t i = 0; i < N; ++i) {
        lines[i] = newLine();
        placeLine(parent, lines[i], looks[i].iconKey, looks[i].origin.x, looks[i].origin.y, looks[i].iconX);
    }
    return lines;
}

}  // namespace tavix::shop::stat_lines
