// The real connection fed the fuzz bytes as the server's stream: an in-memory transport hands
// them to MobileClient in pieces of the sizes the input chooses, then ends the stream. The
// reader, the dispatcher and every handler run behind it as in the game, the fuzz thread draining
// the companions as the main thread, with one screen that answers every callback (also in the
// social, workshop and trade slots) and takes the notices, so that companions run to their end.
// Several messages per input: state carries from one to the next. Records are reset per input.
#include "AnsweringScreen.h"
#include "FuzzInput.h"
#include "FuzzRoot.h"
#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "handlers/GlobalLogicHandler.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "net/MobileClient.h"
#include "platform/foundation/MainQueue.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

using namespace tavix;

namespace {

// Hands over the pieces in order, then the end of the stream; takes every write.
class InMemoryTransport final : public Transport {
public:
    explicit InMemoryTransport(std::vector<fuzz::StreamPiece> pieces) : pieces_(std::move(pieces)) {}
    bool open(const std::string&, std::uint16_t) override { return !interrupted_; }
    std::ptrdiff_t read(std::span<std::uint8_t> into) override {
        std::lock_guard guard(mutex_);
        if (interrupted_) return -1;
        while (piece_ < pieces_.size() && at_ >= pieces_[piece_].bytes.size()) ++piece_, at_ = 0;
        if (piece_ >= pieces_.size()) return 0;
        const auto& piece = pieces_[piece_];
        const std::size_t count = std::min({into.size(), piece.chunk, piece.bytes.size() - at_});
        std::copy_n(piece.bytes.begin() + static_cast<std::ptrdiff_t>(at_), count, into.begin());
        at_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    bool write(std::span<const std::uint8_t>) override { return !interrupted_; }
    void interrupt() override { interrupted_ = true; }

private:
    std::mutex mutex_;
    std::vector<fuzz::StreamPiece> pieces_;
    std::size_t piece_ = 0;
    std::size_t at_ = 0;
    std::atomic<bool> interrupted_{false};
};

fuzz::FuzzRoot* root = nullptr;
std::shared_ptr<fuzz::AnsweringScreen> screen;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::FuzzRoot fuzzRoot("connection");
    root = &fuzzRoot;
    platform::MainQueue::bindToCurrentThread();
    GlobalLogicHandler::install();
    screen = std::make_shared<fuzz::AnsweringScreen>();
    Notices::install(screen);
    LoginLoadingView::install(screen);
    TradeViews::install(screen);
    FriendStoreReset::install(screen);
    // TAVIX_FUZZ_CALLBACKS set: at the end, which screen callbacks the inputs reached.
    if (std::getenv("TAVIX_FUZZ_CALLBACKS")) std::atexit([] { screen->printReached(stderr); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TEA cipher(fuzz::handshakeTime);
    auto pieces = fuzz::connectionStream(std::span<const std::uint8_t>(data, size), cipher);
    if (pieces.empty()) return 0;

    GameController::reset();
    ObjectRegistry::reset();
    ConfigController::reset();
    FriendController::reset();
    ChatController::reset();
    GameController::setScreen(screen.get());
    GameController::setSocialScreen(screen.get());
    GameController::setUpgradeScreen(screen.get());
    GameController::setTransactionScreen(screen.get());

    MobileClient client([&pieces] { return std::make_unique<InMemoryTransport>(std::move(pieces)); });
    client.setHandshakeClock([] { return fuzz::handshakeTime; });
    auto& service = GlobalService::getInstance();
    service.setSession(&client);
    client.setHandler(&GlobalMessageHandler::getInstance());
    client.connectToHost("fuzz", 1);
    // Drains the companions until the stream has ended and every connection thread is done.
    if (!client.waitForThreads(std::chrono::seconds(60))) std::abort();
    platform::MainQueue::drain();
    client.setHandler(nullptr);
    service.setSession(nullptr);
    return 0;
}
