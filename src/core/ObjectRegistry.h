#pragma once
// The app-wide store of the shared lists that the message handlers fill and the screens
// read: the players and avatars at the current table, the chosen map, the battle's
// characters and the terrain physics world, the last battle's winners and losers, the
// spells, the shop's items, the player's own flea-market listings, the boss-gate story,
// the map lists, the battle events carried over to the next boss stage, and the image cache.
// It holds data only; every list is a plain list that callers empty, fill and search.
//
// Main thread only: handlers apply their changes on the main thread, in arrival order;
// debug builds check the thread in getInstance(). Created on first use, never reset as a
// whole during a run.

#include "core/model/Battle.h"
#include "core/model/ItemInfo.h"
#include "core/model/Player.h"
#include "core/model/RecordField.h"
#include "core/model/RoomRecords.h"
#include "platform/engine/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavix {

class AvatarCharacter;
class SkarnelPhysicSystem;  // the terrain physics world of the battle physics
class UnitCharacter;        // a battle character unit

class ObjectRegistry {
public:
    static ObjectRegistry& getInstance();  // created on first use

    using PlayerList = std::vector<std::shared_ptr<Player>>;
    using ItemList = std::vector<std::shared_ptr<ItemInfo>>;
    using MapList = std::vector<std::shared_ptr<Map>>;
    using ImageCache = std::unordered_map<std::string, platform::TexturePtr>;  // by the file name asked for

    // The one terrain physics world, made by the installed maker at its first use and then
    // kept for the whole run; nullptr while no maker is installed.
    const std::shared_ptr<SkarnelPhysicSystem>& skarnelPhysicSystem();
    using PhysicSystemMaker = std::function<std::shared_ptr<SkarnelPhysicSystem>()>;
    static void setPhysicSystemMaker(PhysicSystemMaker maker);  // installed by the battle physics

    TAVIX_OBJECT_FIELD(std::shared_ptr<Map>, map, setMap)                 // the current table's map; never null
    TAVIX_OBJECT_FIELD(PlayerList, playerList, setPlayerList)             // players at the current table
    TAVIX_OBJECT_FIELD(PlayerList, playerWinList, setPlayerWinList)       // winning side of the last battle
    TAVIX_OBJECT_FIELD(PlayerList, playerLoseList, setPlayerLoseList)     // losing side of the last battle
    TAVIX_OBJECT_FIELD(std::vector<std::shared_ptr<AvatarCharacter>>, playerAvataList, setPlayerAvataList)
    TAVIX_OBJECT_FIELD(ItemList, allSpellList, setAllSpellList)           // every spell the server offers
    TAVIX_OBJECT_FIELD(std::vector<std::int32_t>, playerSpellList, setPlayerSpellList)  // item ids carried
    TAVIX_VALUE_FIELD(std::int32_t, maxPlayerSpell, setMaxPlayerSpell, 0)  // spell slots
    TAVIX_OBJECT_FIELD(ItemList, shopItemList, setShopItemList)           // the shop, type by type
    TAVIX_OBJECT_FIELD(ItemList, sellingItemList, setSellingItemList)     // the player's own listings
    TAVIX_OBJECT_FIELD(std::vector<std::shared_ptr<UnitCharacter>>, shooterList, setShooterList)  // battle characters
    TAVIX_OBJECT_FIELD(std::vector<std::string>, storyContentList, setStoryContentList)  // boss-gate story pages
    TAVIX_OBJECT_FIELD(MapList, normalMapList, setNormalMapList)          // sorted by level, then id
    TAVIX_OBJECT_FIELD(MapList, bossMapList, setBossMapList)
    TAVIX_OBJECT_FIELD(std::vector<ActionObject>, nextStageMessages, setNextStageMessages)  // for the next boss stage
    TAVIX_OBJECT_FIELD(ImageCache, resourceImageDict, setResourceImageDict)  // the image cache

public:
    ObjectRegistry();

private:
    std::shared_ptr<SkarnelPhysicSystem> skarnelPhysicSystem_;

public:
    // The part of this class's interface that only the tests use.
    static void reset();                   // tests: a fresh store on next use

    // The rest of this class's interface, which the game does not use.
    void setSkarnelPhysicSystem(std::shared_ptr<SkarnelPhysicSystem> system) { skarnelPhysicSystem_ = std::move(system); }
    void cleanUpRegistry() {}  // the store lives for the whole run: nothing to clean up before the end
};

}  // namespace tavix
