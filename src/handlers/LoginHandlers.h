#pragma once
// Handlers of the login and connection messages: the network halves the command table routes
// to (reader thread) read a typed value (handlers/SessionMessages.h) and hand it to their
// companion, which changes the records on the main thread and then calls the screen through
// the callbacks of handlers/LoginCallbacks.h. A base of GlobalLogicHandler; the frame is in
// HandlerFrame.h.

#include "net/Message.h"

#include <string>

namespace tavix {

struct LoginSuccessData;
struct RegisterInfoData;
struct GameTypeData;
struct ChoseMagicData;
struct ChangePassData;

class LoginHandlers {
public:
    // ---- network halves (the command table routes here)
    void onSetClientInfoOK();                        // -36 with 1: the connect-OK action, then onConnectOK
    void onConnectFail();                            // -36 refused, or no connection: the connect-fail listener, once
    void onDisconnect();                             // an established connection ended (any thread)
    void saveUserInfoWithMessage(Message& message);  // 3: the login answer's fields
    void onLoginSuccess();                           // 3, after them: waits for loginSuccess
    void onLoginFail();                              // 4: waits
    void showError(Message& message);                // 10: waits
    void onCreateCharacter(Message& message);        // 21: waits
    void onSetGameType(Message& message);            // 61
    void onChangePass(Message& message);             // 100
    void onRegisterInfo(Message& message);           // 102: waits
    void onChoseMagic(Message& message);             // 111/0

    static void onDisconnectAlertButton();  // any button of the disconnect alert (tag 11); main thread

    // ---- main-thread companions
    static void onConnectOK();                                       // the connect-OK listener, once
    static void loginSuccess(const LoginSuccessData& answer);        // fills the player, remembers the login
    static void loginFail();                                         // a new login screen, told onLoginFail
    static void registerInfoSuccess(const RegisterInfoData& answer);
    static void registerInfoFail(const std::string& notice);
    static void showErrorController(const std::string& text);        // workshop, else social, else current screen
    static void CreateCharacter();                                   // 21 with 0: character creation opens
    static void CreateCharacterSuccess();                            // 21 with 1: game type 17 goes out
    static void CreateCharacter(const std::string& reason);          // 21 with 2: the reason shown
    static void onSetGameTypeController(const GameTypeData& answer);
    static void onChoseMagicController(const ChoseMagicData& answer);
    static void onChangePassController(const ChangePassData& answer);
    static void onDisconnectController();                            // the end of a connection
    static std::string getDisconnectMessage();                       // the text a connection loss shows
};

}  // namespace tavix
