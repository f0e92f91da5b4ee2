/*
 * Implements the scene tree, its running state and the drawing walk, with the rectangle and
 * transform arithmetic they rest on. Entering and leaving the running scene pass down from parent
 * to child, resuming and pausing each node's schedules and actions. Changes of order only mark the
 * child list dirty, and getChildren sorts it before handing it out. visit joins each node's
 * transform to its parent's, and DrawContext turns node-space rectangles into pixel quads with it.
 * Enter and exit callbacks may change the tree, so those walks go over copies of the list.
 */
#include "platform/engine/Node.h"

#include "platform/engine/Action.h"
#include "platform/engine/LayoutRecord.h"
#include "platform/engine/RenderImpl.h"
#include "platform/engine/Scheduler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tavix::platform {
namespace {
// One counter serves all nodes: each add or reorder takes the next number, which settles ties
// between children of equal z.
std::uint64_t gArrival = 0;

SDL_Color sdlColour(Color4B c) { return {c.r, c.g, c.b, c.a}; }
}  // namespace

Rect Rect::intersection(const Rect& o) const {
    float x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
    float x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
    // Rectangles that only touch count as empty: x ranges 0 to 10 and 10 to 20 give x0 = x1 = 10,
    // hence size 0.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A transform with a zero scale cannot be undone; the default transform is returned instead of
    // dividing by zero.
    if (det == 0) return {};
    float id = 1.0f / det;
    // With a = 2, d = 4, tx = 10, ty = 20 and no turn, det is 8 and the inverse has a = 0.5, d =
    // 0.25 and both offsets -5.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

// The result is the upright box around the four moved corners, so it grows when the rectangle is
// turned: a 10 x 10 square at 45 degrees gives about 14.1 x 14.1.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Point corners[4] = {apply(r.origin), apply({r.maxX(), r.minY()}), apply({r.maxX(), r.maxY()}),
                        apply({r.minX(), r.maxY()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- DrawContext

namespace {
// A node-space rectangle's corners in target pixels: bottom-left, bottom-right, top-right,
// top-left.
std::array<SDL_FPoint, 4> quadCorners(detail::Renderer& r, const AffineTransform& transform, const Rect& local) {
    return {r.engineToPixels(transform.apply({local.minX(), local.minY()})),
            r.engineToPixels(transform.apply({local.maxX(), local.minY()})),
            r.engineToPixels(transform.apply({local.maxX(), local.maxY()})),
            r.engineToPixels(transform.apply({local.minX(), local.maxY()}))};
}
}  // namespace

// The context's opacity is not applied here or in the texture calls. The colour's alpha is used as
// given, so a node that should fade works displayedOpacity into it first.
void DrawContext::fillRect(const Rect& local, Color4B colour, bool additive) {
    auto& r = *renderer_;
    auto corners = quadCorners(r, transform_, local);
    r.drawQuad(nullptr, {}, corners.data(), sdlColour(colour),
               additive ? detail::Blend::Additive : detail::Blend::Normal);
}

namespace {
detail::Blend rendererBlend(DrawBlend blend) {
    switch (blend) {
        case DrawBlend::Additive: return detail::Blend::Additive;
        case DrawBlend::Opaque: return detail::Blend::None;
        case DrawBlend::Normal: break;
    }
    return detail::Blend::Normal;
}
}  // namespace

void DrawContext::drawTexture(Texture& texture, const Rect& source, const Rect& local, Color4B colour,
                              DrawBlend blend, bool flipX, bool flipY) {
    auto& r = *renderer_;
    auto corners = quadCorners(r, transform_, local);
    SDL_FRect uv{source.minX(), source.minY(), source.size.width, source.size.height};
    r.drawQuad(&texture.data(), uv, corners.data(), sdlColour(colour), rendererBlend(blend), flipX, flipY);
}

// The caller owns the slot behind copy and must keep it from frame to frame, or the picture is
// scaled again at each draw.
void DrawContext::drawTextureScaledOnce(Texture& texture, const Rect& source, const Rect& local, Color4B colour,
                                        DrawBlend blend, bool flipX, bool flipY, TexturePtr& copy) {
    const SDL_FRect uv{source.minX(), source.minY(), source.size.width, source.size.height};
    renderer_->drawScaledOnce(texture, uv, quadCorners(*renderer_, transform_, local), sdlColour(colour),
                              rendererBlend(blend), flipX, flipY, copy);
}

// --- Node

Node::Node() : arrival_(gArrival++) {}

Node::~Node() {
    // Children outlive us only if someone else holds them; they lose their parent.
    for (auto& child : children_) child->parent_ = nullptr;
    // The scheduler and the action manager know the node by its raw address, so its entries must
    // go before that address becomes invalid.
    Scheduler::instance().unscheduleAllForTarget(this);
    Scheduler::instance().resumeTarget(this);
    ActionManager::instance().removeAllActionsFromTarget(this);
}

// Without a z or tag, the child keeps those it already has. The null checks are needed because the
// arguments are worked out before the full overload can reject a null child.
void Node::addChild(const Ptr& child) { addChild(child, child ? child->z_ : 0, child ? child->tag_ : kNodeTagInvalid); }
void Node::addChild(const Ptr& child, int z) { addChild(child, z, child ? child->tag_ : kNodeTagInvalid); }

void Node::addChild(const Ptr& child, int z, int tag) {
    // The refusal is silent: to move a node, remove it from its old parent first.
    if (!child || child.get() == this || child->parent_) return;  // a node has one parent
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = gArrival++;
    child->parent_ = this;
    children_.push_back(child);
    childrenDirty_ = true;
    // The parent's own enter calls have already passed, so a late child gets both here, after it
    // is linked in and can see its parent and siblings. Under a parent that is not running, it
    // waits for the parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Ptr child = children_[index];  // keeps it alive through onExit and clean-up
    // Exit and clean-up run while the parent link is still set, so overrides can use getParent.
    // Without clean-up, the paused actions and schedules stay and resume if the node is added
    // again.
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    auto pos = std::find(children_.begin(), children_.end(), child);  // onExit may reorder
    if (pos != children_.end()) children_.erase(pos);
}

void Node::removeChild(const Ptr& child, bool cleanup) { removeChild(child.get(), cleanup); }

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (auto child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // The list is emptied before any callback runs, so onExit sees no siblings in the parent, and
    // a child added during the loop goes into the new list and stays.
    auto children = std::move(children_);
    children_.clear();
    for (auto& child : children) {
        if (running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(const Ptr& child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    // A new arrival number is taken even when z is unchanged, which moves the child above its
    // equals: reordering A to 0 among A, B, C, all at 0, gives B, C, A.
    child->arrival_ = gArrival++;
    childrenDirty_ = true;
}

// Searches direct children only, in stored order, which may not be sorted yet; when several share
// the tag, the first found is returned.
Node::Ptr Node::getChildByTag(int tag) const {
    for (auto& child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Can be const because the list and its dirty flag are mutable. Many adds in a row then cost one
// sort at the next read.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Ptr& a, const Ptr& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, which a later add, removal or sort changes; copy it before running code
// that may do so.
const std::vector<Node::Ptr>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::onEnter() {
    // Set before the children enter, so that a child added by one of their callbacks is entered by
    // addChild. The copy below does not hold that child, so it is not entered twice.
    running_ = true;
    Scheduler::instance().resumeTarget(this);
    ActionManager::instance().resumeTarget(this);
    auto children = getChildren();
    // Skips a child that a sibling's onEnter has removed since the copy was made.
    for (auto& child : children)
        if (child->parent_ == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto children = getChildren();
    for (auto& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    // Pausing keeps the schedules and actions for the next onEnter to resume; only cleanup drops
    // them.
    Scheduler::instance().pauseTarget(this);
    ActionManager::instance().pauseTarget(this);
    running_ = false;
    auto children = getChildren();
    for (auto& child : children)
        if (child->parent_ == this) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    // A copy, since an override of cleanup in a child may change this node's list.
    auto children = children_;
    for (auto& child : children) child->cleanup();
}

Action* Node::runAction(std::shared_ptr<Action> action) {
    // Read before the move, which empties the shared pointer. The returned pointer does not own
    // the action, so it is good only while something else holds it.
    Action* raw = action.get();
    // On a node that is not running, the action is added paused and starts moving at onEnter.
    ActionManager::instance().addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() { ActionManager::instance().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { ActionManager::instance().removeAction(action); }
std::size_t Node::numberOfRunningActions() const {
    return ActionManager::instance().numberOfRunningActionsInTarget(const_cast<Node*>(this));
}

void Node::scheduleUpdate(int priority) { Scheduler::instance().scheduleUpdate(this, priority); }
void Node::unscheduleUpdate() { Scheduler::instance().unscheduleUpdate(this); }
void Node::schedule(const std::string& key, std::function<void(float)> callback, double interval, unsigned repeat,
                    double delay) {
    Scheduler::instance().schedule(this, key, std::move(callback), interval, repeat, delay);
}
void Node::scheduleOnce(const std::string& key, std::function<void(float)> callback, double delay) {
    Scheduler::instance().schedule(this, key, std::move(callback), 0, 0, delay);
}
void Node::unschedule(const std::string& key) { Scheduler::instance().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const {
    return Scheduler::instance().isScheduled(const_cast<Node*>(this), key);
}
void Node::unscheduleAllSelectors() { Scheduler::instance().unscheduleAllForTarget(this); }

AffineTransform Node::nodeToParentTransform() const {
    // Translate by -anchor, scale, rotate (clockwise), translate to the position.
    Point anchor = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Adding the anchor here cancels its subtraction below at scale 1 without rotation, so the
    // bottom-left corner lands on the position, while scaling and turning still go about the
    // anchor.
    if (ignoreAnchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Angles grow anticlockwise with y up, so the clockwise rotation is negated: at 90 degrees,
    // the direction (1, 0) becomes (0, -1), pointing down.
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Solves for the offset that puts the anchor on the position. With anchor (50, 25), scale 2
    // and position (200, 100), tx is 100 and ty is 50, and the anchor maps back to (200, 100).
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // The order matters: the node's own transform applies first, then each ancestor's up to the
    // root.
    for (Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

// Covers the node's own content size only; children that reach outside it are not counted.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

void Node::visit(detail::Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    // Hiding a node skips its whole branch, for drawing and for the layout record.
    if (!visible_) return;
    AffineTransform world = nodeToParentTransform().concat(parentTransform);
    DrawContext context(renderer, world, parentOpacity);
    // With 0.5 from the parent and an opacity of 128, a cascading node passes on about 0.25, a
    // plain one 0.5 unchanged.
    float passed = cascadeOpacity_ ? parentOpacity * opacity_ / 255.0f : parentOpacity;
    // Drawing into an off-screen target is left out of the record.
    auto* recorder = renderer.drawsToScreen() ? LayoutRecorder::active() : nullptr;
    if (recorder) {
        LayoutElement element;
        element.kind = LayoutRecorder::className(typeid(*this));
        // Engine points (bottom-left origin) to the screen's view points.
        Rect box = world.applyToRect({0, 0, size_.width, size_.height});
        // The record counts y down from the top: for a screen height of 480, a box from y 100 to
        // 140 gets 340.
        element.frame = {box.minX(), kScreenHeight - box.maxY(), box.size.width, box.size.height};
        element.alpha = displayedOpacity(context);
        element.tag = tag_;
        element.node = true;
        // Called after the common fields are filled, so an override can add to them or change
        // them.
        describeLayout(element);
        recorder->enter(std::move(element));
    }
    const auto& children = getChildren();
    // The list is sorted by z, so the children below 0 come first and one index can serve both
    // loops around draw.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->z_ < 0; ++i) children[i]->visit(renderer, world, passed);
    draw(context);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world, passed);
    if (recorder) recorder->leave();
}

// The part of this class's interface that only the tests use.

void Node::setZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(shared_from_this(), z);
    } else {
        // Without a parent, the value is only stored; addChild without a z uses it later.
        z_ = z;
    }
}

void Node::stopActionByTag(int tag) { ActionManager::instance().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return ActionManager::instance().getActionByTag(tag, const_cast<Node*>(this));
}

// The rest of this class's interface, which the game does not use.

void DrawContext::drawLine(Point from, Point to, Color4B colour, float width) {
    Point d = to - from;
    float len = d.length();
    // A line without length has no direction, and the next step would divide by zero.
    if (len <= 0) return;
    // Half the width, at right angles to the line: from (0, 0) to (10, 0) at width 4, n is (0, 2),
    // and the quad spans y -2 to 2.
    Point n{-d.y / len * width / 2, d.x / len * width / 2};
    auto& r = *renderer_;
    SDL_FPoint corners[4] = {r.engineToPixels(transform_.apply(from - n)), r.engineToPixels(transform_.apply(to - n)),
                             r.engineToPixels(transform_.apply(to + n)), r.engineToPixels(transform_.apply(from + n))};
    r.drawQuad(nullptr, {}, corners, sdlColour(colour), detail::Blend::Normal);
}

// Affects this node alone, not its children, and lasts at most until the next onEnter, which
// resumes both.
void Node::pauseSchedulerAndActions() {
    Scheduler::instance().pauseTarget(this);
    ActionManager::instance().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    Scheduler::instance().resumeTarget(this);
    ActionManager::instance().resumeTarget(this);
}

}  // namespace tavix::platform
