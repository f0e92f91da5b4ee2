/*
 * Builds and runs what an item trading screen needs around its grid: backdrop, player plate,
 * avatars, item panel, type buttons, dialogs, overlay and spell popup. initBackground comes first,
 * because it makes mainView_, to which the later builders add their views. initMainCharacter then
 * sets the genders and the active avatar that the sex button and the dressing methods read.
 * Dialogs, the second avatar and the spell popup are made at first use and kept for later ones.
 */
#include "shop/ItemScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/PopupSpellList.h"
#include "core/model/Player.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shop/BuyOrSellItemView.h"
#include "shop/MagicItemBuyView.h"
#include "shop/MarketItemInfo.h"
#include "shop/MarketSelectType.h"
#include "shop/TryOn.h"
#include "views/DarkPlate.h"
#include "views/AvatarCharacter.h"
#include "views/NPCDialogView.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tavix::shop {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Point kMirrorCentre{360, 160};
constexpr Color4B kLevelColour{234, 208, 155, 255};

// Whether a layout sprite (centred on its position) covers the whole screen.
bool coversTheScreen(const Sprite& sprite) {
    // A flipped sprite may have a negative scale, so its size is taken from the absolute value. A
    // sprite shown 480 points wide at x 240 spans 0 to 480.
    const Size shown{sprite.getTextureRect().size.width * std::fabs(sprite.getScaleX()),
                     sprite.getTextureRect().size.height * std::fabs(sprite.getScaleY())};
    const Point at = sprite.getPosition();
    return at.x - shown.width / 2 <= 0 && at.x + shown.width / 2 >= kScreenWidth && at.y - shown.height / 2 <= 0 &&
           at.y + shown.height / 2 >= kScreenHeight;
}

}  // namespace

ItemScreen::ItemScreen() = default;

ItemScreen::~ItemScreen() = default;

// ---- building

void ItemScreen::initBackground(const char* backgroundKey) {
    mainView_ = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
    addView(mainView_);
    // The backdrop: a picture of half the screen (the shop's) with its mirror beside it. A picture
    // without an alpha channel replaces what lies under it, so it is drawn without blending; one
    // that also covers the whole screen (the bag's) would hide its mirror wholly, which is then
    // left out.
    auto picture = GameResources::createSprite(backgroundKey, kTable);
    // A sprite without a texture counts as not opaque, so it is blended and gets its mirror.
    const bool opaque = picture->getTexture() != nullptr && !picture->getTexture()->hasAlpha();
    picture->setOpaque(opaque);
    if (!opaque || !coversTheScreen(*picture)) {
        auto mirror = GameResources::createSpriteFlipX(true, backgroundKey, kTable);
        mirror->setPosition(kMirrorCentre);
        mirror->setOpaque(opaque);
        addChild(mirror, 0);
    }
    addChild(picture, 0);
    spellBtn_ = screenButton("i_icon_bua_chu.png", "i_icon_bua_chu_click.png", Point(0, 40), [this] { spellTouched(); });
    // Without the battle screens' spell chooser the button would do nothing.
    spellBtn_->setHidden(!PopupSpellList::installed());
}

// Without a player record the plate still appears, with an empty name, level 0 and 0.00%.
void ItemScreen::initPName() {
    const auto player = GameController::myInfo();
    auto plate = views::imageView("i_khung_ten_nhan_vat.png", Point(43, 0), Size(120, 20));
    mainView_->addSubview(plate);
    pName_ = views::gameLabel(plate->frame(), player ? player->username() : "", 12, views::kGold);
    pName_->setBackgroundColor(views::kClear);
    mainView_->addSubview(pName_);

    auto levelPlate = views::imageView("i_khung_lv_shop.png", Point(82, 19), Size(60, 12));
    mainView_->addSubview(levelPlate);
    char level[64];
    std::snprintf(level, sizeof level, "%s %d", GameResources::textOf("LEVEL").c_str(), player ? player->level().lv() : 0);
    levelLabel_ = views::gameLabel(levelPlate->frame(), level, 8, kLevelColour);
    mainView_->addSubview(levelLabel_);

    // The experience bar: the fill cut to the progress, the frame over it, the percentage over both.
    const float percent = player ? player->level().percent() : 0;
    const Image fill = views::picture("i_khung_exp_1.png");
    const Size fillSize = fill.size();
    const float filled = std::clamp(percent, 0.0f, 100.0f);  // whatever the record says, the fill stays in its frame
    // Cut to whole points: 37.5% of a fill 100 points wide shows 37.
    const float shown = std::trunc(fillSize.width * filled / 100);
    experienceFill_ = make<ImageView>(Rect(89, 30, shown, fillSize.height));
    if (const auto texture = fill.texture()) {
        const Size pixels(float(texture->pixelWidth()), float(texture->pixelHeight()));
        // The source is cut in texture pixels by the same share as the frame, so the picture is
        // cropped and not squeezed. At 37.5%, a texture 200 pixels wide gives its left 75.
        experienceFill_->setImage(fill.withSource(Rect(0, 0, std::trunc(pixels.width * filled / 100), pixels.height)));
    }
    experienceFill_->setUserInteractionEnabled(false);
    // The frame's well is dark: the fill lies over it so that the progress shows.
    auto bar = views::imageView("i_khung_exp.png", Point(89, 30), Size(100, 10));
    mainView_->addSubview(bar);
    mainView_->addSubview(experienceFill_);
    char text[32];
    // Prints the record's own value, not the clamped one: at 120 the bar is full and the text
    // reads (120.00%).
    std::snprintf(text, sizeof text, "(%.2f%%)", double(percent));
    experienceLabel_ = views::gameLabel(bar->frame(), text, 8, kLevelColour);
    // The text crosses both the light fill and the dark well: it stands on a plate of its own.
    views::standOnDarkPlate(*experienceLabel_, 3);
    mainView_->addSubview(experienceLabel_);
}

// The avatar is a child of the screen itself, not of mainView_, and starts without gear; the
// caller dresses it. "1" is the male figure, "0" the other.
std::shared_ptr<views::AvatarCharacter> ItemScreen::makeAvatar(bool male, bool visible) {
    auto avatar = views::AvatarCharacter::initWithAvataString(male ? "1" : "0", -1, "", 0, 0, 0);
    avatar->setVisible(visible);
    avatar->setScale(kAvatarScale);
    avatar->setPosition(GameResources::getPositionOf("SHOP_CHARACTER_POSITION"));
    addChild(avatar, kAvatarDepth);
    return avatar;
}

void ItemScreen::initMainCharacter() {
    const auto player = GameController::myInfo();
    // Without a player the gender is 1, so the male figure stands in.
    mainGender_ = player ? player->userProfile().gender() : 1;
    gender_ = mainGender_;
    mainCharacter_ = makeAvatar(mainGender_ != 0, true);
    // Must be set before the gear goes on, because addItemToCharacter dresses whichever avatar is
    // active. The pointer does not own; mainCharacter_ does.
    activeCharacter_ = mainCharacter_.get();
    equipGearToMainCharacter();
}

// Puts on each item the player's record marks as in use. Despite the name it dresses the active
// avatar, so the main one has to be active when this is called.
void ItemScreen::equipGearToMainCharacter() {
    const auto player = GameController::myInfo();
    if (!player) return;
    for (const auto& item : player->itemList())
        if (item && item->itemInUsed()) addItemToCharacter(*item);
}

void ItemScreen::addItemToCharacter(const ItemInfo& item) {
    if (activeCharacter_) try_on::dress(*activeCharacter_, item.itemType(), item.itemIdForImage());
}

void ItemScreen::initOtherCharacter() {
    // Made once: a second call would otherwise stack another avatar on the screen.
    if (otherGenderCharacter_) return;
    // The opposite of the player's gender: a main gender of 0 gives a male figure here. It starts
    // hidden and undressed.
    otherGenderCharacter_ = makeAvatar(mainGender_ == 0, false);
}

// Swaps the visible avatar and redirects later dressing to it. Needs initMainCharacter first,
// since mainCharacter_ is used unchecked. The hidden avatar is kept, and gender_ and the sex
// button are left to the caller.
void ItemScreen::activeMainCharacter(bool main) {
    if (!main) initOtherCharacter();
    mainCharacter_->setVisible(main);
    if (otherGenderCharacter_) otherGenderCharacter_->setVisible(!main);
    activeCharacter_ = main ? mainCharacter_.get() : otherGenderCharacter_.get();
}

void ItemScreen::initItemPanel(const Player& shown) {
    itemInfo_ = make<MarketItemInfo>(false);
    mainView_->addSubview(itemInfo_);
    // The panel starts without an item.
    itemInfo_->resetItemInfo(nullptr, shown);
}

void ItemScreen::initItemBackground(std::function<void()> hat, std::function<void()> clothes,
                                    std::function<void()> weapon, std::function<void()> hair,
                                    std::function<void()> stone, std::function<void()> sex, std::function<void()> back) {
    itemsBackground_ = views::imageView("i_khung_item_gan.png", Point(341, 0), Size(139, 250));
    mainView_->addSubview(itemsBackground_);
    selectTypeView_ = make<MarketSelectType>();
    selectTypeView_->setTarget(*this, std::move(hat), std::move(clothes), std::move(weapon), std::move(hair),
                               std::move(stone));
    mainView_->addSubview(selectTypeView_);
    sex_ = screenButton("i_icon_gioi_tinh.png", "", Point(433, 281), std::move(sex));
    sex_->setBackgroundImage(views::picture("i_icon_gioi_tinh1.png"), Selected);
    // The selected picture stands for a gender other than 0. gender_ is read only now, so later
    // changes have to set the button's state themselves.
    sex_->setSelected(gender_ != 0);
    back_ = screenButton("i_back.png", "i_back_click.png", Point(0, 1), std::move(back));
}

std::shared_ptr<Button> ItemScreen::screenButton(const std::string& normal, const std::string& pressed, Point corner,
                                                 std::function<void()> action) {
    auto button = views::imageButton(normal, pressed, corner, Size(40, 40));
    // The action is called unchecked on each touch, so it must not be empty. It is kept in the
    // button for as long as the handler is.
    button->addTarget(*this, TouchUpInside, [action = std::move(action)](Control&) { action(); });
    mainView_->addSubview(button);
    return button;
}

// ---- the notice, the overlay and toasts

void ItemScreen::openAlertWithMessage(const std::string& text, std::function<void()> ok) {
    if (!mAlertDialog_) {
        mAlertDialog_ = make<views::NPCWithTextDialog>();
        mAlertDialog_->setNPCWithImg(views::picture(kAlertPortrait));
        keepView(mAlertDialog_);
    }
    mAlertDialog_->setContent(text);
    mAlertDialog_->setTarget(*this, std::move(ok));
    mAlertDialog_->addToOpenGLView();
}

void ItemScreen::openQuestionWithMessage(const std::string& text, std::function<void()> ok) {
    openAlertWithMessage(text, std::move(ok));
    // Comes after the notice is opened, because the first call is what makes the dialog.
    mAlertDialog_->setAsksQuestion(true);
}

// `ok` is taken only by the call that makes the dialog; later calls return the same dialog and
// ignore theirs. The action therefore has to suit every use of it.
BuyOrSellItemView& ItemScreen::itemDialog(std::function<void()> ok) {
    if (!itemDialog_) {
        itemDialog_ = make<BuyOrSellItemView>(*this, std::move(ok));
        keepView(itemDialog_);
    }
    return *itemDialog_;
}

// As with itemDialog, `ok` and here also the title are fixed by the first call.
MagicItemBuyView& ItemScreen::amountDialog(std::function<void()> ok, const char* titleKey) {
    if (!amountDialog_) {
        amountDialog_ = make<MagicItemBuyView>(*this, std::move(ok));
        amountDialog_->setTitle(GameResources::textOf(titleKey));
        keepView(amountDialog_);
    }
    return *amountDialog_;
}

// Returns the amount in the dialog, or 0 if it was never made. The amount is read after closing,
// so closeDialog must leave it in place.
std::int32_t ItemScreen::closeAmountDialog() {
    if (!amountDialog_) return 0;
    amountDialog_->closeDialog();
    amountDialog_->hideKeyBoard();
    return amountDialog_->itemAmount();
}

void ItemScreen::okAlert() {
    if (mAlertDialog_) mAlertDialog_->closeDialog();
}

void ItemScreen::showToast(const std::string& text, int seconds) {
    // Without an installed notice view the text is dropped silently.
    if (auto notices = Notices::installed()) notices->makeText(text, seconds);
}

void ItemScreen::showOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
}

void ItemScreen::hideOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

// Shows the overlay now and runs the action once after kSwitchDelay. The overlay is not taken down
// here; the action or what follows it has to call hideOverlay.
void ItemScreen::afterOverlay(const std::string& key, std::function<void()> action) {
    showOverlay();
    // A call still waiting under this key is cancelled, so of two quick calls only the later
    // action runs.
    unschedule(key);
    scheduleOnce(key, [action = std::move(action)](float) { action(); }, kSwitchDelay);
}

void ItemScreen::showErrorMessage(const std::string& text) { showToast(text, kToastSeconds); }

// ---- a trade view over the screen

void ItemScreen::enterSubView() { disableTouches_ = true; }

// Undoes enterSubView and makes this the controller's current screen again; without the first step
// disableTouches_ would stay set.
void ItemScreen::exitFromSubView() {
    disableTouches_ = false;
    GameController::setScreen(this);
}

// ---- spells

void ItemScreen::spellTouched() {
    // Later touches show the same popup again without reloading the registry's spells.
    if (spellList_) {
        spellList_->show(true);
        return;
    }
    // The popup's close callback may come after the screen is gone, so the guard is asked before
    // `this` is used.
    spellList_ = PopupSpellList::initWithTargetClose([self = LifeGuard(*this), this] {
        if (self.alive()) closeSpell();
    });
    if (!spellList_) return;
    keepView(spellList_);
    spellList_->show(true);
    auto& registry = ObjectRegistry::getInstance();
    spellList_->setMaxActiveItem(registry.maxPlayerSpell());
    spellList_->setUserSpellList(registry.playerSpellList());
    const auto spells = registry.allSpellList();
    // The registry's spells take the same path as a received list, so both are filtered alike.
    onReceiveSpellList(spells, static_cast<int>(spells.size()));
}

// A list that comes before the popup was made is ignored. Empty entries and skills are left out;
// the count is not used, as the vector knows its size.
void ItemScreen::onReceiveSpellList(const std::vector<std::shared_ptr<ItemInfo>>& spells, int) {
    if (!spellList_) return;
    std::vector<std::shared_ptr<ItemInfo>> offered;
    for (const auto& spell : spells)
        if (spell && !spell->isSkill()) offered.push_back(spell);
    spellList_->addItems(offered);
}

// Closing is what commits the choice: the chosen spells are sent to the service each time, even if
// none was changed.
void ItemScreen::closeSpell() {
    if (!spellList_) return;
    spellList_->show(false);
    const std::vector<std::int32_t> chosen = spellList_->getChooseSpells();
    GlobalService::getInstance().chooseSpell(chosen);
}

}  // namespace tavix::shop
