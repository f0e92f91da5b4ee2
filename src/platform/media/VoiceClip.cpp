/*
 * Encodes mono float samples to AAC with an ADTS header before each packet, decodes AAC back to
 * 16-bit samples, and records float samples from the default capture device. Both codec directions
 * go through libavcodec the same way: feed one piece, take out whatever is ready, and at the end
 * send a null to flush what the codec still holds. Recording runs from start() to stop(): SDL's
 * audio thread fills a buffer shared under a mutex up to a limit set at the start, and stop()
 * closes the device before it hands the samples over.
 */
#include "platform/media/VoiceClip.h"

#include "platform/foundation/Log.h"
#include "platform/media/SoundPlayer.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>

namespace tavix::platform {
namespace aac {
namespace {

// The sampling frequency indexes of an ADTS header.
constexpr int kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};

// The position in kRates is itself the value written into the header, so the table's order
// matters: 16000 gives 8. An unlisted rate gives -1, which encode() refuses.
int rateIndex(int rate) {
    for (int i = 0; i < int(std::size(kRates)); ++i)
        if (kRates[i] == rate) return i;
    return -1;
}

// The log level belongs to the whole process, not to one context, so setting it once is enough;
// call_once keeps this right when clips are handled on several threads.
void quietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

// The library's free functions for contexts, frames and packets take the address of the pointer
// and null it; here that only clears the local parameter. These deleters let every early return in
// encode() and decode() release what was allocated so far.
struct ContextDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ParserDeleter {
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
};
using Context = std::unique_ptr<AVCodecContext, ContextDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;
using Packet = std::unique_ptr<AVPacket, PacketDeleter>;
using Parser = std::unique_ptr<AVCodecParserContext, ParserDeleter>;

// The 7-byte ADTS header of one AAC-LC frame of `payload` bytes (no checksum).
void appendAdts(std::vector<std::uint8_t>& out, int rateIdx, int channels, std::size_t payload) {
    // The length field counts the header too and has 13 bits, spread over three bytes, so payload
    // may be at most 8184. For a payload of 200, length is 207: the top two bits are 0, the middle
    // byte is 25, and the low three bits are 7, giving 0xFF with the 0x1F below them.
    const std::size_t length = payload + 7;
    out.push_back(0xFF);
    out.push_back(0xF1);  // MPEG-4, layer 0, no checksum
    // For 16000 Hz mono this is 64 | 32 | 0 = 0x60; the channel count is split, its high bit here
    // and its low two bits in the next byte.
    out.push_back(std::uint8_t((1 << 6) | (rateIdx << 2) | ((channels >> 2) & 1)));  // AAC LC
    out.push_back(std::uint8_t(((channels & 3) << 6) | ((length >> 11) & 3)));
    out.push_back(std::uint8_t((length >> 3) & 0xFF));
    out.push_back(std::uint8_t(((length & 7) << 5) | 0x1F));
    out.push_back(0xFC);  // buffer fullness 0x7FF, one raw block
}

// Takes every packet the encoder has ready, each behind its ADTS header.
bool drain(AVCodecContext& context, AVPacket& packet, int rateIdx, std::vector<std::uint8_t>& out) {
    while (true) {
        const int result = avcodec_receive_packet(&context, &packet);
        // Neither result is an error: EAGAIN means the encoder wants another frame first, EOF that
        // it has been flushed and is empty.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
        if (result < 0) return false;
        appendAdts(out, rateIdx, 1, std::size_t(packet.size));
        out.insert(out.end(), packet.data, packet.data + packet.size);
        av_packet_unref(&packet);
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encode(std::span<const float> samples, int sampleRate) {
    quietLibrary();
    const int rateIdx = rateIndex(sampleRate);
    if (samples.empty() || rateIdx < 0) return std::nullopt;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return std::nullopt;
    Context context(avcodec_alloc_context3(codec));
    Frame frame(av_frame_alloc());
    Packet packet(av_packet_alloc());
    if (!context || !frame || !packet) return std::nullopt;
    context->sample_fmt = AV_SAMPLE_FMT_FLTP;
    context->sample_rate = sampleRate;
    av_channel_layout_default(&context->ch_layout, 1);
    context->bit_rate = kBitRate;
    context->profile = FF_PROFILE_AAC_LOW;
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return std::nullopt;
    // Read only after the open, which is when the encoder sets its frame size.
    const int frameSize = context->frame_size > 0 ? context->frame_size : 1024;
    frame->nb_samples = frameSize;
    frame->format = context->sample_fmt;
    frame->sample_rate = sampleRate;
    // The buffer is sized from the sample count, format and channel layout, so all three must be
    // set before it is allocated.
    if (av_channel_layout_copy(&frame->ch_layout, &context->ch_layout) < 0 || av_frame_get_buffer(frame.get(), 0) < 0)
        return std::nullopt;

    std::vector<std::uint8_t> out;
    std::int64_t pts = 0;
    // With 2500 samples and frames of 1024, three frames go out with pts 0, 1024 and 2048; the
    // last holds 452 samples and 572 zeros.
    for (std::size_t at = 0; at < samples.size(); at += std::size_t(frameSize)) {
        // The encoder may still hold a reference to the frame sent before; this gives the frame a
        // buffer of its own in that case, so that refilling it leaves the earlier audio intact.
        if (av_frame_make_writable(frame.get()) < 0) return std::nullopt;
        auto* into = reinterpret_cast<float*>(frame->data[0]);
        const std::size_t count = std::min(samples.size() - at, std::size_t(frameSize));
        for (std::size_t i = 0; i < count; ++i) into[i] = std::clamp(samples[at + i], -1.0f, 1.0f);
        std::fill(into + count, into + frameSize, 0.0f);  // the last frame ends in silence
        frame->pts = pts;
        pts += frameSize;
        if (avcodec_send_frame(context.get(), frame.get()) < 0 || !drain(*context, *packet, rateIdx, out))
            return std::nullopt;
    }
    // A null frame ends the stream: the encoder then releases the packets it was holding back,
    // without which the end of the clip would be lost.
    if (avcodec_send_frame(context.get(), nullptr) < 0 || !drain(*context, *packet, rateIdx, out)) return std::nullopt;
    if (out.empty()) return std::nullopt;
    return out;
}

std::optional<Decoded> decode(std::span<const std::uint8_t> clip) {
    quietLibrary();
    if (clip.empty() || clip.size() > kMaxClipBytes) return std::nullopt;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
    if (!codec) return std::nullopt;
    Context context(avcodec_alloc_context3(codec));
    Parser parser(av_parser_init(AV_CODEC_ID_AAC));
    Frame frame(av_frame_alloc());
    Packet packet(av_packet_alloc());
    if (!context || !parser || !frame || !packet || avcodec_open2(context.get(), codec, nullptr) < 0)
        return std::nullopt;

    // The parser may read a little past what it is given: a padded copy.
    std::vector<std::uint8_t> input(clip.begin(), clip.end());
    input.resize(clip.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);

    Decoded decoded;
    std::size_t limit = 0;
    bool full = false;
    // Empties the decoder after each packet. Any negative result ends the round, whether more
    // input is needed or a frame failed, and the samples gathered so far are kept.
    const auto receive = [&] {
        while (!full) {
            const int result = avcodec_receive_frame(context.get(), frame.get());
            if (result < 0) return;
            // The first frame fixes the clip's rate and, from it, the cap on samples; at 16000 Hz
            // each allowed second adds 16000.
            if (decoded.sampleRate == 0) {
                decoded.sampleRate = frame->sample_rate;
                limit = std::size_t(kMaxDecodedSeconds * std::max(frame->sample_rate, 1));
            }
            const int samples = frame->nb_samples;
            const bool planarFloat = frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT;
            if (planarFloat && frame->data[0] != nullptr) {
                const auto* from = reinterpret_cast<const float*>(frame->data[0]);
                // Only the first channel is kept. Planar data has it alone in data[0]; interleaved
                // data needs a step over the others, so stereo reads from[0], from[2], from[4].
                const int step = frame->format == AV_SAMPLE_FMT_FLT ? std::max(frame->ch_layout.nb_channels, 1) : 1;
                for (int i = 0; i < samples && decoded.samples.size() < limit; ++i) {
                    const float value = std::clamp(from[i * step], -1.0f, 1.0f);
                    // Scaling by 32767 keeps +1.0 within 16 bits: 1.0 becomes 32767, -1.0 becomes
                    // -32767 and 0.5 becomes 16384.
                    decoded.samples.push_back(std::int16_t(std::lround(value * 32767.0f)));
                }
            }
            av_frame_unref(frame.get());
            full = decoded.samples.size() >= limit;
        }
    };
    const std::uint8_t* data = input.data();
    // The padding is left out of the count, so the zeros are never parsed as part of the clip.
    int left = int(clip.size());
    while (left > 0 && !full) {
        const int used = av_parser_parse2(parser.get(), context.get(), &packet->data, &packet->size, data, left,
                                          AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) break;
        data += used;
        left -= used;
        // The parser may need several calls before it has a whole frame, leaving size 0 until
        // then. A packet the decoder refuses is skipped and parsing goes on.
        if (packet->size > 0 && avcodec_send_packet(context.get(), packet.get()) >= 0) receive();
        // No input consumed and no packet made means no progress, and the loop would otherwise
        // never end.
        if (used == 0 && packet->size == 0) break;
    }
    // What the parser still holds, then what the decoder still holds.
    if (!full) {
        av_parser_parse2(parser.get(), context.get(), &packet->data, &packet->size, nullptr, 0, AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        if (packet->size > 0 && avcodec_send_packet(context.get(), packet.get()) >= 0) receive();
        // The null packet puts the decoder into draining, so it has to come after the parser's
        // last packet.
        if (avcodec_send_packet(context.get(), nullptr) >= 0) receive();
    }
    if (decoded.samples.empty()) return std::nullopt;
    return decoded;
}

}  // namespace aac

// ---- recording

struct VoiceRecorder::Buffer {
    // Guards the samples and the limit, which the audio thread and the recorder's owner both use.
    std::mutex mutex;
    std::condition_variable filled;  // told when the samples reach the limit
    std::vector<float> samples;
    std::size_t limit = 0;
};

// The capture device's callback, on the audio thread: appends what fits.
void VoiceRecorder::capture(void* userdata, std::uint8_t* stream, int length) {
    auto& buffer = *static_cast<VoiceRecorder::Buffer*>(userdata);
    const auto* samples = reinterpret_cast<const float*>(stream);
    const std::size_t count = std::size_t(length) / sizeof(float);
    std::lock_guard lock(buffer.mutex);
    // The min keeps the unsigned subtraction from wrapping. With a limit of 16000 and 15900 held,
    // room is 100, so 412 of 512 arriving samples are dropped.
    const std::size_t room = buffer.limit - std::min(buffer.limit, buffer.samples.size());
    buffer.samples.insert(buffer.samples.end(), samples, samples + std::min(count, room));
    // Testing room as well makes only the call that fills the buffer notify, not each later one
    // while the device stays open.
    if (room > 0 && buffer.samples.size() >= buffer.limit) buffer.filled.notify_all();
}

bool VoiceRecorder::captureAvailable() {
    if (!SoundPlayer::soundOutputPresent()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    const bool any = SDL_GetNumAudioDevices(1) > 0;
    // SDL counts these initialisations, so this undoes just the one above and leaves audio opened
    // elsewhere running.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return any;
}

VoiceRecorder::VoiceRecorder() : buffer_(std::make_shared<Buffer>()) {}

// The callback holds a bare pointer to the buffer, so the device has to be closed before buffer_
// is released.
VoiceRecorder::~VoiceRecorder() { stop(); }

bool VoiceRecorder::start(double maxSeconds) {
    // A recording still running is ended and its samples discarded.
    stop();
    if (!SoundPlayer::soundOutputPresent() || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        consoleWarning("VoiceRecorder: no sound system to record from");
        return false;
    }
    {
        std::lock_guard lock(buffer_->mutex);
        buffer_->samples.clear();
        buffer_->limit = std::size_t(std::max(maxSeconds, 0.0) * kSampleRate);
        // Reserving the full limit now spares the audio thread from allocating while it appends.
        buffer_->samples.reserve(buffer_->limit);
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = capture;
    wanted.userdata = buffer_.get();
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);  // SDL converts to what is wanted
    if (device_ == 0) {
        consoleWarning(std::string("VoiceRecorder: no capture device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callback runs only from here on.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Stays true once the buffer is full, until stop() is called.
bool VoiceRecorder::isRecording() const { return device_ != 0; }

bool VoiceRecorder::isFull() const {
    std::lock_guard lock(buffer_->mutex);
    return device_ != 0 && buffer_->samples.size() >= buffer_->limit;
}

std::vector<float> VoiceRecorder::stop() {
    if (device_ == 0) return {};
    // The mutex must not be held here: closing waits for a callback that may itself be waiting for
    // that mutex.
    SDL_CloseAudioDevice(device_);  // waits for the callback: the buffer is ours again
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::lock_guard lock(buffer_->mutex);
    return std::exchange(buffer_->samples, {});
}

// The part of this class's interface that only the tests use.

bool VoiceRecorder::waitFull(std::chrono::milliseconds atMost) const {
    if (device_ == 0) return false;
    std::unique_lock lock(buffer_->mutex);
    // Checking the size rather than the notification alone covers a buffer that filled before the
    // wait began. Gives false when the time runs out first.
    return buffer_->filled.wait_for(lock, atMost, [this] { return buffer_->samples.size() >= buffer_->limit; });
}

// The rest of this class's interface, which the game does not use.

double VoiceRecorder::recordedSeconds() const {
    // Gives 0 after stop(), which takes the samples out of the buffer.
    std::lock_guard lock(buffer_->mutex);
    return double(buffer_->samples.size()) / kSampleRate;
}

}  // namespace tavix::platform
