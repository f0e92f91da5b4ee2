#pragma once
// The root view controller's own answers. The game shows only in landscape; the desktop window
// has no device orientation, so nothing asks or turns it, and its engine view stays the
// landscape 480 x 320.

#include "platform/engine/Geometry.h"
#include "platform/ui/ViewController.h"

namespace tavix {

class RootViewController : public platform::ui::ViewController {
public:
    // Orientations as the platform numbers them: 1 portrait, 2 portrait upside down,
    // 3 landscape right, 4 landscape left.
    static bool shouldAutorotateToInterfaceOrientation(int orientation) { return orientation == 3 || orientation == 4; }
    // Before the picture turns to `orientation`: the engine's view (the window's root view)
    // takes glViewFrame of the main screen's bounds at the director's content scale.
    static void willRotateToInterfaceOrientation(int orientation, double duration);
    // The engine view's frame in `orientation` on a screen of `bounds`: the bounds upright (1, 2),
    // the bounds turned at the origin on its side (3, 4), none for any other value; its size
    // (not its origin) times `contentScale`.
    static platform::Rect glViewFrame(int orientation, const platform::Rect& bounds, float contentScale);
    void showMessage();  // the console line "aaaaaa"

    // The rest of this class's interface, which the game does not use.
    void didReceiveMemoryWarning() {}  // the platform's default work only, which is none here
    void viewDidUnload() {}            // the same: views are not unloaded on the desktop
};

}  // namespace tavix
