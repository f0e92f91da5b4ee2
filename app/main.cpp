#include "FirstScene.h"

#include "platform/engine/AppHost.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using tavix::platform::AppHost;
    std::string error;
    auto options = AppHost::parseArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::fprintf(stderr, "tavix: %s\n%s", error.c_str(), AppHost::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(AppHost::usage().c_str(), stdout);
        return 0;
    }
    return AppHost::run(*options, tavix::app::firstScene);
}
