#pragma once
// Plain first-run and login screens, shown until the entry screens install their own makers:
// each registers itself as the current screen while it is built and shows its name.

#include <memory>

namespace tavix {
namespace platform {
class Scene;
}

class StandInScreens {
public:
    static std::shared_ptr<platform::Scene> informationScene();  // the first-run screen
    static std::shared_ptr<platform::Scene> loginScene();        // the login screen
    static void installMissing();  // installs these makers where no maker is installed yet
};

}  // namespace tavix
