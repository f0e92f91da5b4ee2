#pragma once
// What the desktop's keys look for among the window's views (Window::keyDown): the front-most
// modal view, the text fields Tab goes through in reading order, and the cancel control Escape
// taps. Only what a finger could tap now counts: shown (not hidden, not transparent), taking
// touches all the way up, and at least partly on the screen and inside the views that clip it.
// Main thread.

#include "platform/engine/Geometry.h"

#include <vector>

namespace tavix::platform::ui {

class Control;
class View;

// The front-most modal view in `root`'s tree that shows (it and every view between it and `root`
// visible), the innermost when modal views nest; null when none shows.
View* frontModalView(View& root);

// The views in `front`'s tree (itself included) that take text and could be tapped now, in
// reading order: by rows from the top, each row from the left. A field whose top lies above the
// middle of a row's first field is in that row.
std::vector<View*> focusOrder(View& front);

// The front-most cancel control in `front`'s tree that could be tapped now and is enabled, or null.
Control* cancelControl(View& front);

// The view's bounds in window points (the box around them when the view is turned).
Rect frameInWindow(const View& view);

}  // namespace tavix::platform::ui
