#pragma once
// A sound player of its own, beside GameController's sounds: effects from the bundle's ".caf"
// files, played beside each other, and one background sound from an ".mp3" file, looped. Each
// effect played is a player the controller keeps in effectSounds while it plays: the sound
// player (platform/media/SoundPlayer.h) frees the sound when it ends, and the controller drops
// the ended ones whenever it plays or is asked for its list. The background player is made on
// the first background sound; a later name is not used, the first sound plays on.
// The game does not use this class. Main thread.

#include "platform/media/SoundPlayer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavix {

class SoundController {
public:
    // An effect player: the sound player's id of the effect it plays.
    using EffectPlayer = platform::SoundPlayer::EffectId;
    // The background player: the sound file it loops.
    struct BackgroundPlayer {
        std::string fileName;
    };

    static SoundController& getInstance();

    void playSoundEffect(std::string_view name);      // "<name>.caf"
    void playSoundBackground(std::string_view name);  // "<name>.mp3", looped without end
    void pauseAllEffect();                             // the effects playing stand still
    void resumeAllEffect();                            // and go on
    void stopBackgroundSound();
    void pauseBackgroundSound();
    void resumeBackgroundSound();
    void releasePlayer(EffectPlayer player);           // out of effectSounds when it is there
    std::optional<std::string> getSoundData(std::string_view name) const;        // the bundle's "<name>.mp3"
    std::optional<std::string> getEffectSoundData(std::string_view name) const;  // the bundle's "<name>.caf"

    // The effect players still playing, oldest first (those that ended are dropped here).
    const std::vector<EffectPlayer>& effectSounds();
    // The background player; null until the first background sound.
    const BackgroundPlayer* bgPlayer() const { return bgPlayer_ ? &*bgPlayer_ : nullptr; }

    void reset();  // tests: no effect players, no background player

private:
    SoundController() = default;
    void releaseEndedPlayers();

    std::optional<BackgroundPlayer> bgPlayer_;
    std::vector<EffectPlayer> effectSounds_;
};

}  // namespace tavix
