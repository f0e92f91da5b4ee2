/*
 * Loads the price file once on a worker thread and holds callbacks until it is in. getInstance
 * starts the fetch, the worker downloads and parses without touching the controller, and
 * loadPaymentData then stores the result and runs the callbacks. A failed download or parse ends
 * there too, with an empty PriceFile.
 */
#include "market/PaymentController.h"

#include "core/GameController.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OffMain.h"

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

void PaymentController::fetch() {
    if (loaded_ || fetching_) return;
    const auto base = GameController::getServerUrl();
    if (!base || base->empty()) {
        loadPaymentData({});  // no resource host known: nothing to offer from the file
        return;
    }
    fetching_ = true;
    const std::string link = *base + kFileName;
    // The controller's life owns the answer: one reset meanwhile (tests) never hears of it.
    platform::OffMain::run(
        "The payment prices", platform::LifeGuard(life_),
        [link] {
            // The worker captures just a copy of the link, so it needs nothing from a controller
            // that may be reset while the download runs.
            const auto response = platform::Http::get(link, kTimeoutSeconds, platform::CachePolicy::Default, kMaxBytes);
            if (response.status < 200 || response.status >= 300) {
                platform::consoleWarning("The payment prices could not be fetched");
                return PriceFile{};
            }
            const auto document = platform::Json::parse(response.body);
            return document ? PaymentController::parsePaymentData(*document) : PriceFile{};
        },
        [this](PriceFile prices) { loadPaymentData(std::move(prices)); });
}

void PaymentController::loadPaymentData(PriceFile prices) {
    static_cast<PriceFile&>(*this) = std::move(prices);
    loaded_ = true;
    fetching_ = false;
    // The list is moved out before the callbacks run and loaded_ is already true, so a callback
    // that calls whenLoaded again runs at once instead of growing the vector being walked.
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

// The part of this class's interface that only the tests use.

void PaymentController::reset() { instance().reset(); }

}  // namespace tavix::market
