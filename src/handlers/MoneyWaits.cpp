#include "handlers/MoneyWaits.h"

#include "net/AnswerWait.h"

#include <array>
#include <memory>
#include <utility>

namespace tavix {
namespace {

constexpr std::size_t kActions = static_cast<std::size_t>(MoneyAction::giftExchange) + 1;

struct Pending {
    bool waiting = false;
    AnswerWait wait;
    std::function<void()> ended;
};

std::array<Pending, kActions>& pending() {
    static auto* waits = new std::array<Pending, kActions>;  // never destroyed: no wait ends at exit
    return *waits;
}

Pending& of(MoneyAction action) { return pending()[static_cast<std::size_t>(action)]; }

}  // namespace

bool MoneyWaits::send(MoneyAction action, const std::function<void()>& request, std::function<void()> ended) {
    Pending& entry = of(action);
    if (entry.waiting) return false;
    entry.waiting = true;
    entry.ended = std::move(ended);
    entry.wait.begin();
    request();
    return true;
}

bool MoneyWaits::waiting(MoneyAction action) { return of(action).waiting; }

void MoneyWaits::end(MoneyAction action) {
    Pending& entry = of(action);
    if (!entry.waiting) return;
    entry.waiting = false;
    entry.wait.end();
    if (auto ended = std::exchange(entry.ended, nullptr)) ended();
}

void MoneyWaits::serverError() { end(MoneyAction::exchange); }

void MoneyWaits::endAll() {
    for (std::size_t action = 0; action < kActions; ++action) end(static_cast<MoneyAction>(action));
}

}  // namespace tavix
