#pragma once
// Start-up of the rooms subsystem: the makers of its screen kinds (the two room lists and the
// two waiting rooms). Main thread, once, before the first screen is made.

namespace tavix::rooms {

class RoomScreens {
public:
    static void install();
};

}  // namespace tavix::rooms
