#pragma once
// Request tests as tables: each case asks the global service for one request and gives the
// command, the exact body and the name the request writes to the client log. Also small
// builders for expected bodies in the wire's big-endian order.

#include "net/GlobalService.h"
#include "support/RecordingClient.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tavix::testing {

using Bytes = std::vector<std::uint8_t>;

struct RequestCase {
    const char* what;
    std::function<void(GlobalService&)> send;
    std::int8_t command;
    const char* logName;
    Bytes body;  // sub-command byte first where the command has one
};

// Asks for each case's request on its own and checks the one message the connection was given
// and the last line of the client log. Use within ASSERT_NO_FATAL_FAILURE.
void checkRequests(const std::vector<RequestCase>& cases, RecordingClient& client,
                   const std::function<std::string()>& lastLogLine);

// What follows the last line break of a log text (all of it when there is none).
inline std::string lastLine(const std::string& text) {
    const auto newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

inline Bytes i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 8),
            static_cast<std::uint8_t>(u)};
}

inline Bytes i64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    Bytes out;
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
    return out;
}

inline Bytes utf(std::string_view text) {
    Bytes bytes{static_cast<std::uint8_t>(text.size() >> 8), static_cast<std::uint8_t>(text.size() & 0xff)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace tavix::testing
