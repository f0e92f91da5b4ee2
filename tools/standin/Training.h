#pragma once
// The stand-in's offline lesson: a character made in this world has a lesson waiting, which the
// login road tells the client (the tutorial flag, so that the town's arena opens the lesson
// first) until the player has answered it: finished it or declined it. Kept in the account's
// "training" area (the server's thread only).

#include "standin/Accounts.h"
#include "standin/World.h"

namespace tavix::standin::training {

void lessonWaits(Account& account);                   // a new character: its lesson waits
bool waiting(const Account& account);                 // not yet finished nor declined
void tellLesson(Session& session, const Account& account);  // the flag, while the lesson waits

}  // namespace tavix::standin::training
