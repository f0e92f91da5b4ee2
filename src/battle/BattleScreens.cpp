#include "battle/BattleScreens.h"

#include "battle/BackgroundCharacter.h"
#include "battle/BatleScreen.h"
#include "battle/TutorialScreen.h"
#include "core/ScreenScenes.h"

namespace tavix::battle {

void BattleScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::BatleScreen, BatleScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::TutorialScreen, TutorialScreen::scene);
    BackgroundCharacter::installAsRingMaker();
}

}  // namespace tavix::battle
