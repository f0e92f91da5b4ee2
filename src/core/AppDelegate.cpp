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
#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/LocalNotifications.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/foundation/Timers.h"
#include "platform/secret/SecretServiceStore.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

#include <chrono>

namespace tavix {
using platform::consoleDebug;
using platform::consoleWarning;
using platform::Director;

AppDelegate& AppDelegate::shared() {
    static AppDelegate instance;
    return instance;
}

std::shared_ptr<platform::Scene> AppDelegate::applicationDidFinishLaunching() {
    // A quit noted while the start is slow (a termination signal) ends it at its next step: no
    // first screen is made, and the window loop quits at once.
    const auto quitting = [] { return platform::TerminationSignals::received(); };
    if (quitting()) return nullptr;
    if (auto store = platform::SecretServiceStore::open())
        platform::CredentialStore::install(std::move(store));
    else
        consoleWarning("No secret store answers: passwords are not remembered");
    if (quitting()) return nullptr;
    if (!CoreServices::soundOutput()) CoreServices::setSoundOutput(std::make_shared<MediaSoundOutput>());
    StandInScreens::installMissing();
    setWindow(&platform::ui::Window::shared());
    setViewController(&platform::ui::Window::shared().rootViewController());
    platform::AppLifecycle::install(this);
    // The come-back reminder goes to the desktop's scheduler, so that it shows after the game has
    // quit; a headless run (tests) hands nothing to the desktop.
    if (const auto& director = Director::instance(); director.isStarted() && !director.isHeadless())
        platform::LocalNotifications::useDesktopScheduler(platform::LocalNotifications::runCommand);
    removeStartupFlicker();
    Director::instance().disableIdleTimer();
    // The purchase helper observes the payment store from here on, and takes up at once the
    // purchases an earlier run left unfinished.
    if (const auto observer = CoreServices::paymentObserver()) observer->observePayments();
    if (quitting()) return nullptr;

    std::shared_ptr<platform::Scene> first;
    if (GameController::build_Brosk()) {
        first = platform::Scene::create();  // the engine runs under the splash
        showBroskSplash();
    } else {
        first = firstScene();
    }
    writeDeviceLog();
    return first;
}

void AppDelegate::showBroskSplash() {
    auto splash = platform::ui::make<platform::ui::ImageView>(
        platform::Rect{0, 0, platform::kScreenWidth, platform::kScreenHeight});
    if (auto texture = GameController::getResourceImage("splashBrosk.png"))  // none: the view stays empty
        splash->setImage(platform::ui::Image::fromTexture(texture));
    platform::ui::Window::shared().engineView().addSubview(splash);
    imgBrosk_ = splash.get();
    platform::Timers::after(kSplashSeconds, [this] { initScene(); });
}

std::shared_ptr<platform::Scene> AppDelegate::firstScene() {
    const auto kind =
        GameController::isNotFirstTime() ? ScreenScenes::Kind::LoginScreen : ScreenScenes::Kind::InformationScreen;
    if (auto scene = ScreenScenes::make(kind)) return scene;
    return kind == ScreenScenes::Kind::LoginScreen ? StandInScreens::loginScene() : StandInScreens::informationScene();
}

void AppDelegate::initScene() {
    Director::instance().replaceScene(firstScene());  // in place before the next frame is drawn
    if (auto* splash = imgBrosk_.get()) splash->removeFromSuperview();
}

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
    reminder.alertAction = kReminderAction;  // the desktop's notification offers it; chosen, it starts the game
    reminder.sound = true;
    reminder.badgeNumber = 1;
    reminder.repeatInterval = std::chrono::hours(24);
    platform::LocalNotifications::schedule(std::move(reminder));
}

void AppDelegate::applicationWillResignActive() {
    consoleDebug("applicationWillResignActive");
    auto& director = Director::instance();
    director.stopAnimation();
    director.pause();
}

void AppDelegate::applicationDidBecomeActive() {
    consoleDebug("applicationDidBecomeActive");
    auto& director = Director::instance();
    director.stopAnimation();
    director.resume();
    director.startAnimation();
    platform::LocalNotifications::setBadgeNumber(0);
    platform::LocalNotifications::cancelAll();
}

void AppDelegate::applicationDidEnterBackground() {
    consoleDebug("applicationDidEnterBackground");
    auto& director = Director::instance();
    director.stopAnimation();
    director.pause();
    consoleDebug("done 1 applicationDidEnterBackground");
    scheduleNotification();
    consoleDebug("done applicationDidEnterBackground");
}

void AppDelegate::applicationWillEnterForeground() {
    consoleDebug("applicationWillEnterForeground");
    Director::instance().startAnimation();  // drawn again, still paused until the window is active
}

void AppDelegate::applicationDidReceiveMemoryWarning() {
    // The image cache goes first, so that the director's purge also frees the textures only
    // that cache held.
    GameController::purgeResourceImages();
    Director::instance().purgeCachedData();
    GameController::writeCLog("---------- Receive Memory warning ----------");
}

void AppDelegate::applicationWillTerminate() {
    // The engine's view leaves the window (and the screens' views on it with it), the delegate
    // lets go of the view controller and the window, and the director ends.
    if (window_ != nullptr) window_->engineView().removeFromSuperview();
    setViewController(nullptr);
    setWindow(nullptr);
    Director::instance().end();
}

bool AppDelegate::windowShouldClose() {
    Screen* screen = GameController::getScreen();
    return screen == nullptr || !screen->askBeforeClosingIfNeeded();
}

// The rest of this class's interface, which the game does not use.

void AppDelegate::onCrash() {
    platform::ui::Window::endIgnoringInteractionEvents();
    auto alert = std::make_shared<platform::ui::AlertView>(
        "The game crashed",
        "We sorry about this inconvenience, please send us your feedback so we can improve the game in next "
        "versions. Thanks for supporting us. (This mail also attached the crash log)",
        nullptr, "OK");
    alert->show();
}

void AppDelegate::applicationSignificantTimeChange() { Director::instance().setNextDeltaTimeZero(); }

}  // namespace tavix
