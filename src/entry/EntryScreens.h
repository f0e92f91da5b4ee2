#pragma once
// Start-up of the entry screens: installs the first-run, login, character-creation and main-menu
// screen kinds, the reward scene other screens open (RewardScenes), and for the town's other places (room lists, tutorial, shop, workshop, flea
// market, social screen) a plain screen with the way back where their own subsystems have
// installed none yet. Main thread, once, after the common views and before the first scene is
// made.

namespace tavix::entry {

class EntryScreens {
public:
    static void install();
};

}  // namespace tavix::entry
