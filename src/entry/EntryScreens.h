#pragma once
// Start-up of the entry screens: installs the first-run and login screen kinds, and stand-ins
// for the character creation and the main menu until their own screens install theirs. Main
// thread, once, after the common views and before the first scene is made.

namespace tavix::entry {

class EntryScreens {
public:
    static void install();
};

}  // namespace tavix::entry
