#pragma once
// A ranking of one game: the game's id and the ranking as text.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>

namespace tavix::model {

class Ranking {
public:
    TAVIX_VALUE_FIELD(std::int8_t, gameId, setGameId, 0)
    TAVIX_OBJECT_FIELD(std::string, info, setInfo)
};

}  // namespace tavix::model
