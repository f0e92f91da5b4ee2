// Message streams played into the live screens, headless, as the game shows them: the screens
// of every subsystem are installed as the executable installs them, the player starts at the
// screen the input's first byte picks (the town, a room list, the shop, the bag, the workshop,
// the flea market or the social screen), and the stream's messages go through the dispatcher
// and the handlers to whatever screen is current, opening the waiting rooms and the battle as
// the game opens them. The director's frames run between messages (the low 3 bits of each
// record's tag, see FuzzInput.h) and after the last: in a battle until its event queue is idle
// (at most kSettleFrames; every event takes its frames, as in the game), elsewhere for the
// views' entrances. Then the player leaves for an empty screen and the frames run on, so that
// what a screen left behind (an animation's completion, a posted task) runs after it has gone.
// Requests go nowhere. The stand-in world's items and maps lie in the caches folder, so a
// battle stands on real ground.
//
// Run with a memory bound (-rss_limit_mb, -malloc_limit_mb): a count from the server that sizes
// views or memory without bound is a finding.
//
// For speed: the pictures read from files stay decoded for the whole run (the battle and the
// waiting rooms empty the texture cache, and every input would read them again); the frames of
// a screen's entrance and those on the empty screen stop early once nothing is left to run (no
// queued task, timer, scheduled entry, action or animation); and one input in kDrawnInputs
// draws its last frame, picked by a hash of the input, so that an input draws or not every time
// it runs (drawing was about a third of an input's time). What an input leaves allocated is
// still a leak: the kept pictures are files of the stand-in world, read once each, and
// everything else is reset after each input.
#include "FuzzInput.h"
#include "FuzzRoot.h"
#include "battle/BatleScreen.h"
#include "battle/BattleScreens.h"
#include "battle/CameraView.h"
#include "core/ConfigController.h"
#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/GameResources.h"
#include "core/ObjectRegistry.h"
#include "core/ScreenScenes.h"
#include "core/UIController.h"
#include "core/social/ChatController.h"
#include "core/social/FriendController.h"
#include "entry/EntryScreens.h"
#include "handlers/GlobalLogicHandler.h"
#include "market/MarketScreens.h"
#include "net/GlobalMessageHandler.h"
#include "net/GlobalService.h"
#include "net/IMobileClient.h"
#include "physics/PhysicsWorld.h"
#include "physics/units/UnitCharacter.h"
#include "platform/engine/Director.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Texture.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timers.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Window.h"
#include "rooms/RoomScreens.h"
#include "shop/ShopScreens.h"
#include "social/SocialScreens.h"
#include "support/ResourceFolder.h"
#include "views/CommonViews.h"
#include "views/LoginLoadingView.h"

#include <array>
#include <cstdlib>
#include <memory>

using namespace tavix;
using platform::Director;
using platform::MainQueue;

namespace {

constexpr int kMe = 77;              // the signed-in player, as the recorded sessions sign in
constexpr int kSettleFrames = 600;   // a battle's events: at most 10 s of game time after the last message
constexpr int kEntranceFrames = 30;  // other screens: their views' entrances
constexpr int kAfterFrames = 90;     // on the empty screen after leaving
constexpr std::uint32_t kDrawnInputs = 4;  // one input in this many draws its last frame

// FNV-1a of the input's bytes.
std::uint32_t inputHash(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

// Requests go nowhere.
class NoServer final : public IMobileClient {
public:
    bool isConnected() const override { return true; }
    void setHandler(IMessageListener*) override {}
    bool connectToHost(const std::string&, std::uint16_t) override { return true; }
    void sendMessage(Message) override {}
    void close() override {}
    void manualDisconnect() override {}
};

class NoSound final : public SoundOutput {
public:
    void playEffect(std::string_view) override {}
    void playMusic(std::string_view, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void vibrate() override {}
};

// The screens an input can start at (fuzz::StartingScreen, in its order): those the town opens.
constexpr std::array startingScreens = {
    ScreenScenes::Kind::MainScreen,       ScreenScenes::Kind::RoomScreen, ScreenScenes::Kind::RoomBossScreen,
    ScreenScenes::Kind::MarketScreen,     ScreenScenes::Kind::BagScreen,  ScreenScenes::Kind::UpgradeMenuScreen,
    ScreenScenes::Kind::FlaeMarketScreen, ScreenScenes::Kind::SocialScreen,
};
static_assert(startingScreens.size() == static_cast<std::size_t>(fuzz::StartingScreen::count));

void frames(int count) {
    for (int frame = 0; frame < count; ++frame) Director::instance().tick();
}

// Nothing would run on a further frame but the views' own updates.
bool idle() {
    return MainQueue::pending() == 0 && platform::Timers::pending() == 0 && platform::ui::Animator::running() == 0 &&
           platform::Scheduler::instance().entryCount() == 0 && platform::ActionManager::instance().actionCount() == 0;
}

// Up to `count` frames, fewer when idle before.
void framesUntilIdle(int count) {
    for (int frame = 0; frame < count && !idle(); ++frame) Director::instance().tick();
}

// The frames after the last message: a battle's until its event queue is idle.
void settle() {
    for (int frame = 0; frame < kSettleFrames; ++frame) {
        const auto* battle = dynamic_cast<battle::BatleScreen*>(GameController::getScreen());
        if (battle == nullptr) return framesUntilIdle(frame < kEntranceFrames ? kEntranceFrames - frame : 0);
        if (battle->actionList().empty() && battle->actionStatus() == battle::BattleActionStatus::ACTION_IDLE) return;
        frames(1);
    }
}

// The process's views and engine as the executable starts them; again after each input.
void startViews() {
    platform::ui::Window::shared().reset();
    views::CommonViews::install();
    Director::instance().runWithScene(GameController::emptyScene());
    Director::instance().tick();
}

// What an input made goes with it, so that what stays is a leak.
void resetAll() {
    GameController::changeScreen(platform::Scene::create());
    frames(1);  // the empty screen takes over
    framesUntilIdle(kAfterFrames - 1);
    Director::instance().reset();
    platform::ui::Animator::reset();
    platform::NotificationCenter::reset();
    views::LoginLoadingView::reset();
    ChatController::setWindowMaker({});
    ChatController::reset();
    battle::CameraView::reset();
    physicsWorld()->reset();
    physicsWorld()->cleanRegistry();
    GameController::reset();
    ObjectRegistry::reset();
    ConfigController::reset();
    FriendController::reset();
    UIController::reset();
    startViews();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz::FuzzRoot root("screens");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    MainQueue::bindToCurrentThread();
    platform::DirectorOptions options;
    options.headless = true;
    if (!Director::instance().start(options)) std::abort();
    static NoServer server;
    GlobalService::getInstance().setSession(&server);
    CoreServices::setSoundOutput(std::make_shared<NoSound>());
    GameController::setLanguage("EnglistTexts.plist");
    GlobalLogicHandler::install();
    installPhysicSystemMaker();
    installBattleUnits();
    entry::EntryScreens::install();
    rooms::RoomScreens::install();
    battle::BattleScreens::install();
    social::SocialScreens::install();
    market::MarketScreens::install();
    shop::ShopScreens::install();
    testing::cacheResourceFolder(testing::standinResourceFolder());
    platform::TextureCache::keepPicturesRead(true);
    startViews();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const TEA cipher(fuzz::handshakeTime);
    const auto pieces = fuzz::connectionStream(std::span<const std::uint8_t>(data + 1, size - 1), cipher);
    const auto table = fuzz::tableOfStream(pieces);

    UIController::setMyInfo(nullptr);  // a fresh record
    UIController::myInfo()->setIDDB(kMe);
    UIController::myInfo()->setUsername("alice");
    GameController::setGameChannelId(table.room);
    GameController::setRoomID(table.room);
    GameController::setBoardID(table.board);
    GameController::openScreen(startingScreens[data[0] % startingScreens.size()]);
    frames(1);
    for (const auto& piece : pieces) {
        if (!piece.message) continue;  // bytes as they are: the connection target's
        Message message = *piece.message;
        try {
            GlobalMessageHandler::getInstance().onMessage(message);
        } catch (const std::exception&) {
            // the reader logs it and reads the next frame
        }
        MainQueue::drain();  // companions in arrival order, before the next message is read
        frames(static_cast<int>(piece.chunk - 1) & 7);
    }
    settle();
    if (inputHash(data, size) % kDrawnInputs == 0) Director::instance().drawFrame();
    resetAll();
    return 0;
}
