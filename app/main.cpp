#include "platform/foundation/Log.h"

int main(int argc, char** argv) {
    tavix::platform::consoleLog("tavix starting");
    return 0;
}
