// The settings, sounds, device checks and client log of GameController.

#include "core/ClientLog.h"
#include "core/CoreServices.h"
#include "core/GameController.h"
#include "core/ObjectRegistry.h"
#include "core/SettingsKeys.h"
#include "core/UIDeviceHardware.h"
#include "core/model/Player.h"
#include "platform/engine/Director.h"
#include "platform/foundation/BundleInfo.h"
#include "platform/foundation/CredentialStore.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/Settings.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace tavix {
namespace keys = settings_keys;
using platform::Settings;

namespace {

constexpr const char* kThemeMusic = "nhacnen.mp3";

// In-memory mirrors of the saved settings, filled on first read.
struct Mirrors {
    // Guards `language` only; the booleans are atomic and are written without it.
    std::mutex mutex;
    std::optional<std::string> language;
    std::atomic<bool> sound{false};
    std::atomic<bool> acceptInvitation{false};
    std::atomic<bool> vibrate{false};
};

Mirrors& mirrors() {
    static Mirrors instance;
    return instance;
}

// The closed list of keys that saveCredential and savedCredential accept. A new password key must
// be added here, or it will be neither stored nor read.
bool isCredentialKey(std::string_view key) {
    return key == keys::PASSWORD || key == keys::TAVIX_LOGIN_OLDPASS || key == keys::REGISTER_PASSWORD_LOWER ||
           key == keys::TAVIX_REGISTER_PASSWORD;
}

// Reads a boolean setting; when absent saves and returns YES.
bool readDefaultingToYes(const char* key, std::atomic<bool>& mirror) {
    if (Settings::has(key)) {
        mirror = Settings::getBool(key);
        return mirror;
    }
    Settings::setBool(key, true);
    Settings::synchronize();
    mirror = true;
    return true;
}

void save(const char* key, bool value, std::atomic<bool>& mirror) {
    Settings::setBool(key, value);
    Settings::synchronize();
    mirror = value;
}

}  // namespace

// Any table name is saved and mirrored, but the server is told only for the two known ones. The
// language request goes out before getCharacter, so the server hears of the new language before it
// is asked for the character.
void GameController::setLanguage(std::string_view textTable) {
    Settings::setString(keys::LANGUAGE, textTable);
    Settings::synchronize();
    if (auto requests = CoreServices::serverRequests()) {
        if (textTable == "VNTexts.plist")
            requests->setLanguageForApp("vie");
        else if (textTable == "EnglistTexts.plist")
            requests->setLanguageForApp("eng");
    }
    {
        auto& m = mirrors();
        std::lock_guard lock(m.mutex);
        m.language = std::string(textTable);
    }
    // The shop and the maps are asked for again in the new language.
    auto& registry = ObjectRegistry::getInstance();
    // Emptying the lists drops the entries fetched in the old language.
    registry.shopItemList().clear();
    registry.normalMapList().clear();
    registry.bossMapList().clear();
    // The own character is asked for only while signed in: a record left by a lost connection
    // (id -1) or made before any login answer (id 0) names nobody.
    if (auto player = myInfo(); player && player->IDDB() > 0) {
        if (auto requests = CoreServices::serverRequests()) requests->getCharacter(player->IDDB());
    }
}

// The mirror is used only after setLanguage has stored a non-empty name in it. Otherwise the saved
// setting is read outside the lock, and the mirror stays unfilled. The result is nullopt when
// nothing was saved.
std::optional<std::string> GameController::getLanguage() {
    {
        auto& m = mirrors();
        std::lock_guard lock(m.mutex);
        if (m.language && !m.language->empty()) return m.language;
    }
    return Settings::getString(keys::LANGUAGE);
}

// With no language saved the optional is empty, and comparing it with the name gives false.
bool GameController::isServerVietNam() { return getLanguage() == "VNTexts.plist"; }

// The setting is saved first because playMusic asks getSound, which must already see the new
// value. The music is stopped directly on the output, since stopBackgroundMusic would return early
// once sound is off. Turning sound on thus restarts the theme from a stopped state.
void GameController::setSound(bool on) {
    save(keys::SOUND, on, mirrors().sound);
    if (auto sound = CoreServices::soundOutput()) sound->stopMusic();
    if (on) playMusic(kThemeMusic);
}

bool GameController::getSound() {
    if (Settings::has(keys::SOUND)) {
        mirrors().sound = Settings::getBool(keys::SOUND);
        return mirrors().sound;
    }
    // On the very first read this saves the default and also starts the theme music. setSound
    // leads back here through playMusic, but the key exists by then, so the nested call returns
    // from the branch above and the recursion ends.
    setSound(true);
    return true;
}

void GameController::setVibrate(bool on) { save(keys::VIBRATE, on, mirrors().vibrate); }
bool GameController::getVibrate() { return readDefaultingToYes(keys::VIBRATE, mirrors().vibrate); }
void GameController::setAcceptInvitation(bool on) { save(keys::ACCEPT_INVITATION, on, mirrors().acceptInvitation); }
bool GameController::getAcceptInvitation() {
    return readDefaultingToYes(keys::ACCEPT_INVITATION, mirrors().acceptInvitation);
}

// An absent key reads as false, meaning that this is the first time.
bool GameController::isNotFirstTime() { return Settings::getBool(keys::IS_NOT_FIRST_TIME, false); }

void GameController::setNotFirstTime(bool value, bool synchronise) {
    Settings::setBool(keys::IS_NOT_FIRST_TIME, value);
    if (synchronise) Settings::synchronize();
}

// `synchronise` concerns only the user name. The password goes to the credential store in either
// case, and an empty one removes the password stored before.
void GameController::saveLogin(std::string_view userName, std::string_view password, bool synchronise) {
    Settings::setString(keys::USERNAME, userName);
    if (synchronise) Settings::synchronize();
    saveCredential(keys::PASSWORD, password);
}

std::string GameController::savedUserName() { return Settings::getString(keys::USERNAME).value_or(""); }
std::string GameController::savedPassword() { return savedCredential(keys::PASSWORD).value_or(""); }

void GameController::saveCredential(std::string_view key, std::string_view secret) {
    // Debug builds stop on a key that is not a password key; builds without asserts fall to the
    // next line and store nothing.
    assert(isCredentialKey(key) && "only passwords belong in the credential store");
    if (!isCredentialKey(key)) return;
    auto store = platform::CredentialStore::shared();
    // An empty secret means "forget it", so savedPassword gives "" afterwards.
    if (secret.empty()) {
        store->remove(key);
        return;
    }
    // Without a secret store the password is simply not remembered: the player types it again.
    if (!store->set(key, secret)) store->remove(key);
}

std::optional<std::string> GameController::savedCredential(std::string_view key) {
    if (!isCredentialKey(key)) return std::nullopt;
    return platform::CredentialStore::shared()->get(key);
}

// Like the other sound calls below, this asks getSound first, so the first one in a fresh
// installation also saves the default and starts the theme.
void GameController::playSound(std::string_view file) {
    if (!getSound()) return;
    if (auto sound = CoreServices::soundOutput()) sound->playEffect(file);
}

// Music is played in a loop.
void GameController::playMusic(std::string_view file) {
    if (!getSound()) return;
    if (auto sound = CoreServices::soundOutput()) sound->playMusic(file, true);
}

// With sound off there is nothing to do, as setSound(false) has already stopped the music.
void GameController::stopBackgroundMusic() {
    if (!getSound()) return;
    if (auto sound = CoreServices::soundOutput()) sound->stopMusic();
}

void GameController::resumeBackgroundMusic() {
    if (!getSound()) return;
    if (auto sound = CoreServices::soundOutput()) sound->resumeMusic();
}

// The setting is asked before the device kind, so the default is saved even on a device that is
// not a phone.
void GameController::device_rung() {
    if (!getVibrate() || !UIDeviceHardware::isPhone()) return;
    if (auto sound = CoreServices::soundOutput()) sound->vibrate();
}

bool GameController::isIPadDevice() { return UIDeviceHardware::isTablet(); }
bool GameController::checkConnected() { return platform::Reachability::internetReachable(); }
bool GameController::checkWifiNetwork() { return platform::Reachability::localWifiReachable(); }

std::uint64_t GameController::get_free_memory() {
    // sysconf returns -1 on failure, which the check below turns into a result of 0.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages < 0 || pageSize < 0) {
        platform::consoleWarning("Failed to fetch vm statistics");
        return 0;
    }
    // Both factors are widened before multiplying, so the product is computed in 64 bits. For
    // example 262144 pages of 4096 bytes give 1073741824 bytes, and the shift by 20 logs that as
    // 1024Mb.
    const auto bytes = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
    platform::consoleDebug("----- Memory Free: " + std::to_string(bytes >> 20) + "Mb -----");
    return bytes;
}

bool GameController::build_Brosk() { return platform::BundleInfo::boolValue("APP_BUILD_BROSK"); }
bool GameController::build_AppStore() { return platform::BundleInfo::boolValue("APP_ENABLE_APPSTORE"); }
void GameController::writeCLog(std::string_view line) { ClientLog::write(line); }

// The part of this class's interface that only the tests use.

void GameController::resetSettingMirrors() {
    auto& m = mirrors();
    std::lock_guard lock(m.mutex);
    m.language.reset();
    m.sound = false;
    m.acceptInvitation = false;
    m.vibrate = false;
}

// The rest of this class's interface, which the game does not use.

void GameController::loadSound(std::string_view file) {
    if (!getSound()) return;
    if (auto sound = CoreServices::soundOutput()) sound->preloadEffect(file);
}

void GameController::loadMusic(std::string_view file) {
    if (!getSound()) return;
    if (auto sound = CoreServices::soundOutput()) sound->preloadMusic(file);
}

void GameController::pauseBackgroundMusic() {
    if (!getSound()) return;
    if (auto sound = CoreServices::soundOutput()) sound->pauseMusic();
}

void GameController::device_turnOffLockScreen() { platform::Director::instance().disableIdleTimer(); }

// Logs resident memory with its change since the last report, its distance from the peak and the
// peak's growth. The statics carry the last value and the peak from call to call, and the mutex
// guards them.
void GameController::reportMemory() {
    static std::mutex mutex;
    static std::uint64_t lastResident = 0;
    static std::uint64_t greatest = 0;
    // The second field of /proc/self/statm: resident pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t sizePages = 0, residentPages = 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!(statm >> sizePages >> residentPages) || pageSize <= 0) {
        // The established wording of this line, though here the figures come from /proc/self/statm.
        platform::consoleWarning(std::string("Error with task_info(): ") + std::strerror(errno));
        return;
    }
    const std::uint64_t resident = residentPages * static_cast<std::uint64_t>(pageSize);
    std::lock_guard lock(mutex);
    const std::uint64_t greatestBefore = greatest;
    // The peak is raised before the line is built, so the third figure is 0 at a new peak and
    // negative below it. After reports of 100 and then 80 bytes, the second shows 80 (-20) : -20,
    // greatest 100 (0).
    greatest = std::max(greatest, resident);
    char line[160];
    std::snprintf(line, sizeof line, "Mem: %10llu (%10lld) : %10lld :   greatest: %10llu (%lld)",
                  static_cast<unsigned long long>(resident), static_cast<long long>(resident - lastResident),
                  static_cast<long long>(resident - greatest), static_cast<unsigned long long>(greatest),
                  static_cast<long long>(greatest - greatestBefore));
    platform::consoleDebug(line);
    // Stored last, because the line above still needs the previous report's value. On the first
    // report that value is 0, so the change equals the whole resident size.
    lastResident = resident;
}

}  // namespace tavix
