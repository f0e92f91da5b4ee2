/*
 * Computes the engine view's frame for an orientation and applies it to the shared window before a
 * turn.
 */
#include "core/RootViewController.h"

#include "platform/engine/Director.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Window.h"

namespace tavix {

platform::Rect RootViewController::glViewFrame(int orientation, const platform::Rect& bounds, float contentScale) {
    platform::Rect frame;
    if (orientation == 1 || orientation == 2)
        frame = bounds;
    else if (orientation == 3 || orientation == 4)
        frame = {0, 0, bounds.size.height, bounds.size.width};
    // Bounds of 320 x 480 in orientation 3 have become 480 x 320 here, and at scale 2 they end as
    // 960 x 640. An orientation outside 1 to 4 still has the default frame.
    if (contentScale != 1) {
        frame.size.width *= contentScale;
        frame.size.height *= contentScale;
    }
    return frame;
}

void RootViewController::willRotateToInterfaceOrientation(int orientation, double /*duration*/) {
    auto& window = platform::ui::Window::shared();
    window.engineView().setFrame(glViewFrame(orientation, platform::ui::Window::mainScreenBounds(),
                                             platform::Director::instance().contentScaleFactor()));
}

void RootViewController::showMessage() { platform::consoleDebug("aaaaaa"); }

}  // namespace tavix
