// The push-to-talk button: a disabled button shows the crossed-out microphone, sends no touch
// action and says at a touch that there is no microphone; a recording ends by itself with five seconds of sound and goes to the server as the
// table's clip; a recording that failed sends nothing (not even an older clip); received clips
// play beside each other and each one's end is logged; the own clip plays again and its end
// resumes the music; a sound file plays only from the game's sound folder.

#include "views/ViewsFixture.h"

#include "core/ClientLog.h"
#include "net/GlobalService.h"
#include "platform/engine/MutableTexture.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Timers.h"
#include "platform/media/SoundPlayer.h"
#include "platform/media/VoiceClip.h"
#include "support/RecordingClient.h"
#include "support/ScreenProbe.h"
#include "support/ToneWave.h"
#include "views/Recorder.h"
#include "views/Widgets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tavix::views::test {
namespace {

namespace fs = std::filesystem;
using platform::Point;

struct CountingNotices final : Notices {
    void makeText(const std::string& text, int) override { toasts.push_back(text); }
    void showAlert(Alert) override {}
    std::vector<std::string> toasts;
};

class RecorderTest : public ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        Notices::install(notices_);
        platform::Timers::reset();
        GlobalService::getInstance().setSession(&client_);
        GameController::setRoomID(3);
        GameController::setBoardID(9);
        platform::SoundPlayer::shutdown();
        input_ = fs::temp_directory_path() / ("tavix-recorder-in-" + std::to_string(::getpid()) + ".raw");
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILEIN", input_.c_str(), 1);
        ::setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);  // the file is read as fast as it can be
    }
    void TearDown() override {
        platform::SoundPlayer::shutdown();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const char* name : {"SDL_DISKAUDIOFILEIN", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) ::unsetenv(name);
        fs::remove(input_);
        GlobalService::getInstance().setSession(nullptr);
        platform::Timers::reset();
        ViewsTest::TearDown();
    }
    void writeTone(double seconds) {
        std::vector<float> tone(std::size_t(seconds * platform::aac::kSampleRate));
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.4f * float(std::sin(double(i) * 0.35));
        std::ofstream(input_, std::ios::binary)
            .write(reinterpret_cast<const char*>(tone.data()), std::streamsize(tone.size() * sizeof(float)));
    }
    // The main loop's timers, one poll after another, until `done`; the sound threads are given
    // their time between polls, and only a run whose sound never ends stops after a minute.
    template <class Done>
    static void pollUntil(Done done) {
        double now = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            platform::Timers::tick(now += Recorder::kPollSeconds);
            std::this_thread::yield();
        }
    }
    std::shared_ptr<Recorder> button(bool disabled, int* downs = nullptr, int* ups = nullptr) {
        auto made = platform::ui::make<Recorder>(
            10, 20, platform::ui::LifeGuard{}, [downs] { if (downs) ++*downs; }, [ups] { if (ups) ++*ups; }, disabled);
        gl().addSubview(made);
        return made;
    }

    testing::RecordingClient client_;
    std::shared_ptr<CountingNotices> notices_ = std::make_shared<CountingNotices>();
    fs::path input_;
};

TEST_F(RecorderTest, ADisabledButtonShowsTheStruckOutMicrophoneSaysWhyAndSendsNoTouchAction) {
    int downs = 0, ups = 0;
    auto disabled = button(true, &downs, &ups);
    EXPECT_TRUE(disabled->isDisabled());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_EQ(disabled->frame(), (platform::Rect{10, 20, 34, 34}));
    EXPECT_TRUE(disabled->backgroundImageForState(platform::ui::Normal) == picture(Recorder::kDisabledImage));
    // The picture: the microphone struck out in red, which the normal one does not show.
    const auto red = [](platform::Color4B c) { return c.r > 170 && c.g < 90 && c.b < 80; };
    const auto pictureOf = [](const char* name) {
        return platform::MutableTexture::createFromImage((platform::Paths::bundle() / name).string());
    };
    const auto struck = pictureOf(Recorder::kDisabledImage), normal = pictureOf(Recorder::kNormalImage);
    ASSERT_TRUE(struck && normal);
    EXPECT_TRUE(testing::regionHas(*struck, 0, 0, 68, 68, red));
    EXPECT_FALSE(testing::regionHas(*normal, 0, 0, 68, 68, red));
    // A tap, or a hold, says there is no microphone; nothing is recorded.
    tap({20, 30});
    EXPECT_EQ(downs + ups, 0);
    EXPECT_EQ(notices_->toasts, (std::vector<std::string>{GameResources::textOf("VOICE_NO_MICROPHONE")}));
    platform::Director::instance().touchesBegan({{1, {20, 30}}});
    EXPECT_EQ(notices_->toasts.size(), 2u);
    platform::Director::instance().touchesEnded({{1, {20, 30}}});
    EXPECT_EQ(downs + ups, 0);
    disabled->recordAudio();
    EXPECT_FALSE(disabled->isRecording());
    notices_->toasts.clear();

    auto enabled = button(false, &downs, &ups);
    tap({20, 30});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(notices_->toasts.empty()) << "an enabled button says nothing of it";
}

// The player's console shows warnings only: the button's set-up is a debug line.
TEST_F(RecorderTest, TheButtonsSetUpTellsOfTheRecorderOnlyWhenAskedFor) {
    for (const bool verbose : {false, true}) {
        platform::setConsoleVerbose(verbose);
        ::testing::internal::CaptureStderr();
        button(false);
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(console.find("prepare record success:") != std::string::npos, verbose) << console;
    }
    platform::setConsoleVerbose(false);
}

TEST_F(RecorderTest, ARecordingNobodyEndsStopsAtFiveSecondsAndGoesToTheTable) {
    writeTone(7);
    auto recorder = button(false);
    recorder->recordAudio();
    ASSERT_TRUE(recorder->isRecording());
    ASSERT_TRUE(recorder->voiceRecorder().waitFull(std::chrono::minutes(1)));
    pollUntil([&] { return !recorder->isRecording(); });
    ASSERT_FALSE(recorder->isRecording());
    ASSERT_EQ(client_.sent.size(), 1u);
    Message sent = client_.sent.front();
    EXPECT_EQ(sent.commandId(), 104);
    EXPECT_EQ(sent.readByte(), 50);
    EXPECT_EQ(sent.readInt(), 3);
    EXPECT_EQ(sent.readInt(), 9);
    EXPECT_EQ(sent.readUTF(), "acc");
    const auto clip = sent.readData();
    const auto sound = platform::aac::decode(clip);
    ASSERT_TRUE(sound);
    EXPECT_GE(sound->samples.size(), std::size_t(Recorder::kLongestClip * platform::aac::kSampleRate));
    // The clip is kept as the documents folder's "parlo.aac".
    std::ifstream kept(Recorder::clipFile(), std::ios::binary);
    EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(kept), {}), clip);
}

TEST_F(RecorderTest, ARecordingThatFailedSendsNothingNotEvenTheLastClip) {
    // An older clip is in the file.
    std::ofstream(Recorder::clipFile(), std::ios::binary) << "an older clip";
    // No capture file: the device does not open.
    auto recorder = button(false);
    recorder->recordAudio();
    EXPECT_FALSE(recorder->isRecording());
    recorder->stop();
    EXPECT_TRUE(client_.sent.empty());
    EXPECT_FALSE(fs::exists(Recorder::clipFile())) << "no older clip can go out as this one";
    // The button now says there is no microphone.
    EXPECT_TRUE(recorder->isDisabled());
    EXPECT_EQ(notices_->toasts, (std::vector<std::string>{GameResources::textOf("VOICE_NO_MICROPHONE")}));
}

TEST_F(RecorderTest, ReceivedClipsPlayTogetherUntilTheirEnds) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<float> tone(800);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * float(std::sin(double(i) * 0.2));
    const auto clip = platform::aac::encode(tone);
    ASSERT_TRUE(clip);
    auto recorder = button(false);
    recorder->playAudioWithData(*clip);
    recorder->playAudioWithData(*clip);
    EXPECT_EQ(recorder->clipsPlaying(), 2);
    pollUntil([&] { return recorder->clipsPlaying() == 0; });
    EXPECT_EQ(recorder->clipsPlaying(), 0);
    const std::vector<std::uint8_t> noise(100, 0x33);
    recorder->playAudioWithData(noise);
    EXPECT_EQ(recorder->clipsPlaying(), 0) << "no clip, nothing to play";
}

TEST_F(RecorderTest, TheOwnClipPlaysAgainAndItsEndResumesTheMusic) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto recorder = button(false);
    recorder->playAudio();
    EXPECT_FALSE(recorder->ownSoundPlaying()) << "no clip yet";

    std::vector<float> tone(1600);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * float(std::sin(double(i) * 0.2));
    const auto clip = platform::aac::encode(tone);
    ASSERT_TRUE(clip);
    std::ofstream(Recorder::clipFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(clip->data()), std::streamsize(clip->size()));
    recorder->playAudio();
    ASSERT_TRUE(recorder->ownSoundPlaying());
    const auto resumed = [&] { return std::count(sound_->calls.begin(), sound_->calls.end(), "resume"); };
    pollUntil([&] { return resumed() != 0; });
    EXPECT_FALSE(recorder->ownSoundPlaying());
    EXPECT_EQ(resumed(), 1);

    recorder->playAudio();
    ASSERT_TRUE(recorder->ownSoundPlaying());
    recorder->stop();
    EXPECT_FALSE(platform::SoundPlayer::singleSoundPlaying()) << "stop ends the own sound";
}

// A WAV file of a short tone.
void writeWave(const fs::path& file) { std::ofstream(file, std::ios::binary) << tavix::testing::toneWav(0.2, 440); }

TEST_F(RecorderTest, OnlyASoundFileOfTheGamesSoundFolderPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto recorder = button(false);
    const fs::path bundle = root_ / "bundle";
    const fs::path sounds = bundle / "sounds";
    fs::create_directories(sounds / "sub");
    writeWave(sounds / "beep.wav");
    writeWave(bundle / "outside.wav");
    fs::create_symlink("../outside.wav", sounds / "link.wav");
    fs::create_symlink(bundle, sounds / "up");
    fs::create_symlink("beep.wav", sounds / "alias.wav");
    platform::Paths::setBundle(bundle);
    ASSERT_TRUE(fs::equivalent(Recorder::soundFolder(), sounds));

    const std::vector<std::string> refused = {
        (bundle / "outside.wav").string(),
        (sounds / ".." / "outside.wav").string(),
        (sounds / "link.wav").string(),              // a link out of the folder
        (sounds / "up" / "outside.wav").string(),    // a folder link out of it
        "file://" + (bundle / "outside.wav").string(),
        sounds.string(),                             // the folder itself
        (sounds / "sub").string(),                   // a folder in it
        (sounds / "missing.wav").string(),
        "",
        "/etc/passwd",
        "http://example.com/sounds/beep.wav",
    };
    for (const auto& path : refused) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(recorder->playAudioWithPath(path)) << path;
        const std::string console = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(console.find("refused to play"), std::string::npos) << path << ": " << console;
        EXPECT_FALSE(platform::SoundPlayer::singleSoundPlaying()) << path;
        EXPECT_FALSE(recorder->ownSoundPlaying()) << path;
    }

    const std::vector<std::string> played = {
        (sounds / "beep.wav").string(),
        "file://" + (sounds / "beep.wav").string(),
        (sounds / "sub" / ".." / "beep.wav").string(),
        (sounds / "alias.wav").string(),             // a link that stays in the folder
    };
    for (const auto& path : played) {
        EXPECT_TRUE(recorder->playAudioWithPath(path)) << path;
        EXPECT_TRUE(recorder->ownSoundPlaying()) << path;
    }
    // A refused path stops the sound before it, as any new one does.
    EXPECT_FALSE(recorder->playAudioWithPath((bundle / "outside.wav").string()));
    EXPECT_FALSE(platform::SoundPlayer::singleSoundPlaying());
}

}  // namespace
}  // namespace tavix::views::test
