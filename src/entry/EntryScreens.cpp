#include "entry/EntryScreens.h"

#include "core/GameController.h"
#include "core/ScreenScenes.h"
#include "core/model/Player.h"
#include "entry/EntryViews.h"
#include "entry/InformationScreen.h"
#include "entry/LoginScreen.h"
#include "platform/engine/Label.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Window.h"

#include <string>

namespace tavix::entry {

using namespace platform;

namespace {

// A plain screen standing in for one that comes with its own subsystem later.
class StandInScreen final : public Layer, public Screen {
public:
    StandInScreen(const std::string& title, const std::string& subtitle) {
        GameController::setScreen(this);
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

std::shared_ptr<Scene> standIn(const std::string& title, const std::string& subtitle) {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<StandInScreen>(title, subtitle));
    return scene;
}

std::shared_ptr<Scene> mainMenuStandIn() {
    // The main menu marks the first run as over on its first showing.
    GameController::setNotFirstTime(true, true);
    auto player = GameController::myInfo();
    const std::string name = player ? player->username() : std::string();
    auto scene = standIn(text("MAIN_MENU_TITLE"), name);
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    return scene;
}

std::shared_ptr<Scene> characterCreationStandIn() {
    auto scene = standIn(text("CREATE_CHARACTER_TITLE"), GameController::getUserName());
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    return scene;
}

}  // namespace

void EntryScreens::install() {
    ui::Window::install();
    ScreenScenes::install(ScreenScenes::Kind::InformationScreen, InformationScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::LoginScreen, LoginScreen::scene);
    if (!ScreenScenes::has(ScreenScenes::Kind::MainScreen))
        ScreenScenes::install(ScreenScenes::Kind::MainScreen, mainMenuStandIn);
    if (!ScreenScenes::has(ScreenScenes::Kind::CreateCharacterScreen))
        ScreenScenes::install(ScreenScenes::Kind::CreateCharacterScreen, characterCreationStandIn);
    if (!LoginLoadingView::getInstance()) LoginLoadingView::install(std::make_shared<BusyOverlay>());
    if (!Notices::installed()) Notices::install(std::make_shared<ToastNotices>());
}

}  // namespace tavix::entry
