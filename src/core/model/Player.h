#pragma once
// Player records: `Player` (the signed-in player, the players at a table, ranking rows,
// look-ups and battle-result rows) with its owned `LevelDetail` and `User`. Plain data
// filled by the message handlers; the stone (`gameMoney`) and gold balances are 64-bit
// and are never narrowed (32-bit amounts go through addAmount, core/model/Money.h).
// A Player holds its level and profile by value; the entries of its item list are shared,
// so a copy of a Player shares its items with the original.
//
// Each Player is one record, and it says on the console when it ends (" -= Dealloced: Player
// <IDDB> =-", a debug line). The records are the signed-in player's, those the handlers build
// and the screens' own; lists and hand-overs share them through pointers. A copy is a record of
// its own, so it is only made where it is spelled out (the copy constructor is explicit and
// there is no move): no temporary or moved-from Player ends unseen as a record it never was.

#include "core/model/ItemInfo.h"
#include "core/model/RecordField.h"
#include "core/model/Reward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

// Level and experience.
class LevelDetail {
    TAVIX_VALUE_FIELD(std::int32_t, expRemain, setExpRemain, 0)    // gained within the current level
    TAVIX_VALUE_FIELD(std::int32_t, expRequire, setExpRequire, 0)  // still needed for the next level
    TAVIX_VALUE_FIELD(std::int32_t, lv, setLv, 0)                  // level number
    TAVIX_VALUE_FIELD(float, percent, setPercent, 0.0f)            // progress through the level, percent

public:
    // percent = expRemain x 100 / (expRemain + expRequire), the sum taken in 64 bits; 0 when
    // the sum is 0.
    void resetPercent();
    // New level figures from the server, the percent following them.
    void setFigures(std::int32_t lv, std::int32_t expRemain, std::int32_t expRequire);
};

// A player's profile. Only `gender` and `passOld` are used; `passOld` stays in memory.
class User {
    TAVIX_OBJECT_FIELD(std::string, address, setAddress)
    TAVIX_OBJECT_FIELD(std::vector<std::string>, assets, setAssets)
    TAVIX_VALUE_FIELD(std::int16_t, birthYear, setBirthYear, 0)
    TAVIX_OBJECT_FIELD(std::string, fullname, setFullname)
    TAVIX_VALUE_FIELD(std::int8_t, gender, setGender, 0)        // 1 male, 0 female
    TAVIX_OBJECT_FIELD(std::string, idnumber, setIdnumber)
    TAVIX_VALUE_FIELD(bool, isChangePass, setIsChangePass, false)
    TAVIX_OBJECT_FIELD(std::string, passOld, setPassOld)        // the saved password of the account
    TAVIX_OBJECT_FIELD(std::string, status, setStatus)
    TAVIX_OBJECT_FIELD(std::string, phoneNum, setPhoneNum)
    TAVIX_VALUE_FIELD(std::int8_t, provinceId, setProvinceId, 0)
    TAVIX_OBJECT_FIELD(std::string, passNew, setPassNew)
};

class Player {
public:
    // Equipped image ids when nothing of that kind is worn.
    static constexpr std::int32_t kDefaultHairMale = 11;
    static constexpr std::int32_t kDefaultHairFemale = 12;
    static constexpr std::int32_t kDefaultClothesMale = 31;
    static constexpr std::int32_t kDefaultClothesFemale = 32;

    TAVIX_VALUE_FIELD(std::int32_t, IDDB, setIDDB, 0)            // user id; -1 no player
    TAVIX_OBJECT_FIELD(std::string, avatar, setAvatar)           // avatar string (the character's look)
    TAVIX_VALUE_FIELD(bool, isReady, setIsReady, false)          // ready at a waiting-room table
    TAVIX_OBJECT_FIELD(LevelDetail, level, setLevel)
    TAVIX_VALUE_FIELD(std::int64_t, gameMoney, setGameMoney, 0)  // stone balance
    TAVIX_VALUE_FIELD(std::int64_t, chargMoney, setChargMoney, 0)
    TAVIX_OBJECT_FIELD(std::string, username, setUsername)       // display name
    TAVIX_OBJECT_FIELD(User, userProfile, setUserProfile)
    TAVIX_VALUE_FIELD(std::int32_t, team, setTeam, 0)            // 0 or 1
    TAVIX_OBJECT_FIELD(std::optional<Bonus>, bonus, setBonus)    // battle-result rows only
    TAVIX_VALUE_FIELD(std::int32_t, attack, setAttack, 0)        // base stats
    TAVIX_VALUE_FIELD(std::int32_t, defend, setDefend, 0)
    TAVIX_VALUE_FIELD(std::int32_t, hp, setHp, 0)
    TAVIX_VALUE_FIELD(std::int32_t, accurcy, setAccurcy, 0)
    TAVIX_VALUE_FIELD(std::int32_t, streng, setStreng, 0)        // walking stamina
    TAVIX_VALUE_FIELD(std::int32_t, evade, setEvade, 0)
    TAVIX_VALUE_FIELD(std::int32_t, unknown, setUnknown, 0)
    TAVIX_VALUE_FIELD(std::int64_t, gold, setGold, 0)            // gold balance
    TAVIX_VALUE_FIELD(std::int32_t, win, setWin, 0)
    TAVIX_VALUE_FIELD(std::int32_t, lose, setLose, 0)
    TAVIX_VALUE_FIELD(std::int32_t, giveUp, setGiveUp, 0)
    TAVIX_VALUE_FIELD(float, winRate, setWinRate, 0.0f)          // percent
    TAVIX_VALUE_FIELD(std::int32_t, wardId, setWardId, 0)        // equipped staff image; 0 none
    TAVIX_VALUE_FIELD(std::int32_t, hatId, setHatId, 0)          // equipped hat image; 0 none
    TAVIX_VALUE_FIELD(std::int32_t, hairId, setHairId, 0)        // equipped hair image
    TAVIX_VALUE_FIELD(std::int32_t, clothesId, setClothesId, 0)  // equipped clothes image
    TAVIX_OBJECT_FIELD(std::vector<std::shared_ptr<ItemInfo>>, itemList, setItemList)  // owned items
    TAVIX_VALUE_FIELD(std::int32_t, extraAttack, setExtraAttack, 0)  // extras, percent on top of the base
    TAVIX_VALUE_FIELD(std::int32_t, extraAccuaracy, setExtraAccuaracy, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraHp, setExtraHp, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraAvade, setExtraAvade, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraDefend, setExtraDefend, 0)
    TAVIX_VALUE_FIELD(std::int32_t, extraSrength, setExtraSrength, 0)

public:
    Player() = default;
    ~Player();  // writes the record's end to the console
    explicit Player(const Player& other) = default;
    Player& operator=(const Player& other) = default;  // takes the other's values; no record ends

    // Takes over IDDB, avatar, isReady, level, gameMoney, chargMoney, username, userProfile
    // and team from the other record (level and profile as copies); every other field stays.
    void setPlayer(const Player& other);
    // After a disconnect: IDDB -1, fresh level and profile, no items, empty username.
    // Balances, avatar, stats, extras and equipped image ids stay.
    void resetPlayer();

    // Adds a 32-bit amount (a cost as a negative amount) to a balance, sign-extended.
    void addGameMoney(std::int32_t amount);
    void addGold(std::int32_t amount);
    void addGameMoney(std::int64_t) = delete;  // 64-bit balances replace, they are not added
    void addGold(std::int64_t) = delete;

    // The own character's items: sets the equipped image ids (defaults by gender, then
    // each worn item in order) and keeps the items as itemList, sorted by level required.
    void takeOwnItems(std::vector<std::shared_ptr<ItemInfo>> items);
    // A newly owned item into itemList while it holds fewer than the bag's bound
    // (bounds::kOwnedItems, core/model/ServerBounds.h); false, and the item left out, once it is full.
    bool addOwnedItem(std::shared_ptr<ItemInfo> item);
    bool hasRoomFor(std::size_t newItems) const;  // itemList takes that many more under the bound
    void sortItemsByLevel();  // itemList by itemLevelRequire ascending, stable
};

// A win rate as the player reads it: two decimals and `percent` ("%", or " %" on the player
// card), or "-" for a value that is not a finite number.
std::string winRateText(float winRate, std::string_view percent);

}  // namespace tavix
