/*
 * Supplies the app-wide store with the maker of its physics world, installing it again on each
 * request so that it is in place before the store is asked.
 */
#include "physics/PhysicsWorld.h"

#include "core/ObjectRegistry.h"

namespace tavix {

void installPhysicSystemMaker() {
    ObjectRegistry::setPhysicSystemMaker([] { return std::make_shared<SkarnelPhysicSystem>(); });
}

std::shared_ptr<SkarnelPhysicSystem> physicsWorld() {
    installPhysicSystemMaker();  // harmless when already installed
    return ObjectRegistry::getInstance().skarnelPhysicSystem();
}

}  // namespace tavix
