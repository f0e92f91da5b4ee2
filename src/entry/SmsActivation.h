#pragma once
// The activation data of an accepted sign-up (JSON from the server): {"data": [{"type": "sms",
// "content": TEXT, "phone": NUMBER}, ...]}. Only the first entry of type "sms" counts; its
// number is read as a whole number (a text reads as its leading digits, so a leading zero or
// plus sign is not part of it) and kept as decimal digits. Anything malformed, of another type
// or with a number that is not positive gives no message.

#include <optional>
#include <string>
#include <string_view>

namespace tavix::entry {

struct ActivationMessage {
    std::string content;  // the text message to send
    std::string phone;    // the number it goes to, decimal digits
};

std::optional<ActivationMessage> firstActivationMessage(std::string_view activationData);

}  // namespace tavix::entry
