#include "platform/media/SoundPlayer.h"

#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace tavix::platform {
namespace {

constexpr int kChannels = 16;

enum class Device { Closed, Open, Unavailable };

struct CachedEffect {
    std::string name;
    Mix_Chunk* chunk;
};

struct PlayingClip {
    int channel;
    Mix_Chunk* chunk;
    SoundPlayer::ClipId id = SoundPlayer::kNoClip;  // a voice clip's; none for the single sound
};

struct State {
    std::mutex mutex;
    Device device = Device::Closed;
    bool enabled = true;
    int effectsVolume = MIX_MAX_VOLUME;
    int musicVolume = MIX_MAX_VOLUME;
    std::list<CachedEffect> effects;          // most recently used first
    Mix_Music* music = nullptr;
    std::string musicName;
    std::set<std::string> reported;           // files already logged as unplayable
    std::vector<PlayingClip> clips;           // voice clips that were playing when last looked at
    std::optional<PlayingClip> single;        // the single sound
    std::vector<int> pausedEffects;           // channels pauseEffects stood still
    // The effect each channel was last given by playEffect, kNoEffect once another sound took
    // the channel: an ended effect's id never matches a later sound on its channel.
    SoundPlayer::EffectId channelEffects[kChannels] = {};
    SoundPlayer::EffectId lastEffect = SoundPlayer::kNoEffect;  // ids go on across shutdown
    SoundPlayer::ClipId lastClip = SoundPlayer::kNoClip;        // ids go on across shutdown
};

// Never destroyed: the cached effects stay held (and the mutex usable) until the process ends,
// also while static objects are torn down at exit.
State& state() {
    static State& instance = *new State;
    return instance;
}

int toMixerVolume(float volume) {
    if (!std::isfinite(volume)) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Caller holds the lock. True when the device is open (opening it on first use).
bool ensureDevice(State& s) {
    if (s.device == Device::Open) return true;
    if (s.device == Device::Unavailable) return false;
    if (!SoundPlayer::soundOutputPresent()) {  // silent, and quiet about it
        s.device = Device::Unavailable;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        consoleWarning(std::string("SoundPlayer: no audio, running silently: ") + SDL_GetError());
        s.device = Device::Unavailable;
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        consoleWarning(std::string("SoundPlayer: no audio device, running silently: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.device = Device::Unavailable;
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, s.effectsVolume);
    Mix_VolumeMusic(s.musicVolume);
    s.device = Device::Open;
    return true;
}

// Caller holds the lock. The file's path, or nullopt (logged once) when there is no such file.
std::optional<std::filesystem::path> locate(State& s, std::string_view fileName) {
    if (!fileName.empty()) {
        const auto bundle = Paths::bundle();
        for (const auto& candidate : {bundle / "sounds" / fileName, bundle / fileName})
            if (Files::exists(candidate)) return candidate;
    }
    if (s.reported.emplace(fileName).second) consoleWarning("SoundPlayer: no sound file " + std::string(fileName));
    return std::nullopt;
}

void reportUnplayable(State& s, std::string_view fileName) {
    if (s.reported.emplace(fileName).second)
        consoleWarning("SoundPlayer: cannot play " + std::string(fileName) + ": " + Mix_GetError());
}

void freeEffect(Mix_Chunk* chunk) {
    for (int channel = 0; channel < kChannels; ++channel)
        if (Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
    Mix_FreeChunk(chunk);
}

// Caller holds the lock and has opened the device. The cached (or newly loaded) effect, or null.
Mix_Chunk* effect(State& s, std::string_view fileName) {
    auto found = std::find_if(s.effects.begin(), s.effects.end(),
                              [&](const CachedEffect& cached) { return cached.name == fileName; });
    if (found != s.effects.end()) {
        s.effects.splice(s.effects.begin(), s.effects, found);
        return found->chunk;
    }
    const auto path = locate(s, fileName);
    if (!path) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path->c_str());
    if (!chunk) {
        reportUnplayable(s, fileName);
        return nullptr;
    }
    s.effects.push_front({std::string(fileName), chunk});
    while (s.effects.size() > SoundPlayer::kCachedEffectsLimit) {
        freeEffect(s.effects.back().chunk);
        s.effects.pop_back();
    }
    return chunk;
}

// Caller holds the lock and has opened the device. Makes fileName the loaded music.
bool loadMusic(State& s, std::string_view fileName) {
    if (s.music && s.musicName == fileName) return true;
    const auto path = locate(s, fileName);
    if (!path) return false;
    Mix_Music* music = Mix_LoadMUS(path->c_str());
    if (!music) {
        reportUnplayable(s, fileName);
        return false;
    }
    Mix_HaltMusic();
    if (s.music) Mix_FreeMusic(s.music);
    s.music = music;
    s.musicName = fileName;
    return true;
}

// Caller holds the lock. Frees the clips whose channel has ended them.
void freeEndedClips(State& s) {
    std::erase_if(s.clips, [](const PlayingClip& clip) {
        if (Mix_Playing(clip.channel) != 0 && Mix_GetChunk(clip.channel) == clip.chunk) return false;
        if (Mix_GetChunk(clip.channel) == clip.chunk) Mix_HaltChannel(clip.channel);
        Mix_FreeChunk(clip.chunk);
        return true;
    });
}

// A WAV file in memory: mono 16-bit little-endian samples.
std::vector<std::uint8_t> waveOf(std::span<const std::int16_t> samples, int rate) {
    const auto put = [](std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
    };
    const auto tag = [](std::vector<std::uint8_t>& out, const char* text) { out.insert(out.end(), text, text + 4); };
    const auto dataBytes = std::uint32_t(samples.size() * 2);
    std::vector<std::uint8_t> wave;
    wave.reserve(44 + dataBytes);
    tag(wave, "RIFF");
    put(wave, 36 + dataBytes, 4);
    tag(wave, "WAVE");
    tag(wave, "fmt ");
    put(wave, 16, 4);
    put(wave, 1, 2);  // PCM
    put(wave, 1, 2);  // mono
    put(wave, std::uint32_t(rate), 4);
    put(wave, std::uint32_t(rate) * 2, 4);
    put(wave, 2, 2);
    put(wave, 16, 2);
    tag(wave, "data");
    put(wave, dataBytes, 4);
    for (const std::int16_t sample : samples) put(wave, std::uint16_t(sample), 2);
    return wave;
}

// The samples as a sound the mixer plays; null (logged) when it cannot make one.
Mix_Chunk* clipChunk(std::span<const std::int16_t> samples, int rate) {
    const auto wave = waveOf(samples, rate);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wave.data(), int(wave.size())), 1);
    if (!chunk) consoleWarning(std::string("SoundPlayer: a voice clip cannot play: ") + Mix_GetError());
    return chunk;
}

// Caller holds the lock. Stops and frees the single sound.
void stopSingle(State& s) {
    if (!s.single) return;
    if (Mix_GetChunk(s.single->channel) == s.single->chunk) Mix_HaltChannel(s.single->channel);
    Mix_FreeChunk(s.single->chunk);
    s.single.reset();
}

// Caller holds the lock and has opened the device. Plays `chunk` once on a free channel, which
// from now on holds `effect` (kNoEffect: a sound that is no effect); -1 when every channel is busy.
int playOnChannel(State& s, Mix_Chunk* chunk, SoundPlayer::EffectId effect) {
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0 && channel < kChannels) s.channelEffects[channel] = effect;
    return channel;
}

// Caller holds the lock and has opened the device. Plays `chunk` once on a free channel; frees it
// and gives nothing when every channel is busy.
std::optional<PlayingClip> startOnce(State& s, Mix_Chunk* chunk) {
    const int channel = playOnChannel(s, chunk, SoundPlayer::kNoEffect);
    if (channel >= 0) return PlayingClip{channel, chunk};
    Mix_FreeChunk(chunk);
    return std::nullopt;
}

// Caller holds the lock and has opened the device. Plays `chunk` (or frees it) as the single sound.
bool playSingle(State& s, Mix_Chunk* chunk) {
    stopSingle(s);
    s.single = startOnce(s, chunk);
    return s.single.has_value();
}

}  // namespace

std::filesystem::path SoundPlayer::runtimeFolder() {
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

bool SoundPlayer::soundOutputPresent(const std::filesystem::path& devices, const std::filesystem::path& runtime) {
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    std::error_code error;
    if (!runtime.empty())
        for (const auto& socket : {runtime / "pulse" / "native", runtime / "pipewire-0"})
            if (std::filesystem::exists(socket, error)) return true;
    if (std::filesystem::exists(devices / "dsp", error)) return true;
    for (std::filesystem::directory_iterator it(devices / "snd", error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().starts_with("pcm")) return true;
    return false;
}

SoundPlayer::EffectId SoundPlayer::playEffect(std::string_view fileName) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.enabled || !ensureDevice(s)) return kNoEffect;
    Mix_Chunk* chunk = effect(s, fileName);
    if (!chunk) return kNoEffect;
    const EffectId id = s.lastEffect + 1;
    if (playOnChannel(s, chunk, id) < 0) return kNoEffect;  // all channels busy: skipped
    s.lastEffect = id;
    return id;
}

void SoundPlayer::preloadEffect(std::string_view fileName) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (ensureDevice(s)) effect(s, fileName);
}

void SoundPlayer::playMusic(std::string_view fileName, bool loop) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.enabled || !ensureDevice(s)) return;
    if (!loadMusic(s, fileName)) return;
    Mix_HaltMusic();
    if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0) reportUnplayable(s, fileName);
}

void SoundPlayer::preloadMusic(std::string_view fileName) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!ensureDevice(s) || Mix_PlayingMusic() != 0) return;  // loading would end the music playing
    loadMusic(s, fileName);
}

void SoundPlayer::stopMusic() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device == Device::Open) Mix_HaltMusic();
}

void SoundPlayer::pauseMusic() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device == Device::Open) Mix_PauseMusic();
}

void SoundPlayer::resumeMusic() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.enabled && s.device == Device::Open) Mix_ResumeMusic();
}

SoundPlayer::ClipId SoundPlayer::playClip(std::span<const std::int16_t> samples, int rate) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (samples.empty() || rate <= 0 || !s.enabled || !ensureDevice(s)) return kNoClip;
    freeEndedClips(s);
    if (int(s.clips.size()) >= kClipsLimit) return kNoClip;
    Mix_Chunk* chunk = clipChunk(samples, rate);
    if (!chunk) return kNoClip;
    auto playing = startOnce(s, chunk);
    if (!playing) return kNoClip;
    playing->id = ++s.lastClip;
    s.clips.push_back(*playing);
    return playing->id;
}

bool SoundPlayer::clipPlaying(ClipId clip) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (clip == kNoClip || s.device != Device::Open) return false;
    freeEndedClips(s);
    return std::any_of(s.clips.begin(), s.clips.end(), [clip](const PlayingClip& playing) { return playing.id == clip; });
}

void SoundPlayer::stopSingleSound() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device == Device::Open) stopSingle(s);
}

bool SoundPlayer::singleSoundPlaying() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device != Device::Open || !s.single) return false;
    return Mix_Playing(s.single->channel) != 0 && Mix_GetChunk(s.single->channel) == s.single->chunk;
}

bool SoundPlayer::audioAvailable() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return ensureDevice(s);
}

// The part of this class's interface that only the tests use.

bool SoundPlayer::effectPlaying(EffectId effect) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (effect == kNoEffect || s.device != Device::Open) return false;
    for (int channel = 0; channel < kChannels; ++channel)
        if (s.channelEffects[channel] == effect) return Mix_Playing(channel) != 0;
    return false;
}

void SoundPlayer::pauseEffects() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device != Device::Open) return;
    freeEndedClips(s);
    for (int channel = 0; channel < kChannels; ++channel) {
        const Mix_Chunk* chunk = Mix_GetChunk(channel);
        const auto isChunk = [chunk](const PlayingClip& clip) { return clip.chunk == chunk; };
        const bool voice = std::any_of(s.clips.begin(), s.clips.end(), isChunk) || (s.single && isChunk(*s.single));
        if (voice || Mix_Playing(channel) == 0 || Mix_Paused(channel) != 0) continue;
        Mix_Pause(channel);
        s.pausedEffects.push_back(channel);
    }
}

void SoundPlayer::resumeEffects() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device == Device::Open)
        for (const int channel : s.pausedEffects) Mix_Resume(channel);
    s.pausedEffects.clear();
}

bool SoundPlayer::isMusicPlaying() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.device == Device::Open && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SoundPlayer::setEnabled(bool enabled) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.enabled = enabled;
    if (!enabled && s.device == Device::Open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
}

void SoundPlayer::setEffectsVolume(float volume) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.effectsVolume = toMixerVolume(volume);
    if (s.device == Device::Open) Mix_Volume(-1, s.effectsVolume);
}

void SoundPlayer::setMusicVolume(float volume) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.musicVolume = toMixerVolume(volume);
    if (s.device == Device::Open) Mix_VolumeMusic(s.musicVolume);
}

int SoundPlayer::clipsPlaying() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device != Device::Open) return 0;
    freeEndedClips(s);
    return int(s.clips.size());
}

bool SoundPlayer::playSingleSound(const std::filesystem::path& file) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.enabled || !ensureDevice(s)) return false;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        consoleWarning("SoundPlayer: cannot play " + escapeLogText(file.string()) + ": " + Mix_GetError());
        return false;
    }
    return playSingle(s, chunk);
}

bool SoundPlayer::playSingleSound(std::span<const std::int16_t> samples, int rate) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (samples.empty() || rate <= 0 || !s.enabled || !ensureDevice(s)) return false;
    Mix_Chunk* chunk = clipChunk(samples, rate);
    if (!chunk) return false;
    return playSingle(s, chunk);
}

std::size_t SoundPlayer::cachedEffects() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.effects.size();
}

void SoundPlayer::shutdown() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.device == Device::Open) {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& cached : s.effects) Mix_FreeChunk(cached.chunk);
        for (auto& clip : s.clips) Mix_FreeChunk(clip.chunk);
        if (s.single) Mix_FreeChunk(s.single->chunk);
        if (s.music) Mix_FreeMusic(s.music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.effects.clear();
    s.clips.clear();
    s.single.reset();
    s.pausedEffects.clear();
    std::fill(std::begin(s.channelEffects), std::end(s.channelEffects), kNoEffect);
    s.music = nullptr;
    s.musicName.clear();
    s.reported.clear();
    s.device = Device::Closed;
    s.enabled = true;
    s.effectsVolume = MIX_MAX_VOLUME;
    s.musicVolume = MIX_MAX_VOLUME;
}

// The rest of this class's interface, which the game does not use.

bool SoundPlayer::isEnabled() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

}  // namespace tavix::platform
