#pragma once
// What the fuzz targets and their seed writer agree on.

#include "net/CommandTable.h"
#include "net/Message.h"

#include <cstdint>
#include <span>

namespace tavix::fuzz {

constexpr std::int64_t handshakeTime = 1700000000123;  // keys the cipher of the frame and cipher targets

// Dispatcher input: byte 0 picks a command table row; a value past the table takes the
// command (and sub-command) from bytes 1 and 2 instead. The rest is the body.
inline Message dispatcherMessage(std::span<const std::uint8_t> input) {
    const auto table = commandTable();
    std::size_t used = 1;
    Message message;
    if (input[0] < table.size()) {
        const auto& route = table[input[0]];
        message.setCommandId(route.command);
        if (route.subCommand != noSubCommand) message.writeByte(static_cast<std::int8_t>(route.subCommand));
    } else if (input.size() >= 3) {
        message.setCommandId(static_cast<std::int8_t>(input[1]));
        message.writeByte(static_cast<std::int8_t>(input[2]));
        used = 3;
    }
    message.writeData(input.subspan(std::min(used, input.size())));
    return message;
}

}  // namespace tavix::fuzz
