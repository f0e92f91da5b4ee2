/*
 * Allows one running request per MoneyAction and runs the callbacks stored for it once it ends.
 * send() opens an entry, whenEnded() adds to it and end() closes it. The table has no lock, so
 * calls must stay on one thread.
 */
#include "handlers/MoneyWaits.h"

#include "core/GameResources.h"
#include "handlers/HandlerFrame.h"
#include "handlers/LoginLoadingView.h"
#include "net/AnswerWait.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavix {
namespace {

// Relies on giftExchange being the last action; one added after it would index past the array.
constexpr std::size_t kActions = static_cast<std::size_t>(MoneyAction::giftExchange) + 1;

struct Pending {
    bool waiting = false;
    AnswerWait wait;
    std::vector<std::function<void()>> ended;  // the sender's, then those of screens made meanwhile
};

std::array<Pending, kActions>& pending() {
    static auto* waits = new std::array<Pending, kActions>;  // never destroyed: no wait ends at exit
    return *waits;
}

Pending& of(MoneyAction action) { return pending()[static_cast<std::size_t>(action)]; }

// A refusal in words of the game: the text of its key, its number in place of "%d".
std::string refusalText(const Sent& refused) {
    std::string text = GameResources::textOf(refused.reason() ? refused.reason() : "");
    // Only the first "%d" is filled: "Need %d more" with 30 gives "Need 30 more".
    if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(refused.number()));
    return text;
}

}  // namespace

// When already waiting, returns false and drops ended unrun; when the request is refused, ended
// runs before false is returned.
bool MoneyWaits::send(MoneyAction action, const std::function<Sent()>& request, std::function<void()> ended) {
    Pending& entry = of(action);
    if (entry.waiting) return false;
    // Set before request() runs, so a nested send of the same action is turned down.
    entry.waiting = true;
    entry.ended.clear();
    if (ended) entry.ended.push_back(std::move(ended));
    entry.wait.begin();
    const Sent sent = request();
    if (sent.wentOut()) return true;
    // Refused before it went out: nothing to wait for.
    end(action);
    HandlerFrame::toast(refusalText(sent));
    return false;
}

bool MoneyWaits::waiting(MoneyAction action) { return of(action).waiting; }

bool MoneyWaits::whenEnded(MoneyAction action, std::function<void()> ended) {
    Pending& entry = of(action);
    if (!entry.waiting) return false;
    if (ended) entry.ended.push_back(std::move(ended));
    return true;
}

void MoneyWaits::busyWhileWaiting(MoneyAction action) {
    // Registered before the overlay shows; with no wait running, nothing would hide it again.
    const bool waits = whenEnded(action, [] {
        if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    });
    if (!waits) return;
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
}

void MoneyWaits::end(MoneyAction action) {
    Pending& entry = of(action);
    if (!entry.waiting) return;
    entry.waiting = false;
    entry.wait.end();
    // The list is emptied first, so a callback may send the same action again without disturbing
    // this loop.
    for (auto& ended : std::exchange(entry.ended, {}))
        if (ended) ended();
}

void MoneyWaits::serverError() { end(MoneyAction::exchange); }

void MoneyWaits::endAll() {
    for (std::size_t action = 0; action < kActions; ++action) end(static_cast<MoneyAction>(action));
}

}  // namespace tavix
