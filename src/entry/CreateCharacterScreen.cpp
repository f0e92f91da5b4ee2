/*
 * Lets a player pick one of two portraits, confirm the pick and have the server create the
 * character. A tap goes through pick(), which stores the gender in pickBoy_; a YES then leads to
 * doCreateCharacter(), which sends that stored value. The server's replies arrive through the
 * callbacks: success swaps the portraits for the element picker the constructor made beforehand,
 * and an accepted element changes the screen to MainScreen. The busy overlay covers the wait
 * between a creation request and its reply.
 */
#include "entry/CreateCharacterScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "entry/BusyOverlay.h"
#include "entry/ChoseElementScreen.h"
#include "entry/MainScreen.h"
#include "handlers/LoginLoadingView.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "platform/engine/Label.h"
#include "platform/engine/Menu.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Window.h"
#include "views/AlertDialog.h"
#include "views/Widgets.h"

namespace tavix::entry {

using namespace platform;

namespace {

void toast(const std::string& text) {
    if (auto notices = Notices::installed()) notices->makeText(text, 4);
}

// A portrait as a menu item: drawn at half its pixel size from the item's origin.
std::shared_ptr<MenuItem> portrait(const char* image, std::function<void()> action) {
    auto picture = Sprite::create(image);
    picture->setScale(0.5f);
    const Size full = picture->getContentSize();
    auto item = MenuItemSprite::create(picture, nullptr, [action = std::move(action)](MenuItem*) { action(); });
    item->setAnchorPoint({0, 0});
    // Scaling the sprite leaves its content size alone, so the item's own size is halved here.
    // initView() centres with it: a picture 200 wide gives an item 100 wide, placed at x = 120 -
    // 50 = 70.
    item->setContentSize({full.width / 2, full.height / 2});
    return item;
}

}  // namespace

std::shared_ptr<Scene> CreateCharacterScreen::scene() { return ScreenLayer::scene<CreateCharacterScreen>(); }

CreateCharacterScreen::CreateCharacterScreen() {
    initBackground();
    initView();
    hideOverlay();  // the login showed it
    choseElement_ = std::make_shared<ChoseElementScreen>(Rect(0, 0, kScreenWidth, kScreenHeight));
    keepView(choseElement_);  // shown once the character exists
}

CreateCharacterScreen::~CreateCharacterScreen() {
    consoleDebug("dealloc CreateCharacterScreen");
    TextureCache::removeUnusedTextures();
}

void CreateCharacterScreen::initBackground() {
    for (bool mirrored : {false, true}) {
        auto half = Sprite::create("i_bg_social_50.png");
        half->setScale(0.5f);
        half->setAnchorPoint({0, 0});
        half->setPosition(mirrored ? kScreenWidth : 0, 0);
        // A negative x scale draws leftwards from the anchor, so this half starts at the right
        // edge and runs back towards the middle. It has to follow setScale(), which sets x as
        // well.
        if (mirrored) half->setScaleX(-0.5f);
        addChild(half);
    }
}

void CreateCharacterScreen::initView() {
    auto hint = Sprite::create("i_khung_text_chon_gioi_tinh.png");
    hint->setPosition(240, 280);
    addChild(hint);
    auto hintText = LabelTTF::create(GameResources::textOf("SEX_HINT"), "Windsor", 14);
    hintText->setPosition(240, 280);
    addChild(hintText);

    boy_ = portrait("i_nv_nam.png", [this] { pickBoyCharacter(); });
    boy_->setPosition(120 - boy_->getContentSize().width / 2, 30);
    girl_ = portrait("i_nv_nu.png", [this] { pickGirlCharacter(); });
    girl_->setPosition(360 - girl_->getContentSize().width / 2, 30);
    auto menu = Menu::create({boy_, girl_});
    menu->setAnchorPoint({0, 0});
    menu->setPosition(0, 0);
    addChild(menu);
    mnu_ = menu;

    // Both shadows start visible, so neither portrait looks chosen until pick() hides one of them.
    for (auto* slot : {&shadowBoy_, &shadowGirl_}) {
        *slot = Sprite::create("i_shadow.png");
        (*slot)->setAnchorPoint({0, 0});
        (*slot)->setScale(0.5f);
    }
    boy_->addChild(shadowBoy_);
    girl_->addChild(shadowGirl_);

    chose_ = Sprite::create("i_chon_nhan_vat.png");
    chose_->setAnchorPoint({0, 0});
    chose_->setScale(0.5f);
    chose_->setVisible(false);
    addChild(chose_);
}

void CreateCharacterScreen::pickBoyCharacter() { pick(kBoy); }
void CreateCharacterScreen::pickGirlCharacter() { pick(kGirl); }

// Marks the tapped portrait, shades the other and asks for confirmation. For kGirl (0) the boy's
// shadow shows and the girl's hides. The gender is stored before the dialog opens because the
// answer carries only a button index.
void CreateCharacterScreen::pick(std::int8_t gender) {
    const auto& chosen = gender == kBoy ? boy_ : girl_;
    chose_->setVisible(true);
    shadowBoy_->setVisible(gender != kBoy);
    shadowGirl_->setVisible(gender == kBoy);
    chose_->setPosition(chosen->getPosition().x, chosen->getPosition().y - 10);
    pickBoy_ = gender;
    // Another pick replaces the open question, so the one on screen matches pickBoy_.
    if (confirm_) confirm_->removeFromSuperview();
    confirm_ = views::AlertDialog::show(
        "", GameResources::textOf(gender == kBoy ? "SEX_CONFIRM_MALE" : "SEX_CONFIRM_FEMALE"),
        {GameResources::textOf("NO"), GameResources::textOf("YES")},
        [self = ui::LifeGuard(*this), this](int index) {
            // The guard is asked first because the callback holds a bare pointer to this screen.
            if (self.alive()) alertViewClickedButtonAtIndex(index);
        });
    keepView(confirm_);
}

void CreateCharacterScreen::alertViewClickedButtonAtIndex(int index) {
    if (index > 0) doCreateCharacter();
}

void CreateCharacterScreen::doCreateCharacter() {
    showOverlay();
    GlobalService::getInstance().createCharacterWithName(GameController::getUserName(), pickBoy_);
}

// The portraits leave and touches stop before the overlay goes, so no second creation can start
// from them.
void CreateCharacterScreen::onCreateCharacterSuccess() {
    if (mnu_) mnu_->removeFromParent();
    setTouchEnabled(false);
    hideOverlay();
    ui::Window::shared().engineView().addSubview(choseElement_);
}

// A success of 0 is a refusal. Otherwise the overlay goes up before the picker comes down, and
// this method leaves it showing across the scene change.
void CreateCharacterScreen::onChoseMagicSuccess(int success, const std::string& reason) {
    choseElement_->answered();
    if (success == 0) {
        toast(reason);  // the picker stays open for another choice
        return;
    }
    showOverlay();
    choseElement_->removeFromSuperview();
    GameController::changeScreen(MainScreen::scene());
}

void CreateCharacterScreen::showErrorMessage(const std::string& text) {
    choseElement_->answered();  // the server's word on the choice, if one was sent
    hideOverlay();
    toast(text);
}

// The part of this class's interface that only the tests use.

bool CreateCharacterScreen::menuShown() const { return mnu_ && mnu_->getParent() == this; }

}  // namespace tavix::entry
