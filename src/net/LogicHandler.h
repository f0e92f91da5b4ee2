#pragma once
// The receive side above the dispatcher: the handlers layer implements it (GlobalLogicHandler)
// and installs it with GlobalMessageHandler::setGlobalLogicHandler at start-up.

#include "net/HandlerId.h"

namespace tavix {

class Message;

class LogicHandler {
public:
    virtual ~LogicHandler() = default;
    // Runs one handler. Message handlers run on the reader thread with the cursor after the
    // command (and sub-command) byte; a read past the end throws MessageRangeError. The
    // handlers that take no message (onSetClientInfoOK, onConnectFail, onLoginSuccess,
    // onLoginFail, onDisconnect) are given an empty message; onConnectFail and onDisconnect
    // run on the main thread when the connection ends.
    virtual void handle(HandlerId handler, Message& message) = 0;
};

}  // namespace tavix
