#pragma once
// The stand-in's characters: a new account makes its character (a boy or a girl, named after
// the account) and chooses its element; the character then arrives in the town with a gift
// offer, which the player picks from. Kept in the account's "character" and "reward" areas.
// Every character stands at least at the level of the boss gate and holds a boss passport, so
// the whole town, the boss channel included, is open to it. Other areas ask through these
// functions (the server's thread only).

#include "standin/Accounts.h"

namespace tavix::standin::characters {

bool exists(const Account& account);  // a character has been made for the account
constexpr std::int32_t kStartLevel = 10;       // the boss gate's level in the stand-in's configuration
constexpr std::int32_t kPassportItemId = 223;  // the boss passport every character holds

std::int32_t level(const Account& account);  // kStartLevel for a new character
std::int8_t gender(const Account& account);  // 1 male, 0 female

}  // namespace tavix::standin::characters
