/*
 * Keeps the player's session and dialog state in one static State and offers small helpers for
 * version checks, alerts and hotline calls. The templates readValue() and writeValue() take a
 * pointer to a State field and copy that field out or in under the state's mutex. The constructor
 * fills this shared State with starting values when getInstance() first runs. Version questions
 * end in compareNumerically(), which orders digit runs by value.
 */
#include "core/UIControllerState.h"

#include "core/CoreServices.h"
#include "core/UIDeviceHardware.h"
#include "core/model/Player.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UrlOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>

namespace tavix {

UIController::State& UIController::playerState() {
    static State instance;
    return instance;
}

std::shared_ptr<Player> UIController::myInfo() {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    // The pointer is copied under the lock, so the caller's Player lives on even if the state is
    // given another one meanwhile.
    return s.myInfo;
}

void UIController::setSessionKey(std::optional<std::string> key) {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    s.sessionKey = std::move(key);
}

namespace {

// Compares digit runs as numbers and everything else character by character: below 0 when
// `a` comes first.
int compareNumerically(std::string_view a, std::string_view b) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs are compared as whole numbers: "10.0" against "9.3" sets 10 over 9, where
        // plain text order would put "1" before "9".
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::size_t startA = i, startB = j;
            while (i < a.size() && isDigit(a[i])) ++i;
            while (j < b.size() && isDigit(b[j])) ++j;
            // Leading zeros are dropped below but one digit is kept, so "4.01" equals "4.1" and
            // "00" equals "0".
            std::string_view runA = a.substr(startA, i - startA), runB = b.substr(startB, j - startB);
            while (runA.size() > 1 && runA.front() == '0') runA.remove_prefix(1);
            while (runB.size() > 1 && runB.front() == '0') runB.remove_prefix(1);
            // Without leading zeros a longer run is the larger number, and equal lengths compare
            // as text; with no conversion to an integer, a long run cannot overflow.
            if (runA.size() != runB.size()) return runA.size() < runB.size() ? -1 : 1;
            if (const int order = runA.compare(runB); order != 0) return order;
            continue;
        }
        // Unsigned comparison orders bytes above 127 after ASCII, whether or not char is signed.
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // When one text is the start of the other, the longer one comes later: "4" is below "4.0".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

// The part of this class's interface that only the tests use.

std::optional<std::string> UIController::sessionKey() {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    return s.sessionKey;
}

std::int8_t UIController::providerId() { return readValue(&State::providerId); }
// Only the low eight bits are kept, and they are read back as signed: 200 is stored as -56.
void UIController::setProviderId(int id) { writeValue(&State::providerId, static_cast<std::int8_t>(id & 0xFF)); }

void UIController::reset() {
    auto& s = playerState();
    // One lock covers the whole clearing, so a reader that takes the lock sees the state before it
    // or after it, not a mixture. myInfo is null afterwards; the constructor runs only once and
    // does not refill it.
    std::lock_guard lock(s.mutex);
    s.myInfo.reset();
    s.sessionKey.reset();
    s.gameType = -1;
    s.gameTitle.reset();
    s.serverInfo.reset();
    s.listMessage.clear();
    s.okValue = 0;
    s.btnAlertMessage.reset();
    s.rung = false;
    s.inviting = false;
    s.kindOfDialog = 0;
    s.providerId = 0;
}

template <class T>
T UIController::readValue(T State::*field) {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    return s.*field;
}

template <class T, class U>
void UIController::writeValue(T State::*field, U&& value) {
    auto& s = playerState();
    std::lock_guard lock(s.mutex);
    s.*field = std::forward<U>(value);
}

bool UIController::isVersionAtLeast(std::string_view version, std::string_view minimum) {
    return compareNumerically(version, minimum) >= 0;
}

// The rest of this class's interface, which the game does not use.

void UIController::setListMessage(std::vector<std::string> messages) { playerState().listMessage = std::move(messages); }

void UIController::closeDialog() {
    for (const auto& alert : platform::ui::Window::shared().alerts())
        if (alert->isVisible()) alert->dismissWithClickedButtonIndex(0, true);
}

bool UIController::callHotline(std::string_view number) {
    if (platform::UrlOpener::open("telprompt:" + std::string(number))) return true;
    // No call: the game server at least is reached.
    const auto requests = CoreServices::serverRequests();
    // With a connection already up, the connected step runs directly; otherwise a connection is
    // started. The result stays false either way, since it tells only whether the call was opened.
    if (requests && requests->isConnected())
        onConnectOK();
    else if (requests)
        requests->connect();
    return false;
}

bool UIController::callHotlineFromServer(std::string_view number) {
    platform::consoleDebug("callHotlineFromServer " + std::string(number));
    return platform::UrlOpener::open("telprompt:" + std::string(number));
}

bool UIController::checkVersioniOS4() { return isVersionAtLeast(UIDeviceHardware::systemVersion(), "4.0"); }

bool UIController::checkVersioniOS5() { return isVersionAtLeast(UIDeviceHardware::systemVersion(), "5.0"); }

bool UIController::checkVersionToSendSMS() {
    std::string model = UIDeviceHardware::platform();
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(model.begin(), model.end(), model.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The whole lowercased name must match: "iPhone" passes, a name with anything after it does
    // not.
    return model == "iphone" && checkVersioniOS4();
}

UIController& UIController::getInstance() {
    static UIController instance{Instance{}};  // made once, under the initialisation's own lock
    return instance;
}

std::int8_t UIController::gameType() { return readValue(&State::gameType); }
void UIController::setGameType(std::int8_t type) { writeValue(&State::gameType, type); }
std::optional<std::string> UIController::gameTitle() { return readValue(&State::gameTitle); }
void UIController::setGameTitle(std::optional<std::string> title) { writeValue(&State::gameTitle, std::move(title)); }
std::optional<std::string> UIController::serverInfo() { return readValue(&State::serverInfo); }
void UIController::setServerInfo(std::optional<std::string> info) { writeValue(&State::serverInfo, std::move(info)); }
std::vector<std::string>& UIController::listMessage() { return playerState().listMessage; }
int UIController::okValue() { return readValue(&State::okValue); }
void UIController::setOkValue(int value) { writeValue(&State::okValue, value); }
std::any UIController::btnAlertMessage() { return readValue(&State::btnAlertMessage); }
void UIController::setBtnAlertMessage(std::any button) { writeValue(&State::btnAlertMessage, std::move(button)); }
bool UIController::rung() { return readValue(&State::rung); }
void UIController::setRung(bool on) { writeValue(&State::rung, on); }
bool UIController::inviting() { return readValue(&State::inviting); }
void UIController::setInviting(bool on) { writeValue(&State::inviting, on); }
int UIController::kindOfDialog() { return readValue(&State::kindOfDialog); }
void UIController::setKinkOfDialog(int kind) { writeValue(&State::kindOfDialog, kind); }

UIController::UIController(Instance) {
    // The values go to playerState()'s own static, so they can be written while the instance is
    // still being built. The title and server info start as "", whereas reset() leaves them
    // without a value.
    setMyInfo(std::make_shared<Player>());
    setGameTitle("");
    setServerInfo("");
    writeValue(&State::listMessage, std::vector<std::string>());
}

}  // namespace tavix
