/*
 * Puts the battle's spell dialog behind the core's PopupSpellList interface: the setters and
 * getChooseSpells pass straight on to the dialog, and installAsMaker registers a maker so that the
 * core can open one without naming this class.
 */
#include "battle/SpellChooser.h"

#include "battle/PopupSpellList.h"
#include "views/Widgets.h"

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

SpellChooser::SpellChooser(std::function<void()> close) : tavix::PopupSpellList(Rect(0, 0, 480, 320)), close_(std::move(close)) {
    setBackgroundColor(views::kClear);
    dialog_ = make<battle::PopupSpellList>(LifeGuard(*this), [this] {
        // The owner hears of the close while the holder is still visible; hiding comes after.
        if (close_) close_();
        setHidden(true);
    });
    addSubview(dialog_);
    setHidden(true);
}

SpellChooser::~SpellChooser() = default;

void SpellChooser::installAsMaker() {
    tavix::PopupSpellList::install([](std::function<void()> close) -> std::shared_ptr<tavix::PopupSpellList> {
        return make<SpellChooser>(std::move(close));
    });
}

void SpellChooser::setMaxActiveItem(std::int32_t count) { dialog_->setMaxActiveItem(count); }

void SpellChooser::setUserSpellList(const std::vector<std::int32_t>& spellIds) { dialog_->setUserSpellList(spellIds); }

void SpellChooser::addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells) { dialog_->addItems(spells); }

std::vector<std::int32_t> SpellChooser::getChooseSpells() const { return dialog_->getChooseSpells(); }

void SpellChooser::show(bool shown) {
    if (shown) {
        auto& gl = views::glView();
        // The holder joins the game view at the first opening and stays there hidden, so a later
        // opening only brings it to the front.
        if (superview() != &gl) gl.addSubview(shared_from_this());
        gl.bringSubviewToFront(this);
        setHidden(false);
        dialog_->show(true);
        return;
    }
    dialog_->show(false);
    setHidden(true);
}

}  // namespace tavix::battle
