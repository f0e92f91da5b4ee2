#include "battle/BattleScreens.h"

#include "battle/BackgroundCharacter.h"
#include "battle/BatleScreen.h"
#include "core/ScreenScenes.h"

namespace tavix::battle {

void BattleScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::BatleScreen, BatleScreen::scene);
    BackgroundCharacter::installAsRingMaker();
}

}  // namespace tavix::battle
