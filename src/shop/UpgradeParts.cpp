/*
 * Raises and drops the busy overlay and builds the workshop's back button from pictures named in
 * the shop table. Without an overlay instance the two overlay calls do nothing.
 */
#include "shop/UpgradeParts.h"

#include "core/GameResources.h"
#include "handlers/LoginLoadingView.h"
#include "platform/ui/Button.h"
#include "views/Widgets.h"

namespace tavix::shop::upgrade_parts {

using namespace platform;
using namespace platform::ui;

namespace {
constexpr const char* kShopTable = "ShopResourceList.plist";
}

void showOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->showLoading();
}

void hideOverlay() {
    if (auto overlay = LoginLoadingView::getInstance()) overlay->hideLoading();
}

std::shared_ptr<Button> backButton(const LifeGuard& target, std::function<void()> back) {
    // A key the table does not name falls back to a fixed file name, so the button has a picture
    // name either way.
    const std::string normal = GameResources::getImageNameOf("BACK_BUTTON", kShopTable).value_or("i_back.png");
    const std::string pressed = GameResources::getImageNameOf("BACK_BUTTON_ACTIVE", kShopTable).value_or("i_back_click.png");
    // The frame follows the normal picture alone; the pressed one is drawn in that same frame.
    const Size size = views::imageSize(normal, Size(40, 40));
    auto button = make<Button>(Rect(0, 0, size.width, size.height));
    button->setBackgroundImage(views::picture(normal));
    button->setBackgroundImage(views::picture(pressed), Highlighted);
    button->addTarget(target, TouchUpInside, [back = std::move(back)](Control&) { back(); });
    return button;
}

}  // namespace tavix::shop::upgrade_parts
