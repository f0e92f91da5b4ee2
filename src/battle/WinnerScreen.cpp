/*
 * Lays the winner's text and a turning light over a finished battle and puts one result panel over
 * the seat of each player found in the win or lose list. initWithTarget drives it: the sprites are
 * made first, then setWinnerTeam moves them to one side and has the panels built. The panels are
 * added to the shared game view, not to this layer, so panels_ keeps them for the destructor to
 * take down. The level-up check compares a result with the player table, so the table takes over
 * the new levels only after the last panel is made.
 */
#include "battle/WinnerScreen.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/model/Player.h"
#include "platform/engine/Action.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/AvatarCharacter.h"
#include "views/Widgets.h"

#include <cmath>
#include <cstdio>

namespace tavix::battle {

using namespace platform;
using namespace platform::ui;

namespace {

constexpr Color4B kName{182, 0, 9, 255};
// The level-up mark starts this far below its resting place and takes this long to reach it.
constexpr double kMarkRiseSeconds = 0.4;
constexpr float kMarkRise = 12;

std::shared_ptr<Label> panelLabel(const Rect& frame, float size, Color4B colour) {
    auto label = views::gameLabel(frame, "", size, colour);
    label->setTextAlignment(TextAlign::Left);
    return label;
}

}  // namespace

// ---- one panel

WinnerInfo::WinnerInfo(const Rect& frame) : View(frame) {
    setBackgroundColor(views::kClear);
    setUserInteractionEnabled(false);
    auto background = make<ImageView>(Rect(Point{}, frame.size));
    background->setImage(views::picture(kBackground));
    addSubview(background);
    name_ = panelLabel(Rect(8, 4, frame.size.width - 16, 16), 13, kName);
    level_ = panelLabel(Rect(8, 20, frame.size.width - 16, 14), 11, views::kPaperInk);
    exp_ = panelLabel(Rect(8, 34, frame.size.width - 16, 14), 11, views::kPaperInk);
    stone_ = panelLabel(Rect(24, 49, frame.size.width - 32, 16), 11, views::kPaperInk);
    addSubview(views::imageView("i_icon_da.png", Point(8, 50), {12, 12}));
    for (const auto& label : {name_, level_, exp_, stone_}) addSubview(label);
}

void WinnerInfo::setName(const std::string& name) { name_->setText(name); }

void WinnerInfo::setLevel(std::int32_t level) { level_->setText(GameResources::textOf("LEVEL") + " " + std::to_string(level)); }

// Only the percentage is shown; the experience itself is left unnamed because nothing here uses
// it. A percent of 25 gives "(25.00%)", the doubled sign in the format printing a single one.
void WinnerInfo::setExp(std::int32_t, float percent) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.2f%%)", double(percent));
    exp_->setText(text);
}

void WinnerInfo::setStone(std::int64_t stone) { stone_->setText(std::to_string(stone)); }

void WinnerInfo::showLevelUpAtPos(float x) {
    const Image mark = views::picture(kLevelUp);
    const Size size = mark.size();
    // Hanging from the panel's lower edge, clear of its lines.
    const float top = frame().size.height - size.height / 2;
    // The mark starts transparent and kMarkRise below its place. In a panel 69 high, a mark 20
    // high rests at y 59, half of it below the edge, and starts from y 71.
    levelUp_ = make<ImageView>(Rect(x, top + kMarkRise, size.width, size.height));
    levelUp_->setImage(mark);
    levelUp_->setAlpha(0);
    addSubview(levelUp_);
    auto* view = levelUp_.get();
    animate(kMarkRiseSeconds, [view, x, top, size] {
        view->setFrame(Rect(x, top, size.width, size.height));
        view->setAlpha(1);
    });
}

// ---- the overlay

std::shared_ptr<Scene> WinnerScreen::scene() {
    auto scene = Scene::create();
    scene->addChild(std::make_shared<WinnerScreen>());
    return scene;
}

// Removing the layer does not remove the panels, since their parent is the game view; without this
// loop they would stay on the screen.
WinnerScreen::~WinnerScreen() {
    consoleDebug(" -= Dealloced: WinnerScreen =-");
    // Only its own panels: other views on the game view may carry a player's id as their tag.
    for (const auto& panel : panels_) panel->removeFromSuperview();
    closeAction_ = nullptr;
}

void WinnerScreen::initWithTarget(const LifeGuard& target, std::function<void()> close) {
    initBackground();
    setTouchEnabled(true);
    targetClose_ = target;
    closeAction_ = std::move(close);
    // Last, because it moves the sprites that initBackground makes and then builds the panels.
    setWinnerTeam(int(std::trunc(GameController::getWinTeam())));
}

void WinnerScreen::initBackground() {
    addChild(GameResources::createSprite("WINNER_BACKGROUND"), 0);
    lightCircleSprite_ = GameResources::createSprite("CREATECHAR_CIRCLE");
    lightCircleSprite_->setScale(kCircleScale);
    // Each round is a full 360 degrees, so the next one starts at the same angle and the light
    // turns without a jump.
    lightCircleSprite_->runAction(RepeatForever::create(RotateBy::create(kCircleTurnSeconds, 360)));
    addChild(lightCircleSprite_);
    textWinner_ = GameResources::createSprite("WINNER_TEXT");
    addChild(textWinner_);
}

void WinnerScreen::touchesBegan(const TouchSet&) {
    auto self = shared_from_this();  // the close may let go of the overlay's last holder
    // The callback is skipped once its target is gone, but the overlay is removed either way.
    if (closeAction_ && targetClose_.alive()) closeAction_();
    removeFromParent(true);
}

// Team 0 puts the light and the text at kLoserSideX, any other value at kWinnerSideX. Only x
// changes; the y each sprite was created with is kept.
void WinnerScreen::setWinnerTeam(int team) {
    const float x = team != 0 ? kWinnerSideX : kLoserSideX;
    lightCircleSprite_->setPosition(x, lightCircleSprite_->getPosition().y);
    textWinner_->setPosition(x, textWinner_->getPosition().y);
    showWinnerInfo();
}

Rect WinnerScreen::positionWithAvatarSlot(int slot) {
    const float x = slot >= 1 && slot <= 3 ? 120.0f * float(slot) : 0;
    return Rect(x, 0, 120, 69);
}

float WinnerScreen::levelUpPosWithAvatarSlot(int slot) { return slot >= 1 && slot <= 3 ? 120.0f * float(slot) : 0; }

// The first record with the id decides, and a player who is not in the table counts as not risen.
// After updateGlobalInfo has run the two levels are equal, so this must be asked before it.
bool WinnerScreen::checkLevelUpWithPlayerId(std::int32_t playerId, std::int32_t newLevel) {
    for (const auto& player : ObjectRegistry::getInstance().playerList())
        if (player && player->IDDB() == playerId) return player->level().lv() < newLevel;
    return false;
}

void WinnerScreen::showWinnerInfo() {
    const auto& registry = ObjectRegistry::getInstance();
    for (const auto& avatar : registry.playerAvataList()) {
        auto* figure = dynamic_cast<views::AvatarCharacter*>(avatar.get());
        if (!figure) continue;
        const bool won = showPlayerWithList(registry.playerWinList(), figure->playerID(), figure->slotAppear());
        const bool lost = showPlayerWithList(registry.playerLoseList(), figure->playerID(), figure->slotAppear());
        // A figure whose player is in neither result list took no part in the result, so it is
        // hidden rather than left without a panel.
        if (!won && !lost) figure->setVisible(false);
    }
    // Must stay after the loop: the panels' level-up marks depend on the table still holding the
    // old levels.
    updateGlobalInfo();
}

// Makes a panel for the first record with this id and returns true; returns false, adding nothing,
// when the list has none.
bool WinnerScreen::showPlayerWithList(const ObjectRegistry::PlayerList& list, std::int32_t playerId, int slot) {
    for (const auto& record : list) {
        if (!record || record->IDDB() != playerId) continue;
        auto panel = make<WinnerInfo>(positionWithAvatarSlot(slot));
        panel->setName(record->username());
        const LevelDetail& level = record->level();
        panel->setLevel(level.lv());
        // The whole level is what is required plus what is there: 150 and 50 make 200, so the
        // panel shows 25 %. The sum is taken in 64 bits so that large values cannot overflow, and
        // a sum of 0 shows 0 % instead of dividing by zero.
        const std::int64_t sum = std::int64_t{level.expRequire()} + level.expRemain();
        panel->setExp(level.expRemain(), sum == 0 ? 0.0f : float(double(level.expRemain()) * 100 / double(sum)));
        panel->setStone(record->gameMoney());
        panel->setTag(record->IDDB());
        // The mark is a child of the panel, so x 0 is the panel's own left edge, whatever the
        // seat.
        if (checkLevelUpWithPlayerId(playerId, level.lv())) panel->showLevelUpAtPos(0);
        views::glView().addSubview(panel);
        panels_.push_back(std::move(panel));
        return true;
    }
    return false;
}

// Copies only the level number from both result lists into the player table. A result without a
// matching player is passed over.
void WinnerScreen::updateGlobalInfo() {
    const auto& registry = ObjectRegistry::getInstance();
    for (const auto* list : {&registry.playerWinList(), &registry.playerLoseList()}) {
        for (const auto& record : *list) {
            if (!record) continue;
            for (const auto& player : registry.playerList()) {
                if (player && player->IDDB() == record->IDDB()) {
                    player->level().setLv(record->level().lv());
                    break;
                }
            }
        }
    }
}

}  // namespace tavix::battle
