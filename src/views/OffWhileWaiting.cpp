/*
 * Disables a control for the length of a money request's wait.
 */
#include "views/OffWhileWaiting.h"

#include "platform/ui/Control.h"

#include <memory>

namespace tavix::views {

bool offWhileWaiting(platform::ui::Control& control, MoneyAction action) {
    // A weak handle, so a control destroyed during the wait is simply skipped.
    std::weak_ptr<platform::ui::View> weak = control.weak_from_this();
    const bool waits = MoneyWaits::whenEnded(action, [weak] {
        if (auto view = weak.lock()) static_cast<platform::ui::Control&>(*view).setEnabled(true);
    });
    if (waits) control.setEnabled(false);
    return waits;
}

}  // namespace tavix::views
