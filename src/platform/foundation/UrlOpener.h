#pragma once
// Opens a web link in the desktop's browser through the desktop's opener program
// ("xdg-open"). Only http and https links are opened; the link is handed to the opener as
// one argument of its own (spawned directly, never through a shell), so nothing in a link
// can become an option or a command. Safe from any thread; returns at once (the opener
// runs on its own and is reaped in the background).

#include <string>
#include <string_view>

namespace tavix::platform {

class UrlOpener {
public:
    UrlOpener() = delete;

    // An http or https link with a host and no blanks or control characters.
    static bool isOpenable(std::string_view url);
    // Starts the opener with the link; false when the link is refused or the opener could
    // not be started.
    static bool open(std::string_view url);

    static void setProgram(std::string program);  // tests: another opener; empty = "xdg-open"
    static std::string program();
};

}  // namespace tavix::platform
