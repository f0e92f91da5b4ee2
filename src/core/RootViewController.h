#pragma once
// The root view controller's own answers. The game shows only in landscape; the desktop window
// has no device orientation, so nothing asks, and its view is always the landscape 480 x 320.

#include "platform/ui/ViewController.h"

namespace tavix {

class RootViewController : public platform::ui::ViewController {
public:
    // Orientations as the platform numbers them: 1 portrait, 2 portrait upside down,
    // 3 landscape right, 4 landscape left.
    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 3 || orientation == 4; }
    void showMessage();  // the console line "aaaaaa"
};

}  // namespace tavix
