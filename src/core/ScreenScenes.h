#pragma once
// Makers of the scenes of the screens the core opens by itself (the first scene at start-up,
// the way back to a room list or a waiting room). Each screen's subsystem installs its maker;
// a maker builds a new scene whose screen registers itself as the current screen while it is
// built. Main thread.

#include <functional>
#include <memory>

namespace tavix {
namespace platform {
class Scene;
}

class ScreenScenes {
public:
    enum class Kind {
        InformationScreen, LoginScreen, RoomScreen, RoomBossScreen, WaitingScreen, WaitingBossScreen,
        MainScreen, CreateCharacterScreen,  // opened by the login handlers
    };
    using Maker = std::function<std::shared_ptr<platform::Scene>()>;

    static void install(Kind kind, Maker maker);             // replaces the kind's maker
    static std::shared_ptr<platform::Scene> make(Kind kind);  // nullptr when no maker is installed
    static bool has(Kind kind);
    static void reset();                                      // tests: no makers
};

}  // namespace tavix
