#include "standin/StandinResources.h"

#include "support/ResourceFolder.h"

namespace tavix::standin {

void serveStandinResources(testing::ResourceHost& host) {
    testing::serveResourceFolder(host, testing::standinResourceFolder());
}

}  // namespace tavix::standin
