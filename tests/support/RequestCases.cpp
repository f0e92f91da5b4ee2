/*
 * Runs each case with an emptied record, so only its own request counts; the client passed must be
 * the one the global service sends through.
 */
#include "support/RequestCases.h"

#include <gtest/gtest.h>

namespace tavix::testing {

void checkRequests(const std::vector<RequestCase>& cases, RecordingClient& client,
                   const std::function<std::string()>& lastLogLine) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.sent.clear();
        c.send(GlobalService::getInstance());
        // Fatal, since sent[0] is read next.
        ASSERT_EQ(client.sent.size(), 1u);
        EXPECT_EQ(client.sent[0].commandId(), c.command);
        EXPECT_EQ(client.sent[0].data(), c.body);
        EXPECT_EQ(lastLogLine(), c.logName);
    }
}

}  // namespace tavix::testing
