/*
 * Creates the one handler object on first use and registers its address with the message
 * dispatcher.
 */
#include "handlers/GlobalLogicHandler.h"

#include "net/GlobalMessageHandler.h"

namespace tavix {

GlobalLogicHandler& GlobalLogicHandler::getInstance() {
    static GlobalLogicHandler* instance = new GlobalLogicHandler();
    return *instance;
}

void GlobalLogicHandler::install() { GlobalMessageHandler::getInstance().setGlobalLogicHandler(&getInstance()); }

}  // namespace tavix
