#pragma once
// The receive dispatcher: the connection's listener. Writes each message's name to the client
// log, decodes the command byte (and, for seven commands, the sub-command byte that opens the
// body) and runs its handler through the installed LogicHandler. Unknown commands are logged
// to the console and dropped. Nothing of a body is ever logged. A routed message counts as in
// flight (MessagesInFlight) from before its log line until its handler returned.

#include "net/CommandTable.h"
#include "net/IGameMessageHandler.h"
#include "net/IMessageListener.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

namespace tavix {

class LogicHandler;

class GlobalMessageHandler final : public IMessageListener {
public:
    static GlobalMessageHandler& getInstance();

    void onConnectionOK() override;                // queues the client information
    void onConnectionFail() override;              // onConnectFail
    void onDisconnected() override;                // "SC_DISCONNECT" (console and client log), then onDisconnect
    void onMessage(Message& message) override;     // routes by the command table; reader thread

    void setGlobalLogicHandler(LogicHandler* handler) { logic_.store(handler); }  // not owned
    // Given each message whose command byte the table does not know, before it is logged as
    // undefined; none unless set (nothing in the client sets one).
    std::shared_ptr<IGameMessageHandler> gameMessageHandler() const;

private:
    void dispatch(const CommandRoute& route, Message& message);

    std::atomic<LogicHandler*> logic_{nullptr};
    mutable std::mutex mutex_;  // guards the handler below
    std::shared_ptr<IGameMessageHandler> gameMessageHandler_;

public:
    // The part of this class's interface that only the tests use.
    void setGameMessageHandler(std::shared_ptr<IGameMessageHandler> handler);

    // The rest of this class's interface, which the game does not use.
    LogicHandler* globalLogicHandler() const { return logic_.load(); }
    void didWriteDataWithTag() override {}  // the connection never tells a write's end: nothing reaches here
    void doShowAlertViewWithMessage(std::string_view text);  // the text as a console line
};

}  // namespace tavix
