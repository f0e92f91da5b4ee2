#pragma once
// The phone's vibration. This platform has none: the call does nothing.

namespace tavix::platform {

class Vibration {
public:
    static void vibrate() {}
};

}  // namespace tavix::platform
