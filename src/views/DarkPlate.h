#pragma once
// A light text set on a dark plate, where the picture behind it is too light to read it on.

#include "platform/ui/Label.h"

namespace tavix::views {

// The label's frame narrows to its text as drawn and `margin` on each side (at least the plate's rim),
// kept where its alignment puts the text, the text in its middle, and the plate ("i_nen_chu.png",
// dark to its rim) fills it. A text too long for its frame takes a smaller size (three points at
// most, never under kPlateSmallest), so that it stays off the plate's rounded ends.
inline constexpr float kPlateRim = 6;
inline constexpr float kPlateSmallest = 8;
void standOnDarkPlate(platform::ui::Label& label, float margin);

// The height of a plate that holds one line of `font`, `margin` above and below it.
float plateHeight(const platform::Font& font, float margin);

}  // namespace tavix::views
