#pragma once
// The phone's text-message composer: it shows a message with its body and recipient and lets
// the player send it or not; the program never sends one by itself. The desktop has no
// composer: none is installed, so canSendText() is false and callers take their "cannot send"
// road. Tests install one that records and answers. Main thread.

#include <functional>
#include <memory>
#include <string>

namespace tavix::platform {

class SmsComposer {
public:
    enum class Result { Cancelled, Sent, Failed };
    using Done = std::function<void(Result)>;

    virtual ~SmsComposer() = default;
    virtual bool canSendText() const = 0;
    // Shows the composer; `done` runs once with what the player did.
    virtual void present(const std::string& body, const std::string& recipient, Done done) = 0;

    static std::shared_ptr<SmsComposer> installed();  // nullptr: this platform has none
    static bool available();                          // a composer is installed and can send now

    // The part of this class's interface that only the tests use.
    static void install(std::shared_ptr<SmsComposer> composer);
};

}  // namespace tavix::platform
