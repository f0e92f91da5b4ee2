#pragma once
// The signed-in player and the session key, held at class level for the whole run.
// GameController derives from this class, so everything here is also reached through it.
// myInfo is created on the connection's reader thread and read on the main thread: the
// record pointer is swapped atomically and a record is complete before anyone can see it.

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class Player;

class UIController {
public:
    UIController() = delete;
    UIController(const UIController&) = delete;
    UIController& operator=(const UIController&) = delete;

    static std::shared_ptr<Player> myInfo();                // the signed-in player; nullptr before the first login answer
    static void setMyInfo(std::shared_ptr<Player> player);  // no record yet: stores a new empty one, ignoring the argument;
                                                            // otherwise stores the argument (nullptr included)
    static void setSessionKey(std::optional<std::string> key);

protected:
    struct State;
    static State& playerState();

private:
    struct Instance {};

public:
    // The part of this class's interface that only the tests use.
    static std::optional<std::string> sessionKey();          // session key of the last login answer, memory only
    static std::int8_t providerId();
    static void setProviderId(int id);                      // keeps the low 8 bits (300 reads 44)

    static void reset();                                    // tests: back to the state at launch
    template <class T>
    static T readValue(T State::*field);
    template <class T, class U>
    static void writeValue(T State::*field, U&& value);

    // ---- dialogs, calls and the system's version
    // Versions compared digit run by digit run as numbers ("4.10" is above "4.9").
    static bool isVersionAtLeast(std::string_view version, std::string_view minimum);

    // The rest of this class's interface, which the game does not use.
    static std::int8_t gameType();                          // -1 until set
    static void setGameType(std::int8_t type);
    static std::optional<std::string> gameTitle();
    static void setGameTitle(std::optional<std::string> title);
    static std::optional<std::string> serverInfo();
    static void setServerInfo(std::optional<std::string> info);
    static std::vector<std::string>& listMessage();         // empty until filled; main thread
    static int okValue();
    static void setOkValue(int value);
    static std::any btnAlertMessage();
    static void setBtnAlertMessage(std::any button);
    static bool rung();                                     // vibration wanted (Util::callRung)
    static void setRung(bool on);
    static bool inviting();
    static void setInviting(bool on);
    static int kindOfDialog();
    static void setKinkOfDialog(int kind);
    explicit UIController(Instance);
    static void setListMessage(std::vector<std::string> messages);  // replaces the list; main thread
    // ---- dialogs, calls and the system's version
    static void closeDialog();                              // dismisses every alert shown, as by its first button
    // Asks the desktop to call the number ("telprompt:<number>"), which it cannot: then, while
    // the game server is not connected, connects to it. False: the call was refused.
    static bool callHotline(std::string_view number);
    static bool callHotlineFromServer(std::string_view number);  // logs the number, then asks for the call
    static void onConnectOK() {}  // a hotline call's connection leaves the game where it was: nothing to go on with
    static bool checkVersioniOS4();                         // the system's version is 4.0 or above
    static bool checkVersioniOS5();                         // 5.0 or above
    static bool checkVersionToSendSMS();                    // a model named "iphone" on 4.0 or above
    // The one instance, made on first use with an empty player record, empty title and server
    // texts and an empty message list.
    static UIController& getInstance();
};

}  // namespace tavix
