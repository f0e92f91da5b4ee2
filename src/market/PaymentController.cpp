#include "market/PaymentController.h"

#include "core/GameController.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"

#include <thread>

namespace tavix::market {
namespace {

std::unique_ptr<PaymentController>& instance() {
    static std::unique_ptr<PaymentController> controller;
    return controller;
}

}  // namespace

PaymentController& PaymentController::getInstance() {
    auto& controller = instance();
    if (!controller) {
        controller = std::make_unique<PaymentController>();
        controller->fetch();
    }
    return *controller;
}

void PaymentController::reset() { instance().reset(); }

void PaymentController::fetch() {
    if (loaded_ || fetching_) return;
    const auto base = GameController::getServerUrl();
    if (!base || base->empty()) {
        loadPaymentData({});  // no resource host known: nothing to offer from the file
        return;
    }
    fetching_ = true;
    const std::string link = *base + kFileName;
    std::weak_ptr<char> life = life_;
    std::thread([link, life] {
        const auto response = platform::Http::get(link, kTimeoutSeconds, platform::CachePolicy::Default, kMaxBytes);
        PriceFile prices;
        if (response.status >= 200 && response.status < 300) {
            if (const auto document = platform::Json::parse(response.body)) prices = PaymentController::parsePaymentData(*document);
        } else {
            platform::consoleWarning("The payment prices could not be fetched");
        }
        platform::MainQueue::post([life, prices = std::move(prices)]() mutable {
            if (life.expired() || !instance()) return;  // reset meanwhile (tests)
            instance()->loadPaymentData(std::move(prices));
        });
    }).detach();
}

void PaymentController::loadPaymentData(PriceFile prices) {
    static_cast<PriceFile&>(*this) = std::move(prices);
    loaded_ = true;
    fetching_ = false;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& done : waiting) done();
}

void PaymentController::whenLoaded(std::function<void()> done) {
    if (loaded_) {
        done();
        return;
    }
    waiting_.push_back(std::move(done));
}

}  // namespace tavix::market
