#pragma once
// Voice clips of a table's push-to-talk: recorded from the default capture device, encoded as
// AAC (an ADTS stream: mono, kSampleRate, kBitRate) and decoded again when a clip arrives.
//
// Recording (VoiceRecorder) runs on the audio device's own thread, which only appends samples
// to the recorder's buffer, up to the longest clip asked for and never more; start, stop and
// the checks run on the main thread. The codec functions work on any thread. A clip that comes
// from elsewhere is read by the checked decoder only up to kMaxClipBytes and kMaxDecodedSeconds:
// no clip makes it allocate without bound.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tavix::platform {

namespace aac {
inline constexpr int kSampleRate = 8000;    // the lowest rate of the usual AAC rates
inline constexpr int kBitRate = 16000;      // bits a second
inline constexpr std::size_t kMaxClipBytes = 64 * 1024;
inline constexpr double kMaxDecodedSeconds = 10;

// Mono samples (-1 .. 1) at `sampleRate` as an AAC stream; nothing when the encoder refuses
// them (no samples, a rate AAC does not know).
std::optional<std::vector<std::uint8_t>> encode(std::span<const float> samples, int sampleRate = kSampleRate);

struct Decoded {
    std::vector<std::int16_t> samples;  // mono: the first channel of the stream
    int sampleRate = 0;
};
// The samples of an AAC (ADTS) stream; nothing when it holds no decodable frame or is larger
// than kMaxClipBytes. Decoding stops after kMaxDecodedSeconds of sound.
std::optional<Decoded> decode(std::span<const std::uint8_t> clip);
}  // namespace aac

class VoiceRecorder {
public:
    static constexpr int kSampleRate = aac::kSampleRate;

    // Whether a capture device is there to open: the machine shows a sound system (as for
    // playing) and the audio driver lists a capture device. Opening it may still fail.
    static bool captureAvailable();

    VoiceRecorder();
    ~VoiceRecorder();  // stops a recording under way
    VoiceRecorder(const VoiceRecorder&) = delete;
    VoiceRecorder& operator=(const VoiceRecorder&) = delete;

    // Starts recording from the default capture device, keeping at most maxSeconds of sound;
    // false (logged) when no device opens. A recording under way is stopped and dropped first.
    bool start(double maxSeconds);
    bool isRecording() const;
    bool isFull() const;            // maxSeconds of sound are in
    std::vector<float> stop();      // closes the device; the samples recorded (none when not recording)

private:
    struct Buffer;
    static void capture(void* userdata, std::uint8_t* stream, int length);  // the device's thread

    std::shared_ptr<Buffer> buffer_;
    std::uint32_t device_ = 0;

public:
    // The part of this class's interface that only the tests use.
    // Blocks until the device's thread has filled the recording; false when `atMost` passes
    // first or nothing is recording.
    bool waitFull(std::chrono::milliseconds atMost) const;

    // The rest of this class's interface, which the game does not use.
    double recordedSeconds() const;
};

}  // namespace tavix::platform
