#pragma once
// Where players meet and what they fight on: a channel of the lobby list (`Lobby`), a table
// of a channel's room list (`RoomInfo`), a battle map (`Map`) and one layer of the chosen
// map (`MapPlan`). Plain data filled by the message handlers.

#include "core/model/RecordField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tavix {

// One channel of the lobby list.
class Lobby {
public:
    static constexpr std::int32_t kGameChannel = 0;  // `type`
    static constexpr std::int32_t kBossChannel = 1;

    TAVIX_VALUE_FIELD(std::int32_t, lobbyId, setLobbyId, 0)      // the room id of messages in this channel
    TAVIX_VALUE_FIELD(std::int32_t, maxPlayer, setMaxPlayer, 0)
    TAVIX_VALUE_FIELD(std::int32_t, countPlayer, setCountPlayer, 0)
    TAVIX_VALUE_FIELD(std::int32_t, type, setType, 0)            // kGameChannel or kBossChannel
};

// One table of a channel's room list.
class RoomInfo {
public:
    static constexpr std::int32_t kBetGold = 1;  // `betType`; any other value is stone

    RoomInfo() = default;

    TAVIX_VALUE_FIELD(std::int32_t, roomID, setRoomID, 0)        // the table's number: the board id
    TAVIX_VALUE_FIELD(std::int32_t, countPlayer, setCountPlayer, 0)
    TAVIX_VALUE_FIELD(bool, checkPass, setCheckPass, false)      // the table has a password
    TAVIX_VALUE_FIELD(std::int32_t, ownerLevel, setOwnerLevel, 0)
    TAVIX_VALUE_FIELD(std::int32_t, mapID, setMapID, 0)
    TAVIX_VALUE_FIELD(bool, isPlaying, setIsPlaying, false)      // a battle is running there
    TAVIX_OBJECT_FIELD(std::string, roomName, setRoomName)
    TAVIX_VALUE_FIELD(std::int32_t, betType, setBetType, 0)      // kBetGold, else stone
    TAVIX_VALUE_FIELD(std::int32_t, betMoney, setBetMoney, 0)    // 0: no bet
    TAVIX_VALUE_FIELD(std::int32_t, limitPlayer, setLimitPlayer, 0)  // seats allowed

    // The rest of this class's interface, which the game does not use.
    // initWithData:countPlayer:checkPass:ownerLevel:mapID:isPlaying:roomName: the first seven
    // fields (the room list's answer fills an empty record instead).
    RoomInfo(std::int32_t roomID, std::int32_t countPlayer, bool checkPass, std::int32_t ownerLevel, std::int32_t mapID,
             bool isPlaying, std::string roomName)
        : roomID_(roomID), countPlayer_(countPlayer), checkPass_(checkPass), ownerLevel_(ownerLevel), mapID_(mapID),
          isPlaying_(isPlaying), roomName_(std::move(roomName)) {}
};

// One layer of the chosen map.
class MapPlan {
public:
    static constexpr std::int32_t kTerrainDepth = 0;            // `posZ`: collision file and colour image
    static constexpr std::int32_t kMiddleBackgroundDepth = -1;

    TAVIX_VALUE_FIELD(std::int32_t, imgID, setImgID, 0)          // above 0 an image, else a collision file
    TAVIX_VALUE_FIELD(std::int32_t, posX, setPosX, 0)            // map points
    TAVIX_VALUE_FIELD(std::int32_t, posY, setPosY, 0)
    TAVIX_VALUE_FIELD(std::int32_t, posZ, setPosZ, 0)            // depth
    TAVIX_OBJECT_FIELD(std::string, planSrcLink, setPlanSrcLink) // local path of the layer's file
};

// A battle map: an entry of the map lists, or the map chosen for the current table.
class Map {
    TAVIX_VALUE_FIELD(std::int32_t, mapID, setMapID, 0)          // key of thumbnail and background
    TAVIX_VALUE_FIELD(std::int32_t, mapWidth, setMapWidth, 0)    // points
    TAVIX_VALUE_FIELD(std::int32_t, mapHeight, setMapHeight, 0)
    TAVIX_VALUE_FIELD(std::int32_t, numOfPlan, setNumOfPlan, 0)  // as the server counts them
    TAVIX_VALUE_FIELD(std::int32_t, mapLevel, setMapLevel, 0)    // level needed to pick it; -1 never offered
    TAVIX_OBJECT_FIELD(std::string, mapName, setMapName)
    TAVIX_OBJECT_FIELD(std::vector<MapPlan>, plans, setPlans)    // the chosen map's layers

public:
    // The chosen map's layers as the server sent them: each terrain layer (depth 0) is split
    // in two, a collision layer with the negated id put right before the colour layer.
    // Sets `plans`; the layers' file paths are left to the caller.
    void setReceivedPlans(const std::vector<MapPlan>& received);

    const MapPlan* terrainCollisionPlan() const;  // the first depth-0 layer, or none
    const MapPlan* terrainColourPlan() const;     // the layer right after it, or none
    const MapPlan* middleBackgroundPlan() const;  // the first depth -1 layer, or none

    // A map list's order: by mapLevel, then mapID, ascending.
    static void sortMapList(std::vector<std::shared_ptr<Map>>& maps);
};

}  // namespace tavix
