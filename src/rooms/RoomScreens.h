#pragma once
// Start-up of the rooms subsystem: the makers of its screen kinds (the two room lists) and,
// until the waiting rooms are there, their stand-in (the table's name and a way back) where no
// maker is installed. Main thread, once, before the first screen is made.

namespace tavix::rooms {

class RoomScreens {
public:
    static void install();
};

}  // namespace tavix::rooms
