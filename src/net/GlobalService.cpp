#include "net/GlobalService.h"

#include "core/GameController.h"
#include "net/GlobalMessageHandler.h"
#include "net/LoginRoad.h"
#include "net/MessagesInFlight.h"
#include "net/MobileClient.h"
#include "platform/foundation/BundleInfo.h"

namespace tavix {

GlobalService::GlobalService() : session_(&MobileClient::getInstance()) {}

GlobalService& GlobalService::getInstance() {
    static GlobalService* instance = new GlobalService();  // lives until the program ends
    return *instance;
}

std::int32_t GlobalService::PROVIDER() {
    return static_cast<std::int32_t>(platform::BundleInfo::intValue("APP_PROVIDER"));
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

void GlobalService::connect() {
    session().setHandler(&GlobalMessageHandler::getInstance());
    session().connectToHost(hostName(), static_cast<std::uint16_t>(hostPort()));
}

void GlobalService::setSession(IMobileClient* session) {
    session_.store(session != nullptr ? session : &MobileClient::getInstance());
}

void GlobalService::setConnectOKListener(ConnectOKListener* listener) {
    std::lock_guard guard(mutex_);
    connectOKListener_ = listener;
}

ConnectOKListener* GlobalService::getConnectOKListener() const {
    std::lock_guard guard(mutex_);
    return connectOKListener_;
}

void GlobalService::setConnectFailListener(ConnectFailListener* listener) {
    std::lock_guard guard(mutex_);
    connectFailListener_ = listener;
}

ConnectFailListener* GlobalService::getConnectFailListener() const {
    std::lock_guard guard(mutex_);
    return connectFailListener_;
}

void GlobalService::tellConnectOK() {
    ConnectOKListener* listener = nullptr;
    {
        std::lock_guard guard(mutex_);
        std::swap(listener, connectOKListener_);
    }
    if (listener != nullptr) listener->onConnectOK();
}

void GlobalService::tellConnectFail() {
    GameController::writeCLog("CONNECT FAIL");  // the game server could not be reached, or stopped answering
    ConnectFailListener* listener = nullptr;
    {
        std::lock_guard guard(mutex_);
        std::swap(listener, connectFailListener_);
    }
    if (listener != nullptr) listener->onConnectFail();
}

void GlobalService::forget(const ConnectOKListener* listener) {
    std::lock_guard guard(mutex_);
    if (connectOKListener_ == listener) connectOKListener_ = nullptr;
}

void GlobalService::forget(const ConnectFailListener* listener) {
    std::lock_guard guard(mutex_);
    if (connectFailListener_ == listener) connectFailListener_ = nullptr;
}

ConnectOKListener::~ConnectOKListener() { GlobalService::getInstance().forget(this); }
ConnectFailListener::~ConnectFailListener() { GlobalService::getInstance().forget(this); }

void sendRequest(std::string_view logName, Message message) {
    // In flight from before its line is written until it is queued: an input script that reads
    // the line goes on only once the request is on its way (its line keeps its place before the
    // answer's).
    const MessagesInFlight::Scope inFlight;
    if (!logName.empty()) GameController::writeCLog(logName);
    auto& session = GlobalService::getInstance().session();
    if (login_road::awaitsAnswer(message.commandId())) session.awaitAnswer();
    session.sendMessage(std::move(message));
}

}  // namespace tavix
