#pragma once
// The screen kinds: how one subsystem opens another subsystem's screen without linking it.
// Each screen's subsystem installs the maker of its kinds at start-up; anyone opens a kind with
// GameController::openScreen(kind). A maker builds a new scene whose screen registers itself
// as the current screen while it is built (ScreenLayer). A screen that only its own subsystem
// opens needs no kind. Main thread.

#include <functional>
#include <memory>

namespace tavix {
namespace platform {
class Scene;
}

class ScreenScenes {
public:
    enum class Kind {
        InformationScreen,
        LoginScreen,
        MainScreen,
        CreateCharacterScreen,
        RoomScreen,
        RoomBossScreen,
        WaitingScreen,
        WaitingBossScreen,
        BatleScreen,
        TutorialScreen,
        BagScreen,
        MarketScreen,
        UpgradeMenuScreen,
        FlaeMarketScreen,
        SocialScreen,
    };
    using Maker = std::function<std::shared_ptr<platform::Scene>()>;

    static void install(Kind kind, Maker maker);             // replaces the kind's maker
    static std::shared_ptr<platform::Scene> make(Kind kind);  // nullptr when no maker is installed
    static bool has(Kind kind);

    // The part of this class's interface that only the tests use.
    static void reset();                                      // tests: no makers
};

}  // namespace tavix
