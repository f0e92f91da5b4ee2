/*
 * Runs a voice button: it records a clip, encodes it, keeps it in a file and sends it to the
 * current room, and it plays clips handed to it. One timer, started by keepPolling, watches for
 * endings: poll finishes a full recording, drops clips that have ended and resumes the music, then
 * cancels the timer when nothing is left to watch. A recording that cannot start turns the button
 * off for good, as nothing here clears disabled_.
 */
#include "views/Recorder.h"

#include "core/GameController.h"
#include "core/GameResources.h"
#include "handlers/Notices.h"
#include "net/GlobalService.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Timers.h"
#include "platform/media/SoundPlayer.h"
#include "views/Widgets.h"

#include <string>
#include <system_error>

namespace tavix::views {

using namespace platform;
using namespace platform::ui;

Recorder::Recorder(int x, int y, const LifeGuard& target, std::function<void()> touchDown,
                   std::function<void()> touchUp, bool disabled) {
    setFrame({Point(float(x), float(y)), imageSize(kNormalImage, {34, 34})});
    setAdjustsImageWhenHighlighted(false);
    // Returning here leaves the touch actions unconnected, and disable sets the pictures.
    if (disabled) {
        disable();
        setUpAudioSession();
        return;
    }
    setBackgroundImage(picture(kNormalImage), Normal);
    setBackgroundImage(picture(kRecordingImage), Highlighted);
    // recordAudio selects the button, so the recording picture stays even when the highlight ends.
    setBackgroundImage(picture(kRecordingImage), Selected);
    if (touchDown) addTarget(target, TouchDown, [action = std::move(touchDown)](Control&) { action(); });
    if (touchUp) addTarget(target, TouchUpInside, [action = std::move(touchUp)](Control&) { action(); });
    setUpAudioSession();
}

// Only asks and logs: a missing device does not turn the button off here, but recordAudio does so
// when its start fails.
void Recorder::setUpAudioSession() {
    // Clips of the table play beside a recording, on the one sound output.
    SoundPlayer::audioAvailable();
    // The recorder records from the default capture device, opened when a recording starts; a
    // machine without one has nothing to record from. Not a warning: the button shows it.
    const bool prepared = VoiceRecorder::captureAvailable();
    if (!prepared) consoleDebug("error: no capture device to record from");
    consoleDebug("prepare record success:" + std::to_string(prepared ? 1 : 0));
}

Recorder::~Recorder() {
    if (pollTimer_ != 0) Timers::cancel(pollTimer_);
    // Stops the single sound only if this recorder started one, so a sound of another owner is
    // left alone.
    if (audioPlayer_ != OwnSound::none) SoundPlayer::stopSingleSound();
}

std::filesystem::path Recorder::clipFile() { return Paths::documents() / kClipFile; }

void Recorder::disable() {
    disabled_ = true;
    setBackgroundImage(picture(kDisabledImage), Normal);
    setBackgroundImage({}, Highlighted);
    setBackgroundImage({}, Selected);
    setSelected(false);
    setEnabled(false);
}

namespace {

void sayNoMicrophone() {
    // Without installed notices the message is dropped.
    if (auto notices = Notices::installed()) notices->makeText(GameResources::textOf("VOICE_NO_MICROPHONE"), 2);
}

}  // namespace

void Recorder::touchesBegan(const ViewTouch& touch) {
    // A disabled control swallows the touch; this one also says why nothing records.
    if (disabled_) {
        sayNoMicrophone();
        return;
    }
    Button::touchesBegan(touch);
}

void Recorder::recordAudio() {
    // A call during a recording changes nothing, so the clip in progress is neither cut nor
    // restarted.
    if (disabled_ || audioRecorder_.isRecording()) return;
    // Whatever happens next, no older clip can go out as this one.
    std::error_code error;
    // The form with an error code does not throw, and a file that is not there is no error.
    std::filesystem::remove(clipFile(), error);
    const bool started = audioRecorder_.start(kLongestClip);
    consoleDebug("record success:" + std::to_string(started ? 1 : 0));
    if (!started) {
        sayNoMicrophone();
        disable();
        return;
    }
    setSelected(true);
    // The poll is what ends a recording that reaches kLongestClip before stop is called.
    keepPolling();
}

// A recording comes first: it is ended and sent. The recorder's own sound is stopped only when
// nothing is being recorded.
void Recorder::stop() {
    if (audioRecorder_.isRecording()) {
        audioRecorderDidFinishRecording(true);
    } else if (ownSoundPlaying()) {
        SoundPlayer::stopSingleSound();  // stopped, not ended: the music stays as it is
        // Without this, poll would take the silence for the clip's natural end and resume the
        // music.
        audioPlayer_ = OwnSound::none;
    }
}

// The common end of a recording, reached from stop and from poll.
void Recorder::audioRecorderDidFinishRecording(bool successfully) {
    const std::vector<float> samples = audioRecorder_.stop();
    setSelected(false);
    std::optional<std::vector<std::uint8_t>> clip;
    // A failed recording, no samples and a failed encoding all leave clip empty and take the same
    // way out below.
    if (successfully && !samples.empty()) clip = aac::encode(samples);
    if (!clip) {
        audioRecorderEncodeErrorDidOccur();
        return;  // nothing recorded, nothing sent
    }
    const std::string_view bytes(reinterpret_cast<const char*>(clip->data()), clip->size());
    // A failed write costs only the local copy; the clip is still sent from memory.
    if (!Files::writeAtomically(clipFile(), bytes)) consoleWarning("Recorder: the clip file could not be kept");
    // Room and board are read now, when the recording ends, and not when it began.
    GlobalService::getInstance().requestChatVoiceWithRoom(GameController::getRoomID(), GameController::getBoardID(),
                                                          *clip, kFileType);
}

void Recorder::audioRecorderEncodeErrorDidOccur() { consoleWarning("Encode Error occurred"); }

void Recorder::playAudioWithData(std::span<const std::uint8_t> clip) {
    const auto sound = aac::decode(clip);
    if (!sound) {
        audioPlayerDecodeErrorDidOccur();
        return;
    }
    const SoundPlayer::ClipId player = SoundPlayer::playClip(sound->samples, sound->sampleRate);
    consoleDebug("success:" + std::to_string(player != SoundPlayer::kNoClip ? 1 : 0));
    // A clip that did not start has no end to wait for, so it enters neither the list nor the
    // timer's work.
    if (player == SoundPlayer::kNoClip) return;
    arrayPlayer_.push_back(player);  // kept until it ends
    keepPolling();
}

void Recorder::audioPlayerDecodeErrorDidOccur() { consoleWarning("Decode Error occurred"); }

void Recorder::audioPlayerDidFinishPlaying(SoundPlayer::ClipId player) {
    consoleDebug("play done!");
    // For the recorder's own clip poll passes kNoClip, which is never stored in the list, so
    // nothing is erased then.
    std::erase(arrayPlayer_, player);
    GameController::resumeBackgroundMusic();
}

// Asks the player as well, because audioPlayer_ keeps the value file after a file has ended.
bool Recorder::ownSoundPlaying() const { return audioPlayer_ != OwnSound::none && SoundPlayer::singleSoundPlaying(); }

void Recorder::keepPolling() {
    // A nonzero id means the timer already runs, so there is at most one.
    if (pollTimer_ != 0) return;
    pollTimer_ = Timers::every(kPollSeconds, [guard = LifeGuard(*this), this] {
        // The callback holds a bare this, so the guard is tested before the object is touched.
        if (guard.alive()) poll();
    });
}

void Recorder::poll() {
    if (audioRecorder_.isFull()) audioRecorderDidFinishRecording(true);  // the longest clip is in
    // A copy, because audioPlayerDidFinishPlaying erases from arrayPlayer_ and would invalidate a
    // loop over it.
    const std::vector<SoundPlayer::ClipId> players = arrayPlayer_;
    for (const SoundPlayer::ClipId player : players)
        if (!SoundPlayer::clipPlaying(player)) audioPlayerDidFinishPlaying(player);
    if (audioPlayer_ == OwnSound::clip && !SoundPlayer::singleSoundPlaying()) {
        // Cleared so that the next poll does not report the same end again.
        audioPlayer_ = OwnSound::none;
        audioPlayerDidFinishPlaying(SoundPlayer::kNoClip);
    }
    // A playing file does not keep the timer going, since its end is not reported. Setting the id
    // to 0 lets keepPolling start a new timer later.
    if (!audioRecorder_.isRecording() && arrayPlayer_.empty() && audioPlayer_ != OwnSound::clip) {
        Timers::cancel(pollTimer_);
        pollTimer_ = 0;
    }
}

// The part of this class's interface that only the tests use.

void Recorder::playAudio() {
    if (audioRecorder_.isRecording()) return;
    if (audioPlayer_ != OwnSound::none) SoundPlayer::stopSingleSound();
    // Cleared before the file is read, so each failed return below leaves no sound on record.
    audioPlayer_ = OwnSound::none;
    const auto clip = Files::read(clipFile(), aac::kMaxClipBytes);
    if (!clip) {
        consoleWarning("Error: no clip of our own to play");
        return;
    }
    const auto sound = aac::decode(std::span(reinterpret_cast<const std::uint8_t*>(clip->data()), clip->size()));
    if (!sound) {
        consoleWarning("Error: our own clip does not decode");
        return;
    }
    if (!SoundPlayer::playSingleSound(sound->samples, sound->sampleRate)) return;
    audioPlayer_ = OwnSound::clip;
    keepPolling();
}

bool Recorder::playAudioWithPath(const std::string& path) {
    if (audioPlayer_ != OwnSound::none) SoundPlayer::stopSingleSound();
    audioPlayer_ = OwnSound::none;
    const auto file = soundFileAt(path);
    if (!file) {
        consoleWarning("Error: refused to play " + path + ": not a sound file of the game's sound folder");
        return false;
    }
    const bool playing = SoundPlayer::playSingleSound(*file);
    consoleDebug("success:" + std::to_string(playing ? 1 : 0));
    if (playing) audioPlayer_ = OwnSound::file;  // its end is not reported
    return playing;
}

std::filesystem::path Recorder::soundFolder() { return Paths::bundle() / "sounds"; }

std::optional<std::filesystem::path> Recorder::soundFileAt(const std::string& path) {
    constexpr std::string_view kFileLink = "file://";
    const std::string_view named = std::string_view(path).starts_with(kFileLink)
                                       ? std::string_view(path).substr(kFileLink.size())
                                       : std::string_view(path);
    if (named.empty()) return std::nullopt;
    std::error_code error;
    // Resolves links and ".." and fails for a path that does not exist, so the folder test sees
    // the real place: a name that climbs out of the sound folder is refused.
    const auto file = std::filesystem::canonical(std::filesystem::path(named), error);
    if (error || !Files::isInside(file, soundFolder()) || !std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

}  // namespace tavix::views
