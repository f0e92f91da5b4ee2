#pragma once
// The views' names for the non-owning references (platform/foundation/Trackable.h).

#include "platform/foundation/Trackable.h"

namespace tavix::platform::ui {

using platform::LifeGuard;
using platform::Trackable;
using platform::WeakRef;

}  // namespace tavix::platform::ui
