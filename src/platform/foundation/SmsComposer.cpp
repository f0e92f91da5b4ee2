#include "platform/foundation/SmsComposer.h"

namespace tavix::platform {
namespace {
std::shared_ptr<SmsComposer>& slot() {
    static std::shared_ptr<SmsComposer> composer;
    return composer;
}
}  // namespace

std::shared_ptr<SmsComposer> SmsComposer::installed() { return slot(); }

bool SmsComposer::available() {
    const auto composer = installed();
    return composer && composer->canSendText();
}

// The part of this class's interface that only the tests use.

void SmsComposer::install(std::shared_ptr<SmsComposer> composer) { slot() = std::move(composer); }

}  // namespace tavix::platform
