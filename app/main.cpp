#include "battle/BattleScreens.h"
#include "core/AppDelegate.h"
#include "core/ClientLog.h"
#include "core/CoreServices.h"
#include "entry/EntryScreens.h"
#include "market/MarketScreens.h"
#include "shop/ShopScreens.h"
#include "views/CommonViews.h"
#include "handlers/GlobalLogicHandler.h"
#include "handlers/InAppPurchaseHelper.h"
#include "net/GlobalService.h"
#include "net/MessagesInFlight.h"
#include "net/MobileClient.h"
#include "physics/PhysicsWorld.h"
#include "physics/units/UnitCharacter.h"
#include "rooms/RoomScreens.h"
#include "social/SocialScreens.h"
#include "platform/foundation/DesktopReminder.h"
#include "platform/foundation/Http.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OffMain.h"
#include "platform/foundation/PurchaseStore.h"
#include "platform/foundation/TerminationSignals.h"
#include "platform/engine/AppHost.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The requests the application core sends, on the game-server connection.
class GameServerRequests final : public tavix::ServerRequests {
public:
    void setLanguageForApp(std::string_view code) override {
        tavix::GlobalService::getInstance().setLanguageForApp(code);
    }
    void getCharacter(int playerId) override { tavix::GlobalService::getInstance().getCharacter(playerId); }
    std::string version() const override { return tavix::GlobalService::VERSION(); }
    bool isConnected() const override { return tavix::GlobalService::isConnected(); }
    void connect() override { tavix::GlobalService::getInstance().connect(); }
};

// The in-app purchase helper, which start-up makes the payment store's observer.
class InAppPaymentObserver final : public tavix::PaymentObserver {
public:
    void observePayments() override { tavix::InAppPurchaseHelper::sharedHelper().start(); }
};

}  // namespace

int main(int argc, char** argv) {
    using tavix::platform::AppHost;
    // No shader cache on the disk for the GL driver (unless the environment asks for one): Mesa's
    // drivers write it on a thread of the lowest priority, which the window's end waits for and
    // which must run once more for the program to end at all (a process ends when each of its
    // threads has ended, and its last one frees its memory). On a busy machine such a thread gets
    // the processor seconds apart, and held quits 7 to 19 s, past their bound. Set before any
    // thread runs, so that no getenv reads the environment as it changes.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // The desktop's timer shows the come-back reminder through this program (its Open starts the game).
    if (const auto code = tavix::platform::DesktopReminder::runIfAsked(std::vector<std::string>(argv + 1, argv + argc)))
        return *code;
    // A quit signal is noted from here on: the start goes no further than the step it is at,
    // rather than the signal ending the program by its default action or waiting for the window
    // loop (a start on a busy machine takes seconds). Held to the program's very end: a quit that
    // has not ended within its bound of the signal is ended, its exit too.
    tavix::platform::TerminationSignals::holdForTheProgram();
    std::string error;
    auto options = AppHost::parseArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::string usage = AppHost::usage();
        if (!usage.empty() && usage.back() == '\n') usage.pop_back();
        tavix::platform::consoleWarning("tavix: " + error + "\n" + usage);
        return 2;
    }
    if (options->help) {
        std::fputs(AppHost::usage().c_str(), stdout);
        return 0;
    }
    options->clientLog = tavix::ClientLog::path().string();  // what an input script's until reads
    options->clientSettled = tavix::MessagesInFlight::settled;  // and what it waits for after the line
    options->windowClosing = tavix::AppDelegate::windowShouldClose;  // a battle asks before the window closes
    // Tests may shorten the game server's time-out (seconds) from its 15 s.
    if (const char* seconds = std::getenv("TAVIX_ANSWER_TIMEOUT"); seconds && std::atof(seconds) > 0)
        tavix::MobileClient::getInstance().setAnswerTimeout(
            std::chrono::milliseconds(static_cast<long long>(std::atof(seconds) * 1000)));
    // And the quit's bound (seconds) from its 5 s: a test lengthens it, so that a quit is ended
    // only when it hangs, not when a busy machine makes it slow.
    if (const char* seconds = std::getenv("TAVIX_QUIT_BOUND"); seconds && std::atof(seconds) > 0)
        tavix::platform::TerminationSignals::setAnswerTime(
            std::chrono::milliseconds(static_cast<long long>(std::atof(seconds) * 1000)));
    // And the resource host's stall time (seconds) from its 15 s.
    if (const char* seconds = std::getenv("TAVIX_STALL_TIMEOUT"); seconds && std::atof(seconds) > 0)
        tavix::platform::Http::setStallSeconds(std::atof(seconds));
    // Tests and the local stand-in may name a file for the test store, which approves every
    // in-app purchase with an unsigned receipt; otherwise no payment store answers here.
    if (const char* store = std::getenv("TAVIX_TEST_STORE"); store && *store)
        tavix::platform::PurchaseStore::install(std::make_shared<tavix::platform::LocalTestStore>(store));
    tavix::CoreServices::setServerRequests(std::make_shared<GameServerRequests>());
    tavix::CoreServices::setPaymentObserver(std::make_shared<InAppPaymentObserver>());
    tavix::GlobalLogicHandler::install();  // the server's answers reach their handlers
    tavix::installPhysicSystemMaker();      // the battle terrain's world, made on first use
    tavix::installBattleUnits();            // the start message's fighters become battle characters
    const int exitCode = AppHost::run(*options, []() -> std::shared_ptr<tavix::platform::Scene> {
        void (*const installs[])() = {
            tavix::views::CommonViews::install,    // the overlay window, toasts, alerts, the busy overlay
            tavix::entry::EntryScreens::install,   // the first-run and login screens
            tavix::rooms::RoomScreens::install,    // the room lists and the boss gate
            tavix::battle::BattleScreens::install,  // the battle and the fighters' element rings
            tavix::social::SocialScreens::install,  // the social screen and the chat window
            tavix::market::MarketScreens::install,  // the flea market, the trade views and the top-up view
            tavix::shop::ShopScreens::install,     // the shop and the bag
        };
        for (const auto install : installs) {
            if (tavix::platform::TerminationSignals::received()) return nullptr;  // quit meanwhile: no first screen
            install();
        }
        return tavix::AppDelegate::shared().applicationDidFinishLaunching();
    });
    // A job that outlived the quit's bound (named on the console) must not find the statics gone
    // under it: the program then ends without them.
    if (!tavix::platform::OffMain::awaitAll(std::chrono::steady_clock::now())) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
