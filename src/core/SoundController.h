#pragma once
// A sound player of its own, beside GameController's sounds: effects from the bundle's ".caf"
// files, played beside each other, and one background sound from an ".mp3" file, looped. The
// effects are the sound player's (platform/media/SoundPlayer.h): it frees each one when it ends.
// The background sound, once made, is the one that plays on: a later name is not used.
// Nothing in the client plays through it yet. Main thread.

#include <optional>
#include <string>
#include <string_view>

namespace tavix {

class SoundController {
public:
    static SoundController& getInstance();

    void playSoundEffect(std::string_view name);      // "<name>.caf"
    void playSoundBackground(std::string_view name);  // "<name>.mp3", looped without end
    void pauseAllEffect();                             // the effects playing stand still
    void resumeAllEffect();                            // and go on
    void stopBackgroundSound();
    void pauseBackgroundSound();
    void resumeBackgroundSound();
    std::optional<std::string> getSoundData(std::string_view name) const;        // the bundle's "<name>.mp3"
    std::optional<std::string> getEffectSoundData(std::string_view name) const;  // the bundle's "<name>.caf"

private:
    SoundController() = default;
    std::optional<std::string> background_;  // the background sound's file, once made
};

}  // namespace tavix
