/*
 * Holds the connection, the server address and the connect listeners in one process-wide object,
 * and gives requests their way out. The host name and port must be set before connect, which
 * installs the receive dispatcher and then opens the connection. sendRequest logs a request,
 * starts a wait if its command expects a login answer, and queues it on the session. The instance
 * mutex guards address and listeners, while the class-wide values have a mutex and atomics of
 * their own.
 */
#include "net/GlobalService.h"

#include "core/GameController.h"
#include "net/GlobalMessageHandler.h"
#include "net/LoginRoad.h"
#include "net/MessagesInFlight.h"
#include "net/MobileClient.h"
#include "core/resources/ResourceServer.h"
#include "platform/foundation/BundleInfo.h"
#include "platform/foundation/Log.h"

#include <optional>

namespace tavix {

GlobalService::GlobalService() : session_(&MobileClient::getInstance()) {}

GlobalService& GlobalService::getInstance() {
    // Never deleted, so a listener destroyed while the program exits can still call forget on it.
    static GlobalService* instance = new GlobalService();  // lives until the program ends
    return *instance;
}

namespace {

// State behind the static members; the two atomics are read and written without the mutex.
struct ClassValues {
    std::atomic<std::int8_t> clientType{1};
    std::atomic<std::int32_t> provider{0};
    std::mutex mutex;  // guards the two below
    GlobalService::ConnectOKAction connectOKAction;
    std::optional<std::string> linkGetHost;
};

ClassValues& classValues() {
    static ClassValues* values = new ClassValues();  // lives until the program ends
    return *values;
}

}  // namespace

std::int8_t GlobalService::CLIENT_TYPE() { return classValues().clientType; }

std::int32_t GlobalService::PROVIDER() {
    classValues().provider = static_cast<std::int32_t>(platform::BundleInfo::intValue("APP_PROVIDER"));
    return classValues().provider;
}

// Returns a copy, so the caller runs the action with the lock released and the action may itself
// replace the stored one.
GlobalService::ConnectOKAction GlobalService::connectOKAction() {
    std::lock_guard guard(classValues().mutex);
    return classValues().connectOKAction;
}

bool GlobalService::isConnected() { return getInstance().session().isConnected(); }

void GlobalService::setHostName(const std::string& name) {
    std::lock_guard guard(mutex_);
    if (name != hostName_) hostName_ = name;
}

std::string GlobalService::hostName() const {
    std::lock_guard guard(mutex_);
    return hostName_;
}

void GlobalService::setHostPort(std::int32_t port) {
    std::lock_guard guard(mutex_);
    hostPort_ = port;
}

std::int32_t GlobalService::hostPort() const {
    std::lock_guard guard(mutex_);
    return hostPort_;
}

// The handler goes in first so that the outcome of the attempt has a receiver. Host and port are
// read under separate locks: set both before calling, since a change between the two reads would
// pair an old value with a new one.
void GlobalService::connect() {
    session().setHandler(&GlobalMessageHandler::getInstance());
    session().connectToHost(hostName(), static_cast<std::uint16_t>(hostPort()));
}

void GlobalService::setConnectOKListener(ConnectOKListener* listener) {
    std::lock_guard guard(mutex_);
    connectOKListioner_ = listener;
}

// The lock covers the pointer, not the object behind it, so use the result on the main thread,
// where listeners are destroyed.
ConnectOKListener* GlobalService::getConnectOKListener() const {
    std::lock_guard guard(mutex_);
    return connectOKListioner_;
}

void GlobalService::setConnectFailListener(ConnectFailListener* listener) {
    std::lock_guard guard(mutex_);
    connectFailListioner_ = listener;
}

ConnectFailListener* GlobalService::getConnectFailListener() const {
    std::lock_guard guard(mutex_);
    return connectFailListioner_;
}

// Clears the slot only while it still holds this listener: if B has replaced A, destroying A
// leaves B registered.
void GlobalService::forget(const ConnectOKListener* listener) {
    std::lock_guard guard(mutex_);
    if (connectOKListioner_ == listener) connectOKListioner_ = nullptr;
}

void GlobalService::forget(const ConnectFailListener* listener) {
    std::lock_guard guard(mutex_);
    if (connectFailListioner_ == listener) connectFailListioner_ = nullptr;
}

// The derived part is already gone here, which is harmless because forget only compares the
// address and calls nothing on the listener.
ConnectOKListener::~ConnectOKListener() { GlobalService::getInstance().forget(this); }
ConnectFailListener::~ConnectFailListener() { GlobalService::getInstance().forget(this); }

void sendRequest(std::string_view logName, Message message) {
    // In flight from before its line is written until it is queued: an input script that reads
    // the line goes on only once the request is on its way (its line keeps its place before the
    // answer's).
    const MessagesInFlight::Scope inFlight;
    // An empty name sends the request without a log line.
    if (!logName.empty()) GameController::writeCLog(logName);
    auto& session = GlobalService::getInstance().session();
    // The wait starts before the message is queued, so even an immediate answer finds it. The
    // command must also be read before the message is moved away below.
    if (login_road::awaitsAnswer(message.commandId())) session.awaitAnswer();
    session.sendMessage(std::move(message));
}

// Hands the same refusal back after logging it, so a caller can log and return in one statement. A
// null reason is printed as "?".
Sent refuse(std::string_view logName, Sent refusal) {
    platform::consoleWarning(std::string(logName) + " refused: " + (refusal.reason() ? refusal.reason() : "?"));
    return refusal;
}

// The part of this class's interface that only the tests use.

void GlobalService::setCLIENT_TYPE(std::int8_t type) { classValues().clientType = type; }

void GlobalService::setPROVIDER(std::int32_t provider) { classValues().provider = provider; }

void GlobalService::setConnectOKAction(ConnectOKAction action) {
    std::lock_guard guard(classValues().mutex);
    classValues().connectOKAction = std::move(action);
}

// Null selects the real connection, so session() has an object to dereference. The replaced
// session is not deleted.
void GlobalService::setSession(IMobileClient* session) {
    session_.store(session != nullptr ? session : &MobileClient::getInstance());
}

// The rest of this class's interface, which the game does not use.

void GlobalService::messageComposeViewController(platform::SmsComposer::Result result) {
    switch (result) {
        case platform::SmsComposer::Result::Cancelled: platform::consoleDebug("Cancelled"); break;
        case platform::SmsComposer::Result::Sent: platform::consoleDebug("Sent"); break;
        case platform::SmsComposer::Result::Failed: platform::consoleDebug("Unknown Error"); break;
    }
}

std::string GlobalService::linkGetHost() {
    auto& values = classValues();
    std::lock_guard guard(values.mutex);
    // Built on first use and then kept, so a later change of the server choice does not alter it.
    // Presence is tested, not content: a link set beforehand stays, even an empty one.
    if (!values.linkGetHost)
        values.linkGetHost = ResourceServer::resourceHost(GameController::isServerVietNam()) + "/servers";
    return *values.linkGetHost;
}

void GlobalService::setLinkGetHost(std::string link) {
    std::lock_guard guard(classValues().mutex);
    classValues().linkGetHost = std::move(link);
}

}  // namespace tavix
