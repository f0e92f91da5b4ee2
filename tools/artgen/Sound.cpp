// The game's sounds, synthesized and encoded as MP3 with libmp3lame into bundle/sounds/: the
// theme of the menus ("nhacnen.mp3"), four battle loops ("ingame0.mp3" to "ingame3.mp3") and
// the effects of a shot ("sound_fire.mp3"), an explosion ("sound_explosion.mp3") and the wind
// ("sound_wind.mp3"). The music is a little sequencer: chords, a bass, an arpeggio, a melody and
// (in battle) drums, each note an instrument shaped by its envelope. Everything is computed from
// the same numbers on every run, so the bytes are the same too.

#include "Jobs.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

namespace artgen {

namespace {

constexpr int kRate = 22050;
constexpr double kPiDouble = 3.14159265358979;

double midiToFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A deterministic noise source.
class Noise {
public:
    explicit Noise(unsigned seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24) * 2 - 1;
    }

private:
    unsigned state_;
};

enum class Instrument { Pluck, Pad, Bass, Lead, Bell };

class Track {
public:
    explicit Track(double seconds) : samples_(std::size_t(seconds * kRate), 0.0) {}

    void note(Instrument instrument, double start, double length, int midi, double loudness) {
        const double f = midiToFrequency(midi);
        const std::size_t first = std::size_t(start * kRate);
        const double tail = instrument == Instrument::Pad ? 0.6 : 0.25;
        const std::size_t count = std::size_t((length + tail) * kRate);
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const double t = double(i) / kRate;
            samples_[first + i] += loudness * voice(instrument, f, t, length);
        }
    }

    // Adds `seconds` of a sound that `sample` gives at each time from its start.
    template <class Sample>
    void burst(double start, double seconds, Sample sample) {
        const std::size_t first = std::size_t(start * kRate);
        for (std::size_t i = 0; i < std::size_t(seconds * kRate) && first + i < samples_.size(); ++i) samples_[first + i] += sample(double(i) / kRate);
    }

    void kick(double start, double loudness) {
        double phase = 0;
        burst(start, 0.25, [&](double t) {
            phase += 2 * kPiDouble * (45 + 110 * std::exp(-t * 30)) / kRate;
            return loudness * std::sin(phase) * std::exp(-t * 14);
        });
    }

    void snare(double start, double loudness, Noise& noise) {
        double low = 0;
        burst(start, 0.2, [&](double t) {
            const double n = noise.next();
            low += (n - low) * 0.5;
            return loudness * ((n - low) * 0.8 + 0.4 * std::sin(2 * kPiDouble * 190 * t)) * std::exp(-t * 22);
        });
    }

    void hat(double start, double loudness, Noise& noise) {
        double previous = 0;
        burst(start, 0.06, [&](double t) {
            const double n = noise.next();
            const double v = loudness * (n - previous) * 0.5 * std::exp(-t * 70);
            previous = n;
            return v;
        });
    }

    // A soft echo, then a gentle limit so that the loudest moment sits just under full scale.
    std::vector<short> finish(double echo) {
        const std::size_t delay = std::size_t(0.27 * kRate);
        for (std::size_t i = delay; i < samples_.size(); ++i) samples_[i] += samples_[i - delay] * echo;
        double peak = 1e-9;
        for (const double s : samples_) peak = std::max(peak, std::fabs(s));
        std::vector<short> out(samples_.size());
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            // Fade the first and last few milliseconds so a loop has no click.
            const double edge = std::min({1.0, double(i) / 200.0, double(samples_.size() - i) / 200.0});
            out[i] = short(std::lround(std::tanh(samples_[i] / peak * 1.1) * 0.85 * 32767 * edge));
        }
        return out;
    }

private:
    static double voice(Instrument instrument, double f, double t, double length) {
        const double release = t > length ? std::exp(-(t - length) * 14) : 1.0;
        switch (instrument) {
            case Instrument::Pluck:
                return (std::sin(2 * kPiDouble * f * t) + 0.35 * std::sin(4 * kPiDouble * f * t) + 0.12 * std::sin(6 * kPiDouble * f * t)) * std::exp(-t * 5) *
                       std::min(1.0, t * 400) * release;
            case Instrument::Bell:
                return (std::sin(2 * kPiDouble * f * t) + 0.4 * std::sin(2 * kPiDouble * f * 2.01 * t) + 0.2 * std::sin(2 * kPiDouble * f * 3.99 * t)) *
                       std::exp(-t * 3) * std::min(1.0, t * 500) * release;
            case Instrument::Pad: {
                double v = 0;
                for (int h = 1; h <= 5; ++h) v += std::sin(2 * kPiDouble * f * h * t * (1 + 0.0015 * (h % 2 ? 1 : -1))) / h;
                return v * std::min(1.0, t * 4) * (t > length ? std::exp(-(t - length) * 5) : 1.0) * 0.5;
            }
            case Instrument::Bass: {
                const double phase = std::fmod(f * t, 1.0);
                const double triangle = phase < 0.5 ? phase * 4 - 1 : 3 - phase * 4;
                return (triangle + 0.5 * std::sin(2 * kPiDouble * f * t)) * std::exp(-t * 2.5) * std::min(1.0, t * 300) * release;
            }
            case Instrument::Lead: {
                const double vibrato = 1 + 0.004 * std::sin(2 * kPiDouble * 5.5 * t) * std::min(1.0, t * 3);
                double v = 0;
                for (int h = 1; h <= 7; h += 2) v += std::sin(2 * kPiDouble * f * vibrato * h * t) / (h * h * 0.6 + 0.4);
                return v * std::min(1.0, t * 60) * (0.8 + 0.2 * std::exp(-t * 4)) * release * 0.6;
            }
        }
        return 0;
    }

    std::vector<double> samples_;
};

Bytes encodeMp3(const std::vector<short>& pcm, int bitrate) {
    static std::mutex lock;  // the encoder's tables are shared; one encoding at a time
    std::lock_guard guard(lock);
    lame_global_flags* lame = lame_init();
    if (!lame) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(lame, kRate);
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, bitrate);
    lame_set_quality(lame, 2);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("lame_init_params failed");
    }
    Bytes out(pcm.size() * 5 / 4 + 7200 + 14400);
    int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), int(pcm.size()), out.data(), int(out.size()));
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("lame_encode_buffer failed");
    }
    const int tail = lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
    lame_close(lame);
    if (tail < 0) throw std::runtime_error("lame_encode_flush failed");
    out.resize(std::size_t(written + tail));
    return out;
}

// ---- the music

struct Song {
    int bpm;
    int root;                               // the key's root note (MIDI)
    std::vector<std::vector<int>> chords;   // per bar: chord tones as semitones above the root
    std::vector<int> melody;                // per eighth note: an index into the bar's chord (+ octaves), -1 rest
    bool drums;
    int bars;
    double echo;
};

Bytes music(const Song& song) {
    const double beat = 60.0 / song.bpm, bar = beat * 4;
    Track track(bar * song.bars + 0.05);
    Noise noise(unsigned(song.root * 131 + song.bpm));
    for (int b = 0; b < song.bars; ++b) {
        const auto& chord = song.chords[std::size_t(b) % song.chords.size()];
        const double t0 = b * bar;
        for (const int tone : chord) track.note(Instrument::Pad, t0, bar * 0.95, song.root + tone, 0.10);
        // Bass: the chord's root, on the beats (eighths in battle).
        const int steps = song.drums ? 8 : 4;
        for (int i = 0; i < steps; ++i) {
            const int note = song.root - 12 + chord[0] + ((song.drums && i % 4 == 3) ? 7 : 0);
            track.note(Instrument::Bass, t0 + i * bar / steps, bar / steps * 0.9, note, 0.34);
        }
        // Arpeggio in sixteenths (menu) or eighths (battle).
        const int arpeggioSteps = song.drums ? 8 : 16;
        for (int i = 0; i < arpeggioSteps; ++i) {
            const int tone = chord[std::size_t(i) % chord.size()] + (i / int(chord.size())) % 2 * 12;
            track.note(song.drums ? Instrument::Pluck : Instrument::Bell, t0 + i * bar / arpeggioSteps, bar / arpeggioSteps, song.root + 12 + tone,
                       song.drums ? 0.12 : 0.1);
        }
        // Melody: eighth notes, held through rests that follow them.
        for (int i = 0; i < 8; ++i) {
            const int index = song.melody[(std::size_t(b) * 8 + std::size_t(i)) % song.melody.size()];
            if (index < 0) continue;
            int hold = 1;
            while (i + hold < 8 && song.melody[(std::size_t(b) * 8 + std::size_t(i + hold)) % song.melody.size()] == -2) ++hold;
            const int tone = chord[std::size_t(index) % chord.size()] + 12 * (index / int(chord.size()));
            track.note(Instrument::Lead, t0 + i * beat / 2, beat / 2 * hold * 0.92, song.root + 12 + tone, 0.26);
        }
        if (song.drums) {
            for (int i = 0; i < 8; ++i) {
                const double t = t0 + i * beat / 2;
                if (i % 4 == 0 || i == 5) track.kick(t, 0.6);
                if (i % 4 == 2) track.snare(t, 0.32, noise);
                track.hat(t, i % 2 ? 0.12 : 0.18, noise);
            }
        }
    }
    return encodeMp3(track.finish(song.echo), 64);
}

// ---- the effects

// An effect of `seconds` whose sample at each time `sample` gives.
template <class Sample>
Bytes effect(double seconds, Sample sample) {
    Track track(seconds);
    track.burst(0, seconds, sample);
    return encodeMp3(track.finish(0), 96);
}

Bytes fireSound() {  // a short rising whoosh with a spark at its start
    Noise noise(11);
    double low = 0, band = 0, phase = 0;
    return effect(0.55, [&](double t) {
        const double n = noise.next();
        const double cut = 0.05 + 0.35 * std::min(1.0, t * 4);
        low += (n - low) * cut;
        band += (low - band) * 0.3;
        phase += 2 * kPiDouble * (300 + 900 * t) / kRate;
        const double env = std::min(1.0, t * 40) * std::exp(-t * 6);
        return env * ((low - band) * 1.4 + 0.25 * std::sin(phase) * std::exp(-t * 10));
    });
}

Bytes explosionSound() {  // a deep boom and a crackling burst that dies away
    Noise noise(23);
    double low = 0, phase = 0;
    return effect(1.3, [&](double t) {
        low += (noise.next() - low) * (0.08 + 0.3 * std::exp(-t * 8));
        phase += 2 * kPiDouble * (38 + 90 * std::exp(-t * 9)) / kRate;
        const double crackle = (noise.next() > 0.985 ? 1.0 : 0.0) * std::exp(-t * 5);
        return std::min(1.0, t * 300) * (1.2 * std::sin(phase) * std::exp(-t * 3.5) + 1.1 * low * std::exp(-t * 3) + 0.5 * crackle);
    });
}

Bytes windSound() {  // a gust: filtered noise swelling and falling, its pitch wandering
    Noise noise(37);
    double a = 0, b = 0;
    return effect(1.8, [&](double t) {
        const double cut = 0.03 + 0.05 * (0.5 + 0.5 * std::sin(t * 5.1));
        a += (noise.next() - a) * cut;
        b += (a - b) * cut;
        const double swell = std::sin(kPiDouble * std::min(1.0, t / 1.8));
        return (a - b * 0.6) * swell * swell * 3;
    });
}

}  // namespace

void addSoundJobs(const std::filesystem::path&, std::vector<Job>& jobs) {
    // Chord tones above the key's root; melodies as chord-tone indices (-1 rest, -2 hold).
    const Song theme{96, 60, {{0, 4, 7}, {7, 11, 14}, {9, 12, 16}, {5, 9, 12}, {0, 4, 7}, {7, 11, 14}, {2, 5, 9}, {7, 11, 14}},
                     {2, -2, 1, 0, 1, -2, 2, 3, 4, -2, 3, 2, 1, -2, -1, -1, 2, -2, 3, 2, 1, 0, 1, -2, 0, -2, -1, 1, 2, -2, -1, -1},
                     false, 10, 0.25};
    const std::vector<Song> battles = {
        {140, 57, {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
         {0, 1, 2, -2, 1, 2, 3, -2, 2, -2, 1, 0, 1, -2, -1, 0, 3, -2, 2, 1, 2, -2, 4, -2, 1, 2, 1, 0, -1, 0, 1, -2}, true, 16, 0.12},
        {128, 62, {{0, 3, 7}, {-4, 0, 3}, {-2, 2, 5}, {-5, -1, 2}},
         {2, -2, 0, 1, 2, -2, 3, 2, 1, -2, 0, -2, -1, 1, 2, -2, 3, 2, 1, 0, 1, -2, 2, -2, 0, -2, 1, 2, 3, -2, -1, -1}, true, 16, 0.14},
        {150, 64, {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}},
         {0, -2, 2, 3, 4, -2, 3, 2, 1, -2, 2, -2, 0, -2, -1, -1, 3, 2, 1, 2, 3, -2, 4, -2, 2, 1, 0, -2, 1, -2, -1, 0}, true, 16, 0.1},
        {120, 55, {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {2, 6, 9}},
         {2, -2, 1, -2, 0, 1, 2, -2, 3, -2, 2, 1, 0, -2, -1, -1, 1, 2, 3, -2, 4, 3, 2, -2, 1, -2, 0, -2, 2, -2, -1, -1}, true, 16, 0.16},
    };
    jobs.push_back({"nhacnen.mp3", [theme] { return Files{{"bundle/sounds/nhacnen.mp3", music(theme)}}; }});
    for (std::size_t i = 0; i < battles.size(); ++i) {
        const std::string name = "ingame" + std::to_string(i) + ".mp3";
        const Song song = battles[i];
        jobs.push_back({name, [name, song] { return Files{{"bundle/sounds/" + name, music(song)}}; }});
    }
    jobs.push_back({"sound_fire.mp3", [] { return Files{{"bundle/sounds/sound_fire.mp3", fireSound()}}; }});
    jobs.push_back({"sound_explosion.mp3", [] { return Files{{"bundle/sounds/sound_explosion.mp3", explosionSound()}}; }});
    jobs.push_back({"sound_wind.mp3", [] { return Files{{"bundle/sounds/sound_wind.mp3", windSound()}}; }});
}

}  // namespace artgen
