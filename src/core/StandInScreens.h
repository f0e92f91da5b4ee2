#pragma once
// Plain first-run and login screens, shown until the entry screens install their own makers:
// each registers itself as the current screen while it is built and shows its name.

#include <memory>
#include <string>

namespace tavix {
namespace platform {
class Scene;
}

class StandInScreens {
public:
    static std::shared_ptr<platform::Scene> informationScene();  // the first-run screen
    static std::shared_ptr<platform::Scene> loginScene();        // the login screen
    static void installMissing();  // installs these makers where no maker is installed yet
    // A plain screen with a heading and a line below it, current while it is shown.
    static std::shared_ptr<platform::Scene> sceneWith(const std::string& title, const std::string& subtitle);
};

}  // namespace tavix
