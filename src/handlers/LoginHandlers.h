#pragma once
// Handlers of the login and connection messages: the network halves the command table
// routes to (reader thread), their companions (main thread) and the screen callbacks they answer
// through. A base of GlobalLogicHandler; the frame is in HandlerFrame.h.

#include "net/Message.h"

namespace tavix {

class LoginHandlers {
public:
    // ---- network halves (the command table routes here)
    void onSetClientInfoOK();
    void onConnectFail();
    void onDisconnect();
    void saveUserInfoWithMessage(Message& message);
    void onLoginSuccess();
    void onLoginFail();
    void showError(Message& message);
    void onCreateCharacter(Message& message);
    void onSetGameType(Message& message);
    void onChangePass(Message& message);
    void onRegisterInfo(Message& message);
    void onChoseMagic(Message& message);

    void onDisconnectAlertButton();  // any button of the disconnect alert (tag 11); main thread
};

}  // namespace tavix
