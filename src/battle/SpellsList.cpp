/*
 * Joins two single-choice slot grids and an info panel into one picker with one selected entry.
 * The constructor fills the grids from the ObjectRegistry's lists, once, so those must be loaded
 * before a picker is made. A touch in a grid comes back through chooseSpell or chooseSkill to
 * choose, which dims or undims the other grid, sets selectedItem_ and refreshes the panel. The
 * grids and the panel are views in the game view, not children of this layer, so show and the
 * destructor take them out by hand.
 */
#include "battle/SpellsList.h"

#include "battle/SpellLines.h"
#include "battle/SpellScrollView.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/ui/Label.h"
#include "views/CustomUIButton.h"
#include "views/Toast.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kSpellNameRed{230, 60, 40, 255};
constexpr const char* kBackgroundKey = "BATTLE_SPELLS_BACKGROUND";

std::shared_ptr<Label> line(const Rect& frame, Color4B colour, float size, int lines) {
    auto label = views::gameLabel(frame, "", size, colour);
    label->setNumberOfLines(lines);
    label->setLineBreakMode(LineBreak::WordWrap);
    return label;
}

}  // namespace

// ---- the info panel

IngameSpellInfoView::IngameSpellInfoView() : View(kFrame) {
    setBackgroundColor(views::kClear);
    const float width = kFrame.size.width;
    name_ = line(Rect(0, 0, width, 40), kSpellNameRed, 15, 2);
    strength_ = line(Rect(0, 44, width, 18), views::kWhite, 12, 1);
    stone_ = line(Rect(0, 62, width, 18), views::kWhite, 12, 1);
    // The description starts at 90 and runs for 170 points, which ends exactly at the panel's
    // height of 260.
    description_ = line(Rect(0, 90, width, 170), views::kWhite, 12, 0);
    for (const auto& label : {name_, strength_, stone_, description_}) addSubview(label);
}

void IngameSpellInfoView::showSpellInfoWithName(const std::string& name, std::int32_t streng, std::int32_t stone,
                                                const std::string& description) {
    name_->setText(name);
    strength_->setText(spellCostLine("SPELL_INFO_STRENGTH", streng));
    stone_->setText(spellCostLine("SPELL_INFO_STONE", stone));
    description_->setText(description);
}

// ---- the picker

SpellsList::SpellsList() : LayerColor(Color4B{0, 0, 0, kOpacity}) {
    background_ = GameResources::createSprite(kBackgroundKey);
    addChild(background_);
    initSkillSprite();
    initSpellScrollView();
    initInfoView();
    setTouchEnabled(true);
    setVisible(false);
}

// The grids join the game view only in show, so that a hidden picker shows nothing.
void SpellsList::initSkillSprite() {
    // The usable items the player carries, in the order of the server's spell list.
    const auto& registry = ObjectRegistry::getInstance();
    const auto& carried = registry.playerSpellList();
    // The loop runs over the server's list, so an id carried twice adds no second slot, and a
    // carried id the server doesn't list gets none.
    for (const auto& item : registry.allSpellList())
        if (item && !item->isSkill() && std::find(carried.begin(), carried.end(), item->itemId()) != carried.end())
            skillItemList_.push_back(item);
    skillScroll_ = make<SpellScrollView>(kSkillGrid, LifeGuard(*this), [this] { chooseSkill(); });
    skillScroll_->setMaxActiveItem(1);
    skillScroll_->addItems(skillItemList_, false, kGapHor, kGapVer, kPerRow, 0, views::layoutPicture(kActiveKey));
}

void SpellsList::initSpellScrollView() {
    for (const auto& item : ObjectRegistry::getInstance().allSpellList())
        if (item && item->isSkill()) spellItemList_.push_back(item);
    spellScroll_ = make<SpellScrollView>(kSpellGrid, LifeGuard(*this), [this] { chooseSpell(); });
    spellScroll_->setMaxActiveItem(1);
    spellScroll_->addItems(spellItemList_, false, kGapHor, kGapVer, kPerRow, kSpellGrid.size.width,
                           views::layoutPicture(kActiveKey));
}

void SpellsList::initInfoView() { spellInfoView_ = make<IngameSpellInfoView>(); }

SpellsList::~SpellsList() {
    // The action is dropped first, so the owner can't be called while the picker comes apart. The
    // views sit in the game view's tree and would stay there if they weren't removed.
    actionCloseSpell_ = nullptr;
    for (const auto& view : {std::static_pointer_cast<View>(spellScroll_), std::static_pointer_cast<View>(skillScroll_),
                             std::static_pointer_cast<View>(spellInfoView_)})
        if (view) view->removeFromSuperview();
}

void SpellsList::show(bool shown) {
    setVisible(shown);
    isShow_ = shown;
    if (shown) {
        // The grids join the game view only with the picker, so a hidden picker shows nothing.
        auto& gl = views::glView();
        gl.addSubview(spellScroll_);
        gl.addSubview(skillScroll_);
        gl.addSubview(spellInfoView_);
        views::Toast::removeAllToast();
    } else {
        spellScroll_->removeFromSuperview();
        skillScroll_->removeFromSuperview();
        spellInfoView_->removeFromSuperview();
    }
}

// The sprite's position is taken as its centre. At (240, 160) with a size of 200 x 100 and a rate
// of 0.1, x = 240 - 100 + 20 = 160 and y = 160 - 50 + 10 = 120, and the size is 160 x 80. A rate
// of 0.5 leaves an empty box at the centre.
Rect SpellsList::getRectFromSprite(const Sprite& sprite, float rate) {
    const Point at = sprite.getPosition();
    const Size size = sprite.getContentSize();
    return Rect(at.x - size.width / 2 + size.width * rate, at.y - size.height / 2 + size.height * rate,
                size.width - 2 * size.width * rate, size.height - 2 * size.height * rate);
}

void SpellsList::touchesBegan(const TouchSet& touches) {
    if (!isShow_ || touches.empty()) return;
    Rect panel = getRectFromSprite(*background_, 0);
    // Halving the width keeps the left edge: a box from 100 to 300 becomes 100 to 200, and a touch
    // in it closes nothing. Only the first touch of the set is looked at.
    panel.size.width /= 2;  // its left half
    if (panel.contains(touches.front()->location())) return;
    if (actionCloseSpell_ && targetCloseSpell_.alive()) actionCloseSpell_();
}

void SpellsList::choose(SpellScrollView& touched, void (SpellsList::*disableOther)(bool)) {
    // The touched grid has already updated its activeButton when this runs. Either call of
    // disableOther also lets go of the other grid's choice, which keeps the two grids to one entry
    // between them.
    if (auto* active = touched.activeButton()) {
        (this->*disableOther)(true);
        // A copy of the slot's record: later countdowns on the slot don't reach selectedItem_.
        selectedItem_ = std::make_shared<ItemInfo>(active->itemInfo());
    } else {
        (this->*disableOther)(false);
        selectedItem_.reset();
    }
    resetTexts(selectedItem_);
}

void SpellsList::chooseSpell() { choose(*spellScroll_, &SpellsList::disableAllSkill); }

void SpellsList::chooseSkill() { choose(*skillScroll_, &SpellsList::disableAllSpell); }

void SpellsList::resetTexts(const std::shared_ptr<ItemInfo>& item) {
    if (item) {
        spellInfoView_->showSpellInfoWithName(item->itemName(), item->strengRequire(), item->itemCost(),
                                              item->itemDescription());
    } else {
        // Costs of -1 give empty lines, so this clears the panel.
        spellInfoView_->showSpellInfoWithName("", -1, -1, "");
    }
}

void SpellsList::decreaseItemCountDown() {
    spellScroll_->decreaseItemCountDown();
    skillScroll_->decreaseItemCountDown();
}

void SpellsList::setItemCountDown(std::int32_t itemId, std::int32_t turns) {
    // The lower grid is tried only when no slot of the upper one holds the id; an id in neither
    // changes nothing.
    if (!spellScroll_->setItemCountDown(itemId, turns)) skillScroll_->setItemCountDown(itemId, turns);
}

void SpellsList::reset() {
    spellScroll_->enableAllItem();
    skillScroll_->enableAllItem();
    selectedItem_.reset();
    resetTexts(nullptr);
}

void SpellsList::disableAllSkill(bool disable) { skillScroll_->disableAllItem(disable); }

void SpellsList::disableAllSpell(bool disable) { spellScroll_->disableAllItem(disable); }

void SpellsList::removeAllTexture() {
    if (const auto name = GameResources::getImageNameOf(kBackgroundKey)) TextureCache::removeTextureForKey(*name);
}

void SpellsList::setItemSelected(views::CustomUIButton& entry) {
    const auto& slots = skillScroll_->buttonList();
    // Slots are matched by identity, not by item id, so a button from elsewhere showing the same
    // item is turned away too.
    if (std::none_of(slots.begin(), slots.end(), [&entry](const auto& slot) { return slot.get() == &entry; })) return;
    if (!entry.customDisable()) entry.setSelectedState(!entry.isSelecting());
    const bool chosen = entry.isSelecting();
    for (const auto& slot : slots) {
        // Cooling slots are passed over, so their cover stays whether the entry is chosen or let
        // go.
        if (slot.get() == &entry || slot->itemInfo().cooldown() != 0) continue;
        slot->setSelectedState(false);
        slot->addDisableImage(chosen);
    }
    // The grid's own touch handler doesn't run on this path, so the active slot, the upper grid,
    // selectedItem_ and the panel are brought into line here.
    skillScroll_->setActiveButton(chosen ? &entry : nullptr);
    if (chosen) {
        spellScroll_->disableAllUnselectItem();
        selectedItem_ = std::make_shared<ItemInfo>(entry.itemInfo());
    } else {
        spellScroll_->enableAllItem();
        selectedItem_.reset();
    }
    resetTexts(selectedItem_);
}

void SpellsList::setTarget(const LifeGuard& target, std::function<void()> closeSpell) {
    // Kept as a pair: touchesBegan runs the action only while this target lives, and a later call
    // replaces both.
    targetCloseSpell_ = target;
    actionCloseSpell_ = std::move(closeSpell);
}

}  // namespace tavix::battle
