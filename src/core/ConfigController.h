#pragma once
// The game configuration the server sends once per login: the level at which each gated
// feature opens, the smallest bets, the flea-market amounts, the event flag and link, and
// the exchange ratios between stone and gold. Held in memory only, never saved; values stay
// until the next game-config message overwrites them.
//
// Main thread only: the game-config handler applies a message's values on the main thread
// and screens read them there; debug builds check the thread in getInstance().

#include "core/model/RecordField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavix {

// One entry of the unlock table: a gated feature, its level and how it is shown.
class LvlHandle {
    TAVIX_VALUE_FIELD(std::int32_t, lv, setLv, 0)        // level at which the feature opens; 0 until configured
    TAVIX_OBJECT_FIELD(std::string, img, setImg)         // image file name of the feature
    TAVIX_OBJECT_FIELD(std::string, text, setText)       // display name, in the language set at creation
};

class ConfigController {
public:
    static ConfigController& getInstance();  // created on first use

    TAVIX_VALUE_FIELD(std::int32_t, minBetStone, setMinBetStone, 0)    // smallest non-zero stone bet
    TAVIX_VALUE_FIELD(std::int32_t, minBetGold, setMinBetGold, 0)      // smallest non-zero gold bet
    TAVIX_VALUE_FIELD(std::int32_t, maxBetAmount, setMaxBetAmount, 0)
    TAVIX_VALUE_FIELD(std::int32_t, minFleaAmount, setMinFleaAmount, 0)
    TAVIX_VALUE_FIELD(std::int32_t, maxFleaAmount, setMaxFleaAmount, 0)
    TAVIX_VALUE_FIELD(std::int32_t, lvlBuyTransaction, setLvlBuyTransaction, 0)
    TAVIX_VALUE_FIELD(bool, isInEvent, setIsInEvent, false)            // a server event is running
    TAVIX_OBJECT_FIELD(std::string, eventLink, setEventLink)           // the event's page
    TAVIX_VALUE_FIELD(std::int32_t, stone_to_gold_ratio, setStone_to_gold_ratio, 0)  // stones per gold bought
    TAVIX_VALUE_FIELD(std::int32_t, gold_to_stone_ratio, setGold_to_stone_ratio, 0)  // stones per gold sold

public:
    ConfigController();  // builds the unlock table (resetArray)

    // The unlock table, in this order.
    enum Gate { kSocial, kFleaMarket, kTransform, kJoinBet, kIncreaseItemStat, kAddMagicItem, kGotoBoss, kGateCount };
    void resetArray();  // seven entries at level 0, images and names looked up now

    std::int32_t lvlShowSocial() const { return lvlArray_[kSocial].lv(); }
    void setLvlShowSocial(std::int32_t lv) { lvlArray_[kSocial].setLv(lv); }
    std::int32_t lvlShowFleaMarket() const { return lvlArray_[kFleaMarket].lv(); }
    void setLvlShowFleaMarket(std::int32_t lv) { lvlArray_[kFleaMarket].setLv(lv); }
    std::int32_t lvlShowTransform() const { return lvlArray_[kTransform].lv(); }
    void setLvlShowTransform(std::int32_t lv) { lvlArray_[kTransform].setLv(lv); }
    std::int32_t lvlJoinBet() const { return lvlArray_[kJoinBet].lv(); }
    void setLvlJoinBet(std::int32_t lv) { lvlArray_[kJoinBet].setLv(lv); }
    void setLvlIncreaseItemStat(std::int32_t lv) { lvlArray_[kIncreaseItemStat].setLv(lv); }
    void setLvlAddMagicItem(std::int32_t lv) { lvlArray_[kAddMagicItem].setLv(lv); }
    std::int32_t lvlGotoBoss() const { return lvlArray_[kGotoBoss].lv(); }
    void setLvlGotoBoss(std::int32_t lv) { lvlArray_[kGotoBoss].setLv(lv); }

    // Appends, in table order, every entry whose level equals the signed-in player's level
    // (level 0 when nobody is signed in): what a new level opens.
    void getUnlockItemsToList(std::vector<LvlHandle>& list) const;

    // Currency exchange. A ratio of 0 (no configuration yet) or below means the exchange is
    // not available: the result is 0.
    std::int64_t exchangeStonesToGold(std::int64_t stones) const;  // stones / stone_to_gold_ratio
    std::int64_t exchangeGoldToStones(std::int64_t gold) const;    // gold x gold_to_stone_ratio, saturated

private:
    std::vector<LvlHandle> lvlArray_;

public:
    // The part of this class's interface that only the tests use.
    static void reset();                     // tests: a fresh configuration on next use
    const std::vector<LvlHandle>& lvlArray() const { return lvlArray_; }
    // Another unlock table; one that does not hold the seven entries is refused (false), since the
    // level getters and setters read the entries by their fixed place.
    bool setLvlArray(std::vector<LvlHandle> table);
    std::int32_t lvlIncreaseItemStat() const { return lvlArray_[kIncreaseItemStat].lv(); }
    std::int32_t lvlAddMagicItem() const { return lvlArray_[kAddMagicItem].lv(); }

    // A feature is open when the player's level is at least its gate.
    bool isOpen(Gate gate, std::int32_t playerLevel) const { return playerLevel >= lvlArray_[gate].lv(); }
};

}  // namespace tavix
