#include "platform/media/SoundPlayer.h"
#include "platform/media/VoiceClip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace tavix::platform;
namespace fs = std::filesystem;

namespace {

std::vector<float> tone(double seconds, double frequency, int rate = aac::kSampleRate, float level = 0.5f) {
    std::vector<float> samples(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = level * float(std::sin(2 * M_PI * frequency * double(i) / rate));
    return samples;
}

// The tone's frequency from its rising zero crossings in the middle of the samples (the
// encoder's start and end are left out).
template <class Sample>
double frequencyOf(const std::vector<Sample>& samples, int rate) {
    const std::size_t from = samples.size() / 4, to = samples.size() * 3 / 4;
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    if (crossings < 2) return 0;
    return double(crossings - 1) * rate / double(last - first);
}

double levelOf(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (const std::int16_t s : samples) sum += double(s) * s;
    return std::sqrt(sum / double(std::max<std::size_t>(samples.size(), 1))) / 32767.0;
}

}  // namespace

TEST(VoiceClipCodec, AToneSurvivesEncodingAndDecodingAtTheClipRate) {
    const auto clip = aac::encode(tone(2.0, 440));
    ASSERT_TRUE(clip);
    // An ADTS stream: every frame starts with the sync word, and it is far smaller than the sound.
    ASSERT_GE(clip->size(), 7u);
    EXPECT_EQ((*clip)[0], 0xFF);
    EXPECT_EQ((*clip)[1] & 0xF0, 0xF0);
    EXPECT_LT(clip->size(), 2u * aac::kBitRate / 8 * 2) << "about the bit rate, not the raw samples";

    const auto decoded = aac::decode(*clip);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->sampleRate, aac::kSampleRate);
    // Whole frames of 1024 samples: the two seconds, plus the encoder's delay and padding.
    EXPECT_GE(decoded->samples.size(), 16000u);
    EXPECT_LE(decoded->samples.size(), 16000u + 3 * 1024);
    EXPECT_NEAR(frequencyOf(decoded->samples, decoded->sampleRate), 440, 5);
    EXPECT_NEAR(levelOf(decoded->samples), 0.5 / std::sqrt(2.0), 0.1);
}

TEST(VoiceClipCodec, RefusesWhatIsNoClipAndStopsLongOnes) {
    EXPECT_FALSE(aac::encode({}));
    EXPECT_FALSE(aac::encode(tone(0.5, 440, 4000), 4000)) << "AAC knows no rate of 4000";

    const std::vector<std::uint8_t> garbage(2000, 0x5A);
    EXPECT_FALSE(aac::decode({}));
    EXPECT_FALSE(aac::decode(garbage));
    const std::vector<std::uint8_t> huge(aac::kMaxClipBytes + 1, 0xFF);
    EXPECT_FALSE(aac::decode(huge));

    // A clip of twelve seconds decodes to ten.
    const auto longClip = aac::encode(tone(12.0, 300));
    ASSERT_TRUE(longClip);
    ASSERT_LE(longClip->size(), aac::kMaxClipBytes);
    const auto decoded = aac::decode(*longClip);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->samples.size(), std::size_t(aac::kMaxDecodedSeconds * aac::kSampleRate));
    // A cut clip still decodes up to the cut.
    const std::vector<std::uint8_t> half(longClip->begin(), longClip->begin() + long(longClip->size() / 2));
    const auto cut = aac::decode(half);
    ASSERT_TRUE(cut);
    EXPECT_GT(cut->samples.size(), 4u * aac::kSampleRate);
}

class VoiceRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundPlayer::shutdown();  // the audio driver is chosen anew below
        input_ = fs::temp_directory_path() / ("tavix-voice-in-" + std::to_string(::getpid()) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILEIN", input_.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);  // the file is read as fast as it can be
    }
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_DISKAUDIOFILEIN");
        ::unsetenv("SDL_DISKAUDIODELAY");
        fs::remove(input_);
    }
    void writeInput(const std::vector<float>& samples) {
        std::ofstream(input_, std::ios::binary)
            .write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * sizeof(float)));
    }
    // Waits for the device's thread to fill the recording (it reads the file without pause);
    // the minute only ends a run whose device never delivers.
    static bool waitFull(const VoiceRecorder& recorder) { return recorder.waitFull(std::chrono::minutes(1)); }
    fs::path input_;
};

TEST_F(VoiceRecorderTest, RecordsTheCaptureDeviceUpToTheLongestClipAndNoMore) {
    const auto sound = tone(2.0, 500);
    writeInput(sound);
    ASSERT_TRUE(VoiceRecorder::captureAvailable());
    VoiceRecorder recorder;
    ASSERT_TRUE(recorder.start(0.5));
    EXPECT_TRUE(recorder.isRecording());
    ASSERT_TRUE(waitFull(recorder));
    const auto samples = recorder.stop();
    EXPECT_FALSE(recorder.isRecording());
    ASSERT_EQ(samples.size(), std::size_t(0.5 * VoiceRecorder::kSampleRate));
    for (std::size_t i = 0; i < samples.size(); i += 97) ASSERT_FLOAT_EQ(samples[i], sound[i]) << i;
    EXPECT_TRUE(recorder.stop().empty()) << "a second stop has nothing";
}

TEST_F(VoiceRecorderTest, WithoutACaptureDeviceNothingRecords) {
    // The disk driver's capture file is missing: the device does not open.
    VoiceRecorder recorder;
    EXPECT_FALSE(recorder.start(5.0));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_TRUE(recorder.stop().empty());
}

TEST(VoiceClipPlaying, ClipsPlayTogetherUpToTheLimitAndNotWithTheSoundOff) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoundPlayer::shutdown();
    const std::vector<std::int16_t> clip(8000, 1000);
    std::vector<SoundPlayer::ClipId> clips;
    for (int i = 0; i < SoundPlayer::kClipsLimit; ++i) clips.push_back(SoundPlayer::playClip(clip, 8000));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        EXPECT_NE(clips[i], SoundPlayer::kNoClip) << i;
        EXPECT_TRUE(SoundPlayer::clipPlaying(clips[i])) << i;
        if (i > 0) {
            EXPECT_GT(clips[i], clips[i - 1]) << "each clip has an id of its own";
        }
    }
    EXPECT_EQ(SoundPlayer::clipsPlaying(), SoundPlayer::kClipsLimit);
    EXPECT_EQ(SoundPlayer::playClip(clip, 8000), SoundPlayer::kNoClip) << "one more waits for none";
    EXPECT_EQ(SoundPlayer::playClip({}, 8000), SoundPlayer::kNoClip);
    SoundPlayer::setEnabled(false);
    EXPECT_EQ(SoundPlayer::clipsPlaying(), 0) << "the sound switched off ends them";
    EXPECT_FALSE(SoundPlayer::clipPlaying(clips.front()));
    EXPECT_FALSE(SoundPlayer::playClip(clip, 8000));
    SoundPlayer::shutdown();
}
