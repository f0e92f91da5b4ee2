#include "entry/EntryScreens.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ScreenScenes.h"
#include "core/StandInScreens.h"
#include "core/model/Player.h"
#include "entry/InformationScreen.h"
#include "entry/LoginScreen.h"
#include "handlers/LoginLoadingView.h"
#include "platform/engine/Layer.h"

#include <string>

namespace tavix::entry {

using namespace platform;

namespace {

std::shared_ptr<Scene> mainMenuStandIn() {
    // The main menu marks the first run as over on its first showing.
    GameController::setNotFirstTime(true, true);
    auto player = GameController::myInfo();
    const std::string name = player ? player->username() : std::string();
    auto scene = StandInScreens::sceneWith(GameResources::textOf("MAIN_MENU_TITLE"), name);
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    return scene;
}

std::shared_ptr<Scene> characterCreationStandIn() {
    auto scene = StandInScreens::sceneWith(GameResources::textOf("CREATE_CHARACTER_TITLE"), GameController::getUserName());
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    return scene;
}

}  // namespace

void EntryScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::InformationScreen, InformationScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::LoginScreen, LoginScreen::scene);
    if (!ScreenScenes::has(ScreenScenes::Kind::MainScreen))
        ScreenScenes::install(ScreenScenes::Kind::MainScreen, mainMenuStandIn);
    if (!ScreenScenes::has(ScreenScenes::Kind::CreateCharacterScreen))
        ScreenScenes::install(ScreenScenes::Kind::CreateCharacterScreen, characterCreationStandIn);
}

}  // namespace tavix::entry
