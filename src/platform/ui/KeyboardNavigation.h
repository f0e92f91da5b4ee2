#pragma once
// What the desktop's keys look for among the window's views (Window::keyDown): the front-most
// modal view, the text fields Tab goes through in reading order, the cancel control Escape taps
// and the default control Return presses. Only what a finger could tap now counts, by the rule a
// touch follows: a tap at the view's centre reaches it (Window::hitTest). Main thread.

#include "platform/engine/Geometry.h"

#include <vector>

namespace tavix::platform::ui {

class Control;
class View;

// A tap at the view's centre would reach it (it or one of its subviews takes the tap): the view is
// in the window, on the screen, shown and taking touches all the way up, not covered by another
// view (a panel, an alert), and neither an animation nor the app-wide switch keeps touches off.
bool couldTap(View& view);

// The front-most modal view in `root`'s tree that shows (it and every view between it and `root`
// visible), the innermost when modal views nest; null when none shows.
View* frontModalView(View& root);

// The views in `front`'s tree (itself included) that take text and could be tapped now, in
// reading order: by rows from the top, each row from the left, each field where it shows on the
// screen (the box around it when it is turned). A field whose top lies above the middle of a
// row's first field is in that row.
std::vector<View*> focusOrder(View& front);

// The front-most cancel control in `front`'s tree that could be tapped now and is enabled, or null.
Control* cancelControl(View& front);

// The front-most default control in `front`'s tree that could be tapped now and is enabled, or null.
Control* defaultControl(View& front);

// What Return presses where no field has the keyboard: the one control a finger could tap in
// `front`'s tree, when it is marked as its cancel or its default control (the OK of a notice,
// whichever mark it carries). Never an answer of a question: null where there is a choice, where
// `front` asks (View::asksQuestion: a question whose only answer is OK, its other a tap outside
// or Escape), and where the one control carries neither mark (a price to confirm leaves its OK
// unmarked).
Control* returnControl(View& front);

}  // namespace tavix::platform::ui
