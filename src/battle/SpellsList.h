#pragma once
// A battle overlay for choosing one spell or one carried item: over a darkened scene a panel,
// an upper grid of every spell the server offers and a lower grid of the usable items the player
// carries (both SpellScrollViews in single-choice mode, laid over the game view while the picker
// shows), and an info panel with the chosen entry's name, strength cost, stone cost and
// description. One entry in all: a choice in one grid lets go of and dims the other. Each slot
// counts down the turns until it may be used again. A touch outside the panel's left half, the
// grids and the info panel asks the owner to close it. Main thread.
// The game does not use these classes (only tests make them): the battle picks spells with
// sSpellList.

#include "core/model/ItemInfo.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Trackable.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavix::platform {
class Sprite;
}
namespace tavix::platform::ui {
class Label;
}
namespace tavix::views {
class CustomUIButton;
}

namespace tavix::battle {

class SpellScrollView;

// The info panel beside the picker: name, "Strength n", "Stone n" and the description; a cost
// of -1 leaves its line empty.
class IngameSpellInfoView final : public platform::ui::View {
public:
    static constexpr platform::Rect kFrame{345, 20, 135, 260};

    IngameSpellInfoView();
    void showSpellInfoWithName(const std::string& name, std::int32_t streng, std::int32_t stone,
                               const std::string& description);

    platform::ui::Label* nameLabel() const { return name_.get(); }
    platform::ui::Label* strengthLabel() const { return strength_.get(); }
    platform::ui::Label* stoneLabel() const { return stone_.get(); }
    platform::ui::Label* descriptionLabel() const { return description_.get(); }

private:
    std::shared_ptr<platform::ui::Label> name_, strength_, stone_, description_;
};

class SpellsList final : public platform::LayerColor, public platform::ui::Trackable {
public:
    static constexpr std::uint8_t kOpacity = 100;
    static constexpr const char* kActiveKey = "BATTLE_SPELLS_CLICK";  // a chosen slot's frame
    static constexpr platform::Rect kSpellGrid{143, 24, 184, 183};
    static constexpr platform::Rect kSkillGrid{143, 225, 184, 60};
    static constexpr float kGapHor = 14, kGapVer = 4;
    static constexpr int kPerRow = 3;

    SpellsList();
    ~SpellsList() override;

    void show(bool shown);
    void touchesBegan(const platform::TouchSet& touches) override;
    // The sprite's box shrunk by `rate` of its size on every side.
    static platform::Rect getRectFromSprite(const platform::Sprite& sprite, float rate);

    void chooseSpell();  // the upper grid was touched
    void chooseSkill();  // the lower grid was touched
    void resetTexts(const std::shared_ptr<ItemInfo>& item);
    void decreaseItemCountDown();
    void setItemCountDown(std::int32_t itemId, std::int32_t turns);
    void reset();
    void disableAllSkill(bool disable);
    void disableAllSpell(bool disable);
    void removeAllTexture();
    // Chooses a slot of the lower grid (any other button is left alone), or lets it go (a dimmed slot keeps its state), as a
    // carried item's entry is chosen: the lower grid's other slots that are not cooling let go
    // and are dimmed while it is chosen; the upper grid dims its unchosen slots while it is chosen
    // and is undimmed (its choice let go) otherwise; the info panel shows the choice.
    void setItemSelected(views::CustomUIButton& entry);
    void setTarget(const platform::ui::LifeGuard& target, std::function<void()> closeSpell);

    const std::shared_ptr<ItemInfo>& selectedItem() const { return selectedItem_; }
    bool isShow() const { return isShow_; }
    SpellScrollView* spellScroll() const { return spellScroll_.get(); }
    SpellScrollView* skillScroll() const { return skillScroll_.get(); }
    IngameSpellInfoView* spellInfoView() const { return spellInfoView_.get(); }
    platform::Sprite* background() const { return background_.get(); }

private:
    void initSkillSprite();      // the lower grid: the carried items the server's spell list holds
    void initSpellScrollView();  // the upper grid: every spell of the server's list
    void initInfoView();         // the info panel, shown with the picker
    // A touch in one grid: its chosen slot (or none) chosen, the other grid dimmed (or undimmed)
    // through `disableOther` (disableAllSkill or disableAllSpell).
    void choose(SpellScrollView& touched, void (SpellsList::*disableOther)(bool));

    std::shared_ptr<platform::Sprite> background_;
    std::vector<std::shared_ptr<ItemInfo>> spellItemList_, skillItemList_;
    std::shared_ptr<SpellScrollView> spellScroll_, skillScroll_;
    platform::ui::LifeGuard targetCloseSpell_;
    std::function<void()> actionCloseSpell_;
    std::shared_ptr<IngameSpellInfoView> spellInfoView_;
    std::shared_ptr<ItemInfo> selectedItem_;
    bool isShow_ = false;

public:
    // The rest of this class's interface, which the game does not use.
    // The fields alone: no slot is chosen and the info panel stays as it is (the grids' actions
    // and show do that).
    void setSelectedItem(std::shared_ptr<ItemInfo> item) { selectedItem_ = std::move(item); }
    void setIsShow(bool shown) { isShow_ = shown; }
};

}  // namespace tavix::battle
