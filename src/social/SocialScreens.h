#pragma once
// Start-up of the social screens: the social screen's kind, and the maker of the chat window
// the chat service opens over any screen. Main thread, once, before the first screen is made.

namespace tavix::social {

class SocialScreens {
public:
    static void install();
};

}  // namespace tavix::social
