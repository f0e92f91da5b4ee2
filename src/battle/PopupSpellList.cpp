/*
 * Shows a grid of spells together with either a prompt to pick one or the details of the last
 * touched spell. The grid holds the choices and the active spell; the dialog forwards its setters
 * there and reads the active spell back in showItemInfo, which the grid calls after a touch. The
 * prompt and itemInfoView_ take turns: showing one hides the other. The owner's close action runs
 * from touchesBegan, before the dialog hides.
 */
#include "battle/PopupSpellList.h"

#include "battle/ShopSpellScrollView.h"
#include "core/GameResources.h"
#include "core/model/ItemInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/TextFormat.h"
#include "views/Widgets.h"

#include <algorithm>

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kNameColour{161, 17, 14, 255};
constexpr Color4B kSpellInk{40, 24, 12, 255};
constexpr const char* kShopGroup = "SHOP_ITEM";
constexpr const char* kSubGroup = "SPELL_SCROLL";

}  // namespace

// The order matters: itemInfoView_ comes first because initBackground and initText add to it, and
// the grid takes its frame from mBgView_. The guard on this dialog keeps the grid from calling
// showItemInfo once the dialog is gone.
PopupSpellList::PopupSpellList(const LifeGuard& owner, std::function<void()> close)
    : targetClose_(owner), actionClose_(std::move(close)) {
    itemInfoView_ = make<View>(Rect(0, 0, 480, 320));
    itemInfoView_->setBackgroundColor(views::kClear);
    itemInfoView_->setUserInteractionEnabled(false);
    addSubview(itemInfoView_);
    initBackground();
    initText();
    showWarningText();
    spellList_ = ShopSpellScrollView::initWithFrame(mBgView_->frame(), LifeGuard(*this), [this] { showItemInfo(); });
    addSubview(spellList_);
    setTitle(GameResources::textOf("SPELL_TITLE"));
}

void PopupSpellList::initBackground() {
    mBgView_ = views::imageView(kFrameImage, kFrameAt, {180, 226});
    addSubview(mBgView_);
    stoneImage_ = make<ImageView>();
    stoneImage_->setImage(views::picture(kStoneIcon));
    GameResources::resetUI(*stoneImage_, kShopGroup, kSubGroup, "SPELL_STONE");
    stoneImage_->setHidden(true);
    itemInfoView_->addSubview(stoneImage_);
}

// Builds a label laid out by the entry `key`; the caller adds it to a view. That choice decides
// when it shows: the details go into itemInfoView_, the prompt straight into the dialog.
std::shared_ptr<Label> PopupSpellList::resetUILabelResName(const char* key, const std::string& text) {
    auto label = make<Label>();
    label->setFont({"Windsor", 13});
    label->setTextColor(kSpellInk);
    GameResources::resetUI(*label, kShopGroup, kSubGroup, key);
    label->setBackgroundColor(views::kClear);
    label->setText(text);
    return label;
}

void PopupSpellList::initText() {
    name_ = resetUILabelResName("SPELL_NAME", "");
    name_->setTextColor(kNameColour);
    name_->setTextAlignment(TextAlign::Center);
    countDown_ = resetUILabelResName("SPELL_COUNTDOWN", "");
    streng_ = resetUILabelResName("SPELL_STRENGTH", "");
    stone_ = resetUILabelResName("SPELL_STONE_LBL", "");
    itemDescription_ = resetUILabelResName("SPELL_DES", "");
    itemDescription_->setNumberOfLines(0);
    itemDescription_->setLineBreakMode(LineBreak::WordWrap);
    for (const auto& label : {name_, countDown_, streng_, stone_, itemDescription_}) itemInfoView_->addSubview(label);
}

void PopupSpellList::showWarningText() {
    // Built once, on the constructor's call; later calls only switch what is visible.
    if (!warningText_) {
        warningText_ = resetUILabelResName("SPELL_WARNING", GameResources::textOf("SHOPSCREEN_SPELL_MAIN_TEXT"));
        warningText_->setNumberOfLines(0);
        warningText_->setLineBreakMode(LineBreak::WordWrap);
        warningText_->setUserInteractionEnabled(false);
        addSubview(warningText_);
    }
    itemInfoView_->setHidden(true);
    warningText_->setHidden(false);
}

void PopupSpellList::showItemInfo() {
    const auto& spell = spellList_->activeItem();
    if (!spell) {
        for (const auto& label : {name_, countDown_, streng_, stone_, itemDescription_}) label->setText("");
        stoneImage_->setHidden(true);
    } else {
        name_->setText(spell->itemName());
        countDown_->setText(views::formatKey("COUNTDOWN", {spell->cooldownForShow()}));
        streng_->setText(views::formatKey("STRENG", {spell->strengRequire()}));
        stone_->setText(std::to_string(spell->itemCost()));
        stoneImage_->setHidden(false);
        itemDescription_->setText(spell->itemDescription());
        // As tall as its text needs within its width, origin and width kept.
        Rect frame = itemDescription_->frame();
        // kTallest limits both the measuring and the result: a text that needs 48 gets 48, and
        // none gets more than 999.
        frame.size.height = std::min(kTallest, itemDescription_->sizeThatFits({frame.size.width, kTallest}).height);
        itemDescription_->setFrame(frame);
    }
    warningText_->setHidden(true);
    itemInfoView_->setHidden(false);
}

void PopupSpellList::show(bool shown) {
    if (shown) {
        addToOpenGLView();
    } else {
        closeDialog();
    }
}

void PopupSpellList::addToOpenGLView() {
    // The highlight and the old details go before the dialog is made visible, so it does not
    // reappear with the last spell's text. The grid's active spell stays set behind the prompt
    // until the next touch replaces it.
    spellList_->resetCheck();
    showWarningText();
    set_isShow(true);
    setHidden(false);
    showAppearEffect();
}

void PopupSpellList::setMaxActiveItem(std::int32_t count) { spellList_->set_maxActiveItem(count); }

// Replaces the whole list of chosen ids; the marks on the cells do not change here, they are set
// when addItems builds the cells.
void PopupSpellList::setUserSpellList(const std::vector<std::int32_t>& spellIds) { spellList_->setUserSpell(spellIds); }

void PopupSpellList::addItems(const std::vector<std::shared_ptr<ItemInfo>>& spells) { spellList_->addItems(spells); }

std::vector<std::int32_t> PopupSpellList::getChooseSpells() const { return spellList_->getChooseSpells(); }

void PopupSpellList::touchesBegan(const ViewTouch& touch) {
    if (kInside.contains(touch.location)) return;
    auto self = shared_from_this();  // the owner's close may let go of the dialog
    // Runs while the dialog is still up and its choices can be read. With the owner gone it is
    // skipped, and the dialog hides all the same.
    if (actionClose_ && targetClose_.alive()) actionClose_();
    show(false);
}

}  // namespace tavix::battle
