#include "entry/LvUpScene.h"

#include "core/ConfigController.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "views/DarkPlate.h"
#include "views/Widgets.h"

#include <utility>

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

namespace {

// The dark panel under the choice. Until a card is chosen it keeps every touch. Once the cards
// are turned, a touch on it takes the cards away at once and goes on to what lies under it, so
// the screen answers the tap that found the cards still up; the choice goes out when the touch
// lifts (the 2.0 s wait is held meanwhile).
class RewardVeil final : public View {
public:
    struct Choice {
        std::function<bool()> made;   // a card is chosen
        std::function<void()> hold;   // the choice waits for the touch to lift
        std::function<void()> send;   // the choice goes out now (the scene closes)
    };

    RewardVeil(const Rect& frame, Choice choice) : View(frame), choice_(std::move(choice)) {}

    ~RewardVeil() override {
        // A touch still passed on when the scene goes (another screen took over) ends there too.
        if (auto to = passedTo_.lock()) to->touchesCancelled(lastTouch_);
    }

    void touchesBegan(const ViewTouch& touch) override {
        if (passing_ || !choice_.made || !choice_.made()) return;
        passing_ = true;
        passedId_ = touch.id;
        choice_.hold();
        setHidden(true);  // the cards go; what lies under the touch is found without them
        View* under = Window::shared().hitTest(touch.location);
        if (under) {
            passedTo_ = under->weak_from_this();
            lastTouch_ = touch;
            under->touchesBegan(touch);
        }
    }
    void touchesMoved(const ViewTouch& touch) override {
        if (!passes(touch)) return;
        lastTouch_ = touch;
        if (auto to = passedTo_.lock()) to->touchesMoved(touch);
    }
    void touchesEnded(const ViewTouch& touch) override {
        if (!passes(touch)) return;
        if (auto to = std::exchange(passedTo_, {}).lock()) to->touchesEnded(touch);
        lift();
    }
    void touchesCancelled(const ViewTouch& touch) override {
        if (!passes(touch)) return;
        if (auto to = std::exchange(passedTo_, {}).lock()) to->touchesCancelled(touch);
        lift();
    }

private:
    // The touch passed on; others (one from before the choice) end here.
    bool passes(const ViewTouch& touch) const { return passing_ && touch.id == passedId_; }
    void lift() {
        // Once: the scene closes with it and must not be called again.
        auto send = std::exchange(choice_, {}).send;
        if (send) send();
    }

    Choice choice_;
    bool passing_ = false;  // a touch after the choice is being passed on
    int passedId_ = 0;
    std::weak_ptr<View> passedTo_;
    ViewTouch lastTouch_;
};

}  // namespace

// ---- the title

const char* LvlUpLabel::wordPicture() {
    // The word is drawn in the picture: the Vietnamese game has a picture of its own.
    return GameController::getLanguage().value_or("") == "VNTexts.plist" ? "chu_cap.png" : "chu_level.png";
}

LvlUpLabel::LvlUpLabel() {
    const char* word = wordPicture();
    const Size half = views::imageSize(word, {100, 36});
    imageLv_ = views::imageView(word, {0, 0}, half);
    addSubview(imageLv_);
    const auto player = GameController::myInfo();
    const std::string level = std::to_string(player ? player->level().lv() : 0);
    const Font font{"Windsor", 35};
    const float t = views::measureText(level, font).width;
    number_ = views::gameLabel(Rect(half.width + 10, 0, t, half.height), level, 35, Color4B{255, 0, 0, 255});
    number_->setTextAlignment(TextAlign::Left);
    // The red number does not read on the veiled result board or room behind the panel.
    views::standOnDarkPlate(*number_, 0);
    addSubview(number_);
    setFrame(Rect(166, 33, half.width + 10 + t, half.height));
    setUserInteractionEnabled(false);
}

// ---- the unlock row

UnlockView::UnlockView() {
    ConfigController::getInstance().getUnlockItemsToList(unlockArray_);
    itemBG_ = views::picture("lvUp_nen.png");
    const Size plate = views::imageSize("lvUp_nen.png", {72, 64});
    const float total = unlockArray_.size() * (plate.width + 10) - 10;
    float x = (kScreenWidth - total) / 2;
    Rect nameRect = GameResources::entryFrame(GameResources::entry("LVUP_UNLOCK_NAME_RECT", "ResourceLocation.plist"));
    if (nameRect.empty()) nameRect = Rect(4, 40, plate.width - 8, 18);
    for (const auto& entry : unlockArray_) {
        auto back = make<ImageView>(Rect(x, 50, plate.width, plate.height));
        back->setImage(itemBG_);
        back->setUserInteractionEnabled(false);
        plates_.push_back(back);
        addSubview(back);
        const Size image = views::imageSize(entry.img(), {48, 48});
        const Size icon(0.8f * image.width, 0.8f * image.height);
        auto iconView = make<ImageView>(Rect(x + (plate.width - icon.width) / 2, 0, icon.width, icon.height));
        iconView->setImage(views::picture(entry.img()));
        addSubview(iconView);
        const Size badge = views::imageSize("lvUp_unlock.png", {52, 14});
        auto badgeView = views::imageView("lvUp_unlock.png", {x + (plate.width - badge.width) / 2, 0}, badge);
        addSubview(badgeView);
        addSubview(views::gameLabel(badgeView->frame(), GameResources::textOf("UNLOCK"), 7, Color4B{0, 0, 0, 255}));
        auto name = views::gameLabel(Rect(x + nameRect.minX(), 50 + nameRect.minY(), nameRect.size.width,
                                          nameRect.size.height),
                                     entry.text(), 7, Color4B{255, 255, 255, 255});
        addSubview(name);
        x += plate.width + 10;
    }
    setFrame(Rect(0, 200, kScreenWidth, plate.height));
    setUserInteractionEnabled(false);
}

// ---- the scene

LvUpScene::LvUpScene(GiftList gifts, std::int32_t giftType, const LifeGuard& target, std::function<void()> selector,
                     SelectGifts::Random random)
    : target_(target), selector_(std::move(selector)) {
    setTouchEnabled(false);
    initMainView();
    const bool empty = gifts.empty();
    initSelectGiftsWithList(std::move(gifts), giftType, std::move(random));
    if (giftType == kLevelUp) {
        initLvlLabel();
        initUnlockView();
    }
    if (empty) {
        // Nothing to choose: the offer is dropped rather than shown without a way out.
        GameController::setBonusTypeCurrent(-1);
        scheduleOnce("close", [this](float) { closeLvupScreen(); }, 0);
    }
}

void LvUpScene::initMainView() {
    // Over everything on the game view, taking every touch until the choice is made.
    mainView_ = make<RewardVeil>(Rect(0, 0, kScreenWidth, kScreenHeight),
                                 RewardVeil::Choice{[this] { return selectGifts_ && selectGifts_->theFirstSelect(); },
                                                    [this] {
                                                        selectGifts_->holdChoice();
                                                        if (unlockView_) unlockView_->setHidden(true);  // goes with the panel
                                                    },
                                                    [this] { selectGifts_->sendNow(); }});
    mainView_->setBackgroundColor(Color4B{29, 29, 29, 204});
    auto& gl = Window::shared().engineView();
    gl.addSubview(mainView_);
    gl.bringSubviewToFront(mainView_.get());
}

void LvUpScene::initSelectGiftsWithList(GiftList gifts, std::int32_t giftType, SelectGifts::Random random) {
    // The scene owns the panel (through its dark view), so the panel needs no guard on it.
    selectGifts_ = make<SelectGifts>(std::move(gifts), giftType, LifeGuard(), [this] { closeLvupScreen(); }, std::move(random));
    mainView_->addSubview(selectGifts_);
}

void LvUpScene::initLvlLabel() {
    lvlLabel_ = make<LvlUpLabel>();
    mainView_->addSubview(lvlLabel_);
}

void LvUpScene::initUnlockView() {
    // Under the dark panel, which dims it with the screen it covers: only the choice and the
    // title stand in front of the dim.
    unlockView_ = make<UnlockView>();
    Window::shared().engineView().insertSubviewBelow(unlockView_, mainView_.get());
}

LvUpScene::~LvUpScene() { removePanel(); }

void LvUpScene::removePanel() {
    if (mainView_) mainView_->removeFromSuperview();
    if (unlockView_) unlockView_->removeFromSuperview();
}

void LvUpScene::onExit() {
    removePanel();
    Layer::onExit();
}

void LvUpScene::closeLvupScreen() {
    if (closed_) return;
    closed_ = true;
    auto keep = shared_from_this();  // the parent may hold the last reference
    auto selector = std::move(selector_);
    removePanel();
    if (selector && target_.alive()) selector();
    removeFromParent(true);
}

}  // namespace tavix::entry
