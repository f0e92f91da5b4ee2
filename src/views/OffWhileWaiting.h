#pragma once
// A control that sends a money request shows the request's wait: it is off, and so dimmed, while
// a request of that kind waits for its answer (one sent from this view, or from an earlier view
// of the same screen), and on again once the wait ends. Main thread.

#include "handlers/MoneyWaits.h"

namespace tavix::platform::ui {
class Control;
}

namespace tavix::views {

// Off while a request of `action` waits (on again when its wait ends); nothing when none waits.
// True when it waits.
bool offWhileWaiting(platform::ui::Control& control, MoneyAction action);

}  // namespace tavix::views
