#pragma once
// A table of a room list: its id, whether it asks a password, its stake, its player count, and
// the stake as text (`strMoney`).
// This record completes the data model; the game does not use it.
//
// getMoney formats the stake once and keeps the text: later changes of `money` do not show in
// it. A new board already holds a text, the empty one, so it shows "" until `strMoney` is
// cleared (setStrMoney with nothing) or set.

#include "core/model/RecordField.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavix::model {

class Board {
public:
    TAVIX_VALUE_FIELD(std::int8_t, boardId, setBoardId, 0)
    TAVIX_VALUE_FIELD(std::int8_t, isPass, setIsPass, 0)
    TAVIX_VALUE_FIELD(std::int32_t, money, setMoney, 0)
    TAVIX_VALUE_FIELD(std::int8_t, nPlayer, setNPlayer, 0)
    TAVIX_OBJECT_FIELD(std::optional<std::string>, strMoney, setStrMoney)

public:
    Board() : strMoney_(std::string()) {}

    // The kept text; with none kept, `money` with grouping separators, kept from then on.
    const std::string& getMoney();
};

}  // namespace tavix::model
