#include "core/AppDelegate.h"

#include "core/ClientLog.h"
#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/MediaSoundOutput.h"
#include "core/ScreenScenes.h"
#include "core/StandInScreens.h"
#include "core/UIDeviceHardware.h"
#include "core/Util.h"
#include "platform/engine/Director.h"
#include "platform/engine/Layer.h"
#include "platform/engine/Sprite.h"
#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/LocalNotifications.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timers.h"
#include "platform/secret/SecretServiceStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"

#include <chrono>

namespace tavix {
using platform::consoleDebug;
using platform::consoleWarning;
using platform::Director;

namespace {

// The carrier edition's splash picture over the whole screen.
std::shared_ptr<platform::Scene> splashScene() {
    auto scene = platform::Scene::create();
    if (auto texture = GameController::getResourceImage("splashBrosk.png")) {
        auto picture = platform::Sprite::createWithTexture(texture);
        const auto size = picture->getContentSize();
        if (size.width > 0 && size.height > 0) {
            picture->setScaleX(platform::kScreenWidth / size.width);
            picture->setScaleY(platform::kScreenHeight / size.height);
        }
        picture->setPosition(platform::kScreenWidth / 2, platform::kScreenHeight / 2);
        scene->addChild(picture);
    }
    return scene;  // a missing picture leaves the splash empty
}

}  // namespace

AppDelegate& AppDelegate::shared() {
    static AppDelegate instance;
    return instance;
}

std::shared_ptr<platform::Scene> AppDelegate::applicationDidFinishLaunching() {
    if (auto store = platform::SecretServiceStore::open())
        platform::CredentialStore::install(std::move(store));
    else
        consoleWarning("No secret store answers: passwords are not remembered");
    if (!CoreServices::soundOutput()) CoreServices::setSoundOutput(std::make_shared<MediaSoundOutput>());
    StandInScreens::installMissing();
    setWindow(&platform::ui::Window::shared());
    setViewController(&platform::ui::Window::shared().rootViewController());
    platform::AppLifecycle::install(this);
    removeStartupFlicker();
    Director::instance().disableIdleTimer();

    const auto first = GameController::build_Brosk() ? showBroskSplash() : firstScene();
    writeDeviceLog();
    return first;
}

std::shared_ptr<platform::Scene> AppDelegate::showBroskSplash() {
    platform::Timers::after(kSplashSeconds, [this] { initScene(); });
    return splashScene();
}

std::shared_ptr<platform::Scene> AppDelegate::firstScene() {
    const auto kind =
        GameController::isNotFirstTime() ? ScreenScenes::Kind::LoginScreen : ScreenScenes::Kind::InformationScreen;
    if (auto scene = ScreenScenes::make(kind)) return scene;
    return kind == ScreenScenes::Kind::LoginScreen ? StandInScreens::loginScene() : StandInScreens::informationScene();
}

void AppDelegate::initScene() { Director::instance().replaceScene(firstScene()); }

std::vector<std::string> AppDelegate::deviceHeader(std::time_t now) {
    const auto requests = CoreServices::serverRequests();
    return {
        "        ==========================      ",
        UIDeviceHardware::platformString() + " " + UIDeviceHardware::systemVersion(),
        "GameVersion: " + (requests ? requests->version() : std::string()),
        "IPHONE VERSION",
        "-- BeginTime: " + Util::formatDate("HH:mm:ss zzz", now) + " --",
    };
}

void AppDelegate::writeDeviceLog() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    for (const auto& line : deviceHeader(now)) GameController::writeCLog(line);
}

void AppDelegate::scheduleNotification() {
    platform::LocalNotification reminder;
    reminder.fireDate = std::chrono::system_clock::now() + std::chrono::seconds(kComeBackSeconds);
    reminder.alertBody = GameResources::getText("NOTIFICATION_COME_BACK_GAME").value_or("");
    reminder.alertAction = "";  // "View Details" has no localised text of its own here
    reminder.sound = true;
    reminder.badgeNumber = 1;
    reminder.repeatInterval = std::chrono::hours(24);
    platform::LocalNotifications::schedule(std::move(reminder));
}

void AppDelegate::onCrash() {
    platform::ui::Window::endIgnoringInteractionEvents();
    auto alert = std::make_shared<platform::ui::AlertView>(
        "The game crashed",
        "We sorry about this inconvenience, please send us your feedback so we can improve the game in next "
        "versions. Thanks for supporting us. (This mail also attached the crash log)",
        nullptr, "OK");
    alert->show();
}

void AppDelegate::applicationWillResignActive() {
    consoleDebug("applicationWillResignActive");
    Director::instance().pause();
}

void AppDelegate::applicationDidBecomeActive() {
    consoleDebug("applicationDidBecomeActive");
    Director::instance().resume();
    platform::LocalNotifications::setBadgeNumber(0);
    platform::LocalNotifications::cancelAll();
}

void AppDelegate::applicationDidEnterBackground() {
    consoleDebug("applicationDidEnterBackground");
    Director::instance().pause();
    consoleDebug("done 1 applicationDidEnterBackground");
    scheduleNotification();
    consoleDebug("done applicationDidEnterBackground");
}

void AppDelegate::applicationWillEnterForeground() {
    // The director keeps drawing while paused; it resumes when the window is active again.
    consoleDebug("applicationWillEnterForeground");
}

void AppDelegate::applicationDidReceiveMemoryWarning() {
    // The image cache goes first, so that the director's purge also frees the textures only
    // that cache held.
    GameController::purgeResourceImages();
    Director::instance().purgeCachedData();
    GameController::writeCLog("---------- Receive Memory warning ----------");
}

void AppDelegate::applicationWillTerminate() { Director::instance().end(); }

void AppDelegate::applicationSignificantTimeChange() { Director::instance().setNextDeltaTimeZero(); }

}  // namespace tavix
