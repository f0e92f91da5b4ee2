#include "core/SoundController.h"

#include "platform/foundation/Paths.h"
#include "platform/media/SoundPlayer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tavix {
namespace {

namespace fs = std::filesystem;
using platform::SoundPlayer;
using Players = std::vector<SoundController::EffectPlayer>;

// A mono 16-bit WAV tone of `seconds` (the ".caf" effects are read by their contents).
std::string tone(double seconds) {
    const std::uint32_t rate = 22050;
    const auto samples = static_cast<std::uint32_t>(rate * seconds);
    std::string wav;
    const auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    wav += "RIFF";
    put(36 + samples * 2, 4);
    wav += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    wav += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(6000 * std::sin(i * 0.1))), 2);
    return wav;
}

// The sound player on the silent dummy driver; the effects last far longer than a test, so
// one ends only when it is stopped.
class SoundControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        bundle_ = fs::temp_directory_path() / ("tavix-sound-controller-" + std::to_string(::getpid()));
        fs::create_directories(bundle_);
        for (const char* name : {"boom.caf", "wind.caf"}) std::ofstream(bundle_ / name, std::ios::binary) << tone(10);
        platform::Paths::reset();
        gameBundle_ = platform::Paths::bundle();
        platform::Paths::setBundle(bundle_);
        SoundPlayer::shutdown();
        SoundController::getInstance().reset();
    }
    void TearDown() override {
        SoundController::getInstance().reset();
        SoundPlayer::shutdown();
        platform::Paths::reset();
        ::unsetenv("SDL_AUDIODRIVER");
        fs::remove_all(bundle_);
    }
    fs::path bundle_;
    fs::path gameBundle_;
};

TEST_F(SoundControllerTest, EffectPlayersStayWhilePlayingAndLeaveWhenEndedOrReleased) {
    auto& sounds = SoundController::getInstance();
    ASSERT_TRUE(SoundPlayer::audioAvailable());
    sounds.playSoundEffect("boom");
    sounds.playSoundEffect("wind");
    sounds.playSoundEffect("no_such_sound");  // no file: no player
    const Players both = sounds.effectSounds();
    ASSERT_EQ(both.size(), 2u);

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
    SoundPlayer::setEnabled(true);
    // The next effect takes a channel an ended one had; only the new player is kept.
    sounds.playSoundEffect("boom");
    const Players last = sounds.effectSounds();
    ASSERT_EQ(last.size(), 1u);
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
    EXPECT_EQ(sounds.bgPlayer()->fileName, "theme.mp3");
    EXPECT_TRUE(SoundPlayer::isMusicPlaying());
}

TEST_F(SoundControllerTest, WithoutAnAudioDeviceNoPlayerIsKept) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto& sounds = SoundController::getInstance();
    sounds.playSoundEffect("boom");
    EXPECT_TRUE(sounds.effectSounds().empty());
}

}  // namespace
}  // namespace tavix
