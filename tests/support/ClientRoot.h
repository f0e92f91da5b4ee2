#pragma once
// The data root of the client in an end-to-end test: a folder of its own, made empty with its
// settings naming the test's resource host (and any further settings, given as JSON members),
// and removed when the test ends.

#include "support/ResourceHost.h"

#include <filesystem>
#include <string>

namespace tavix::testing {

class ClientRoot {
public:
    // `name` tells the test apart; `moreSettings` are JSON members such as "\"LANGUAGE\": \"EnglistTexts.plist\"".
    ClientRoot(const std::string& name, const ResourceHost& resources, const std::string& moreSettings = {});
    ~ClientRoot();
    ClientRoot(const ClientRoot&) = delete;
    ClientRoot& operator=(const ClientRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string environment() const { return "TAVIX_ROOT=" + path_.string(); }  // for launch()
    // Adds a line of the test's own to the client log, in one write as the client adds its own,
    // for an input script's until to wait on: the scripted server's thread says so once it has a
    // request that nothing answers, so the script ends no sooner than the server has it.
    void noteInClientLog(const std::string& line) const;

private:
    std::filesystem::path path_;
};

}  // namespace tavix::testing
