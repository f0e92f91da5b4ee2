/*
 * Builds simple two-line scenes and offers them as makers for the information and login kinds.
 * sceneWith() does the work through ScreenLayer::scene(), and installMissing() registers the two
 * makers that wrap it.
 */
#include "core/StandInScreens.h"

#include "core/ScreenLayer.h"
#include "core/ScreenScenes.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"

#include <string>

namespace tavix {
namespace {

using namespace platform;

class StandInScreen : public ScreenLayer {
public:
    StandInScreen(const std::string& title, const std::string& subtitle) {
        // The opaque background goes in first so that the texts added after it are drawn over it.
        addChild(LayerColor::create({24, 40, 56, 255}));
        auto heading = LabelTTF::create(title, "Windsor", 26);
        heading->setPosition(kScreenWidth / 2, kScreenHeight / 2 + 14);
        heading->setColor({247, 227, 121});
        addChild(heading);
        auto line = LabelTTF::create(subtitle, "Windsor", 13);
        line->setPosition(kScreenWidth / 2, kScreenHeight / 2 - 22);
        addChild(line);
    }
};

}  // namespace

std::shared_ptr<Scene> StandInScreens::sceneWith(const std::string& title, const std::string& subtitle) {
    return ScreenLayer::scene<StandInScreen>(title, subtitle);
}

std::shared_ptr<Scene> StandInScreens::informationScene() {
    return sceneWith("Chào mừng / Welcome", "Chọn ngôn ngữ / Choose your language");
}

std::shared_ptr<Scene> StandInScreens::loginScene() { return sceneWith("Đăng nhập / Log in", "tavix"); }

void StandInScreens::installMissing() {
    // install() replaces an existing maker, so has() is asked first: makers already installed
    // survive, and a later install still takes over from these.
    if (!ScreenScenes::has(ScreenScenes::Kind::InformationScreen))
        ScreenScenes::install(ScreenScenes::Kind::InformationScreen, informationScene);
    if (!ScreenScenes::has(ScreenScenes::Kind::LoginScreen))
        ScreenScenes::install(ScreenScenes::Kind::LoginScreen, loginScene);
}

}  // namespace tavix
