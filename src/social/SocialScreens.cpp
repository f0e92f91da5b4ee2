/*
 * Registers two makers, one for the social screen's scene and one for the chat window; each is a
 * lambda that builds nothing until it is called.
 */
#include "social/SocialScreens.h"

#include "core/ScreenScenes.h"
#include "core/social/ChatController.h"
#include "social/ChatManagerView.h"
#include "social/SocialScreen.h"

namespace tavix::social {

void SocialScreens::install() {
    ScreenScenes::install(ScreenScenes::Kind::SocialScreen, [] { return SocialScreen::scene(); });
    ChatController::setWindowMaker([] { return ChatWindowHolder::make(); });
}

}  // namespace tavix::social
