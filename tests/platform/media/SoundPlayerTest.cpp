/*
 * Runs the static SoundPlayer on real files: the fixture makes a temporary bundle directory,
 * points Paths at it and selects SDL's dummy driver, which needs no sound hardware. The tests
 * write generated tones or junk into the bundle, then check the music state, the effect cache, the
 * ids of effects, and what happens with no device or no sound output. The player, the paths and
 * the environment variables belong to the whole process, so each test begins by setting the driver
 * again and shutting the player down.
 */
#include "platform/media/SoundPlayer.h"

#include "platform/foundation/Paths.h"
#include "support/ToneWave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using tavix::platform::Paths;
using tavix::platform::SoundPlayer;
namespace fs = std::filesystem;

namespace {

using tavix::testing::toneWav;

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run side by side out of each other's files.
        bundle_ = fs::temp_directory_path() / ("tavix-sounds-" + std::to_string(::getpid()));
        fs::create_directories(bundle_ / "sounds");
        Paths::setBundle(bundle_);
        // An earlier test may have left the player open with another driver. Once it is shut down,
        // the next use picks the driver from the variable set above.
        SoundPlayer::shutdown();
    }
    void TearDown() override {
        // The player is closed and Paths let go of the bundle before its files are deleted.
        SoundPlayer::shutdown();
        Paths::reset();
        fs::remove_all(bundle_);
    }
    // folder is relative to the bundle and must exist already, as ofstream makes no directories.
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the player can read it.
    void addSound(const std::string& name, const std::string& bytes, const char* folder = "sounds") {
        std::ofstream(bundle_ / folder / name, std::ios::binary) << bytes;
    }
    fs::path bundle_;
};

TEST_F(SoundPlayerTest, MusicPlaysLoopedStopsAndObeysTheSwitch) {
    addSound("nhacnen.wav", toneWav(0.05, 440));
    ASSERT_TRUE(SoundPlayer::audioAvailable());
    SoundPlayer::playMusic("nhacnen.wav");
    EXPECT_TRUE(SoundPlayer::isMusicPlaying());
    SoundPlayer::pauseMusic();
    EXPECT_FALSE(SoundPlayer::isMusicPlaying());
    SoundPlayer::resumeMusic();
    EXPECT_TRUE(SoundPlayer::isMusicPlaying());
    SoundPlayer::stopMusic();
    EXPECT_FALSE(SoundPlayer::isMusicPlaying());

    SoundPlayer::playMusic("nhacnen.wav");
    SoundPlayer::setEnabled(false);  // switching sound off silences the music at once
    EXPECT_FALSE(SoundPlayer::isMusicPlaying());
    // A request made while sound is off starts nothing. Below, the music is asked for again after
    // sound is switched on.
    SoundPlayer::playMusic("nhacnen.wav");
    EXPECT_FALSE(SoundPlayer::isMusicPlaying());
    SoundPlayer::setEnabled(true);
    SoundPlayer::playMusic("nhacnen.wav");
    EXPECT_TRUE(SoundPlayer::isMusicPlaying());
}

TEST_F(SoundPlayerTest, EffectsAreCachedByNameWithinTheLimit) {
    addSound("sound_fire.wav", toneWav(0.02, 880));
    addSound("sound_wind.wav", toneWav(0.02, 220), ".");  // found at the top of the bundle too
    SoundPlayer::playEffect("sound_fire.wav");
    SoundPlayer::playEffect("sound_fire.wav");
    SoundPlayer::preloadEffect("sound_wind.wav");
    // Three calls but two names: playing a sound again adds no entry, and preloading counts like
    // playing.
    EXPECT_EQ(SoundPlayer::cachedEffects(), 2u);

    // With the two sounds above, limit + 6 different names have been asked for by the end, so
    // entries must have been dropped for the count to stay at the limit.
    for (std::size_t i = 0; i < SoundPlayer::kCachedEffectsLimit + 4; ++i) {
        const auto name = "effect" + std::to_string(i) + ".wav";
        addSound(name, toneWav(0.01, 300 + 10.0 * i));
        SoundPlayer::playEffect(name);
    }
    EXPECT_EQ(SoundPlayer::cachedEffects(), SoundPlayer::kCachedEffectsLimit);
    SoundPlayer::setEffectsVolume(0.5f);
    SoundPlayer::playEffect("sound_fire.wav");  // reloaded after it left the cache
    EXPECT_EQ(SoundPlayer::cachedEffects(), SoundPlayer::kCachedEffectsLimit);
}

// The tones last far longer than the test, so an effect asked about has not ended by itself.
TEST_F(SoundPlayerTest, AnEffectsIdTellsWhetherItPlaysAndIsNeverTakenForALaterSound) {
    addSound("sound_fire.wav", toneWav(10, 880));
    const auto first = SoundPlayer::playEffect("sound_fire.wav");
    const auto second = SoundPlayer::playEffect("sound_fire.wav");
    ASSERT_NE(first, SoundPlayer::kNoEffect);
    // Both calls play the same file, so an id stands for one playing of a sound, not for its name,
    // and later ids are larger.
    EXPECT_GT(second, first);
    EXPECT_TRUE(SoundPlayer::effectPlaying(first));
    SoundPlayer::pauseEffects();
    EXPECT_TRUE(SoundPlayer::effectPlaying(first)) << "standing still is still playing";
    SoundPlayer::resumeEffects();

    // Switching off and on again frees the channels, so the next sound can land on one that first
    // or second used. An answer based on the channel alone would then be wrong.
    SoundPlayer::setEnabled(false);  // every channel stops
    SoundPlayer::setEnabled(true);
    EXPECT_FALSE(SoundPlayer::effectPlaying(first));
    EXPECT_FALSE(SoundPlayer::effectPlaying(second));
    // The same sound again, on a channel an ended effect had: only the new id plays.
    const auto third = SoundPlayer::playEffect("sound_fire.wav");
    ASSERT_NE(third, SoundPlayer::kNoEffect);
    EXPECT_GT(third, second);
    EXPECT_TRUE(SoundPlayer::effectPlaying(third));
    EXPECT_FALSE(SoundPlayer::effectPlaying(first));
    EXPECT_FALSE(SoundPlayer::effectPlaying(second));
    // A voice clip on a freed channel is no effect either.
    SoundPlayer::setEnabled(false);
    SoundPlayer::setEnabled(true);
    // Ten seconds of sound at 22050 samples a second, so the clip is still playing when the old id
    // is asked about.
    const std::vector<std::int16_t> samples(10 * 22050, 1000);
    ASSERT_TRUE(SoundPlayer::playClip(samples, 22050));
    EXPECT_FALSE(SoundPlayer::effectPlaying(third));
    EXPECT_FALSE(SoundPlayer::effectPlaying(SoundPlayer::kNoEffect));
}

TEST_F(SoundPlayerTest, MissingOrBrokenFilesAreIgnored) {
    addSound("broken.mp3", "this is no sound");
    // None of these names may give an id or start music. The cache count of 0 at the end shows
    // that a failed load leaves no entry behind.
    for (const char* name : {"no_such.mp3", "broken.mp3", ""}) {
        EXPECT_EQ(SoundPlayer::playEffect(name), SoundPlayer::kNoEffect) << name;
        SoundPlayer::playEffect(name);
        SoundPlayer::playMusic(name);
        EXPECT_FALSE(SoundPlayer::isMusicPlaying()) << name;
    }
    EXPECT_EQ(SoundPlayer::cachedEffects(), 0u);
}

TEST_F(SoundPlayerTest, WithoutAnAudioDeviceEverythingIsSilent) {
    addSound("nhacnen.wav", toneWav(0.05, 440));
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SetUp left the player shut down, so this call is the first to open the device and it meets
    // the unknown driver name.
    EXPECT_FALSE(SoundPlayer::audioAvailable());
    SoundPlayer::playMusic("nhacnen.wav");
    // The file is a good one, so only the missing device can be the reason for kNoEffect.
    EXPECT_EQ(SoundPlayer::playEffect("nhacnen.wav"), SoundPlayer::kNoEffect);
    SoundPlayer::setMusicVolume(0.2f);
    SoundPlayer::pauseMusic();
    SoundPlayer::resumeMusic();
    SoundPlayer::stopMusic();
    EXPECT_FALSE(SoundPlayer::isMusicPlaying());
    EXPECT_EQ(SoundPlayer::cachedEffects(), 0u);
}

TEST_F(SoundPlayerTest, WithoutAnySoundOutputTheDeviceIsNeverProbed) {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("PULSE_SERVER");
    // The directories to search are passed in, so the test builds its own small tree and the
    // machine's real devices play no part. With the two variables unset, the answer rests on the
    // files found there.
    const fs::path devices = bundle_ / "dev";
    const fs::path runtime = bundle_ / "run";
    fs::create_directories(devices / "snd");
    fs::create_directories(runtime);
    std::ofstream(devices / "snd" / "controlC0");  // a card's control, no playback device
    EXPECT_FALSE(SoundPlayer::soundOutputPresent(devices, runtime));
    EXPECT_FALSE(SoundPlayer::soundOutputPresent(devices, ""));

    const std::pair<fs::path, const char*> outputs[] = {
        {devices / "snd" / "pcmC0D0p", "an ALSA playback device"},
        {runtime / "pulse" / "native", "a PulseAudio server"},
        {runtime / "pipewire-0", "a PipeWire server"},
    };
    // Each output is created alone and removed again, which shows that any one of the three is
    // enough by itself.
    for (const auto& [path, what] : outputs) {
        fs::create_directories(path.parent_path());
        std::ofstream{path};
        EXPECT_TRUE(SoundPlayer::soundOutputPresent(devices, runtime)) << what;
        fs::remove(path);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // an explicit choice is tried
    // The loop has removed every output file, so the answer is true because of the variable alone.
    EXPECT_TRUE(SoundPlayer::soundOutputPresent(devices, runtime));
}

}  // namespace
