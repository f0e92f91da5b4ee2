/*
 * Checks which effect players SoundController keeps and how its background player is chosen. The
 * fixture makes SDL use its dummy audio driver and a temporary bundle with ten-second tones. It
 * shuts SoundPlayer down and resets the controller on both sides of each test, because both keep
 * their state for the whole process. Environment, paths and files are put back afterwards.
 */
#include "core/SoundController.h"

#include "platform/foundation/Paths.h"
#include "platform/media/SoundPlayer.h"
#include "support/ToneWave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using platform::SoundPlayer;
using Players = std::vector<SoundController::EffectPlayer>;

// The sound player on the silent dummy driver; the effects last far longer than a test, so
// one ends only when it is stopped.
class SoundControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The caller's driver is remembered, so TearDown can tell a variable to be restored from
        // one that was not set at all.
        if (const char* driver = std::getenv("SDL_AUDIODRIVER")) driver_ = driver;
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test programs that run at the same time out of each other's folder.
        bundle_ = fs::temp_directory_path() / ("tavix-sound-controller-" + std::to_string(::getpid()));
        fs::create_directories(bundle_);
        for (const char* name : {"boom.caf", "wind.caf"})
            std::ofstream(bundle_ / name, std::ios::binary) << testing::toneWav(10, 440);
        platform::Paths::reset();
        // The real bundle must be asked for before it is replaced below; one test copies its music
        // from there.
        gameBundle_ = platform::Paths::bundle();
        platform::Paths::setBundle(bundle_);
        // SDL reads the driver variable when audio is opened, so a player still open from earlier
        // would go on using the old driver.
        SoundPlayer::shutdown();
        SoundController::getInstance().reset();
    }
    void TearDown() override {
        SoundController::getInstance().reset();
        SoundPlayer::shutdown();
        platform::Paths::reset();
        if (driver_)
            ::setenv("SDL_AUDIODRIVER", driver_->c_str(), 1);
        else
            ::unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(bundle_);
    }
    fs::path bundle_;
    fs::path gameBundle_;
    std::optional<std::string> driver_;
};

TEST_F(SoundControllerTest, EffectPlayersStayWhilePlayingAndLeaveWhenEndedOrReleased) {
    auto& sounds = SoundController::getInstance();
    ASSERT_TRUE(SoundPlayer::audioAvailable());
    sounds.playSoundEffect("boom");
    sounds.playSoundEffect("wind");
    sounds.playSoundEffect("no_such_sound");  // no file: no player
    const Players both = sounds.effectSounds();
    ASSERT_EQ(both.size(), 2u);

    // The sum differs from both numbers as long as neither is zero, so no held player is meant.
    sounds.releasePlayer(both[0] + both[1]);  // a player it does not hold
    EXPECT_EQ(sounds.effectSounds(), both);
    sounds.releasePlayer(both[0]);
    EXPECT_EQ(sounds.effectSounds(), Players{both[1]});
    sounds.releasePlayer(both[0]);  // again: nothing changes
    EXPECT_EQ(sounds.effectSounds(), Players{both[1]});

    sounds.pauseAllEffect();
    EXPECT_EQ(sounds.effectSounds(), Players{both[1]}) << "an effect standing still has not ended";
    sounds.resumeAllEffect();

    SoundPlayer::setEnabled(false);  // every effect ends
    // Switched on again at once, since the next effect has to play; switching off has already
    // ended the one before.
    SoundPlayer::setEnabled(true);
    // The next effect takes a channel an ended one had; only the new player is kept.
    sounds.playSoundEffect("boom");
    const Players last = sounds.effectSounds();
    ASSERT_EQ(last.size(), 1u);
    // The numbers keep growing even when a channel is used again, so an old number cannot come to
    // mean the new player.
    EXPECT_GT(last[0], both[1]);
    SoundPlayer::setEnabled(false);
    EXPECT_TRUE(sounds.effectSounds().empty());
}

TEST_F(SoundControllerTest, TheBackgroundPlayerIsMadeByTheFirstSoundThatExistsAndKeepsIt) {
    // The game's own background music (the tones above are no MP3).
    for (const char* name : {"theme.mp3", "other.mp3"})
        fs::copy_file(gameBundle_ / "sounds" / "nhacnen.mp3", bundle_ / name);
    auto& sounds = SoundController::getInstance();
    sounds.playSoundBackground("no_such_theme");
    EXPECT_EQ(sounds.bgPlayer(), nullptr);
    sounds.playSoundBackground("theme");
    ASSERT_NE(sounds.bgPlayer(), nullptr);
    sounds.stopBackgroundSound();
    sounds.playSoundBackground("other");
    // Asking for another sound after a stop does not replace the player: it still names the first
    // file, and that music plays again.
    EXPECT_EQ(sounds.bgPlayer()->fileName, "theme.mp3");
    EXPECT_TRUE(SoundPlayer::isMusicPlaying());
}

TEST_F(SoundControllerTest, WithoutAnAudioDeviceNoPlayerIsKept) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // SetUp has shut the player down, so audio is opened only now and meets the unknown driver.
    // TearDown restores the variable.
    auto& sounds = SoundController::getInstance();
    sounds.playSoundEffect("boom");
    EXPECT_TRUE(sounds.effectSounds().empty());
}

}  // namespace
}  // namespace tavix
