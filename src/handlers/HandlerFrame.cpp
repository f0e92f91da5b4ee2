/*
 * Carries work from the thread that reads messages to the main thread and gives the handlers their
 * common notices. A companion is wrapped on the calling thread, together with the arrival of its
 * message, and posted to the main queue. Notices go to the installed Notices object, and without
 * one nothing is shown. Alerts that need an answer carry a tag, which comes back through alertView
 * with the button pressed.
 */
#include "handlers/HandlerFrame.h"

#include "core/GameResources.h"
#include "handlers/LoginHandlers.h"
#include "handlers/Notices.h"
#include "net/MessageArrival.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UrlOpener.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <mutex>

namespace tavix {
namespace {

// The companion, with the arrival of the message it answers marked while it runs.
std::function<void()> marked(std::function<void()> companion) {
    // The arrival is taken here, on the calling thread; asked for inside the body, it would be
    // whatever is current when the companion runs.
    return [arrival = MessageArrival::current(), companion = std::move(companion)] {
        // Must be a named object: it lasts until the companion returns or throws, while a
        // temporary would end before the call.
        const MessageArrival::Scope scope(arrival);
        companion();
    };
}

}  // namespace

void HandlerFrame::handOver(std::function<void()> companion) { platform::MainQueue::post(marked(std::move(companion))); }

void HandlerFrame::handOverAndWait(std::function<void()> companion) {
    platform::MainQueue::postAndWait(marked(std::move(companion)));  // released at shutdown as well
}

// Both ids have to match; the same room with another board gives false.
bool HandlerFrame::isCurrentBoard(int roomId, int boardId) {
    return GameController::getRoomID() == roomId && GameController::getBoardID() == boardId;
}

bool HandlerFrame::isCurrentRoom(int roomId) { return GameController::getRoomID() == roomId; }

void HandlerFrame::toast(std::string_view text) {
    assert(platform::MainQueue::isMainThread());
    if (auto notices = Notices::installed()) notices->makeText(std::string(text), toastSeconds);
}

void HandlerFrame::toastKey(std::string_view key) { toast(GameResources::textOf(key)); }

void HandlerFrame::showAlertViewWithMessage(std::string_view text) {
    assert(platform::MainQueue::isMainThread());
    if (auto notices = Notices::installed())
        notices->showAlert({"", std::string(text), {GameResources::textOf("OK")}, 0, nullptr});
}

void HandlerFrame::showLinkAlert(std::string_view text, std::string link) {
    assert(platform::MainQueue::isMainThread());
    // There is a single slot for the link, filled even when no notice can be shown. Pressing OK
    // opens the link stored at that moment, so a later alert replaces an earlier one's link.
    GameController::setUrlToGo(std::move(link));
    auto notices = Notices::installed();
    if (!notices) return;
    // The order matters: CANCEL is button 0 and OK is button 1, the index alertView tests for.
    const std::vector<std::string> buttons{GameResources::textOf("CANCEL"), GameResources::textOf("OK")};
    notices->showAlert({"", std::string(text), buttons, 10, [](int button) { alertView(10, button); }});
}

void HandlerFrame::gotoUrlByServerMessage() {
    if (const auto url = GameController::getUrlToGo()) platform::UrlOpener::open(*url);
}

void HandlerFrame::showDialog(std::string_view text) {
    assert(platform::MainQueue::isMainThread());
    platform::consoleDebug("onDisconnect");  // the text itself comes from the server and is not logged
    // The end of the session's notice: nothing said before it stays over it.
    if (auto notices = Notices::installed())
        notices->showAlert(
            {"", std::string(text), {GameResources::textOf("OK")}, 11, [](int button) { alertView(11, button); }, false, true});
    platform::consoleDebug("done show dialog");
}

// Tag 11 acts on whichever button is reported, since that alert has only OK. Tag 10 acts on button
// 1 alone; button 0 does nothing more. The alerts with tags 0 and 12 pass no callback and do not
// come here.
void HandlerFrame::alertView(int tag, int buttonIndex) {
    if (tag == 11)
        LoginHandlers::onDisconnectAlertButton();
    else if (tag == 10 && buttonIndex == 1)
        gotoUrlByServerMessage();
}

// Tells whether the text contains the part. An absent text or an empty part gives false, although
// a plain search would find an empty part at the start. "Login FAILED" contains "failed" only when
// case is ignored.
bool HandlerFrame::string(const std::optional<std::string>& text, std::string_view part, bool ignoringCase) {
    if (!text || part.empty()) return false;
    if (!ignoringCase) return text->find(part) != std::string::npos;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which bytes above 127 can become. Letters are compared byte by byte.
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text->begin(), text->end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text->end();
}

// The part of this class's interface that only the tests use.

void HandlerFrame::showAlertViewWithTextField(std::string_view text) {
    assert(platform::MainQueue::isMainThread());
    if (auto notices = Notices::installed())
        notices->showAlert({std::string(text), "", {GameResources::textOf("CANCEL"), GameResources::textOf("OK")}, 12, nullptr, true});
}

// The rest of this class's interface, which the game does not use.

namespace {

// The flag is atomic and needs no lock; the list is read and changed only under the mutex.
struct FrameValues {
    std::atomic<bool> isTryGetIPFromWap{false};
    std::mutex mutex;  // guards the list
    std::vector<std::shared_ptr<IGameMessageHandler>> gameMessageHandlers;
};

FrameValues& frameValues() {
    static FrameValues* values = new FrameValues();  // lives until the program ends
    return *values;
}

}  // namespace

void HandlerFrame::notYetHandled(const char* handler) {
    platform::consoleDebug(std::string(handler) + ": no handler yet");
}

bool HandlerFrame::getIsTryGetIPFromWap() { return frameValues().isTryGetIPFromWap; }
void HandlerFrame::setIsTryGetIPFromWap(bool value) { frameValues().isTryGetIPFromWap = value; }

// Returns a copy made under the lock, so the caller can walk it without holding the mutex but does
// not see handlers added later.
std::vector<std::shared_ptr<IGameMessageHandler>> HandlerFrame::getGameMessageHandlers() {
    std::lock_guard lock(frameValues().mutex);
    return frameValues().gameMessageHandlers;
}

void HandlerFrame::addGameMessageHandler(std::shared_ptr<IGameMessageHandler> handler) {
    auto& values = frameValues();
    std::lock_guard lock(values.mutex);
    // Compares pointers, so adding the same object twice keeps one entry. Search and insertion
    // share one lock, so two threads cannot both add it.
    if (std::find(values.gameMessageHandlers.begin(), values.gameMessageHandlers.end(), handler) ==
        values.gameMessageHandlers.end())
        values.gameMessageHandlers.push_back(std::move(handler));
}

void HandlerFrame::onInGame(std::int8_t subCommand) {
    platform::consoleDebug("onInGame Subcmd: " + std::to_string(subCommand));
}

}  // namespace tavix
