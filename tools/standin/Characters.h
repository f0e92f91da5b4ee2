#pragma once
// The stand-in's characters: a new account makes its character (a boy or a girl, named after
// the account) and chooses its element; the character then arrives in the town with a gift
// offer, which the player picks from (an offer left unpicked comes again at the next login). Kept in the account's "character" and "reward" areas.
// Every character stands at least at the level of the boss gate and holds a boss passport, so
// the whole town, the boss channel included, is open to it. Other areas ask through these
// functions (the server's thread only).

#include "standin/Accounts.h"
#include "standin/World.h"

#include "net/Message.h"

namespace tavix::standin::characters {

bool exists(const Account& account);  // a character has been made for the account
constexpr std::int32_t kStartLevel = 10;       // the boss gate's level in the stand-in's configuration
constexpr std::int32_t kPassportItemId = 223;  // the boss passport every character holds

std::int32_t level(const Account& account);  // kStartLevel for a new character
std::int8_t gender(const Account& account);  // 1 male, 0 female

// Experience from a battle: every kExpPerLevel of it raises the level by one, and a level reached
// offers the level-up gifts (kept until the player picks one, as the arrival's are).
constexpr std::int32_t kExpPerLevel = 100;
struct Progress {
    std::int32_t level = 1;
    std::int32_t expRemain = 0;   // gathered toward the next level
    std::int32_t expRequire = 0;  // still missing
    bool levelUp = false;
};
Progress gainExperience(Account& account, std::int32_t exp);
Progress progress(const Account& account);  // where the character stands now (no level reached)
// Sends the account's gifts waiting to be picked (a level reached) to its session. Gifts left
// unpicked are offered again once in each later session, with the own character the town asks
// for after a login.
void offerGifts(Session& session, Account& account);

}  // namespace tavix::standin::characters
