/*
 * Plays bundle sounds through SoundPlayer and keeps its own record of them: a list of effect ids
 * and at most one background file. Ended effects are swept out when a new one is asked for or the
 * list is read, not at the moment they end. The background record outlives pausing and stopping,
 * and later background requests go back to it until reset().
 */
#include "core/SoundController.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace tavix {
using platform::SoundPlayer;

namespace {

constexpr std::size_t kMaxSoundFileBytes = 32u << 20;  // a track of music, and more

std::optional<std::string> bundleFile(std::string_view name, std::string_view type) {
    return platform::Files::read(platform::Paths::bundle() / (std::string(name) + "." + std::string(type)), kMaxSoundFileBytes);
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
    releaseEndedPlayers();
    // The data is read only to learn whether the effect can be loaded; SoundPlayer is given the
    // file name.
    if (!getEffectSoundData(name)) return;  // no such effect: no player
    const auto player = SoundPlayer::playEffect(std::string(name) + ".caf");
    if (player != SoundPlayer::kNoEffect) effectSounds_.push_back(player);
}

void SoundController::releasePlayer(EffectPlayer player) { std::erase(effectSounds_, player); }

void SoundController::releaseEndedPlayers() {
    std::erase_if(effectSounds_, [](EffectPlayer player) { return !SoundPlayer::effectPlaying(player); });
}

const std::vector<SoundController::EffectPlayer>& SoundController::effectSounds() {
    releaseEndedPlayers();
    return effectSounds_;
}

void SoundController::reset() {
    bgPlayer_.reset();
    effectSounds_.clear();
}

void SoundController::playSoundBackground(std::string_view name) {
    if (!bgPlayer_) {
        if (!getSoundData(name)) {
            platform::consoleWarning("Error: no background sound " + std::string(name));
            return;
        }
        // The name is kept only after the file was found, so a failed first request leaves the
        // next one free to choose another sound.
        bgPlayer_ = BackgroundPlayer{std::string(name) + ".mp3"};
        SoundPlayer::playMusic(bgPlayer_->fileName, true);
        return;
    }
    if (SoundPlayer::isMusicPlaying()) return;
    SoundPlayer::resumeMusic();
    // Still silent after the resume, the track is started again from the recorded file, whatever
    // name was passed in.
    if (!SoundPlayer::isMusicPlaying()) SoundPlayer::playMusic(bgPlayer_->fileName, true);  // it had been stopped
}

void SoundController::pauseAllEffect() { SoundPlayer::pauseEffects(); }
void SoundController::resumeAllEffect() { SoundPlayer::resumeEffects(); }

void SoundController::stopBackgroundSound() {
    if (bgPlayer_) SoundPlayer::stopMusic();
}

void SoundController::pauseBackgroundSound() {
    if (bgPlayer_ && SoundPlayer::isMusicPlaying()) SoundPlayer::pauseMusic();
}

void SoundController::resumeBackgroundSound() {
    // The stored name already ends in ".mp3", but with bgPlayer_ set playSoundBackground() ignores
    // its argument and uses the record.
    if (bgPlayer_) playSoundBackground(bgPlayer_->fileName);
}

}  // namespace tavix
