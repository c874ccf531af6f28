// Synthesised sounds: a calm music loop and six short effects, written as 16-bit PCM WAV.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Canvas.h"
#include "Catalog.h"

namespace ag {

namespace {

constexpr int kRate = 22050;

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Mixes notes into a buffer; with `wrap` a note's tail continues at the buffer's start, so the
// buffer loops without a seam.
struct Mixer {
    std::vector<double> buf;
    bool wrap;
    Mixer(double seconds, bool wrapAround) : buf(static_cast<size_t>(seconds * kRate), 0.0), wrap(wrapAround) {}

    void add(size_t i, double v) {
        if (i >= buf.size()) {
            if (!wrap) return;
            i %= buf.size();
        }
        buf[i] += v;
    }

    // A bell or pluck: partials with their own decays, a short attack so nothing clicks.
    void pluck(double start, double hz, double gain, double decay, double brightness = 0.3) {
        size_t s0 = static_cast<size_t>(start * kRate);
        size_t n = static_cast<size_t>((decay * 6 + 0.05) * kRate);
        const double attack = 0.004 * kRate;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            double env = std::min(1.0, i / attack) * std::exp(-t / decay);
            double v = std::sin(2 * M_PI * hz * t) +
                       brightness * std::sin(2 * M_PI * hz * 2.0 * t) * std::exp(-t / (decay * 0.4)) +
                       brightness * 0.5 * std::sin(2 * M_PI * hz * 3.01 * t) * std::exp(-t / (decay * 0.25));
            add(s0 + i, gain * env * v);
        }
    }

    // A soft sustained tone with slow attack and release.
    void pad(double start, double length, double hz, double gain, double attack, double release) {
        size_t s0 = static_cast<size_t>(start * kRate);
        size_t n = static_cast<size_t>((length + release) * kRate);
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / kRate;
            double env = t < attack ? 0.5 - 0.5 * std::cos(M_PI * t / attack) : 1.0;
            if (t > length) env *= 0.5 + 0.5 * std::cos(M_PI * std::min(1.0, (t - length) / release));
            double v = std::sin(2 * M_PI * hz * t) + 0.6 * std::sin(2 * M_PI * hz * 1.003 * t + 1.0) +
                       0.15 * std::sin(2 * M_PI * hz * 2.0 * t);
            add(s0 + i, gain * env * v);
        }
    }

    // A short pitch sweep (taps and pops).
    void sweep(double start, double hz0, double hz1, double length, double gain) {
        size_t s0 = static_cast<size_t>(start * kRate);
        size_t n = static_cast<size_t>(length * kRate);
        double phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / n;
            double hz = hz0 * std::pow(hz1 / hz0, t);
            phase += 2 * M_PI * hz / kRate;
            double env = std::min(1.0, i / (0.003 * kRate)) * std::pow(1 - t, 2.2);
            add(s0 + i, gain * env * std::sin(phase));
        }
    }

    std::vector<int16_t> finish(double peak) const {
        double m = 1e-9;
        for (double v : buf) m = std::max(m, std::fabs(v));
        std::vector<int16_t> out(buf.size());
        for (size_t i = 0; i < buf.size(); ++i) {
            double v = std::tanh(buf[i] / m * 1.2) / std::tanh(1.2) * peak;
            out[i] = static_cast<int16_t>(std::lround(v * 32767));
        }
        // Effects end on silence.
        if (!wrap) {
            size_t fade = std::min<size_t>(out.size(), kRate / 100);
            for (size_t i = 0; i < fade; ++i) {
                size_t j = out.size() - 1 - i;
                out[j] = static_cast<int16_t>(out[j] * static_cast<double>(i) / fade);
            }
        }
        return out;
    }
};

std::vector<int16_t> music() {
    // 80 beats a minute, eight bars of 3 s: Cmaj7, Am7, Fmaj7, G6, two bars each.
    const double bar = 3.0, eighth = bar / 8;
    Mixer m(8 * bar, true);
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const int roots[4] = {36, 33, 29, 31};
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 0};
    for (int c = 0; c < 4; ++c) {
        double t0 = c * 2 * bar;
        for (int v = 0; v < 4; ++v) m.pad(t0, 2 * bar, midiHz(chords[c][v]), 0.05, 1.2, 1.6);
        for (int b = 0; b < 2; ++b) m.pluck(t0 + b * bar, midiHz(roots[c]), 0.22, 1.2, 0.1);
        for (int e = 0; e < 16; ++e) {
            // A gentle arpeggio an octave up, resting on every fourth eighth.
            if (e % 8 == 7) continue;
            int note = chords[c][arp[e % 8]] + 12;
            double gain = (e % 4 == 0) ? 0.10 : 0.07;
            m.pluck(t0 + e * eighth, midiHz(note), gain, 0.45, 0.25);
        }
    }
    // A short melody over the last two bars of each half.
    const int tune[2][5] = {{76, 74, 72, 74, 79}, {76, 72, 74, 71, 72}};
    for (int h = 0; h < 2; ++h)
        for (int i = 0; i < 5; ++i)
            m.pluck(h * 12 + 6 + i * 0.75 + (i == 4 ? 0.375 : 0), midiHz(tune[h][i]), 0.09, 0.9, 0.4);
    return m.finish(0.5);
}

}  // namespace

std::vector<Sound> makeSounds() {
    std::vector<Sound> out;
    out.push_back({"sound/wav/sound_1.wav", music(), kRate});
    {
        Mixer m(0.8, false);  // a purchase: two bright coin chimes
        m.pluck(0.0, midiHz(88), 0.5, 0.16, 0.6);
        m.pluck(0.08, midiHz(93), 0.6, 0.22, 0.6);
        m.pluck(0.08, midiHz(100), 0.15, 0.12, 0.2);
        out.push_back({"sound/wav/sound_2.wav", m.finish(0.7), kRate});
    }
    {
        Mixer m(0.1, false);  // a button: a soft pop
        m.sweep(0, 880, 480, 0.09, 0.8);
        out.push_back({"sound/wav/sound_3.wav", m.finish(0.55), kRate});
    }
    {
        Mixer m(0.3, false);  // a line passed: a wooden tick
        m.pluck(0, midiHz(76), 0.8, 0.05, 0.5);
        m.pluck(0, midiHz(88), 0.2, 0.03, 0.2);
        out.push_back({"sound/wav/sound_4.wav", m.finish(0.55), kRate});
    }
    {
        Mixer m(0.6, false);  // gold paid for a hint: two falling coins
        m.pluck(0, midiHz(93), 0.5, 0.1, 0.5);
        m.pluck(0.11, midiHz(88), 0.5, 0.14, 0.5);
        out.push_back({"sound/wav/sound_5.wav", m.finish(0.6), kRate});
    }
    {
        Mixer m(1.0, false);  // a board cleared: a rising arpeggio
        const int notes[] = {72, 76, 79, 84};
        for (int i = 0; i < 4; ++i) m.pluck(i * 0.09, midiHz(notes[i]), 0.45, 0.25 + i * 0.05, 0.4);
        out.push_back({"sound/wav/sound_6.wav", m.finish(0.65), kRate});
    }
    {
        Mixer m(1.6, false);  // the result: a small warm fanfare
        const int notes[] = {67, 72, 76, 79};
        for (int i = 0; i < 4; ++i) m.pluck(i * 0.12, midiHz(notes[i]), 0.35, 0.35, 0.45);
        for (int n : {72, 76, 79, 84}) m.pad(0.5, 0.5, midiHz(n), 0.08, 0.05, 0.5);
        m.pluck(0.5, midiHz(84), 0.3, 0.5, 0.5);
        out.push_back({"sound/wav/sound_7.wav", m.finish(0.65), kRate});
    }
    return out;
}

bool writeWav(const Sound& s, const std::string& path) {
    ensureParentDir(path);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    uint32_t bytes = static_cast<uint32_t>(s.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(s.rate));
    u32(static_cast<uint32_t>(s.rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (int16_t v : s.samples) u16(static_cast<uint16_t>(v));
    return std::fclose(f) == 0;
}

}  // namespace ag
