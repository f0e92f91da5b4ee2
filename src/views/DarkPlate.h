#pragma once
// A light text set on a dark plate, where the picture behind it is too light to read it on.

#include "platform/ui/Label.h"

namespace tavix::views {

// The label's frame narrows to its text and `margin` on each side, kept where its alignment puts
// the text, and the plate ("i_nen_chu.png", dark to its rim) fills it.
void standOnDarkPlate(platform::ui::Label& label, float margin);

// The height of a plate that holds one line of `font`, `margin` above and below it.
float plateHeight(const platform::Font& font, float margin);

}  // namespace tavix::views
