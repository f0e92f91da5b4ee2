#pragma once
// The signed-in player and the session key, held at class level for the whole run.
// GameController derives from this class, so everything here is also reached through it.
// myInfo is created on the connection's reader thread and read on the main thread: the
// record pointer is swapped atomically and a record is complete before anyone can see it.

#include <memory>
#include <optional>
#include <string>

namespace tavix {

class Player;

class UIController {
public:
    UIController() = delete;

    static std::shared_ptr<Player> myInfo();                // the signed-in player; nullptr before the first login answer
    static void setMyInfo(std::shared_ptr<Player> player);  // no record yet: stores a new empty one, ignoring the argument;
                                                            // otherwise stores the argument (nullptr included)
    static std::optional<std::string> sessionKey();          // session key of the last login answer, memory only
    static void setSessionKey(std::optional<std::string> key);

    static void reset();                                    // tests: back to the state at launch

protected:
    struct State;
    static State& playerState();
};

}  // namespace tavix
