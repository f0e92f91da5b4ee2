/*
 * Turns a touch into a press, a slide between items and a tap on one of a menu's children.
 * touchBegan finds the topmost item under the finger and claims the touch, touchMoved shifts the
 * highlight, and touchEnded or touchCancelled closes it; only touchEnded runs the callback. The
 * menu holds the pressed item weakly, so a press does not keep a removed item alive. Items with
 * pictures keep them as child nodes and pick the one to show again at each change of picture,
 * selection or enabled state.
 */
#include "platform/engine/Menu.h"

#include "platform/engine/LayoutRecord.h"

#include <algorithm>

namespace tavix::platform {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacity(true);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    auto keep = weak_from_this().lock();  // the callback may remove the item
    // Runs a copy, so a callback that calls setCallback on its own item does not destroy the
    // function that is still running.
    auto callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const {
    Point a = getAnchorPointInPoints();
    Size s = getContentSize();
    // Scale about the anchor; rotation is not considered (items are axis-aligned buttons).
    Point p = getPosition();
    float w = s.width * getScaleX(), h = s.height * getScaleY();
    // For a 100 x 40 item with a centred anchor, scale 2 and position (200, 100), the anchor is
    // (50, 20), so the result is origin (100, 60) and size 200 x 80.
    return {p.x - a.x * getScaleX(), p.y - a.y * getScaleY(), w, h};
}

void MenuItem::describeLayout(LayoutElement& element) const {
    element.control = true;
    element.enabled = enabled_;
}

MenuItemSprite::Ptr MenuItemSprite::create(Node::Ptr normal, Node::Ptr selected, Node::Ptr disabled,
                                           Callback callback) {
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(callback));
    return item;
}

// The slot is one of the three image members, passed by reference; a null image empties it. A new
// image must have no parent yet, since addChild ignores a node that has one.
void MenuItemSprite::place(Node::Ptr& slot, Node::Ptr image) {
    // Removing and adding the same node again would stop its actions.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = std::move(image);
    if (slot) {
        // The picture fills the item from its origin.
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot);
    }
    // A new image is visible by default and would be drawn together with the current one until
    // this picks between them.
    show();
}

void MenuItemSprite::setNormalImage(Node::Ptr image) {
    place(normal_, std::move(image));
    // The normal image alone sets the item's size, and with it the touch area; a null image leaves
    // the old size.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node::Ptr image) { place(selected_, std::move(image)); }
void MenuItemSprite::setDisabledImage(Node::Ptr image) { place(disabled_, std::move(image)); }

// A disabled item without a disabled image shows the normal one, even while selected. With no
// normal image to fall back on, nothing is shown.
void MenuItemSprite::show() {
    bool enabled = isEnabled(), sel = isSelected();
    Node* shown = normal_.get();
    if (!enabled && disabled_) shown = disabled_.get();
    else if (enabled && sel && selected_) shown = selected_.get();
    for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    show();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    show();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    show();
}

// The images need no call of their own: the item cascades its opacity, so visit multiplies it into
// them.
void MenuItemSprite::setOpacity(std::uint8_t o) { Node::setOpacity(o); }

// Colour does not cascade, so it is handed to the images present now; one set later keeps its own
// colour.
void MenuItemSprite::setColor(Color3B c) {
    Node::setColor(c);
    for (Node* n : {normal_.get(), selected_.get(), disabled_.get()})
        if (n) n->setColor(c);
}

MenuItemSprite::Ptr MenuItemImage::create(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, Callback callback) {
    auto make = [](const std::string& name) -> Node::Ptr { return name.empty() ? nullptr : Sprite::create(name); };
    return MenuItemSprite::create(make(normal), make(selected), make(disabled), std::move(callback));
}

Menu::Menu() {
    setCascadeOpacity(true);
    setPosition(kScreenWidth / 2, kScreenHeight / 2);
    setTouchEnabled(true);
}

Menu::Ptr Menu::create(std::vector<MenuItem::Ptr> items) {
    auto menu = std::make_shared<Menu>();
    // Rising z puts later items on top, where they also win the touch when items overlap. Null
    // entries are skipped.
    int z = 0;
    for (auto& item : items)
        if (item) menu->addChild(item, z++);
    return menu;
}

void Menu::registerWithTouchDispatcher() { registerTargeted(kTouchPriority, true); }

// rect() is in the menu's space, so the touch is converted to that first. Hidden or disabled items
// are passed over, which lets an enabled item beneath them take the touch.
MenuItem* Menu::itemForTouch(const Touch& touch) {
    Point local = convertToNodeSpace(touch.location());
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // the topmost first
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().contains(local)) return item;
    }
    return nullptr;
}

// isVisible tells only a node's own flag, while a hidden ancestor hides the whole branch, so each
// ancestor is asked.
static bool visibleChain(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::selectedItem() const { return dynamic_cast<MenuItem*>(selected_.lock().get()); }

bool Menu::touchBegan(Touch& touch) {
    // tracking_ stays set while the finger is off every item, so a second finger cannot start a
    // press until the first touch ends.
    if (tracking_ || !enabled_ || !visibleChain(this)) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selected_ = item->weak_from_this();
    tracking_ = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch& touch) {
    MenuItem* now = itemForTouch(touch);
    MenuItem* was = selectedItem();
    if (now == was) return;
    if (was) was->unselected();
    selected_ = now ? now->weak_from_this() : std::weak_ptr<Node>{};
    if (now) now->selected();
}

void Menu::touchEnded(Touch& touch) {
    tracking_ = false;
    auto keep = selected_.lock();
    // The touch state is cleared before the callback runs, so a callback that takes the menu out
    // of the scene finds no press left to undo. keep and self hold the item and the menu until the
    // callback returns.
    selected_.reset();
    auto* item = dynamic_cast<MenuItem*>(keep.get());
    if (!item) return;
    auto self = weak_from_this().lock();
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch& touch) {
    tracking_ = false;
    if (auto* item = selectedItem()) item->unselected();
    selected_.reset();
}

void Menu::onExit() {
    if (auto* item = selectedItem()) item->unselected();
    selected_.reset();
    // Left set, this would make touchBegan refuse new touches after the menu enters a scene again.
    tracking_ = false;
    Layer::onExit();
}

// The rest of this class's interface, which the game does not use.

void Menu::alignItemsVertically(float padding) {
    // Starting at minus one padding leaves gaps only between items. Three items 20 high with
    // padding 5 give 70, so y starts at 35 and the centres fall at 25, 0 and -25, the first child
    // on top.
    float height = -padding;
    for (auto& c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (auto& c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    // Items 30 and 50 wide with padding 10 give 90, so x starts at -45 and the centres fall at -30
    // and 20.
    float width = -padding;
    for (auto& c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (auto& c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace tavix::platform
