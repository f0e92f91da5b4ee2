/*
 * Compares recorded requests with an expected list, each entry checking its fields with a reader
 * that consumes the message as it goes. The readers made here own their wanted values, so they may
 * outlive the call that made them.
 */
#include "support/RequestRoad.h"

#include <gtest/gtest.h>

namespace tavix::testing {

std::function<void(Message&)> texts(std::vector<std::string> want) {
    return [want = std::move(want)](Message& m) {
        for (const auto& text : want) EXPECT_EQ(m.readUTF(), text);
    };
}

std::function<void(Message&)> ints(std::vector<int> want) {
    return [want = std::move(want)](Message& m) {
        for (int value : want) EXPECT_EQ(m.readInt(), value);
    };
}

void noFields(Message&) {}

void checkRoad(const std::vector<Message>& requests, const std::vector<ExpectedRequest>& road) {
    std::string received;  // command/sub of each, to show which one is missing or too many
    // Works on copies, because reading a byte moves the message on.
    for (Message request : requests)
        received += std::to_string(request.commandId()) + "/" +
                    (request.available() ? std::to_string(int(request.readByte())) : std::string("-")) + " ";
    // Fatal, so the loop below never indexes past a shorter list.
    ASSERT_EQ(requests.size(), road.size()) << "received: " << received;
    for (std::size_t i = 0; i < road.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        Message request = requests[i];
        EXPECT_EQ(request.commandId(), road[i].command);
        // With -1 the first byte is left to `fields`.
        if (road[i].sub >= 0) {
            EXPECT_EQ(request.readByte(), road[i].sub);
        }
        road[i].fields(request);
        EXPECT_FALSE(request.available()) << "no field more";
    }
}

}  // namespace tavix::testing
