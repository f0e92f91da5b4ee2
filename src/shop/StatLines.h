#pragma once
// The stat and price lines the gear panel, the player panel and the magic stone panel share: a
// small label in the game font with its icon beside it, a stat written with its extra
// percentage ("12+5%"; only an extra of -1 leaves the percentage out), and the height of a line.
// Main thread.

#include "platform/engine/Canvas.h"
#include "platform/engine/Geometry.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavix::platform::ui {
class ImageView;
class Label;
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

}  // namespace tavix::shop::stat_lines

namespace tavix::shop {

// A panel of such lines: its parent's position, its size and its two line operations.
class StatPanel : public platform::ui::View {
public:
    using platform::ui::View::View;

    // Styles a line (10 points, left-aligned, the number colour), places it at (posX, posY) the
    // size of "temp" and adds it; then `iconView` takes the picture of the layout key
    // `imgResName`, centred on x `imgPosX` and on the line, and is added too.
    void resetLabel(const std::shared_ptr<platform::ui::Label>& label, std::string_view imgResName, float posX,
                    float posY, float imgPosX, const std::shared_ptr<platform::ui::ImageView>& iconView);
    // The same with a new icon view, which is returned.
    std::shared_ptr<platform::ui::ImageView> resetLabel(const std::shared_ptr<platform::ui::Label>& label,
                                                        std::string_view imgResName, float posX, float posY,
                                                        float imgPosX);
    // One stat line (statText); its top-left stays, its width becomes half the panel's, its
    // height the text's.
    void setLabel(platform::ui::Label& label, std::int32_t number, std::int32_t extra);
    // One price line (offeredPriceText), sized to its number; a long price in a smaller font,
    // so that it ends kPriceMargin short of the panel's right edge, clear of its border.
    void setPrice(platform::ui::Label& label, std::int64_t price);
    static constexpr float kPriceMargin = 8;

protected:
    platform::Point parentPos_;  // the parent's position; convertPos subtracts it
    float w_ = 0;                // the panel's width and height
    float h_ = 0;
};

}  // namespace tavix::shop
