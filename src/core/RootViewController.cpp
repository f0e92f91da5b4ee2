#include "core/RootViewController.h"

#include "platform/foundation/Log.h"

namespace tavix {

void RootViewController::showMessage() { platform::consoleDebug("aaaaaa"); }

}  // namespace tavix
