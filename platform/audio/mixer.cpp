#include "platform/audio/mixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace audio {

namespace {

struct VoiceDesc {
    uint64_t key = 0;
    const float* samples = nullptr;
    const int16_t* pcm = nullptr;  // when the clip keeps 16-bit samples
    size_t length = 0;
    size_t startSample = 0;  // where a voice new to the device begins
    double step = 1;         // clip samples per output sample
    float gain = 0;
    bool loop = false;
};

struct Snapshot {
    int count = 0;
    std::array<VoiceDesc, Mixer::kMaxVoices> voices;
};

// Lock-free triple buffer: the writer fills its own slot and swaps it with the middle one;
// the reader swaps the middle slot with its own when the fresh bit says it is newer.
class SnapshotExchange {
public:
    Snapshot& back() { return slots_[write_]; }
    void Publish() {
        int old = middle_.exchange(write_ | kFresh, std::memory_order_acq_rel);
        write_ = old & kIndexMask;
    }
    // Device thread: the newest published snapshot, or null when nothing new came.
    const Snapshot* TakeNewest() {
        if (!(middle_.load(std::memory_order_acquire) & kFresh)) return nullptr;
        int old = middle_.exchange(read_, std::memory_order_acq_rel);
        read_ = old & kIndexMask;
        return &slots_[read_];
    }
    void Clear() {
        for (auto& s : slots_) s.count = 0;
        middle_.store(1, std::memory_order_release);
        write_ = 0;
        read_ = 2;
    }

private:
    static constexpr int kFresh = 4, kIndexMask = 3;
    std::array<Snapshot, 3> slots_{};
    std::atomic<int> middle_{1};
    int write_ = 0;  // main thread
    int read_ = 2;   // device thread
};

struct OneShot {
    uint64_t key;
    const AudioClip* clip;
    float volume;
    double remaining;
};

// Device-side state of one sounding voice.
struct DeviceVoice {
    uint64_t key = 0;
    const float* samples = nullptr;
    const int16_t* pcm = nullptr;
    size_t length = 0;
    size_t pos = 0;
    double frac = 0;  // between pos and pos + 1, for clips at another rate
    double step = 1;
    float gain = 0, target = 0;
    bool loop = false;
    bool finished = false;   // ran out; kept until the main thread drops it (never restarts)
    bool releasing = false;  // dropped by the main thread: fading out, then free
    bool used = false;
};

struct State {
    SnapshotExchange exchange;
    std::atomic<bool> deviceOpen{false};
    std::atomic<int> deviceVoices{0};
    std::atomic<uint64_t> nextKey{1};
    // Main thread.
    std::array<OneShot, Mixer::kMaxOneShots> oneShots{};
    int oneShotCount = 0;
    bool muted = false;
    // Device thread.
    std::array<DeviceVoice, Mixer::kMaxVoices> voices{};
};

State& S() {
    static State s;
    return s;
}

// Keeps peaks under full scale without touching ordinary levels.
float SoftLimit(float x) {
    constexpr float knee = 0.75f;
    float a = std::fabs(x);
    if (a <= knee) return x;
    float over = (a - knee) / (1 - knee);
    float y = knee + (1 - knee) * std::tanh(over);
    return x < 0 ? -y : y;
}

void Reconcile(State& s, const Snapshot& snap) {
    for (auto& v : s.voices)
        if (v.used) v.releasing = true;
    for (int i = 0; i < snap.count; ++i) {
        const VoiceDesc& d = snap.voices[static_cast<size_t>(i)];
        DeviceVoice* found = nullptr;
        DeviceVoice* freeSlot = nullptr;
        for (auto& v : s.voices) {
            if (v.used && v.key == d.key) {
                found = &v;
                break;
            }
            if (!v.used && !freeSlot) freeSlot = &v;
        }
        if (found) {
            found->releasing = false;
            found->target = d.gain;
            found->loop = d.loop;
            continue;
        }
        if (!freeSlot || (!d.samples && !d.pcm) || d.length == 0) continue;
        DeviceVoice& v = *freeSlot;
        v = DeviceVoice{};
        v.used = true;
        v.key = d.key;
        v.samples = d.samples;
        v.pcm = d.pcm;
        v.length = d.length;
        v.pos = std::min(d.startSample, d.length - 1);
        v.step = d.step;
        // A voice that starts at its beginning starts at full level (clips begin at silence
        // or on purpose with an attack); one joined mid-way fades in.
        v.gain = d.startSample == 0 ? d.gain : 0;
        v.target = d.gain;
        v.loop = d.loop;
    }
}

inline float Sample(const float* s, size_t i) {
    return s[i];
}
inline float Sample(const int16_t* s, size_t i) {
    return static_cast<float>(s[i]) * (1.f / 32768.f);
}

// Adds one voice into `out`, its level ramping from g by `step` a frame.
template <typename T>
void MixVoice(DeviceVoice& v, const T* data, float* out, size_t frames, float g, float step) {
    if (v.step == 1.0) {
        for (size_t i = 0; i < frames; ++i) {
            float x = Sample(data, v.pos) * g;
            out[2 * i] += x;
            out[2 * i + 1] += x;
            g += step;
            if (++v.pos >= v.length) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.pos = 0;
            }
        }
        return;
    }
    // Another rate: read between samples (linear), wrapping into the start on loops.
    for (size_t i = 0; i < frames; ++i) {
        size_t next = v.pos + 1 < v.length ? v.pos + 1 : (v.loop ? 0 : v.pos);
        float a = Sample(data, v.pos), b = Sample(data, next);
        float x = (a + (b - a) * static_cast<float>(v.frac)) * g;
        out[2 * i] += x;
        out[2 * i + 1] += x;
        g += step;
        v.frac += v.step;
        while (v.frac >= 1) {
            v.frac -= 1;
            if (++v.pos >= v.length) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                v.pos = 0;
            }
        }
        if (v.finished) break;
    }
}

}  // namespace

uint64_t Mixer::NewVoiceKey() {
    return S().nextKey.fetch_add(1, std::memory_order_relaxed);
}

void Mixer::SetDeviceOpen(bool open) {
    S().deviceOpen.store(open, std::memory_order_release);
}

void Mixer::SetMuted(bool muted) {
    State& s = S();
    if (muted == s.muted) return;
    s.muted = muted;
    // Silent at once, even when no frame follows (a paused replay): nothing plays.
    if (muted && s.deviceOpen.load(std::memory_order_acquire)) {
        s.exchange.back().count = 0;
        s.exchange.Publish();
    }
}

bool Mixer::muted() {
    return S().muted;
}

bool Mixer::deviceOpen() {
    return S().deviceOpen.load(std::memory_order_acquire);
}

int Mixer::activeOneShots() {
    return S().oneShotCount;
}

int Mixer::deviceVoices() {
    return S().deviceVoices.load(std::memory_order_relaxed);
}

void Mixer::Reset() {
    State& s = S();
    s.oneShotCount = 0;
    s.exchange.Clear();
    for (auto& v : s.voices) v = DeviceVoice{};
    s.deviceVoices.store(0);
}

void Mixer::PlayOneShot(const AudioClip* clip, float volume) {
    if (!clip || clip->frames() == 0 || volume <= 0) return;
    State& s = S();
    if (s.oneShotCount == kMaxOneShots) {
        std::move(s.oneShots.begin() + 1, s.oneShots.end(), s.oneShots.begin());
        --s.oneShotCount;
    }
    s.oneShots[static_cast<size_t>(s.oneShotCount++)] = {NewVoiceKey(), clip, volume,
                                                         clip->length()};
}

void Mixer::Frame(engine::World& world, double realSeconds) {
    Clips::CollectMade();
    State& s = S();
    // One-shots run in real time; the main thread forgets them when they are over.
    int kept = 0;
    for (int i = 0; i < s.oneShotCount; ++i) {
        OneShot o = s.oneShots[static_cast<size_t>(i)];
        o.remaining -= realSeconds;
        if (o.remaining > 0) s.oneShots[static_cast<size_t>(kept++)] = o;
    }
    s.oneShotCount = kept;

    const bool publish = s.deviceOpen.load(std::memory_order_acquire);
    Snapshot* snap = publish ? &s.exchange.back() : nullptr;
    if (snap) snap->count = 0;
    const float master = S().muted ? 0.f : std::clamp(AudioListener::volume, 0.f, 1.f);
    auto add = [&](uint64_t key, const AudioClip* clip, double cursor, float volume, bool loop) {
        if (!snap || snap->count == kMaxVoices || !clip || clip->frames() == 0) return;
        VoiceDesc& d = snap->voices[static_cast<size_t>(snap->count++)];
        d.key = key;
        d.samples = clip->samples.empty() ? nullptr : clip->samples.data();
        d.pcm = clip->samples.empty() ? clip->pcm16.data() : nullptr;
        d.length = clip->frames();
        d.startSample = static_cast<size_t>(std::max(0.0, cursor) * clip->sampleRate);
        d.step = static_cast<double>(clip->sampleRate) / kSampleRate;
        d.gain = std::max(0.f, volume) * master;
        d.loop = loop;
    };

    for (engine::Component* c : world.OfClass<AudioSource>()) {
        if (!c) continue;
        auto* src = static_cast<AudioSource*>(c);
        // The cursor before this frame's advance is where the device should join.
        if (src->isPlaying()) add(src->playId(), src->clip, src->cursor(), src->volume, src->loop);
        src->Advance(realSeconds);
    }
    for (int i = 0; i < s.oneShotCount; ++i) {
        const OneShot& o = s.oneShots[static_cast<size_t>(i)];
        add(o.key, o.clip, 0, o.volume, false);
    }
    if (snap) s.exchange.Publish();
}

void Mixer::Render(float* out, size_t frames) {
    State& s = S();
    std::memset(out, 0, frames * 2 * sizeof(float));
    if (const Snapshot* snap = s.exchange.TakeNewest()) Reconcile(s, *snap);
    int sounding = 0;
    const float inv = frames > 0 ? 1.f / static_cast<float>(frames) : 0.f;
    for (auto& v : s.voices) {
        if (!v.used) continue;
        float target = v.releasing ? 0.f : v.target;
        if (v.finished) {
            if (v.releasing) v.used = false;
            continue;
        }
        // One linear ramp per buffer from the current level to the wanted one.
        float g = v.gain, step = (target - g) * inv;
        if (v.samples)
            MixVoice(v, v.samples, out, frames, g, step);
        else
            MixVoice(v, v.pcm, out, frames, g, step);
        v.gain = target;
        if (v.releasing) v.used = false;  // faded out over this buffer
        ++sounding;
    }
    for (size_t i = 0; i < frames * 2; ++i) out[i] = SoftLimit(out[i]);
    s.deviceVoices.store(sounding, std::memory_order_relaxed);
}

}  // namespace audio
