#include "net/GlobalMessageHandler.h"

#include "core/GameController.h"
#include "net/ExceptionName.h"
#include "net/GlobalService.h"
#include "net/LogicHandler.h"
#include "net/LoginRoad.h"
#include "net/Message.h"
#include "net/MessagesInFlight.h"
#include "platform/foundation/Log.h"

#include <array>
#include <iterator>
#include <string>

namespace tavix {
namespace {

using platform::consoleDebug;
using platform::consoleWarning;

// The table indexed by command byte, and by sub-command byte for the seven families.
struct Lookup {
    static constexpr std::int8_t families[] = {19, 46, 99, 104, 111, 121, 126};

    std::array<const CommandRoute*, 256> standAlone{};
    std::array<std::array<const CommandRoute*, 256>, std::size(families)> bySub{};

    static std::size_t family(std::int8_t command) {
        std::size_t i = 0;
        while (i < std::size(families) && families[i] != command) ++i;
        return i;
    }

    const CommandRoute* find(std::int8_t command, std::int8_t sub) const {
        return bySub[family(command)][static_cast<std::uint8_t>(sub)];
    }

    Lookup() {
        for (const auto& route : commandTable()) {
            if (route.subCommand == noSubCommand)
                standAlone[static_cast<std::uint8_t>(route.command)] = &route;
            else
                bySub[family(route.command)][static_cast<std::uint8_t>(route.subCommand)] = &route;
        }
    }
};

const Lookup& lookup() {
    static const Lookup table;
    return table;
}

const char* undefinedSubCommandLine(std::int8_t command) {
    switch (command) {
        case 19: return "Undefined inbox Message ";
        case 46: return "Undefined shop Message ";
        case 104: return "Undefined OnInGame Message ";
        case 121: return "Undefined friend Message ";
        default: return nullptr;  // 99, 111 and 126 stay silent
    }
}

}  // namespace

GlobalMessageHandler& GlobalMessageHandler::getInstance() {
    static GlobalMessageHandler* instance = new GlobalMessageHandler();  // lives until the program ends
    return *instance;
}

void GlobalMessageHandler::onConnectionOK() { GlobalService::getInstance().sendClientInformation(); }

void GlobalMessageHandler::onConnectionFail() {
    Message none;
    if (auto* logic = logic_.load()) logic->handle(HandlerId::onConnectFail, none);
}

void GlobalMessageHandler::onDisconnected() {
    consoleDebug("SC_DISCONNECT");
    GameController::writeCLog("SC_DISCONNECT");  // the client log tells of the lost connection too
    Message none;
    if (auto* logic = logic_.load()) logic->handle(HandlerId::onDisconnect, none);
}

void GlobalMessageHandler::onMessage(Message& message) {
    const std::int8_t command = message.commandId();
    const auto c = static_cast<std::uint8_t>(command);
    if (hasSubCommand(command)) {
        const std::int8_t sub = message.readByte();  // an empty body gives 0
        if (const auto* route = lookup().find(command, sub)) {
            dispatch(*route, message);
        } else if (const char* line = undefinedSubCommandLine(command)) {
            consoleDebug(line + std::to_string(sub));
        }
        return;
    }
    if (const auto* route = lookup().standAlone[c]) {
        dispatch(*route, message);
        return;
    }
    if (const auto fallback = gameMessageHandler()) fallback->onMessage(message);
    consoleDebug("Undefined system Message " + std::to_string(command));
}

std::shared_ptr<IGameMessageHandler> GlobalMessageHandler::gameMessageHandler() const {
    std::lock_guard lock(mutex_);
    return gameMessageHandler_;
}

void GlobalMessageHandler::dispatch(const CommandRoute& route, Message& message) {
    // In flight from before its line is written until the handler returned: an input script
    // that reads the line waits until the companion it handed over has run.
    const MessagesInFlight::Scope inFlight;
    GameController::writeCLog(route.clientLogLine);
    if (route.consoleLine != nullptr) consoleDebug(route.consoleLine);
    auto* logic = logic_.load();
    if (!route.handler || logic == nullptr) return;
    const auto call = [&] {
        if (route.command == -36) {  // the answer to the client information: 1 accepts
            Message none;
            logic->handle(message.readByte() == 1 ? HandlerId::onSetClientInfoOK : HandlerId::onConnectFail, none);
        } else if (route.command == 3) {  // login accepted: the player record first
            logic->handle(HandlerId::saveUserInfoWithMessage, message);
            Message none;
            logic->handle(HandlerId::onLoginSuccess, none);
        } else {
            logic->handle(*route.handler, message);
        }
    };
    // A message handled whole is the server's word: nothing sent before it is owed any more,
    // and an answer the login road waits for ends its wait. One cut short counts for neither,
    // so the waits run out.
    const auto road = login_road::answerOf(route.command);
    auto& session = GlobalService::getInstance().session();
    const std::uint64_t wait = road == login_road::Answer::none ? 0 : session.answerAwaited();
    if (!route.guarded) {
        call();  // a failure passes up to the reader, which logs it and reads the next frame
    } else {
        try {
            call();
        } catch (const std::exception& failure) {
            consoleWarning("Exception " + exceptionName(failure));
            return;
        }
    }
    session.messageHandled();
    if (road == login_road::Answer::none) return;
    session.answerArrived(wait);
    if (road == login_road::Answer::endsAndAwaitsNext) {
        session.loginAccepted();
        session.awaitAnswer();
    }
}

// The part of this class's interface that only the tests use.

void GlobalMessageHandler::setGameMessageHandler(std::shared_ptr<IGameMessageHandler> handler) {
    std::lock_guard lock(mutex_);
    gameMessageHandler_ = std::move(handler);
}

// The rest of this class's interface, which the game does not use.

void GlobalMessageHandler::doShowAlertViewWithMessage(std::string_view text) { consoleDebug(text); }

}  // namespace tavix
