/*
 * Stores the client's navigation, table, login and server values in a single State object, with
 * class-level getters and setters over it. Numbers and flags go straight to their atomics, while
 * texts and lists pass through read() and write(), which take one lock for a single copy or
 * assignment. Setting a number or text only stores it, so a screen sees the change when it next
 * asks. Values that belong together are still stored one by one, and a reader on another thread
 * can meet a new one beside an old one. reset() repeats the launch values given in State, so a
 * field added there needs its line in reset() too.
 */
#include "core/GameController.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace tavix {
namespace {

// Values written on the reader thread and read on the main thread: numbers are atomic,
// texts and lists sit behind one lock.
struct State {
    // The slots belong to the main thread and are not covered by textMutex.
    ScreenSlot<> screen;
    ScreenSlot<> socialScreen;
    ScreenSlot<> upgradeScreen;
    ScreenSlot<> transactionScreen;

    std::atomic<int> roomID{0};
    std::atomic<int> boardID{0};
    // The two channel ids and bonusType start at -1 rather than 0, so that "none yet" can be told
    // from a stored 0.
    std::atomic<int> bossChannelID{-1};
    std::atomic<int> gameChannelID{-1};
    std::atomic<int> ownerID{0};
    std::atomic<int> betType{0};
    std::atomic<int> betMoney{0};
    std::atomic<int> roomSlot{0};
    std::atomic<int> bonusType{-1};
    std::atomic<bool> haveJustLogin{false};
    std::atomic<bool> haveJustLogout{false};
    std::atomic<bool> haveJustDisconnect{false};
    std::atomic<bool> doTutorial{false};
    std::atomic<bool> isShowWinnerScreen{false};
    std::atomic<int> backTypeInWaiting{0};
    std::atomic<int> gotoRoomByScreen{0};
    std::atomic<int> gotoBagByScreen{0};
    std::atomic<int> marketDefaultType{0};
    std::atomic<int> inAppGold{0};
    // Kept as float although the setters take int: whole numbers are exact up to 16777216, and
    // beyond that neighbouring values can merge, as 16777217 becomes 16777216.
    std::atomic<float> winTeamId{0};
    std::atomic<float> alreadyShowWelcome{0};
    std::atomic<double> beginTime{0};

    std::mutex textMutex;  // guards everything below
    // An empty optional means nothing was stored, which readers can tell from a stored empty text.
    // The plain strings below make no such difference.
    std::optional<std::string> roomName;
    std::optional<std::string> roomPass;
    std::optional<std::string> otherRoomPass;
    std::optional<std::string> otherRoomName;
    std::optional<std::string> roomPassNew;
    std::optional<std::string> smsContent;
    std::optional<std::string> smsPhone;
    std::string userName;
    std::string password;
    std::string newPassword;
    std::optional<std::string> errorMessage;
    std::optional<std::string> serverUrl;
    std::optional<std::string> urlToGo;
    // The lock protects the lists themselves, not the objects they point to: a copied list shares
    // its elements with the stored one.
    std::vector<std::shared_ptr<Lobby>> lobbyList;
    std::vector<std::shared_ptr<GiftBonusItem>> listGift;
    // The document is const, so several readers can share it without copying it or holding the
    // lock while they read.
    std::shared_ptr<const nlohmann::json> json;
};

// Never destroyed: screens still alive at exit (the director's scene) may empty their slots
// after every static has gone.
State& gameState() {
    // A local static is initialised once even when the reader thread and the main thread arrive
    // here together, so no lock is needed to reach the state.
    static State* instance = new State();
    return *instance;
}

// Takes the field by reference so that it is first looked at under the lock, and returns by value:
// the copy is complete before the lock is released. Returning a reference instead would let a
// writer change the text while the caller reads it.
template <class T>
T read(const T& value) {
    std::lock_guard lock(gameState().textMutex);
    return value;
}

// Setters take their argument by value and move it in here, so the caller's text is copied, if at
// all, before the lock is taken and the locked part stays short. The mutex is not recursive, so
// neither helper may be called while textMutex is held.
template <class T, class U>
void write(T& target, U&& value) {
    std::lock_guard lock(gameState().textMutex);
    target = std::forward<U>(value);
}

}  // namespace

Screen* GameController::getScreen() { return gameState().screen.get(); }
void GameController::setScreen(Screen* screen) { gameState().screen.set(screen); }
Screen* GameController::getSocialScreen() { return gameState().socialScreen.get(); }
void GameController::setSocialScreen(Screen* screen) { gameState().socialScreen.set(screen); }
Screen* GameController::getUpgradeScreen() { return gameState().upgradeScreen.get(); }
void GameController::setUpgradeScreen(Screen* screen) { gameState().upgradeScreen.set(screen); }
Screen* GameController::getTransactionScreen() { return gameState().transactionScreen.get(); }
void GameController::setTransactionScreen(Screen* screen) { gameState().transactionScreen.set(screen); }

// Each call is one atomic load or store. Channel and table are separate atomics, so a reader
// between setRoomID() and setBoardID() gets the new channel with the old table.
int GameController::getRoomID() { return gameState().roomID; }
void GameController::setRoomID(int roomId) { gameState().roomID = roomId; }
int GameController::getBoardID() { return gameState().boardID; }
void GameController::setBoardID(int boardId) { gameState().boardID = boardId; }
int GameController::getBossChannelId() { return gameState().bossChannelID; }
void GameController::setBossChannelId(int channelId) { gameState().bossChannelID = channelId; }
int GameController::getGameChannelId() { return gameState().gameChannelID; }
void GameController::setGameChannelId(int channelId) { gameState().gameChannelID = channelId; }
int GameController::getOwnerID() { return gameState().ownerID; }
void GameController::setOwnerID(int playerId) { gameState().ownerID = playerId; }
int GameController::getBetType() { return gameState().betType; }
void GameController::setBetType(int type) { gameState().betType = type; }
int GameController::getBetMoney() { return gameState().betMoney; }
void GameController::setBetMoney(int amount) { gameState().betMoney = amount; }
int GameController::getRoomSlot() { return gameState().roomSlot; }
void GameController::setRoomSlot(int seats) { gameState().roomSlot = seats; }

std::optional<std::string> GameController::getRoomName() { return read(gameState().roomName); }
void GameController::setRoomName(std::optional<std::string> name) { write(gameState().roomName, std::move(name)); }
std::optional<std::string> GameController::getRoomPass() { return read(gameState().roomPass); }
void GameController::setRoomPass(std::optional<std::string> password) {
    // Passing nullopt is no way to clear the password: empty text blanks it, and only reset()
    // brings back nullopt.
    if (password) write(gameState().roomPass, std::move(password));
}
std::optional<std::string> GameController::getOtherRoomPass() { return read(gameState().otherRoomPass); }
void GameController::setOtherRoomPass(std::optional<std::string> password) {
    // Unlike setRoomPass(), nullopt is stored here and erases the earlier password.
    write(gameState().otherRoomPass, std::move(password));
}

std::optional<std::string> GameController::getSmsContent() { return read(gameState().smsContent); }
void GameController::setSmsContent(std::optional<std::string> text) { write(gameState().smsContent, std::move(text)); }
std::optional<std::string> GameController::getSmsPhone() { return read(gameState().smsPhone); }
void GameController::setSmsPhone(std::optional<std::string> number) { write(gameState().smsPhone, std::move(number)); }
std::string GameController::getUserName() { return read(gameState().userName); }
// The field is a plain string, so after this a reader cannot tell a missing name from an empty
// one. User name and password are written under separate locks and do not change as a pair.
void GameController::setUserName(std::optional<std::string> name) { write(gameState().userName, name.value_or("")); }
std::string GameController::getPassword() { return read(gameState().password); }
void GameController::setPassword(std::optional<std::string> password) {
    write(gameState().password, password.value_or(""));
}
std::string GameController::getNewPassword() { return read(gameState().newPassword); }
void GameController::setNewPassword(std::optional<std::string> password) {
    write(gameState().newPassword, password.value_or(""));
}

std::optional<std::string> GameController::getError() { return read(gameState().errorMessage); }
void GameController::setError(std::optional<std::string> text) { write(gameState().errorMessage, std::move(text)); }
std::optional<std::string> GameController::getServerUrl() { return read(gameState().serverUrl); }
void GameController::setServerUrl(std::optional<std::string> link) { write(gameState().serverUrl, std::move(link)); }
std::optional<std::string> GameController::getUrlToGo() { return read(gameState().urlToGo); }
void GameController::setUrlToGo(std::optional<std::string> link) { write(gameState().urlToGo, std::move(link)); }

// Replaces the whole list in one step, so a reader gets either the old lobbies or the new ones,
// never a mixture.
void GameController::setLobbyList(std::vector<std::shared_ptr<Lobby>> lobbies) {
    write(gameState().lobbyList, std::move(lobbies));
}
// The caller may add to or clear its copy without touching the stored offer. A change to an item
// itself shows to everyone holding that item and is not guarded by the lock.
std::vector<std::shared_ptr<GiftBonusItem>> GameController::getGiftList() { return read(gameState().listGift); }
void GameController::setGiftList(std::vector<std::shared_ptr<GiftBonusItem>> gifts) {
    write(gameState().listGift, std::move(gifts));
}
// The occasion lives in an atomic and the gifts behind the lock, so setting one does not change
// the other.
int GameController::getBonusTypeCurrent() { return gameState().bonusType; }
void GameController::setBonusTypeCurrent(int type) { gameState().bonusType = type; }

// Reading a flag does not clear it: it stays true until a setter or reset() writes false, so
// whoever acts on it once has to lower it.
bool GameController::getHaveJustLogin() { return gameState().haveJustLogin; }
void GameController::setHaveJustLogin(bool value) { gameState().haveJustLogin = value; }
// The value behind this pair is haveJustLogout in State.
bool GameController::getGameLogout() { return gameState().haveJustLogout; }
void GameController::setGameLogout(bool value) { gameState().haveJustLogout = value; }
void GameController::setHaveJustDisconnect(bool value) { gameState().haveJustDisconnect = value; }
bool GameController::getDoTutorial() { return gameState().doTutorial; }
void GameController::setDoTutorial(bool value) { gameState().doTutorial = value; }
bool GameController::getShowWinnerScreen() { return gameState().isShowWinnerScreen; }
void GameController::setShowWinnerScreen(bool value) { gameState().isShowWinnerScreen = value; }
int GameController::getBackTypeInWaiting() { return gameState().backTypeInWaiting; }
void GameController::setBackTypeInWaiting(int type) { gameState().backTypeInWaiting = type; }
int GameController::getGoToRoomByScreen() { return gameState().gotoRoomByScreen; }
void GameController::setGoToRoomByScreen(int type) { gameState().gotoRoomByScreen = type; }
int GameController::getGoToBagByScreen() { return gameState().gotoBagByScreen; }
void GameController::setGoToBagByScreen(int type) { gameState().gotoBagByScreen = type; }
int GameController::getMarketDefaultType() { return gameState().marketDefaultType; }
void GameController::setMarketDefaultType(int type) { gameState().marketDefaultType = type; }
void GameController::setInAppCurrent(const InAppButton* button) {
    // Only the number is kept, not the button, so the button may be destroyed right after the
    // call. Null stores 0, which clears an earlier choice.
    gameState().inAppGold = button != nullptr ? button->gold() : 0;
}
void GameController::setWinTeam(int team) { gameState().winTeamId = static_cast<float>(team); }
float GameController::getAlreadyShowWelcome() { return gameState().alreadyShowWelcome; }
void GameController::setAlreadyShowWelcome(int shown) { gameState().alreadyShowWelcome = static_cast<float>(shown); }
void GameController::setBeginTime() {
    using namespace std::chrono;
    // Converting to a duration of double seconds keeps the fraction: 1500 ms become 1.5. This is
    // the wall clock, so the value follows changes to the device's time.
    gameState().beginTime = duration<double>(system_clock::now().time_since_epoch()).count();
}

// The ids do not follow the order of the elements (102 gives 204 but 103 gives 203), so they are
// listed rather than computed. checkMagicCard() and useMagicCard() search the player's items for
// the id returned here.
int GameController::magicCardItemId(int element) {
    switch (element) {
        case 101: return 199;  // fire
        case 102: return 204;  // water
        case 103: return 203;  // poison
        case 104: return 205;  // earth
        case 105: return 241;  // wind
        default: return 0;
    }
}

// No grouping or padding: 12000 gives "12000" and -5 gives "-5".
std::string GameController::formatText(int value) { return std::to_string(value); }

// The part of this class's interface that only the tests use.

std::vector<std::shared_ptr<Lobby>> GameController::getLobbyList() { return read(gameState().lobbyList); }

bool GameController::getHaveJustDisconnect() { return gameState().haveJustDisconnect; }

int GameController::getGoldInAppCurrent() { return gameState().inAppGold; }
float GameController::getWinTeam() { return gameState().winTeamId; }

double GameController::beginTime() { return gameState().beginTime; }

// The values go back one after another, so a thread still running meanwhile can see some reset and
// others not.
void GameController::reset() {
    auto& s = gameState();
    s.screen.clear();
    s.socialScreen.clear();
    s.upgradeScreen.clear();
    s.transactionScreen.clear();
    s.roomID = 0;
    s.boardID = 0;
    s.bossChannelID = -1;
    s.gameChannelID = -1;
    s.ownerID = 0;
    s.betType = 0;
    s.betMoney = 0;
    s.roomSlot = 0;
    s.bonusType = -1;
    s.haveJustLogin = false;
    s.haveJustLogout = false;
    s.haveJustDisconnect = false;
    s.doTutorial = false;
    s.isShowWinnerScreen = false;
    s.backTypeInWaiting = 0;
    s.gotoRoomByScreen = 0;
    s.gotoBagByScreen = 0;
    s.marketDefaultType = 0;
    s.inAppGold = 0;
    s.winTeamId = 0;
    s.alreadyShowWelcome = 0;
    s.beginTime = 0;
    {
        // One lock covers all the texts and lists, so no reader meets them half cleared. The
        // fields are assigned directly because write() would try to take the same mutex again and
        // hang.
        std::lock_guard lock(s.textMutex);
        s.roomName.reset();
        s.roomPass.reset();
        s.otherRoomPass.reset();
        s.otherRoomName.reset();
        s.roomPassNew.reset();
        s.smsContent.reset();
        s.smsPhone.reset();
        s.userName.clear();
        s.password.clear();
        s.newPassword.clear();
        s.errorMessage.reset();
        s.serverUrl.reset();
        s.urlToGo.reset();
        s.lobbyList.clear();
        s.listGift.clear();
        s.json.reset();
    }
    // Called after the block above has released textMutex, so these functions are free to use the
    // getters and setters of this class.
    resetSettingMirrors();
    setSceneReplacer(nullptr);
    // The base class keeps state of its own, which the lines above do not reach.
    UIController::reset();
}

// The rest of this class's interface, which the game does not use.

std::vector<std::uint8_t> GameController::getArrayBytesFromData(std::span<const std::uint8_t> data) {
    // The braces pick the iterator-range constructor, since the iterators are not byte values. An
    // empty span gives an empty vector.
    return {data.begin(), data.end()};
}

std::optional<std::string> GameController::getOtherRoomName() { return read(gameState().otherRoomName); }

void GameController::setOtherRoomName(std::optional<std::string> name) {
    write(gameState().otherRoomName, std::move(name));
}

std::optional<std::string> GameController::getRoomPassNew() { return read(gameState().roomPassNew); }

void GameController::setRoomPassNew(std::optional<std::string> password) {
    write(gameState().roomPassNew, std::move(password));
}

// Copies the pointer, not the document: a holder keeps its document alive after setJSON() stores
// another. The forward declaration of the JSON type is enough here, because a shared_ptr carries
// its deleter from where the document was made.
std::shared_ptr<const nlohmann::json> GameController::getJSON() { return read(gameState().json); }
void GameController::setJSON(std::shared_ptr<const nlohmann::json> json) { write(gameState().json, std::move(json)); }

}  // namespace tavix
