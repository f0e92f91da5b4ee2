/*
 * Registers the battle's scene makers under their screen kinds, then has the background character
 * and spell chooser register their own.
 */
#include "battle/BattleScreens.h"

#include "battle/BackgroundCharacter.h"
#include "battle/BatleScreen.h"
#include "battle/SpellChooser.h"
#include "battle/TutorialScreen.h"
#include "core/ScreenScenes.h"

namespace tavix::battle {

void BattleScreens::install() {
    // The maker is passed, not called, so no scene is built here.
    ScreenScenes::install(ScreenScenes::Kind::BatleScreen, BatleScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::TutorialScreen, TutorialScreen::scene);
    BackgroundCharacter::installAsRingMaker();
    SpellChooser::installAsMaker();  // the shop's and the bag's spell button
}

}  // namespace tavix::battle
