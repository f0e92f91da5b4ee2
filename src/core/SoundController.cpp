#include "core/SoundController.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/media/SoundPlayer.h"

namespace tavix {
using platform::SoundPlayer;

namespace {

std::optional<std::string> bundleFile(std::string_view name, std::string_view type) {
    return platform::Files::read(platform::Paths::bundle() / (std::string(name) + "." + std::string(type)));
}

}  // namespace

SoundController& SoundController::getInstance() {
    static SoundController instance;
    return instance;
}

std::optional<std::string> SoundController::getSoundData(std::string_view name) const { return bundleFile(name, "mp3"); }

std::optional<std::string> SoundController::getEffectSoundData(std::string_view name) const {
    return bundleFile(name, "caf");
}

void SoundController::playSoundEffect(std::string_view name) {
    if (!getEffectSoundData(name)) return;  // no such effect: no player
    SoundPlayer::playEffect(std::string(name) + ".caf");
}

void SoundController::playSoundBackground(std::string_view name) {
    if (!background_) {
        if (!getSoundData(name)) {
            platform::consoleWarning("Error: no background sound " + std::string(name));
            return;
        }
        background_ = std::string(name) + ".mp3";
        SoundPlayer::playMusic(*background_, true);
        return;
    }
    if (SoundPlayer::isMusicPlaying()) return;
    SoundPlayer::resumeMusic();
    if (!SoundPlayer::isMusicPlaying()) SoundPlayer::playMusic(*background_, true);  // it had been stopped
}

void SoundController::pauseAllEffect() { SoundPlayer::pauseEffects(); }
void SoundController::resumeAllEffect() { SoundPlayer::resumeEffects(); }

void SoundController::stopBackgroundSound() {
    if (background_) SoundPlayer::stopMusic();
}

void SoundController::pauseBackgroundSound() {
    if (background_ && SoundPlayer::isMusicPlaying()) SoundPlayer::pauseMusic();
}

void SoundController::resumeBackgroundSound() {
    if (background_) playSoundBackground(*background_);
}

}  // namespace tavix
