// The receive dispatcher and every handler behind its command table fed arbitrary bodies, as
// the reader thread would hand them on; companions run as the main thread would run them, with
// one screen that answers every callback (also in the social, workshop and trade slots) and
// takes the notices. The current room and table are those the message names, so that the
// companions that check them run. Records are reset after each input.
#include "AnsweringState.h"
#include "FuzzRoot.h"
#include "handlers/GlobalLogicHandler.h"
#include "net/GlobalMessageHandler.h"
#include "platform/foundation/MainQueue.h"

using namespace tavix;

namespace {
fuzz::AnsweringScreen* screen = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::FuzzRoot root("dispatcher");  // removed when the process ends
    platform::MainQueue::bindToCurrentThread();
    GlobalLogicHandler::install();
    screen = &fuzz::installAnsweringScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Message message = fuzz::dispatcherMessage(std::span<const std::uint8_t>(data, size));
    fuzz::answerAt(*screen, fuzz::tableNamedBy(message).value_or(fuzz::Table{}));
    try {
        GlobalMessageHandler::getInstance().onMessage(message);
    } catch (const std::exception&) {
        // the reader logs it and reads the next frame
    }
    while (platform::MainQueue::drain() > 0) {
    }
    fuzz::resetRecords();
    return 0;
}
