#pragma once
// The inbound command table: every command and sub-command the client understands, the lines
// it writes for each and the handler that reads it.

#include "net/HandlerId.h"

#include <cstdint>
#include <optional>
#include <span>

namespace tavix {

constexpr std::int16_t noSubCommand = 1000;  // outside the signed byte range: a stand-alone command

struct CommandRoute {
    std::int8_t command;
    std::int16_t subCommand;           // noSubCommand for a stand-alone command
    const char* clientLogLine;         // written to the client log before the handler runs
    const char* consoleLine;           // nullptr: no console line
    std::optional<HandlerId> handler;  // nullopt: logged only
    bool guarded;                      // a failure inside the handler ends here, as "Exception <name>"
};

std::span<const CommandRoute> commandTable();

// The seven commands whose first body byte is a sub-command.
constexpr bool hasSubCommand(std::int8_t command) {
    return command == 19 || command == 46 || command == 99 || command == 104 || command == 111 || command == 121 ||
           command == 126;
}

}  // namespace tavix
