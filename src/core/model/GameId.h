#pragma once
// A game the server offers: its id and its name.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>
#include <utility>

namespace tavix::model {

class GameId {
public:
    GameId() = default;
    // initWithGameId:gameName:
    GameId(std::int8_t gameId, std::string gameName) : gameId_(gameId), gameName_(std::move(gameName)) {}

    TAVIX_VALUE_FIELD(std::int8_t, gameId, setGameId, 0)
    TAVIX_OBJECT_FIELD(std::string, gameName, setGameName)
};

}  // namespace tavix::model
