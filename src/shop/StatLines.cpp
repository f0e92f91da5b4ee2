/*
 * Formats and lays out the small stat and price lines that several shop panels share. A panel
 * first passes each label through resetLabel, which styles it and fixes its top-left corner. Later
 * setLabel or setPrice changes the text and size and keeps that corner, so repeated updates do not
 * shift a line.
 */
#include "shop/StatLines.h"

#include "core/model/Money.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/Widgets.h"

#include <cstdio>

namespace tavix::shop::stat_lines {

using namespace platform;
using namespace platform::ui;

Font font(float size) { return Font{"Windsor", size}; }

Size lineSize() { return views::measureText("temp", font()); }

float lineHeight() { return lineSize().height; }

std::string statText(std::int32_t number, std::int32_t extra) {
    // The longest result, two eleven-character negative numbers with the plus and percent signs,
    // needs 24 characters and the terminator, so 32 are enough. An extra of 0 is still written: 12
    // and 0 give "12+0%".
    char text[32];
    if (extra == -1)
        std::snprintf(text, sizeof text, "%d", number);
    else
        std::snprintf(text, sizeof text, "%d+%d%%", number, extra);
    return text;
}

}  // namespace tavix::shop::stat_lines

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

void StatPanel::resetLabel(const std::shared_ptr<Label>& label, std::string_view imgResName, float posX, float posY,
                           float imgPosX, const std::shared_ptr<ImageView>& iconView) {
    label->setFont(stat_lines::font());
    label->setTextColor(stat_lines::kNumberColour);
    label->setTextAlignment(TextAlign::Left);
    label->setBackgroundColor(views::kClear);
    label->setUserInteractionEnabled(false);
    // The frame must be set before the icon is placed, because the icon is centred on the label's
    // middle. A line at y 15 and 12 high has its middle at 21, so an icon 8 high starts at y 17.
    label->setFrame(Rect(Point(posX, posY), stat_lines::lineSize()));
    addSubview(label);

    const Image image = views::layoutPicture(imgResName);
    const Size size = image.size();
    iconView->setImage(image);
    iconView->setUserInteractionEnabled(false);
    iconView->setFrame(Rect(imgPosX - size.width / 2, label->frame().midY() - size.height / 2, size.width, size.height));
    addSubview(iconView);
}

std::shared_ptr<ImageView> StatPanel::resetLabel(const std::shared_ptr<Label>& label, std::string_view imgResName,
                                                 float posX, float posY, float imgPosX) {
    auto icon = make<ImageView>();
    resetLabel(label, imgResName, posX, posY, imgPosX, icon);
    return icon;
}

void StatPanel::setLabel(Label& label, std::int32_t number, std::int32_t extra) {
    const std::string text = stat_lines::statText(number, extra);
    const Size size = views::measureText(text, label.font());
    const Rect frame = label.frame();
    label.setText(text);
    // This relies on the derived panel having set w_; while it is still 0, the line gets no width.
    label.setFrame(Rect(frame.origin, Size(w_ / 2, size.height)));
}

void StatPanel::setPrice(Label& label, std::int64_t price) {
    const std::string text = offeredPriceText(price);
    // In a panel 130 wide, a label at x 63 has 130 - 63 - 8 = 59 points of room.
    const float room = bounds().size.width - label.frame().minX() - kPriceMargin;
    label.setText(text);
    // Fitting starts from the standard font and not from the label's present one, so a short price
    // after a long one regains full size. The font is set before the frame, which is measured with
    // it.
    label.setFont(views::fittingFont(text, stat_lines::font(), room, stat_lines::kFontSize - 2));
    label.setFrame(Rect(label.frame().origin, views::measureText(text, label.font())));
}

}  // namespace tavix::shop
