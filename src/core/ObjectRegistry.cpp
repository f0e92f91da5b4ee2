#include "core/ObjectRegistry.h"

#include "core/AvatarCharacter.h"
#include "platform/foundation/MainQueue.h"

#include <cassert>

namespace tavix {
namespace {

// Never destroyed at exit: the store holds textures, which must not outlive the renderer
// they belong to, and the order of the engine's and the store's exit-time destruction is
// not ours to choose. reset() still replaces the store during a run.
std::unique_ptr<ObjectRegistry>& heldObjectRegistry() {
    static auto* holder = new std::unique_ptr<ObjectRegistry>();
    return *holder;
}

ObjectRegistry::PhysicSystemMaker& physicSystemMaker() {
    static ObjectRegistry::PhysicSystemMaker maker;
    return maker;
}

}  // namespace

ObjectRegistry& ObjectRegistry::getInstance() {
    assert(platform::MainQueue::isMainThread());
    auto& holder = heldObjectRegistry();
    if (!holder) holder = std::make_unique<ObjectRegistry>();
    return *holder;
}

ObjectRegistry::ObjectRegistry() : map_(std::make_shared<Map>()) {
    if (const auto& make = physicSystemMaker()) skarnelPhysicSystem_ = make();
}

const std::shared_ptr<SkarnelPhysicSystem>& ObjectRegistry::skarnelPhysicSystem() {
    if (!skarnelPhysicSystem_) {
        if (const auto& make = physicSystemMaker()) skarnelPhysicSystem_ = make();
    }
    return skarnelPhysicSystem_;
}

void ObjectRegistry::setPhysicSystemMaker(PhysicSystemMaker maker) {
    physicSystemMaker() = std::move(maker);
}

// The part of this class's interface that only the tests use.

void ObjectRegistry::reset() {
    heldObjectRegistry().reset();
}

}  // namespace tavix
