#pragma once
// The one physics world of the run, kept by the app-wide store (ObjectRegistry). Start-up
// installs the maker once, before the store is first used; the battle reaches the world
// through ObjectRegistry::getInstance().skarnelPhysicSystem() or physicsWorld().

#include "physics/SkarnelPhysicSystem.h"

#include <memory>

namespace tavix {

void installPhysicSystemMaker();                          // the store's maker: a plain world
std::shared_ptr<SkarnelPhysicSystem> physicsWorld();      // the store's world (made on first use)

}  // namespace tavix
