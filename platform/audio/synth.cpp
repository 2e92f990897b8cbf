/*
 * The signal maths under the instruments and the song mixer. Filter, echo and reverb carry state
 * from one sample to the next, so a stream must go through its own object in order, one call per
 * sample, silence included if the tail is to ring out. The remaining helpers work on whole
 * buffers: mixing, scaling, fading and lowering the sample rate of a loop.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace audio::synth {

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

float MidiToHz(float note) {
    return 440.f * std::exp2((note - 69.f) / 12.f);
}

float Decay(float t, float tau) {
    // About 0.37 is left after `tau` seconds. The floor on tau keeps a zero from dividing.
    return t < 0 ? 0.f : std::exp(-t / std::max(tau, 1e-5f));
}

void Filter::Set(float cutoffHz, float resonance) {
    // The tangent below shoots up towards half the sample rate, so the cutoff stops short of it.
    // Capping resonance at 0.98 keeps the damping k_ at 0.04 or more.
    float fc = std::clamp(cutoffHz, 10.f, kRate * 0.45f);
    g_ = std::tan(kPi * fc / kRate);
    k_ = 2.f - 2.f * std::clamp(resonance, 0.f, 0.98f);
    a1_ = 1.f / (1.f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

Delay::Delay(float seconds, float feedback, float mix)
    : line_(std::max<size_t>(1, Samples(seconds))), feedback_(feedback), mix_(mix) {}

float Delay::Process(float x) {
    // Read before write: a sample comes back line_.size() calls later, then again scaled by the
    // feedback each round (1, 0.35, 0.12 for 0.35). The result includes the dry input at full
    // level, which callers wanting only the echo must subtract.
    float y = line_[pos_];
    line_[pos_] = x + y * feedback_;
    if (++pos_ == line_.size()) pos_ = 0;
    return x + y * mix_;
}

// Feedback runs from 0.7 to 0.98, below 1 so that the tail dies away; size 0.6 gives 0.868. The
// unequal lengths keep the combs' echoes from piling up on the same samples.
Reverb::Reverb(float size, float damping)
    : feedback_(0.7f + 0.28f * std::clamp(size, 0.f, 1.f)), damping_(damping) {
    const size_t combLengths[4] = {1116, 1188, 1277, 1356};
    const size_t passLengths[2] = {556, 441};
    for (int i = 0; i < 4; ++i) combs_[i].buf.assign(combLengths[i], 0.f);
    for (int i = 0; i < 2; ++i) allpasses_[i].buf.assign(passLengths[i], 0.f);
}

float Reverb::Process(float x) {
    float sum = 0;
    for (Comb& c : combs_) {
        float out = c.buf[c.pos];
        // A low-pass inside the loop: each round loses more treble, so the tail darkens as it
        // fades.
        c.store = out * (1 - damping_) + c.store * damping_;
        c.buf[c.pos] = x + c.store * feedback_;
        if (++c.pos == c.buf.size()) c.pos = 0;
        sum += out;
    }
    sum *= 0.25f;
    // In series, unlike the combs: each takes the previous one's output. No dry signal is added,
    // so the first sound comes out 1116 samples after the input, the shortest comb.
    for (AllPass& a : allpasses_) {
        float b = a.buf[a.pos];
        float out = b - sum;
        a.buf[a.pos] = sum + b * 0.5f;
        if (++a.pos == a.buf.size()) a.pos = 0;
        sum = out;
    }
    return sum;
}

void MixInto(std::vector<float>& dst, size_t at, const std::vector<float>& src, float gain,
             bool wrap) {
    const size_t n = dst.size();
    if (n == 0) return;
    if (!wrap) {
        if (at >= n) return;
        size_t count = std::min(src.size(), n - at);
        for (size_t i = 0; i < count; ++i) dst[at + i] += src[i] * gain;
        return;
    }
    // Wrapping: in runs up to the end, then again from the start.
    size_t pos = at % n, done = 0;
    while (done < src.size()) {
        // With 10 samples in dst, 5 to add at 8 go in as 2 at the end and 3 at the start. A source
        // longer than dst goes round again.
        size_t count = std::min(src.size() - done, n - pos);
        float* d = dst.data() + pos;
        const float* s = src.data() + done;
        for (size_t i = 0; i < count; ++i) d[i] += s[i] * gain;
        done += count;
        pos = 0;
    }
}

void Normalize(std::vector<float>& buf, float peak) {
    float m = 0;
    for (float s : buf) m = std::max(m, std::fabs(s));
    // Near silence stays as it is, as the scale would be huge or infinite.
    if (m <= 1e-9f) return;
    float k = peak / m;
    for (float& s : buf) s *= k;
}

void FadeEdges(std::vector<float>& buf, float inSeconds, float outSeconds) {
    size_t n = buf.size();
    // In a buffer shorter than both fades together they overlap and multiply. A zero length skips
    // its loop, so nothing divides by zero.
    size_t fin = std::min(n, Samples(inSeconds)), fout = std::min(n, Samples(outSeconds));
    for (size_t i = 0; i < fin; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(fin);
    for (size_t i = 0; i < fout; ++i)
        buf[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fout);
}

std::vector<float> ResampleLoop(std::vector<float> in, int rate) {
    if (in.empty() || rate <= 0 || rate >= kSampleRate) return in;
    // Two passes of a low-pass at 45% of the new rate (run once round the loop to settle),
    // then read between samples; all in the one buffer, as a minute of music is megabytes.
    Filter a(Filter::Mode::LowPass), b(Filter::Mode::LowPass);
    a.Set(0.45f * static_cast<float>(rate), 0.1f);
    b.Set(0.45f * static_cast<float>(rate), 0.1f);
    const size_t n = in.size(), settle = std::min(n, Samples(0.05f));
    // Must run before the next loop overwrites the end of the buffer. Only the filters' state is
    // wanted here, so the results are dropped. RenderSongPcm16 repeats these steps block by block
    // and promises equal samples: change both together.
    for (size_t i = n - settle; i < n; ++i) b.Process(a.Process(in[i]));
    for (size_t i = 0; i < n; ++i) in[i] = b.Process(a.Process(in[i]));
    const double step = static_cast<double>(kSampleRate) / rate;
    const size_t m = static_cast<size_t>(static_cast<double>(n) / step);
    // Output j reads at j * step >= j: written in place, front to back. The loop's last
    // output reads the first sample, kept before it is overwritten.
    const float first = in[0];
    for (size_t j = 0; j < m; ++j) {
        double at = static_cast<double>(j) * step;
        size_t i = static_cast<size_t>(at);
        float f = static_cast<float>(at - static_cast<double>(i));
        float x0 = in[i % n], x1 = i + 1 < n ? in[i + 1] : first;
        in[j] = x0 + (x1 - x0) * f;
    }
    in.resize(m);
    return in;
}

AudioClip MakeClip(std::string name, std::vector<float> samples) {
    AudioClip c;
    c.name = std::move(name);
    c.samples = std::move(samples);
    return c;
}

}  // namespace audio::synth
