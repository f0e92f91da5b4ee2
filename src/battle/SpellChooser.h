#pragma once
// The spell chooser the shop and the bag open with their spell button (the core's
// PopupSpellList seam): a full-screen holder over the game view for the chooser's dialog, which it
// shows and hides; the owner's close runs when the player touches outside the dialog, after
// which both are hidden and kept for the next opening. BattleScreens installs its maker. Main
// thread.

#include "core/PopupSpellList.h"

#include <functional>
#include <memory>

namespace tavix::battle {

class PopupSpellList;

class SpellChooser final : public tavix::PopupSpellList {
public:
    explicit SpellChooser(std::function<void()> close);
    ~SpellChooser() override;

    static void installAsMaker();

    void setMaxActiveItem(std::int32_t count) override;
    void setUserSpellList(const std::vector<std::int32_t>& spellIds) override;
    void addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells) override;
    std::vector<std::int32_t> getChooseSpells() const override;
    void show(bool shown) override;

private:
    std::shared_ptr<battle::PopupSpellList> dialog_;
    std::function<void()> close_;

public:
    // The part of this class's interface that only the tests use.
    battle::PopupSpellList* dialog() const { return dialog_.get(); }
};

}  // namespace tavix::battle
