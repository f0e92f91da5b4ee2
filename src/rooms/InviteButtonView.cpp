/*
 * Works out which of the four seats are free and shows an invite icon over each of them.
 * resetEmptySlotInvite decides whether the local player owns the table, showInviteButton matches
 * seated figures against the player list, and showSlotEmpty makes, shows or hides one seat's view.
 * A touch on an icon comes back through inviteTouched to the room's action, which runs only while
 * the room lives. The boss band reuses all of this and changes just its width and the seats'
 * places.
 */
#include "rooms/InviteButtonView.h"

#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/UIController.h"
#include "core/model/Player.h"
#include "platform/ui/ImageView.h"
#include "views/AvatarCharacter.h"
#include "views/Widgets.h"

namespace tavix::rooms {

using namespace platform;
using namespace platform::ui;

// ---- one seat

EmptySlotInviteView::EmptySlotInviteView(const LifeGuard& target, std::function<void()> invite, float x, float y) {
    const Size lamp = views::imageSize(kLamp, {});
    const Size icon = views::imageSize(kIcon, {});
    // The frame spans the icon at the top and the lamp from kLampTop down, so both lie inside the
    // view's bounds.
    setFrame(Rect(x, y, lamp.width, kLampTop + lamp.height));
    setBackgroundColor(views::kClear);
    addSubview(views::imageView(kLamp, Point(0, kLampTop), {}));
    icon_ = views::imageButton(kIcon, kIconPressed, Point(lamp.width / 2 - icon.width / 2, 0), {});
    icon_->addTarget(*this, TouchUpInside, [target, invite = std::move(invite)](Control&) {
        if (invite && target.alive()) invite();
    });
    addSubview(icon_);
}

void EmptySlotInviteView::setXPos(float x) {
    Rect moved = frame();
    moved.origin.x = x;
    setFrame(moved);
}

View* EmptySlotInviteView::hitTest(Point local) {
    View* hit = View::hitTest(local);
    // The view itself never counts as hit, so touches beside the icon pass on to what lies below;
    // the band does the same for its own area.
    return hit == this ? nullptr : hit;
}

// ---- the normal table's band

InviteButtonView::InviteButtonView() : Button(kFrame) { setBackgroundColor(views::kClear); }

void InviteButtonView::setTarget(const LifeGuard& target, std::function<void()> inviteAction) {
    target_ = target;
    inviteAction_ = std::move(inviteAction);
}

void InviteButtonView::inviteTouched() {
    if (inviteAction_ && target_.alive()) inviteAction_();
}

void InviteButtonView::resetEmptySlotInvite() {
    const auto me = UIController::myInfo();
    // With no local player yet, the icons are hidden as for a guest.
    showInviteButton(me != nullptr && me->IDDB() == GameController::getOwnerID());
}

void InviteButtonView::showInviteButton(bool shown) {
    // Each seat starts as free and is struck out below: with one present player's figure in slot 2
    // the result is true, true, false, true. Without `shown` the search is skipped and the four
    // stay false.
    std::array<bool, 4> free{shown, shown, shown, shown};
    if (shown) {
        // A seat is taken while a figure sits in it and its player is still at the table.
        const auto& registry = ObjectRegistry::getInstance();
        for (const auto& avatar : registry.playerAvataList()) {
            const auto* figure = dynamic_cast<const views::AvatarCharacter*>(avatar.get());
            // The slot is used as an index into `free`, so figures outside 0 to 3 must be skipped
            // first.
            if (!figure || figure->slotAppear() < 0 || figure->slotAppear() > 3) continue;
            for (const auto& player : registry.playerList())
                if (player && player->IDDB() == figure->playerID()) free[std::size_t(figure->slotAppear())] = false;
        }
    }
    for (int seat = 0; seat < 4; ++seat) showSlotEmpty(seat, free[std::size_t(seat)]);
}

// Gives a pointer to member, so the const emptySlot and the modifying showSlotEmpty share one
// mapping. Numbers other than 0 to 2 fall to the fourth seat, so callers keep to the range.
std::shared_ptr<EmptySlotInviteView> InviteButtonView::*InviteButtonView::slotField(int seat) {
    switch (seat) {
        case 0: return &InviteButtonView::emptySlot1_;
        case 1: return &InviteButtonView::emptySlot2_;
        case 2: return &InviteButtonView::emptySlot3_;
        default: return &InviteButtonView::emptySlot4_;
    }
}

void InviteButtonView::showSlotEmpty(int seat, bool shown) {
    // A reference to the field itself, so that the view made below is stored in it.
    auto& view = this->*slotField(seat);
    // A seat that has never been free gets no view just to be hidden.
    if (!view && shown) {
        view = make<EmptySlotInviteView>(LifeGuard(*this), [this] { inviteTouched(); }, kSeatX[std::size_t(seat)], 0);
        addSubview(view);
    }
    if (view) view->setHidden(!shown);
}

EmptySlotInviteView* InviteButtonView::emptySlot(int seat) const {
    return seat >= 0 && seat < 4 ? (this->*slotField(seat)).get() : nullptr;
}

View* InviteButtonView::hitTest(Point local) {
    View* hit = Button::hitTest(local);
    return hit == this ? nullptr : hit;
}

// ---- the boss table's band

InviteButtonBossView::InviteButtonBossView() {
    Rect narrower = frame();
    narrower.size.width = kWidth;
    setFrame(narrower);
}

void InviteButtonBossView::showSlotEmpty(int seat, bool shown) {
    // The base class makes a new view at the normal table's place, and the next line moves it:
    // seat 2 goes from x 280 to 210. The view is still null here if the seat has never been free.
    InviteButtonView::showSlotEmpty(seat, shown);
    if (auto* view = emptySlot(seat)) view->setXPos(kSeatX[std::size_t(seat)]);
}

}  // namespace tavix::rooms
