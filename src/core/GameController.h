#pragma once
// Class-level navigation and table state of the client: which screen is current, the channel
// and table the player is in, the table's owner, bet, seats, name and password, the login
// texts, the flags that tell screens how they were reached, the last server error and links,
// the gift offer; plus the settings, sounds, client log and layout lookups of the game.
// No instances: every operation is class-level over values that live for the whole run.
//
// Threads: numbers and flags are atomic; texts and lists are guarded by one lock and read as
// copies, so a reader never sees a torn text or a released list. Screen slots, screen
// switching and the image lookup are main-thread only.

#include "core/Screen.h"
#include "core/ScreenScenes.h"
#include "core/UIController.h"

#include "platform/engine/Geometry.h"
#include "platform/foundation/Trackable.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class Lobby;
class GiftBonusItem;
class Player;
namespace platform {
class Scene;
class Texture;
}  // namespace platform

// A button of the top-up screen's in-app purchase list (the top-up screen implements it).
class InAppButton {
public:
    virtual ~InAppButton() = default;
    virtual int gold() const = 0;                       // gold the purchase brings
    // The store's product identifier and its price in US dollars (none for a row without one).
    virtual const std::string& content() const {
        static const std::string none;
        return none;
    }
    virtual float money() const { return 0; }
};

class GameController : public UIController {
public:
    GameController() = delete;

    // ---- screen slots (non-owning, empty themselves when their screen goes; main thread)
    static Screen* getScreen();                 // the current screen; handlers ask it for their callback
    static void setScreen(Screen* screen);
    static Screen* getSocialScreen();
    static void setSocialScreen(Screen* screen);
    static Screen* getUpgradeScreen();          // the workshop screen
    static void setUpgradeScreen(Screen* screen);
    static Screen* getTransactionScreen();      // the trade view
    static void setTransactionScreen(Screen* screen);

    // ---- screen switching and images (main thread)
    static void changeScreen(std::shared_ptr<platform::Scene> scene);  // through the shared empty scene
    // Opens a new screen of the kind through changeScreen; false (nothing changes) when no
    // maker is installed for it. The one way to open another subsystem's screen.
    static bool openScreen(ScreenScenes::Kind kind);
    static void backToRoomScreen();             // the room list of the current channel (boss channel first)
    static void backToWaitingScreen();          // the waiting room of the current channel
    static std::shared_ptr<platform::Scene> emptyScene();  // the shared empty scene, made on first use
    static constexpr int kTransactionScreenTag = -999;  // the trade view over the game view
    static constexpr int kInviteTransactionTag = -997;  // a trade invitation pop-up
    static void removeTransactionScreen();      // removes the first trade view and empties its slot
    static void removeInviteTransactionPopup(); // removes every trade invitation pop-up
    using SceneReplacer = std::function<void(std::shared_ptr<platform::Scene>)>;
    // Whether a picture's name names a download, a file the resource host served: an absolute
    // path (the resource lookups give the caches folder's files so, and their fallback,
    // kFallback, as a plain name). Everything that reads a picture by name asks here, and only
    // here, which of the two it is: a download is read off the main thread, only for the place
    // it fills (readResourceImage, views::showPicture); a plain name is a bundle picture, which
    // may also be read whole on the main thread (getResourceImage). Any thread.
    static bool isDownloadedPicture(std::string_view name);
    // A picture of the bundle by name, read whole on the main thread and kept; nullptr when none.
    // A download (isDownloadedPicture) is read only for the place it fills, by
    // readResourceImage: here it gives nullptr and a warning, so nothing the resource host
    // serves is ever decoded on the main thread.
    static std::shared_ptr<platform::Texture> getResourceImage(std::string_view name);
    // The picture of `name` (a bundle name, or a download: resourceImagePath) read for a
    // place of `pixels` off the main thread (platform::TextureCache::addImageAsync: scaled down
    // there to fit inside the place when larger, refused at its header when a side is over four
    // times the place's) and handed to `done` on the main thread while `owner` lives: before
    // this returns when the texture cache holds it already or there is no such file, else once
    // read; null when there is none or it cannot be read.
    static void readResourceImage(std::string_view name, platform::Size pixels, platform::LifeGuard owner,
                                  std::function<void(std::shared_ptr<platform::Texture>)> done);
    // Where an image name may load from: a download (isDownloadedPicture) only inside the caches
    // folder, a bundle picture's plain name only inside the bundle; nullopt for anything else,
    // and for a file that is not there.
    static std::optional<std::filesystem::path> resourceImagePath(std::string_view name);
    static void purgeResourceImages();          // empties the image cache (memory warning)
    static platform::Point getResourcePositionByKey(std::string_view key);  // "ResourceLocation.plist"
    static platform::Rect getResourceRectByKey(std::string_view key);

    // ---- channel and table
    static int getRoomID();                     // the channel of the lobby list the player is in; 0 at launch
    static void setRoomID(int roomId);
    static int getBoardID();                    // the table inside the channel; 0 at launch
    static void setBoardID(int boardId);
    static int getBossChannelId();              // -1 until the lobby list arrives
    static void setBossChannelId(int channelId);
    static int getGameChannelId();              // -1 until the lobby list arrives
    static void setGameChannelId(int channelId);
    static int getOwnerID();                    // player id of the table's owner
    static void setOwnerID(int playerId);
    static int getBetType();                    // currency code of the table's bet
    static void setBetType(int type);
    static int getBetMoney();
    static void setBetMoney(int amount);
    static int getRoomSlot();                   // seats of the table
    static void setRoomSlot(int seats);
    static std::optional<std::string> getRoomName();
    static void setRoomName(std::optional<std::string> name);
    static std::optional<std::string> getRoomPass();
    static void setRoomPass(std::optional<std::string> password);       // nullopt keeps the stored password
    static std::optional<std::string> getOtherRoomPass();                // password typed to join another table
    static void setOtherRoomPass(std::optional<std::string> password);

    // ---- login texts
    static std::optional<std::string> getSmsContent();                   // text of the activation SMS
    static void setSmsContent(std::optional<std::string> text);
    static std::optional<std::string> getSmsPhone();                     // number the activation SMS goes to
    static void setSmsPhone(std::optional<std::string> number);
    static std::string getUserName();
    static void setUserName(std::optional<std::string> name);           // nullopt stores empty text
    static std::string getPassword();                                   // memory only; saved solely in the credential store
    static void setPassword(std::optional<std::string> password);       // nullopt stores empty text
    static std::string getNewPassword();                                // a requested password change
    static void setNewPassword(std::optional<std::string> password);    // nullopt stores empty text

    // ---- server texts and links
    static std::optional<std::string> getError();                        // last server error; empty text = leave quietly
    static void setError(std::optional<std::string> text);
    static std::optional<std::string> getServerUrl();                    // base link of the resource files
    static void setServerUrl(std::optional<std::string> link);
    static std::optional<std::string> getUrlToGo();                      // link offered by a server notice
    static void setUrlToGo(std::optional<std::string> link);

    // ---- lists
    static void setLobbyList(std::vector<std::shared_ptr<Lobby>> lobbies);
    static std::vector<std::shared_ptr<GiftBonusItem>> getGiftList();    // the waiting gift offer
    static void setGiftList(std::vector<std::shared_ptr<GiftBonusItem>> gifts);
    static int getBonusTypeCurrent();                                   // occasion of the gift offer; -1 none
    static void setBonusTypeCurrent(int type);

    // ---- navigation flags
    static bool getHaveJustLogin();
    static void setHaveJustLogin(bool value);
    static bool getGameLogout();                // the player has just signed out
    static void setGameLogout(bool value);
    static void setHaveJustDisconnect(bool value);
    static bool getDoTutorial();
    static void setDoTutorial(bool value);
    static bool getShowWinnerScreen();          // the battle result is shown over the waiting room
    static void setShowWinnerScreen(bool value);
    static int getBackTypeInWaiting();          // where a waiting room's Back leads: 0 room list, 1 social screen
    static void setBackTypeInWaiting(int type);
    static int getGoToRoomByScreen();           // who opened the room list: 0 main menu, 1 going back
    static void setGoToRoomByScreen(int type);
    static int getGoToBagByScreen();            // who opened the bag: 1 waiting, 2 boss waiting, 3 shop
    static void setGoToBagByScreen(int type);
    static int getMarketDefaultType();          // item category the shop opens on
    static void setMarketDefaultType(int type);
    static void setInAppCurrent(const InAppButton* button);  // keeps the button's gold (0 for none)
    static void setWinTeam(int team);
    static float getAlreadyShowWelcome();
    static void setAlreadyShowWelcome(int shown);
    static void setBeginTime();                 // remembers the current time (seconds since 1970)

    // ---- the signed-in player's item cards
    static bool checkMagicCard(int element);    // element 101..105: its card with a count above 0 is held
    static void useMagicCard(int element);      // one fewer of the first such card
    static void useResetCard();
    static bool checkPassport();
    static bool leveUp(const Player& player);   // level-up merge into the room's player list; reader thread
    static int magicCardItemId(int element);    // the card item id of an element, 0 for an unknown element
    static std::string formatText(int value);   // plain decimal

    // ---- settings, saved across runs (defaults are written at their first read)
    static void setLanguage(std::string_view textTable);  // "VNTexts.plist" or "EnglistTexts.plist"
    static std::optional<std::string> getLanguage();      // nullopt until a language was chosen
    static bool isServerVietNam();                        // the language is "VNTexts.plist"
    static void setSound(bool on);                        // also stops the music and, when on, starts the theme
    static bool getSound();                               // YES (saved, theme started) when absent
    static void setVibrate(bool on);
    static bool getVibrate();                             // YES (saved) when absent
    static void setAcceptInvitation(bool on);
    static bool getAcceptInvitation();                    // YES (saved) when absent
    static bool isNotFirstTime();                         // "IS_NOT_FIRST_TIME"; absent reads NO
    static void setNotFirstTime(bool value, bool synchronise);

    // ---- the remembered login: the user name in the settings, passwords only in the
    // secure credential store (not kept at all when no such store answers)
    static void saveLogin(std::string_view userName, std::string_view password, bool synchronise);
    static std::string savedUserName();                   // empty when none
    static std::string savedPassword();                   // empty when none
    static void saveCredential(std::string_view key, std::string_view secret);  // one of the four credential keys; empty text forgets
    static std::optional<std::string> savedCredential(std::string_view key);

    // ---- sounds, each only while the sound setting is on
    static void playSound(std::string_view file);         // a sound effect
    static void playMusic(std::string_view file);         // background music, looped
    static void stopBackgroundMusic();
    static void resumeBackgroundMusic();

    // ---- device
    static void device_rung();                            // vibrates once when allowed, on a phone
    static bool isIPadDevice();                           // the model name begins with "iPad"
    static bool checkConnected();                         // the internet is reachable
    static bool checkWifiNetwork();                       // the local network is reachable
    static std::uint64_t get_free_memory();               // free physical memory in bytes (console line)
    static bool build_Brosk();                            // carrier edition ("APP_BUILD_BROSK")
    static bool build_AppStore();                         // in-app purchase offered ("APP_ENABLE_APPSTORE")
    static void writeCLog(std::string_view line);         // one line to the client log

public:
    // The part of this class's interface that only the tests use.
    static void resetSettingMirrors();
    static bool checkResetCard();

    // ---- screen switching and images (main thread)
    static void setSceneReplacer(SceneReplacer replacer);  // tests: watch the scene changes; empty: the director

    // ---- lists
    static std::vector<std::shared_ptr<Lobby>> getLobbyList();

    // ---- navigation flags
    static bool getHaveJustDisconnect();
    static int getGoldInAppCurrent();
    static float getWinTeam();
    static double beginTime();

    // ---- device
    static void reset();                        // tests: every value back to launch state (saved settings stay)

    // The rest of this class's interface, which the game does not use.
    static void getTimeFromBegin() {}  // by design it computes and returns nothing: nothing asks for the time since setBeginTime
    static std::vector<std::uint8_t> getArrayBytesFromData(std::span<const std::uint8_t> data);  // the caller's copy
    static void loadSound(std::string_view file);         // preloads an effect
    static void loadMusic(std::string_view file);         // preloads the music, unless other music plays
    static void pauseBackgroundMusic();
    static void device_turnOffLockScreen();               // the screen never dims nor locks while the game runs
    // The process's resident memory, its change since the last report, its distance to the
    // greatest seen and the greatest with its change (console line).
    static void reportMemory();

    // ---- channel and table
    static std::optional<std::string> getOtherRoomName();                // kept; nothing in the client sets or reads it
    static void setOtherRoomName(std::optional<std::string> name);
    static std::optional<std::string> getRoomPassNew();                  // kept; nothing in the client sets or reads it
    static void setRoomPassNew(std::optional<std::string> password);

    // ---- navigation flags
    static std::shared_ptr<const nlohmann::json> getJSON();              // kept; nothing in the client sets or reads it
    static void setJSON(std::shared_ptr<const nlohmann::json> json);
};

}  // namespace tavix
