#include "views/DarkPlate.h"

#include "platform/ui/TextMetrics.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::views {

using platform::Rect;
using platform::TextAlign;

void standOnDarkPlate(platform::ui::Label& label, float margin) {
    const Rect place = label.frame();
    // The plate's rounded ends take kPlateRim points on each side, whatever the margin; a text
    // too long for the place between them takes a smaller size.
    const float side = std::max(margin, kPlateRim);
    label.setFont(fittingFont(label.text(), label.font(), place.size.width - 2 * side,
                              std::max(kPlateSmallest, label.font().size - 3)));
    const float width = std::min(place.size.width, platform::ui::sizeOfText(label.text(), label.font()).width + 2 * side);
    float x = place.minX();
    if (label.textAlignment() == TextAlign::Center) x = place.midX() - width / 2;
    if (label.textAlignment() == TextAlign::Right) x = place.maxX() - width;
    label.setFrame(Rect(x, place.minY(), width, place.size.height));
    label.setTextAlignment(TextAlign::Center);  // in the middle of its plate
    label.setBackgroundImage(picture("i_nen_chu.png"));
}

float plateHeight(const platform::Font& font, float margin) { return measureText("Ag", font).height + 2 * margin; }

}  // namespace tavix::views
