#pragma once
// What an end-to-end road expects of the requests the client sent: each in order, its command,
// its sub-command where it has one, then its fields read and checked one by one, and nothing
// after them. Checked with gtest expectations.

#include "net/Message.h"

#include <functional>
#include <string>
#include <vector>

namespace tavix::testing {

struct ExpectedRequest {
    int command;
    int sub;                                // -1: none
    std::function<void(Message&)> fields;   // reads the fields after the sub-command
};

std::function<void(Message&)> texts(std::vector<std::string> want);  // strings, in order
std::function<void(Message&)> ints(std::vector<int> want);           // 32-bit numbers, in order
void noFields(Message&);

// The requests against the road: as many, and each as expected. Use within ASSERT_NO_FATAL_FAILURE.
void checkRoad(const std::vector<Message>& requests, const std::vector<ExpectedRequest>& road);

}  // namespace tavix::testing
