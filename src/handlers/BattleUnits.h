#pragma once
// The battle characters as the start handler makes them. The battle units install the maker
// at start-up; it builds one character for a fighter of the start message: the character
// of that player standing at (x, y) with body radius R1, foot length R2, a climbing limit of
// 60 degrees and the gravity flag, then the hit points, strength and armour of its physics
// body, its element, position-check point, boss type, and for a boss its name, look and team.
// Tests install fakes. Characters are made on the main thread, right before they enter
// ObjectRegistry's shooterList.

#include "handlers/BattleMessages.h"

#include <functional>
#include <memory>

namespace tavix {

class UnitCharacter;

class BattleUnits {
public:
    BattleUnits() = delete;

    using CharacterMaker = std::function<std::shared_ptr<UnitCharacter>(const FighterSetup& fighter)>;
    static void setCharacterMaker(CharacterMaker maker);  // an empty maker uninstalls
    // The fighter's character; nullptr when no maker is installed.
    static std::shared_ptr<UnitCharacter> makeCharacter(const FighterSetup& fighter);
};

}  // namespace tavix
