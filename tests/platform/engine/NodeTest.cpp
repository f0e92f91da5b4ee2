/*
 * Checks how nodes map points through position, anchor, scale, rotation and parents, how children
 * are ordered and owned, and what leaving a scene does to a node's actions and schedules. The
 * transform and tree tests use loose nodes and need no scene. The life tests take a scene from the
 * EngineTest fixture and step it with frames(), as their results depend on how many frames a node
 * spent in it.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Action.h"
#include "platform/engine/Sprite.h"

#include <cmath>

using namespace tavix::platform;
using tavix::platform::test::EngineTest;

namespace {

void expectNear(Point a, Point b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

// A local point loses the anchor times the size, is scaled and rotated, then moved by the
// position. In the second case (20, 10) less (10, 5) leaves (10, 5), doubled (20, 10), which lands
// on (120, 60).
TEST(NodeTransform, PlacesLocalPointsThroughAnchorScaleRotationAndParents) {
    struct Case {
        const char* name;
        Point position, anchor;
        Size size;
        float scale, rotation;
        Point local, world;
    };
    const Case cases[] = {
        {"anchor at the centre", {100, 50}, {0.5f, 0.5f}, {20, 10}, 1, 0, {0, 0}, {90, 45}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {20, 10}, 2, 0, {20, 10}, {120, 60}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 90, {1, 0}, {0, -1}},
        {"anchor (1, 1) with half-size content (layout sprites)", {60, 40}, {1, 1}, {32, 16}, 0.5f, 0, {32, 16}, {60, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = Node::create();
        node->setPosition(c.position);
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.size);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        expectNear(node->convertToWorldSpace(c.local), c.world);
        // The way back must undo the same steps, so a case with scale 0, which has no inverse,
        // can't join the table.
        expectNear(node->convertToNodeSpace(c.world), c.local);
    }
}

TEST(NodeTransform, ChildrenComposeWithTheirParentsAndLayersIgnoreTheirAnchor) {
    auto layer = Layer::create();
    layer->setPosition(10, 20);
    layer->setScale(2);  // about the screen's centre
    auto child = Node::create();
    child->setPosition(5, 5);
    layer->addChild(child);
    // The layer's origin: (10, 20) + centre - 2 * centre.
    expectNear(layer->convertToWorldSpace({0, 0}), {10 - 240, 20 - 160});
    // (1, 0) at the child's (5, 5) is (6, 5) in the layer, doubled to (12, 10) and added to the
    // layer's origin.
    expectNear(child->convertToWorldSpace({1, 0}), {10 - 240 + 12, 20 - 160 + 10});
    auto box = Node::create();
    box->setContentSize({10, 4});
    box->setAnchorPoint({0.5f, 0.5f});
    box->setPosition(50, 50);
    box->setRotation(90);
    // A quarter turn about the centre (50, 50) makes the 10 x 4 box 4 x 10: x from 48 to 52, y
    // from 45 to 55.
    Rect r = box->boundingBox();
    EXPECT_NEAR(r.minX(), 48, 1e-3f);
    EXPECT_NEAR(r.minY(), 45, 1e-3f);
    EXPECT_NEAR(r.size.width, 4, 1e-3f);
    EXPECT_NEAR(r.size.height, 10, 1e-3f);
}

TEST(NodeTree, ChildrenSortByZThenOrderOfArrival) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1, 1);
    parent->addChild(b, 0, 2);
    parent->addChild(c, 1, 3);
    parent->addChild(d, -1, 4);
    auto order = [&] {
        std::vector<int> tags;
        for (auto& n : parent->getChildren()) tags.push_back(n->getTag());
        return tags;
    };
    EXPECT_EQ(order(), (std::vector<int>{4, 2, 1, 3}));
    parent->reorderChild(a, 1);  // a reorder counts as a fresh arrival among equals
    EXPECT_EQ(order(), (std::vector<int>{4, 2, 3, 1}));
    b->setZOrder(5);
    EXPECT_EQ(order(), (std::vector<int>{4, 3, 1, 2}));
    EXPECT_EQ(parent->getChildByTag(3), c);
    // The test's own pointer keeps c alive past its removal, so its cleared parent can be read.
    parent->removeChildByTag(3);
    EXPECT_EQ(order(), (std::vector<int>{4, 1, 2}));
    EXPECT_EQ(c->getParent(), nullptr);
    auto other = Node::create();
    other->addChild(a);  // a node keeps its one parent
    EXPECT_EQ(a->getParent(), parent.get());
}

class NodeLifeTest : public EngineTest {};

TEST_F(NodeLifeTest, RemovalWithCleanupStopsActionsAndSchedulesWithoutItKeepsThem) {
    auto scene = runScene();
    auto kept = Node::create(), cleaned = Node::create();
    int keptTicks = 0, cleanedTicks = 0;
    for (auto* n : {kept.get(), cleaned.get()}) {
        scene->addChild(n->self());
        // 60 points a second is one point a frame, so x counts the frames the action ran.
        n->runAction(MoveBy::create(1, {60, 0}));
    }
    kept->schedule("tick", [&](float) { ++keptTicks; });
    cleaned->schedule("tick", [&](float) { ++cleanedTicks; });
    frames(1);
    scene->removeChild(kept, false);
    scene->removeChild(cleaned, true);
    EXPECT_FALSE(kept->isRunning());
    EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled("tick"));
    frames(5);
    EXPECT_EQ(keptTicks, 1);  // paused while out of the scene
    EXPECT_EQ(cleanedTicks, 1);
    // Back in the scene, the kept action and schedule resume where they paused: one frame before
    // and two now make 3 ticks and x = 3.
    scene->addChild(kept);
    frames(2);
    EXPECT_EQ(keptTicks, 3);
    EXPECT_NEAR(kept->getPosition().x, 3, 1e-3f);
    EXPECT_NEAR(cleaned->getPosition().x, 1, 1e-3f);
}

TEST_F(NodeLifeTest, ANodeMayRemoveItselfFromItsOwnActionAndSchedule) {
    auto scene = runScene();
    // Once the inner scope drops a and b, these expire only if nothing in the engine still holds
    // the removed nodes.
    std::weak_ptr<Node> gone1, gone2;
    {
        auto a = Node::create();
        // A step follows the removal, so the sequence still has work left when its node leaves the
        // scene.
        a->runAction(Sequence::create({DelayTime::create(2 * float(kFrameStep)), RemoveSelf::create(),
                                       CallFunc::create([] {})}));
        scene->addChild(a);
        gone1 = a;
        auto b = Node::create();
        scene->addChild(b);
        Node* raw = b.get();
        // The raw pointer adds no owner; a shared one would let the callback hold its own node.
        b->schedule("bye", [raw](float) { raw->removeFromParent(); });
        gone2 = b;
    }
    frames(3);
    EXPECT_TRUE(gone1.expired());
    EXPECT_TRUE(gone2.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
