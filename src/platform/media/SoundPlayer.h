#pragma once
// Sound effects and background music, played from files of the bundle by name (looked up in
// bundle/sounds, then in the bundle itself). The audio device opens on first use; when it
// cannot be opened every call is a silent no-op. A missing or unplayable file is logged once
// and ignored. Effects are kept in a small cache (the least recently used one goes first).
// Each effect played has an id of its own, never given again, by which its player can ask
// whether it still plays. Main thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace tavix::platform {

class SoundPlayer {
public:
    static constexpr std::size_t kCachedEffectsLimit = 16;
    static constexpr int kClipsLimit = 4;  // voice clips that play at once

    // An effect played: its id (from 1 up, never reused), or kNoEffect when nothing plays (no
    // device, sound off, no such file, every channel busy).
    using EffectId = std::uint64_t;
    static constexpr EffectId kNoEffect = 0;

    static EffectId playEffect(std::string_view fileName);
    static void preloadEffect(std::string_view fileName);
    static void playMusic(std::string_view fileName, bool loop = true);  // replaces the music playing
    static void preloadMusic(std::string_view fileName);  // loads it for the next playMusic; nothing while music plays
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    // A voice clip (mono 16-bit samples at `rate`), played at once beside the music, the effects
    // and the other clips: its id (from 1 up, never reused), or kNoClip when it cannot play (no
    // device, sound off, kClipsLimit clips playing already, no samples).
    using ClipId = std::uint64_t;
    static constexpr ClipId kNoClip = 0;
    static ClipId playClip(std::span<const std::int16_t> samples, int rate);
    static bool clipPlaying(ClipId clip);         // false once it has ended or was stopped
    static void stopSingleSound();
    static bool singleSoundPlaying();
    static bool audioAvailable();                 // opens the device if it is not open yet
    // Whether the machine shows a way to play sound: an audio driver named in SDL_AUDIODRIVER, a
    // sound server's socket in the runtime folder (PulseAudio, PipeWire), or a playback device
    // under the device folder. Without one the device is never opened, so nothing probes the
    // sound system and fills the console with its complaints: the game just plays nothing.
    static bool soundOutputPresent(const std::filesystem::path& devices = "/dev",
                                   const std::filesystem::path& runtime = runtimeFolder());
    static std::filesystem::path runtimeFolder();  // XDG_RUNTIME_DIR, or empty

    // The part of this class's interface that only the tests use.
    // Whether that effect still plays (standing still under pauseEffects counts): false once it
    // has ended, was stopped, or its channel went to another sound.
    static bool effectPlaying(EffectId effect);
    static void pauseEffects();   // the effects playing stand still (not the music, clips or single sound)
    static void resumeEffects();  // those go on
    static bool isMusicPlaying();                 // playing and not paused
    static void setEnabled(bool enabled);         // off: music stops, every play is ignored
    static void setEffectsVolume(float volume);   // 0 silent .. 1 full
    static void setMusicVolume(float volume);     // 0 silent .. 1 full
    static int clipsPlaying();                    // clips still playing; those that ended are freed here
    // The single sound: a sound file (any kind the effects take), or mono 16-bit samples at
    // `rate`, played once beside everything else and not cached; each one stops and frees the one
    // before. False when it cannot play (no device, sound off, an unreadable file, no samples).
    // The caller chooses the file: this plays any path it is given.
    static bool playSingleSound(const std::filesystem::path& file);
    static bool playSingleSound(std::span<const std::int16_t> samples, int rate);
    static std::size_t cachedEffects();
    static void shutdown();                       // stops and frees everything, closes the device, restores the switches

    // The rest of this class's interface, which the game does not use.
    static bool isEnabled();
};

}  // namespace tavix::platform
