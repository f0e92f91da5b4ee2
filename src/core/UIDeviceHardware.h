#pragma once
// The device's model. On this platform the model identifier is the machine's own model string
// (the DMI product name, else the processor architecture from uname); the readable name maps
// the phone identifiers of the table and passes any other identifier through. A machine that
// is none of the table's devices counts as a phone wherever the game asks.

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class UIDeviceHardware {
public:
    static std::string platform();                                  // the model identifier
    static std::string platformString();                            // the readable model name
    static std::string platformString(std::string_view identifier); // the table lookup
    static std::string systemVersion();                             // its release, e.g. "6.1.0"
    static bool isTablet();                                         // the model name begins with "iPad"
    static bool isPhone();                                          // neither a tablet nor an "iPod"

    // The part of this class's interface that only the tests use.
    static void setPlatformOverride(std::optional<std::string> identifier);  // tests: pretend a model

    // The rest of this class's interface, which the game does not use.
    static std::string systemName();                                // operating system, e.g. "Linux"
};

}  // namespace tavix
