/*
 * Keeps one replaceable character maker and calls it for a fighter; it has no lock, so both
 * methods assert the main thread.
 */
#include "handlers/BattleUnits.h"

#include "platform/foundation/MainQueue.h"

#include <cassert>

namespace tavix {
namespace {

// Created at the first call, so installing does not depend on initialisation order.
BattleUnits::CharacterMaker& maker() {
    static BattleUnits::CharacterMaker installed;
    return installed;
}

}  // namespace

void BattleUnits::setCharacterMaker(CharacterMaker made) {
    assert(platform::MainQueue::isMainThread());
    maker() = std::move(made);
}

std::shared_ptr<UnitCharacter> BattleUnits::makeCharacter(const FighterSetup& fighter) {
    assert(platform::MainQueue::isMainThread());
    const auto& make = maker();
    return make ? make(fighter) : nullptr;
}

}  // namespace tavix
