#pragma once
// The stand-in's characters: a new account makes its character (a boy or a girl, named after
// the account) and chooses its element; the character then arrives in the town with a gift
// offer for reaching level 1, which the player picks from. Kept in the account's "character"
// and "reward" areas. Other areas ask through these functions (the server's thread only).

#include "standin/Accounts.h"

namespace tavix::standin::characters {

bool exists(const Account& account);  // a character has been made for the account
std::int32_t level(const Account& account);  // 1 for a new character

}  // namespace tavix::standin::characters
