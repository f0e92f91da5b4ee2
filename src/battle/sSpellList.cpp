/*
 * Shows the spells and carried items a player can use in battle, lets him choose one and sends its
 * use when the list is closed. Each entry keeps its own state: ready, chosen or cooling. A tap
 * only marks the entry and fills the information column; close() sends the request for the marked
 * one, while hide() drops the choice. Cooling does not begin with the request but with
 * useSpellSuccess, and countDown then brings the entry back step by step. Entries are built once,
 * in the constructor, from the registry's lists at that moment.
 */
#include "battle/sSpellList.h"

#include "battle/SpellLines.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "net/GlobalService.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kItemNameRed{255, 90, 70, 255};  // a light red: the panel is night-dark
constexpr float kColumn = 98;  // the information column, short of the panel's rounded right rim

std::shared_ptr<Label> infoLabel(const Rect& frame, Color4B colour, float size, int lines) {
    auto label = make<Label>(frame);
    label->setFont({"Arial", size});
    label->setTextColor(colour);
    label->setTextAlignment(TextAlign::Center);
    label->setBackgroundColor(views::kClear);
    label->setNumberOfLines(lines);
    label->setLineBreakMode(LineBreak::WordWrap);
    label->setUserInteractionEnabled(false);
    return label;
}

std::shared_ptr<ScrollView> entryScroll(const Rect& frame) {
    auto scroll = make<ScrollView>(frame);
    scroll->setBackgroundColor(views::kClear);
    scroll->setBounces(false);
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setShowsVerticalScrollIndicator(false);
    return scroll;
}

}  // namespace

// ---- one entry

SpellListItem::SpellListItem(const Rect& frame, const ItemInfo& item, std::function<void(SpellListItem&)> chosen)
    : Control(frame),
      chosen_(std::move(chosen)),
      itemCountDown_(item.cooldown()),
      itemName_(item.itemName()),
      itemStrength_(spellCostLine("SPELL_INFO_STRENGTH", item.strengRequire())),
      itemCost_(spellCostLine("SPELL_INFO_STONE", item.itemCost())),
      itemDescription_(item.itemDescription()),
      itemID_(item.itemId()) {
    const Rect whole(Point{}, frame.size);
    icon_ = make<Button>(whole);
    // The callback reaches the button through a raw pointer, so the guard handed over is that same
    // button's; the two must stay a pair.
    views::readPicture(GameResources::getBoot(item.itemIdForImage()), views::kSpellPicturePixels, LifeGuard(*icon_),
                       [raw = icon_.get()](Image picture) { raw->setBackgroundImage(std::move(picture)); });
    icon_->addTarget(*this, TouchUpInside, [this](Control&) { chose(); });
    addSubview(icon_);
    imgBackGround_ = make<ImageView>(whole);
    imgBackGround_->setImage(views::layoutPicture("BATTLE_SPELLS_CLICK"));
    // The highlight covers the whole icon. With touches off it does not take them from the button
    // below, which needs the second tap that undoes a choice.
    imgBackGround_->setUserInteractionEnabled(false);
    imgBackGround_->setHidden(true);
    addSubview(imgBackGround_);
    resetDefault();
}

// A tap on a chosen entry gives the choice up, and a tap on a cooling one is ignored. The state is
// set before the callback runs, so the list already sees this entry as chosen.
void SpellListItem::chose() {
    if (itemStt_ == kChosen) {
        resetDefault();
        return;
    }
    if (itemStt_ != kReady) return;
    itemStt_ = kChosen;
    imgBackGround_->setHidden(false);
    if (chosen_) chosen_(*this);
}

// Acts on a chosen entry only. The list calls this on its entries freely, and without the check a
// cooling one would become ready before its time.
void SpellListItem::resetDefault() {
    if (itemStt_ != kChosen) return;
    imgBackGround_->setHidden(true);
    enableItem();
}

void SpellListItem::useItem() {
    GlobalService::getInstance().useItemWithId(itemID_, GameController::getRoomID(), GameController::getBoardID());
    // Back to ready, not cooling: if no success follows the request, the spell can be chosen
    // again.
    resetDefault();
}

// The highlight is hidden here directly because resetDefault does nothing once the state is
// cooling. The count starts afresh from the item's full cooldown.
void SpellListItem::onUseItemSuccess() {
    imgBackGround_->setHidden(true);
    itemStt_ = kCooling;
    countDown_ = itemCountDown_;
    disableItem();
}

void SpellListItem::disableItem() {
    setBackgroundColor(kBlack);
    setAlpha(kCoolingAlpha);
    setUserInteractionEnabled(false);
}

void SpellListItem::enableItem() {
    itemStt_ = kReady;
    setUserInteractionEnabled(true);
    setAlpha(1);
    setBackgroundColor(views::kClear);
}

// One step of the cooldown. With a cooldown of 2 the first call leaves 1 and the entry still
// cools; the second reaches 0 and enables it. A cooldown of 0 ends at the first call.
void SpellListItem::countDown() {
    if (--countDown_ <= 0) enableItem();
}

// ---- the list

sSpellList::sSpellList(Point position) : View(Rect(0, 0, 480, 320)) {
    setBackgroundColor(views::kClear);
    auto veil = make<View>(bounds());
    veil->setBackgroundColor(kBlack);
    veil->setAlpha(kVeilAlpha);
    veil->setUserInteractionEnabled(false);
    addSubview(veil);
    // Under the panel: a touch anywhere else closes the list.
    btnClose_ = make<Button>(bounds());
    btnClose_->addTarget(*this, TouchUpInside, [this](Control&) { close(); });
    addSubview(btnClose_);
    setModal(true);

    const Image panel = views::layoutPicture("BATTLE_SPELLS_BACKGROUND");
    const Size size = panel.size();
    vItemBoard_ = make<View>(Rect(position.x, position.y, kBoardWidth, size.height));
    vItemBoard_->setBackgroundColor(views::kClear);
    imgBackGround_ = make<ImageView>(Rect(Point{}, size));
    imgBackGround_->setImage(panel);
    vItemBoard_->addSubview(imgBackGround_);
    // Needs vItemBoard_, to which it adds both scroll views, and comes after the panel picture so
    // that they lie over it.
    addItem();
    // The information column begins at x kBoardWidth, the board's right edge, so it lies outside
    // the board's own frame; clipping the board to its bounds would cut it off.
    txtItemName_ = infoLabel(Rect(kBoardWidth, 20, kColumn, 60), kItemNameRed, 16, 0);
    lblItemStrength_ = infoLabel(Rect(kBoardWidth, 80, kColumn, 20), views::kWhite, 13, 1);
    lblItemCost_ = infoLabel(Rect(kBoardWidth, 100, kColumn, 20), views::kWhite, 13, 1);
    txtItemDesc_ = infoLabel(Rect(kBoardWidth, 140, kColumn, 140), views::kWhite, 14, 0);
    for (const auto& label : {txtItemName_, lblItemStrength_, lblItemCost_, txtItemDesc_}) vItemBoard_->addSubview(label);
    Rect board = vItemBoard_->frame();
    // Centres the board on kPanelCentre whatever position was passed in; the labels and scroll
    // views move with it as its children.
    board.origin = Point(kPanelCentre.x - board.size.width / 2, kPanelCentre.y - board.size.height / 2);
    vItemBoard_->setFrame(board);
    addSubview(vItemBoard_);

    setHidden(true);
    isShow_ = false;
}

// The list is added to the game view still hidden; show() opens it.
std::shared_ptr<sSpellList> sSpellList::initWithPosition(Point position) {
    auto list = make<sSpellList>(position);
    views::glView().addSubview(list);
    return list;
}

sSpellList::~sSpellList() = default;

void sSpellList::addItem() {
    const auto& registry = ObjectRegistry::getInstance();
    const auto& carried = registry.playerSpellList();
    for (const auto& spell : registry.allSpellList()) {
        if (!spell) continue;
        // Skills are listed for everyone, other entries only when their id is among the carried
        // ones. The order is that of allSpellList, and an id carried twice adds no second entry.
        if (spell->isSkill()) {
            spellList_.push_back(spell);
        } else if (std::find(carried.begin(), carried.end(), spell->itemId()) != carried.end()) {
            itemList_.push_back(spell);
        }
    }
    const auto chosen = [this](SpellListItem& entry) { useItemCallBack(entry); };
    scrSpellList_ = entryScroll(kGrid);
    for (std::size_t i = 0; i < spellList_.size(); ++i) {
        // Entries fill row by row: with 4 columns, index 5 would fall in column 1 of row 1, both
        // counted from 0.
        const Rect frame(float(i % kColumns) * kPitch, float(i / kColumns) * kPitch, kEntry, kEntry);
        auto entry = make<SpellListItem>(frame, *spellList_[i], chosen);
        scrSpellList_->addSubview(entry);
        spellItems_.push_back(std::move(entry));
    }
    // The integer division plus one keeps the content at least one row high, even without spells.
    scrSpellList_->setContentSize(Size(kGrid.size.width, float(spellList_.size() / kColumns + 1) * kPitch));
    vItemBoard_->addSubview(scrSpellList_);
    // The carried items side by side; more than three scroll sideways rather than cover the first.
    scrItemList_ = entryScroll(kRow);
    for (std::size_t i = 0; i < itemList_.size(); ++i) {
        auto entry = make<SpellListItem>(Rect(float(i) * kPitch, 0, kEntry, kEntry), *itemList_[i], chosen);
        scrItemList_->addSubview(entry);
        // Carried items join the skills in spellItems_, so choosing, resetting and cooling treat
        // both alike.
        spellItems_.push_back(std::move(entry));
    }
    // The gap after the last entry is taken off: at a pitch of 50 and entries 44 wide, 4 items
    // need 200 - 6 = 194. The content is never narrower than the row itself.
    scrItemList_->setContentSize(
        Size(std::max(kRow.size.width, float(itemList_.size()) * kPitch - (kPitch - kEntry)), kRow.size.height));
    vItemBoard_->addSubview(scrItemList_);
}

// Keeps at most one entry chosen across both scroll views. The new one is left out of the reset,
// which would otherwise undo the choice just made.
void sSpellList::useItemCallBack(SpellListItem& chosen) {
    for (const auto& entry : spellItems_)
        if (entry.get() != &chosen) entry->resetDefault();
    txtItemName_->setText(chosen.itemName());
    lblItemStrength_->setText(chosen.strengthLine());
    lblItemCost_->setText(chosen.costLine());
    txtItemDesc_->setText(chosen.description());
}

void sSpellList::show() {
    setHidden(false);
    // Views added to the same parent since the last showing would otherwise lie over the list.
    if (auto* parent = superview()) parent->bringSubviewToFront(this);
    isShow_ = true;
}

// Closing is what confirms the choice: the chosen entry, if there is one, sends its request here.
// Use hide() to put the list away without using anything.
void sSpellList::close() {
    const auto chosen = std::find_if(spellItems_.begin(), spellItems_.end(),
                                     [](const auto& entry) { return entry->itemStt() == SpellListItem::kChosen; });
    if (chosen != spellItems_.end()) (*chosen)->useItem();
    resetTextInfo();
    setHidden(true);
    isShow_ = false;
}

void sSpellList::hide() {
    // Choices are reset before anything could send them; cooling entries keep their count.
    for (const auto& entry : spellItems_) entry->resetDefault();
    resetTextInfo();
    setHidden(true);
    isShow_ = false;
}

// Escape cancels: it takes the hide() way, so a chosen spell is not used.
bool sSpellList::answerEscape() {
    hide();
    return true;
}

void sSpellList::countDown() {
    for (const auto& entry : spellItems_)
        if (entry->itemStt() == SpellListItem::kCooling) entry->countDown();
}

// The first entry with this id starts to cool and the walk stops there. An id that matches nothing
// starts no cooldown and leaves no entry chosen.
void sSpellList::useSpellSuccess(std::int32_t itemId) {
    for (const auto& entry : spellItems_) {
        if (entry->itemID() == itemId) {
            entry->onUseItemSuccess();
            return;
        }
        entry->resetDefault();
    }
}

void sSpellList::resetTextInfo() {
    for (const auto& label : {txtItemName_, lblItemStrength_, lblItemCost_, txtItemDesc_}) label->setText("");
}

}  // namespace tavix::battle
