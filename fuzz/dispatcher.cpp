// The receive dispatcher and every handler behind its command table fed arbitrary bodies, as
// the reader thread would hand them on; companions run as the main thread would run them.
#include "FuzzInput.h"
#include "FuzzRoot.h"
#include "handlers/GlobalLogicHandler.h"
#include "net/GlobalMessageHandler.h"
#include "platform/foundation/MainQueue.h"

using namespace tavix;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::FuzzRoot root("dispatcher");  // removed when the process ends
    platform::MainQueue::bindToCurrentThread();
    GlobalLogicHandler::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Message message = fuzz::dispatcherMessage(std::span<const std::uint8_t>(data, size));
    try {
        GlobalMessageHandler::getInstance().onMessage(message);
    } catch (const std::exception&) {
        // the reader logs it and reads the next frame
    }
    platform::MainQueue::drain();
    return 0;
}
