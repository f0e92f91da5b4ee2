#pragma once
// Opens a web link in the desktop's browser through the desktop's opener program
// ("xdg-open"). Only http and https links are opened; the link is handed to the opener as
// one argument of its own (a Subprocess, never through a shell), so nothing in a link
// can become an option or a command. Safe from any thread; returns at once (the opener
// runs on its own and is waited for off the main thread, OffMain). While the opener started for a link still
// runs (it may hang), opening that link again starts no other. Where the opener finds no browser
// to hand the link to, it ends with a failure status: the caller's `failed` runs then, on the
// main thread.
//
// Telephone numbers go the same way as a "tel:" link made of the number's digits alone, to the
// program the desktop has registered for such links. Whether one is registered is asked of
// the desktop's type database ("xdg-mime query default x-scheme-handler/tel", spawned the
// same way); the answer is awaited at most kQuerySeconds, off the main thread for the game.

#include "platform/foundation/Trackable.h"

#include <functional>
#include <string>
#include <string_view>

namespace tavix::platform {

class UrlOpener {
public:
    UrlOpener() = delete;

    // An http or https link with a host and no blanks or control characters.
    static bool isOpenable(std::string_view url);
    // Starts the opener with the link; false when the link is refused or the opener could
    // not be started. `failed` runs later on the main thread (MainQueue), while `owner` lives,
    // when the opener could not be started or ended with a failure status (no browser answered),
    // not when the link was refused.
    static bool open(std::string_view url, std::function<void()> failed = {}, LifeGuard owner = {});

    static std::string program();

    static constexpr double kQuerySeconds = 2.0;
    // Only the digits of a telephone number: nothing else of it reaches a command.
    static std::string telephoneDigits(std::string_view number);
    // The desktop has a program for "tel:" links (waits for the desktop's answer).
    static bool canCallTelephone();
    // Asks the same on a thread of its own and returns at once; `answer` runs on the main thread.
    static void whenTelephoneKnown(std::function<void(bool canCall)> answer);
    // Starts the desktop's program for "tel:" with the number's digits; false when the number
    // has no digit or the opener could not be started.
    static bool callTelephone(std::string_view number);
    static std::string queryProgram();

    // The part of this class's interface that only the tests use.
    static void setProgram(std::string program);  // tests: another opener; empty = "xdg-open"
    static void setQueryProgram(std::string program);  // tests: another query; empty = "xdg-mime"
};

}  // namespace tavix::platform
