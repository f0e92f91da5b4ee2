// Sign-in, character and system requests of GlobalService.

#include "net/requests/SessionRequests.h"

#include "core/SettingsKeys.h"
#include "net/requests/RequestBodies.h"
#include "platform/foundation/Settings.h"

#include <mutex>
#include <optional>

namespace tavix {
namespace {

namespace keys = settings_keys;

// The password of the latest login request, until the login answer reads it.
struct PendingLogin {
    // Held by loginPassword, forgetLoginPassword and loginWithUsername around each access to the
    // password, so one thread can read it while another starts a login.
    std::mutex mutex;
    std::string password;
};

// Built on the first call and shared by the three methods that use it; the language makes that
// first construction safe even when two threads arrive together.
PendingLogin& pendingLogin() {
    static PendingLogin instance;
    return instance;
}

// A request without fields: the command, and the sub-command when it has one.
void sendBare(std::string_view logName, std::int8_t command, std::optional<std::int8_t> sub = std::nullopt) {
    Message message(command);
    // The sub-command has to be the first byte of the body. With nullopt nothing is written and
    // the message carries its command alone, as for logout; getGameConfig passes 1 and so sends
    // command 111 followed by that byte.
    if (sub) message.writeByte(*sub);
    sendRequest(logName, std::move(message));
}

}  // namespace

// Returns a copy made under the lock, so a later login or forgetLoginPassword does not change what
// the caller holds. The result is empty before the first login and after forgetLoginPassword.
std::string SessionRequests::loginPassword() {
    auto& pending = pendingLogin();
    std::lock_guard guard(pending.mutex);
    return pending.password;
}

void SessionRequests::forgetLoginPassword() {
    auto& pending = pendingLogin();
    std::lock_guard guard(pending.mutex);
    pending.password.clear();
}

void SessionRequests::loginWithUsername(std::string_view username, std::string_view password,
                                        std::string_view version) {
    // Saved before anything is sent, so the name stays in the settings even if the server turns
    // the login down.
    platform::Settings::setString(keys::TAVIX_LOGIN_USERNAME, username);
    platform::Settings::synchronize();
    {
        // The password is stored before the request is queued, so an answer handled on another
        // thread already finds it. The inner block frees the lock before the message is built and
        // sent. A second login overwrites the first one's password.
        auto& pending = pendingLogin();
        std::lock_guard guard(pending.mutex);
        pending.password.assign(password);
    }
    Message message(1);
    message.writeUTF(username);
    message.writeUTF(password);
    message.writeUTF(version);
    sendRequest("CS_LOGIN", std::move(message));
}

// Unlike loginWithUsername, this leaves the pending password alone: loginPassword still returns
// the one from the latest login request.
void SessionRequests::requestRegisterWithUsername(std::string_view username, std::string_view password,
                                                  std::string_view myFriend) {
    // Nothing reads a registration's password back, so it is kept nowhere.
    platform::Settings::setString(keys::UNAME, username);
    platform::Settings::synchronize();
    Message message(102);
    message.writeUTF(username);
    message.writeUTF(password);
    message.writeUTF(myFriend);
    sendRequest("CS_REGISTER_INFO", std::move(message));
}

void SessionRequests::logout() { sendBare("CS_LOGOUT", 2); }

void SessionRequests::setLanguageForApp(std::string_view language) {
    Message message(16);
    message.writeUTF(language);
    sendRequest("CS_SET_LANGUAGE_INFO", std::move(message));
}

void SessionRequests::createCharacterWithName(std::string_view name, std::int8_t gender) {
    Message message(21);
    message.writeUTF(name);
    message.writeByte(gender);
    sendRequest("CS_SYS_CREATE_CHARACTER", std::move(message));
}

void SessionRequests::setGameType(std::int32_t type) {
    Message message(61);
    message.writeInt(type);
    sendRequest("CS_GAME_TYPE", std::move(message));
}

void SessionRequests::doChoseMagicElement(std::int8_t element) {
    // The element goes through the int builder, so a value such as 103 travels as an int field,
    // not as a single byte like the gender above.
    sendRequest("CS_SYS_SUB_CHOSE_MAGIC_ELEMENT", request_bodies::subRequestWithInt(111, 0, element));
}

void SessionRequests::getGameConfig() { sendBare("CS_GAME_CONFIG", 111, 1); }

// Puts the same message on the wire as requestChannelList, command 6 with no fields; only the log
// name differs.
void SessionRequests::getLobbyList() { sendBare("CS_SYS_LOBBY_LIST", 6); }

// The current password goes first, then the new one. The pending login password is not updated, so
// loginPassword keeps returning what was last used to log in.
void SessionRequests::changePassWithPass(std::string_view pass, std::string_view newPass) {
    Message message(100);
    message.writeUTF(pass);
    message.writeUTF(newPass);
    sendRequest("CS_SYS_CHANGE_PASS", std::move(message));
}

void SessionRequests::doSendTutorialStatus(std::int8_t status) {
    Message message(99);
    // This fixed 2 is the sub-command and must come before the status byte.
    message.writeByte(2);
    message.writeByte(status);
    sendRequest("CS_SYS_TUTORIAL", std::move(message));
}

// The part of this class's interface that only the tests use.

void SessionRequests::requestChannelList() { sendBare("CS_REQUEST_ROOMLIST", 6); }
void SessionRequests::requestUserData() { sendBare("CS_USER_DATA", 40, 1); }

void SessionRequests::requestInfoOfWithIDDB(std::int32_t playerId) {
    Message message(34);
    message.writeInt(playerId);
    sendRequest("CS_REQUEST_DETAIL", std::move(message));
}

void SessionRequests::requestChargeMoneyInfo() { sendBare("CS_REQUEST_CHARGE_MONEY_INFO", 44); }

void SessionRequests::getSMSInfoWithKey(std::int32_t key) {
    Message message(73);
    // Only the low byte survives: 300 goes out as 44, and 200 becomes -56, which has the same
    // eight bits. Keys that differ by a multiple of 256 give the same request.
    message.writeByte(static_cast<std::int8_t>(key & 0xFF));
    sendRequest("CS_GET_SMS_SYNTAX", std::move(message));
}

void SessionRequests::getImageWithType(std::int8_t type, std::string_view itemId) {
    Message message(96);
    message.writeByte(17);
    message.writeByte(type);
    message.writeUTF(itemId);
    sendRequest("CS_SYS_GET_IMAGE", std::move(message));
}

void SessionRequests::sendFeedBackWithSubject(std::string_view subject, std::string_view text) {
    Message message(91);
    message.writeUTF(subject);
    message.writeUTF(text);
    sendRequest("CS_FEEDBACK", std::move(message));
}

}  // namespace tavix
