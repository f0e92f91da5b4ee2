/*
 * Describes the device, client build, language and network to the server in one message, gathered
 * afresh on each call.
 */
#include "net/requests/SessionRequests.h"

#include "core/GameController.h"
#include "core/UIDeviceHardware.h"
#include "net/GlobalService.h"

namespace tavix {

void SessionRequests::sendClientInformation() {
    Message message(-36);
    message.writeByte(GlobalService::CLIENT_TYPE());
    message.writeInt(GlobalService::PROVIDER());
    message.writeUTF(GlobalService::VERSION());
    message.writeUTF(UIDeviceHardware::platformString() + ";" + UIDeviceHardware::systemVersion());
    message.writeInt(480);  // the landscape screen's width and height
    message.writeInt(320);
    message.writeByte(1);
    // Any language file other than VNTexts.plist, or no language chosen yet, is reported as "eng".
    message.writeUTF(GameController::getLanguage().value_or("") == "VNTexts.plist" ? "vie" : "eng");
    message.writeUTF(GameController::checkWifiNetwork() ? "wifi" : "3g");
    message.writeUTF("");
    sendRequest("CS_SET_CLIENT_INFO", std::move(message));
}

}  // namespace tavix
