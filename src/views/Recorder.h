#pragma once
// The push-to-talk button of a table: it records a short voice clip from the default capture
// device, sends it to the server as the table's voice message when the recording ends, and
// plays the clips that arrive. The owner wires the button's touches: touch down starts
// recording (recordAudio), touch up inside ends it (stop); a recording nobody ends ends by
// itself with kLongestClip seconds of sound. The clip is AAC (platform::aac), kept in the
// documents folder as "parlo.aac" (each recording replaces it) and sent with the file type
// "acc".
//
// A recording that failed (the device did not open, nothing was recorded, the encoder refused)
// sends nothing: the clip file is removed when a recording starts, so no older clip can go
// again. A button made without a capture device (disabled) shows only the crossed-out microphone
// and sends no touch actions: a touch on it says with a notice that there is no microphone. One
// whose device will not open when pressed says so too and turns to that look. Received clips play
// at once, beside each other (up to the sound player's limit); each one's end resumes the music.
//
// The button also plays one sound at a time of its own, each replacing the one before: the own
// last clip (playAudio), whose end resumes the music too, or a sound file given by path
// (playAudioWithPath). Only a file of the game's sound folder plays: the path is resolved first
// (".", ".." and symbolic links), and a path that then lies outside the folder, or names no
// file, is refused and logged, and nothing plays. Main thread.

#include "platform/media/SoundPlayer.h"
#include "platform/media/VoiceClip.h"
#include "platform/ui/Button.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavix::views {

class Recorder : public platform::ui::Button {
public:
    static constexpr double kLongestClip = 5.0;
    static constexpr const char* kFileType = "acc";
    static constexpr const char* kClipFile = "parlo.aac";
    static constexpr double kPollSeconds = 0.1;  // how often a recording and the received clips are looked at
    static constexpr const char* kNormalImage = "button_voice_normal.png";
    static constexpr const char* kRecordingImage = "button_voice_recording.png";
    static constexpr const char* kDisabledImage = "button_voice_disable.png";

    // initWithX:andY:andTarget:touchDown:touchUp:andDisable: the button at (x, y), half its
    // picture's size; the target's actions run while it lives.
    Recorder(int x, int y, const platform::ui::LifeGuard& target, std::function<void()> touchDown,
             std::function<void()> touchUp, bool disabled);
    ~Recorder() override;

    void recordAudio();                                  // starts a recording (logged with its answer)
    void stop();                                         // ends a recording (the clip goes out), else the own sound
    void playAudioWithData(std::span<const std::uint8_t> clip);  // a received clip
    void touchesBegan(const platform::ui::ViewTouch& touch) override;  // disabled: the no-microphone notice

    bool ownSoundPlaying() const;                        // the own clip or a sound file
    static std::filesystem::path clipFile();             // the documents folder's "parlo.aac"

private:
    // The sound output opened (clips play beside a recording) and the capture device looked
    // for: "prepare record success:1" when one is there (debug lines).
    void setUpAudioSession();
    // A recording ended (stop or the longest clip): the clip goes to the server.
    void audioRecorderDidFinishRecording(bool successfully);
    void audioRecorderEncodeErrorDidOccur();  // nothing recorded, or the encoder refused it: logged, nothing sent
    // A player ended: a received clip's (its id) or the own clip's (kNoClip); the music resumes.
    void audioPlayerDidFinishPlaying(platform::SoundPlayer::ClipId player);
    void audioPlayerDecodeErrorDidOccur();    // a received clip that does not decode: logged
    void disable();                                      // the crossed-out look; no touches
    void poll();
    void keepPolling();

    enum class OwnSound { none, clip, file };  // what the button's own player (the single sound) plays

    platform::VoiceRecorder audioRecorder_;
    OwnSound audioPlayer_ = OwnSound::none;
    std::vector<platform::SoundPlayer::ClipId> arrayPlayer_;  // received clips still playing
    bool disabled_ = false;
    std::uint64_t pollTimer_ = 0;

public:
    // The part of this class's interface that only the tests use.
    bool isRecording() const { return audioRecorder_.isRecording(); }
    const platform::VoiceRecorder& voiceRecorder() const { return audioRecorder_; }  // the device it records from
    bool isDisabled() const { return disabled_; }
    int clipsPlaying() const { return int(arrayPlayer_.size()); }  // received clips playing when last looked at
    void playAudio();                                    // the own last clip; nothing while recording
    // A sound file of the game's sound folder, named by a path or a "file://" link; true when it
    // plays. Any other path is refused (logged) and nothing plays.
    bool playAudioWithPath(const std::string& path);
    static std::filesystem::path soundFolder();          // the bundle's "sounds"
    // The resolved file `path` names when it lies inside the sound folder; nothing otherwise.
    static std::optional<std::filesystem::path> soundFileAt(const std::string& path);
};

}  // namespace tavix::views
