#pragma once
// The session and system requests: client information, login, registration, character, configuration. A base of GlobalService:
// callers write GlobalService::getInstance().operation(...). Each operation names itself in the
// client log, builds its Message (command, sub-command, fields in wire order) and queues it
// with sendRequest; the answer arrives later through the dispatcher.

#include "net/requests/RequestSender.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavix {

class SessionRequests {
public:
    void sendClientInformation();  // -36 "CS_SET_CLIENT_INFO": sent as soon as the handshake is out

    // ---- sign-in, character and system requests (SessionLoginRequests.cpp)
    // Login and registration keep the user name in the settings; a password is never stored
    // by a request: the login's stays in memory until the server accepts it (the login-success
    // handler then remembers it in the credential store).
    void loginWithUsername(std::string_view username, std::string_view password, std::string_view version);  // 1 "CS_LOGIN"
    void requestRegisterWithUsername(std::string_view username, std::string_view password,
                                     std::string_view myFriend);                // 102 "CS_REGISTER_INFO"
    void logout();                                                              // 2 "CS_LOGOUT"
    void setLanguageForApp(std::string_view language);                         // 16 "CS_SET_LANGUAGE_INFO": "vie" or "eng"
    void createCharacterWithName(std::string_view name, std::int8_t gender);   // 21 "CS_SYS_CREATE_CHARACTER": 1 boy, 0 girl
    void setGameType(std::int32_t type);                                       // 61 "CS_GAME_TYPE"
    void doChoseMagicElement(std::int8_t element);                             // 111/0 "CS_SYS_SUB_CHOSE_MAGIC_ELEMENT": 101..105
    void getGameConfig();                                                      // 111/1 "CS_GAME_CONFIG"
    void getLobbyList();                                                       // 6 "CS_SYS_LOBBY_LIST"
    void changePassWithPass(std::string_view pass, std::string_view newPass);  // 100 "CS_SYS_CHANGE_PASS"
    void doSendTutorialStatus(std::int8_t status);                             // 99/2 "CS_SYS_TUTORIAL": 1 done, 0 skipped

    static std::string loginPassword();  // the password of the latest login request (memory only)
    static void forgetLoginPassword();

    // The part of this class's interface that only the tests use.
    // (defined in SessionLoginRequests.cpp)
    void requestChannelList();                                                 // 6 "CS_REQUEST_ROOMLIST"
    void requestUserData();                                                    // 40/1 "CS_USER_DATA"
    void requestInfoOfWithIDDB(std::int32_t playerId);                         // 34 "CS_REQUEST_DETAIL"
    void requestChargeMoneyInfo();                                             // 44 "CS_REQUEST_CHARGE_MONEY_INFO"
    void getSMSInfoWithKey(std::int32_t key);                                  // 73 "CS_GET_SMS_SYNTAX": its low byte
    void getImageWithType(std::int8_t type, std::string_view itemId);          // 96/17 "CS_SYS_GET_IMAGE"
    void sendFeedBackWithSubject(std::string_view subject, std::string_view message);  // 91 "CS_FEEDBACK"
};

}  // namespace tavix
