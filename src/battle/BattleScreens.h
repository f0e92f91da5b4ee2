#pragma once
// Start-up of the battle scene: the makers of the battle's screen kind (which the waiting rooms
// open when a battle starts) and of the tutorial's (which the main menu opens), the element ring
// under every fighter, and the spell chooser the shop and the bag open. Main thread, once,
// before the first screen is made.

namespace tavix::battle {

class BattleScreens {
public:
    static void install();
};

}  // namespace tavix::battle
