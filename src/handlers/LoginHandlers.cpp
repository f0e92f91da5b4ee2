#include "handlers/LoginHandlers.h"

#include "handlers/HandlerFrame.h"

namespace tavix {

void LoginHandlers::onSetClientInfoOK() { HandlerFrame::notYetHandled("onSetClientInfoOK"); }
void LoginHandlers::onConnectFail() { HandlerFrame::notYetHandled("onConnectFail"); }
void LoginHandlers::onDisconnect() { HandlerFrame::notYetHandled("onDisconnect"); }
void LoginHandlers::saveUserInfoWithMessage(Message& message) { HandlerFrame::notYetHandled("saveUserInfoWithMessage"); }
void LoginHandlers::onLoginSuccess() { HandlerFrame::notYetHandled("onLoginSuccess"); }
void LoginHandlers::onLoginFail() { HandlerFrame::notYetHandled("onLoginFail"); }
void LoginHandlers::showError(Message& message) { HandlerFrame::notYetHandled("showError"); }
void LoginHandlers::onCreateCharacter(Message& message) { HandlerFrame::notYetHandled("onCreateCharacter"); }
void LoginHandlers::onSetGameType(Message& message) { HandlerFrame::notYetHandled("onSetGameType"); }
void LoginHandlers::onChangePass(Message& message) { HandlerFrame::notYetHandled("onChangePass"); }
void LoginHandlers::onRegisterInfo(Message& message) { HandlerFrame::notYetHandled("onRegisterInfo"); }
void LoginHandlers::onChoseMagic(Message& message) { HandlerFrame::notYetHandled("onChoseMagic"); }
void LoginHandlers::onDisconnectAlertButton() { HandlerFrame::notYetHandled("onDisconnectAlertButton"); }

}  // namespace tavix
