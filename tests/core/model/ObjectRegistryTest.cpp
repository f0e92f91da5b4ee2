/*
 * Checks the shared store that holds the current map, the player list and the battle physics
 * world. The physics world comes from an installed maker function, called on first request, and
 * its result is kept for later requests. The fixture resets the store around each test so that no
 * list or world carries over.
 */
#include "core/ObjectRegistry.h"

#include "platform/foundation/MainQueue.h"

#include <gtest/gtest.h>

namespace tavix {
namespace {

// A stand-in for the battle physics world: the store only holds it.
std::shared_ptr<SkarnelPhysicSystem> fakePhysicsWorld() {
    // The returned pointer shares ownership of the int but carries the other type, so releasing it
    // frees the int and needs no definition of SkarnelPhysicSystem. It must not be dereferenced.
    auto owner = std::make_shared<int>(0);
    return {owner, reinterpret_cast<SkarnelPhysicSystem*>(owner.get())};
}

class ObjectRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MainQueue::reset();
        ObjectRegistry::reset();
    }
    void TearDown() override {
        // The maker installed by a test captures a local counter by reference, so it must not stay
        // installed after that test ends.
        ObjectRegistry::setPhysicSystemMaker(nullptr);
        ObjectRegistry::reset();
    }
};

TEST_F(ObjectRegistryTest, StoreStartsEmptyWithAnEmptyMap) {
    auto& store = ObjectRegistry::getInstance();
    EXPECT_EQ(&store, &ObjectRegistry::getInstance());
    ASSERT_NE(store.map(), nullptr);
    EXPECT_EQ(store.map()->mapID(), 0);
    EXPECT_TRUE(store.map()->plans().empty());
    EXPECT_EQ(store.maxPlayerSpell(), 0);
    EXPECT_TRUE(store.playerList().empty());
    EXPECT_TRUE(store.nextStageMessages().empty());
    EXPECT_TRUE(store.normalMapList().empty());
    EXPECT_TRUE(store.resourceImageDict().empty());
    EXPECT_EQ(store.skarnelPhysicSystem(), nullptr);  // no physics installed
}

TEST_F(ObjectRegistryTest, PhysicsWorldIsMadeOnceAndKept) {
    int made = 0;
    ObjectRegistry::setPhysicSystemMaker([&made] {
        ++made;
        return fakePhysicsWorld();
    });
    auto& store = ObjectRegistry::getInstance();
    const auto first = store.skarnelPhysicSystem();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(store.skarnelPhysicSystem(), first);
    EXPECT_EQ(made, 1);
}

TEST_F(ObjectRegistryTest, ListsHoldSharedRecordsThatHandlersEditInPlace) {
    auto& store = ObjectRegistry::getInstance();
    auto player = std::make_shared<Player>();
    player->setIDDB(7);
    store.playerList().push_back(player);
    // The list holds shared pointers, so the level set through it shows up in the record the test
    // kept.
    store.playerList().front()->level().setLv(12);
    EXPECT_EQ(player->level().lv(), 12);

    store.playerList().clear();
    EXPECT_TRUE(ObjectRegistry::getInstance().playerList().empty());
}

}  // namespace
}  // namespace tavix
