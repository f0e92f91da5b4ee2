#include "handlers/SocialHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void SocialHandlers::onGetListTopUser(Message& message) { HandlerFrame::notYetHandled("onGetListTopUser"); }
void SocialHandlers::onUserInfo(Message& message) { HandlerFrame::notYetHandled("onUserInfo"); }
void SocialHandlers::getPlayerInfo(Message& message) { HandlerFrame::notYetHandled("getPlayerInfo"); }
void SocialHandlers::onGetFriendList(Message& message) { HandlerFrame::notYetHandled("onGetFriendList"); }
void SocialHandlers::onRequestFriend(Message& message) { HandlerFrame::notYetHandled("onRequestFriend"); }
void SocialHandlers::onAcceptRequestFriend(Message& message) { HandlerFrame::notYetHandled("onAcceptRequestFriend"); }
void SocialHandlers::onDenyRequestFriend(Message& message) { HandlerFrame::notYetHandled("onDenyRequestFriend"); }
void SocialHandlers::onRemoveFriend(Message& message) { HandlerFrame::notYetHandled("onRemoveFriend"); }
void SocialHandlers::onGetFriendListOnline(Message& message) { HandlerFrame::notYetHandled("onGetFriendListOnline"); }

}  // namespace tavix
