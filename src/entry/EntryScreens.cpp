/*
 * Registers how each entry screen is made and supplies a placeholder screen for town places that
 * have none. EntryScreens::install() hands over functions rather than scenes, so a screen is built
 * only when its kind is asked for. The placeholder is one class given a different title key per
 * place, and its back button returns to MainScreen. Reward scenes go through a separate object
 * that adds an LvUpScene to whichever node asks for one.
 */
#include "entry/EntryScreens.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ScreenLayer.h"
#include "core/ScreenScenes.h"
#include "entry/CreateCharacterScreen.h"
#include "entry/InformationScreen.h"
#include "entry/LoginScreen.h"
#include "entry/LvUpScene.h"
#include "entry/MainScreen.h"
#include "handlers/ItemCallbacks.h"
#include "handlers/LoginLoadingView.h"
#include "platform/engine/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "views/Widgets.h"

#include <string>
#include <utility>

namespace tavix::entry {

using namespace platform;
using namespace platform::ui;

namespace {

// A place of the town whose screen is not built yet: its name, a word that it is coming, and
// the way back to the town.
class ComingSoonScreen final : public ScreenLayer {
public:
    // Builds the whole screen in one view. The title key is looked up here, so the title is in the
    // language in force when the screen is made, not when it was registered.
    explicit ComingSoonScreen(const std::string& titleKey) {
        auto face = make<View>(Rect(0, 0, kScreenWidth, kScreenHeight));
        const Size half = views::imageSize("i_bg_login.png", {240, 320});
        face->addSubview(views::imageView("i_bg_login.png", {0, 0}, half));
        auto mirrored = views::imageView("i_bg_login.png", {half.width, 0}, half);
        // The right half is the same picture flipped left to right, so both halves meet as mirror
        // images in the middle.
        mirrored->setTransform(ViewTransform::scale(-1, 1));
        face->addSubview(mirrored);
        const Size paper = views::imageSize("chat_background.png", {360, 240});
        face->addSubview(views::imageView("chat_background.png", {240 - paper.width / 2, 160 - paper.height / 2}, paper));
        const Size plate = views::imageSize("popup_title.png", {240, 40});
        // The plate is centred across the screen and starts 10 points above the paper's top edge.
        // With the fallback sizes the paper begins at y = 160 - 120 = 40 and the plate at y = 30.
        auto title = views::imageView("popup_title.png", {240 - plate.width / 2, 160 - paper.height / 2 - 10}, plate);
        title->addSubview(views::gameLabel(title->bounds(), GameResources::textOf(titleKey), 15, views::kTitleGold));
        face->addSubview(title);
        auto line = views::gameLabel(Rect(90, 120, 300, 80), GameResources::textOf("COMING_SOON"), 14,
                                     Color4B{74, 44, 22, 255});
        line->setNumberOfLines(0);
        line->setLineBreakMode(LineBreak::WordWrap);
        face->addSubview(line);
        auto back = views::imageButton("i_back.png", "i_back_click.png", {20, 14}, {40, 40});
        back->addTarget(*this, TouchUpInside, [](Control&) {
            // The overlay goes up before the main menu is built, so it already covers the screen
            // during the change.
            if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
            GameController::changeScreen(MainScreen::scene());
        });
        face->addSubview(back);
        addView(face);
        // Hidden last, once the view is in place, in case the screen that led here left the
        // overlay showing.
        if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
    }
};

// The reward scene for every screen that opens one.
class EntryRewardScenes final : public RewardScenes {
public:
    void open(Node& host, const std::vector<std::shared_ptr<GiftBonusItem>>& gifts, int giftType,
              std::function<void()> onClose) override {
        // The host holds the new scene as its child; this object keeps no reference to it and
        // passes onClose straight on.
        host.addChild(std::make_shared<LvUpScene>(gifts, giftType, platform::ui::LifeGuard(), std::move(onClose)));
    }
};

}  // namespace

// The reward scenes and the first four kinds are installed unconditionally; only the town's other
// places give way to a screen that is already there.
void EntryScreens::install() {
    RewardScenes::install(std::make_shared<EntryRewardScenes>());
    ScreenScenes::install(ScreenScenes::Kind::InformationScreen, InformationScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::LoginScreen, LoginScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::MainScreen, MainScreen::scene);
    ScreenScenes::install(ScreenScenes::Kind::CreateCharacterScreen, CreateCharacterScreen::scene);
    // The town's other places, until their own screens are installed.
    const std::pair<ScreenScenes::Kind, const char*> places[] = {
        {ScreenScenes::Kind::RoomScreen, "MAINSCREEN_ARENA"},
        {ScreenScenes::Kind::RoomBossScreen, "MAINSCREEN_BOSS"},
        {ScreenScenes::Kind::TutorialScreen, "TUTORIAL_TITLE"},
        {ScreenScenes::Kind::MarketScreen, "MAINSCREEN_MARKET"},
        {ScreenScenes::Kind::UpgradeMenuScreen, "MAINSCREEN_INSTITUDE"},
        {ScreenScenes::Kind::FlaeMarketScreen, "MAINSCREEN_FLEA_MARKET"},
        {ScreenScenes::Kind::SocialScreen, "MAINSCREEN_SOCIAL"},
    };
    for (const auto& [kind, title] : places) {
        // A subsystem that has installed its own screen for this kind keeps it, which is why those
        // subsystems must be installed before this runs.
        if (ScreenScenes::has(kind)) continue;
        ScreenScenes::install(kind, [title = std::string(title)] { return ScreenLayer::scene<ComingSoonScreen>(title); });
    }
}

}  // namespace tavix::entry
