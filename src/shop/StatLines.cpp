#include "shop/StatLines.h"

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
    char text[32];
    if (extra == -1)
        std::snprintf(text, sizeof text, "%d", number);
    else
        std::snprintf(text, sizeof text, "%d+%d%%", number, extra);
    return text;
}

std::shared_ptr<ImageView> placeLine(View& parent, const std::shared_ptr<Label>& label, std::string_view iconKey,
                                     float x, float y, float iconX) {
    label->setFont(font());
    label->setTextColor(kNumberColour);
    label->setTextAlignment(TextAlign::Left);
    label->setBackgroundColor(views::kClear);
    label->setUserInteractionEnabled(false);
    label->setFrame(Rect(Point(x, y), lineSize()));
    parent.addSubview(label);

    auto icon = make<ImageView>();
    const Image image = views::layoutPicture(iconKey);
    const Size size = image.size();
    icon->setImage(image);
    icon->setUserInteractionEnabled(false);
    icon->setFrame(Rect(iconX - size.width / 2, label->frame().midY() - size.height / 2, size.width, size.height));
    parent.addSubview(icon);
    return icon;
}

std::shared_ptr<Label> newLine() { return make<Label>(); }

void setLine(Label& label, std::int32_t number, std::int32_t extra, float width) {
    const std::string text = statText(number, extra);
    const Size size = views::measureText(text, label.font());
    const Rect frame = label.frame();
    label.setText(text);
    label.setFrame(Rect(frame.origin, Size(width, size.height)));
}

}  // namespace tavix::shop::stat_lines
