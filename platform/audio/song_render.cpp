// Mixing a song, a block at a time. The loop is made twice: the first time only to find its
// loudest sample (the whole loop is scaled to the song's peak) and what the echo and reverb
// carry past the end round to the start; the second time the scaled samples go out block by
// block. Both times every sample is summed in the same order, so the result is the same as
// mixing into one buffer of the whole loop: tracks in turn, each track's notes in turn; first
// the signal sent to the echo and reverb, then what they give back, then the notes on top.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/audio/sequencer.h"
#include "platform/audio/synth.h"

namespace audio::synth {

void SampledVoice::Render(float* out, size_t count) {
    std::copy_n(samples_.data() + pos_, count, out);
    pos_ += count;
}

namespace {

constexpr size_t kBlock = 1024;
// Short notes (drums, plucks, most bass notes) are rendered whole and kept while they keep
// coming back soon: most of the notes, little memory. Longer ones are played afresh each time
// (keeping them would take megabytes: pads, bells and leads ring for seconds).
const size_t kShortNote = Samples(0.5f);
const size_t kComesBackWithin = Samples(1.f);

struct Sound {  // one pitch, length and strength of a track, as its first such note plays it
    size_t track;
    const Note* note;
    size_t length;
    std::vector<size_t> starts;  // where its stretches begin, in order
};

// Part of one note inside the loop: its samples [first, first + (to - from)) sound at
// positions [from, to). A note running past the end comes round to the start as another one.
struct Stretch {
    size_t sound;
    size_t from, to, first;
};

class SongMixer {
public:
    explicit SongMixer(const Song& song) : song_(song), total_(Samples(song.seconds())) {
        const float sps = song.secondsPerStep();
        for (size_t ti = 0; ti < song.tracks.size(); ++ti) {
            const Track& track = song.tracks[ti];
            sendGain_.push_back(track.gain * track.send);
            directGain_.push_back(track.gain * 1.f);
            if (!track.instrument || (sendGain_.back() == 0 && directGain_.back() == 0)) continue;
            std::vector<std::pair<std::tuple<int, int, int>, size_t>> keys;
            for (const Note& n : track.notes) {
                const int length = track.ignoresLength ? 1 : n.length;
                const auto key =
                    std::make_tuple(n.pitch, length, static_cast<int>(n.velocity * 100));
                auto it = std::find_if(keys.begin(), keys.end(),
                                       [&](const auto& k) { return k.first == key; });
                if (it == keys.end()) {
                    sounds_.push_back({ti, &n, Start(ti, n)->length(), {}});
                    keys.emplace_back(key, sounds_.size() - 1);
                    it = keys.end() - 1;
                }
                AddStretches(it->second, Samples(sps * static_cast<float>(n.step)));
            }
        }
        byStart_.resize(stretches_.size());
        for (size_t i = 0; i < byStart_.size(); ++i) byStart_[i] = i;
        std::stable_sort(byStart_.begin(), byStart_.end(), [&](size_t a, size_t b) {
            return stretches_[a].from < stretches_[b].from;
        });
        for (size_t i : byStart_) sounds_[stretches_[i].sound].starts.push_back(stretches_[i].from);
    }

    size_t size() const { return total_; }

    // The loudest sample of the unscaled mix. Keeps the start of what the echo and reverb give
    // back, with their tail that comes round to it, and the last `lastCount` samples.
    float FindPeak(size_t lastCount) {
        const size_t tail = Samples(2.5f);
        head_.assign(std::min(total_, tail), 0.f);
        last_.assign(std::min(total_, lastCount), 0.f);
        float peak = 0;
        // Samples of the mix as they are final: the start only once it has the whole tail.
        auto take = [&](size_t from, size_t count, bool start) {
            for (size_t j = 0; j < count; ++j) {
                const size_t p = from + j;
                if (start || p >= head_.size()) peak = std::max(peak, std::fabs(out_[j]));
                if (p + last_.size() >= total_) last_[p + last_.size() - total_] = out_[j];
            }
        };
        Effects fx(song_);
        Pass pass(*this);
        for (size_t c0 = 0; c0 < total_; c0 += kBlock) {
            const size_t c1 = std::min(total_, c0 + kBlock);
            pass.Start(c0, c1);
            pass.ThroughEffects(fx);
            for (size_t p = c0; p < std::min(c1, head_.size()); ++p) head_[p] = out_[p - c0];
            pass.AddNotes();
            pass.Finish();
            take(c0, c1 - c0, false);
        }
        for (size_t i = total_; i < total_ + tail; ++i) head_[i % total_] += fx.Next(0.f);
        Pass again(*this);  // the start, now that it has the whole tail
        for (size_t c0 = 0; c0 < head_.size(); c0 += kBlock) {
            const size_t c1 = std::min(head_.size(), c0 + kBlock);
            again.Start(c0, c1);
            std::copy(head_.begin() + static_cast<std::ptrdiff_t>(c0),
                      head_.begin() + static_cast<std::ptrdiff_t>(c1), out_);
            again.AddNotes();
            again.Finish();
            take(c0, c1 - c0, true);
        }
        return peak;
    }

    const std::vector<float>& last() const { return last_; }

    // After FindPeak: the mix times `scale`, handed to `emit(samples, count)` block by block.
    template <class Emit>
    void Play(float scale, Emit emit) {
        Effects fx(song_);
        Pass pass(*this);
        for (size_t c0 = 0; c0 < total_; c0 += kBlock) {
            const size_t c1 = std::min(total_, c0 + kBlock);
            pass.Start(c0, c1);
            pass.ThroughEffects(fx);  // the effects hear the start too, for what follows it
            for (size_t p = c0; p < std::min(c1, head_.size()); ++p) out_[p - c0] = head_[p];
            pass.AddNotes();
            pass.Finish();
            for (size_t j = 0; j < c1 - c0; ++j) out_[j] *= scale;
            emit(static_cast<const float*>(out_), c1 - c0);
        }
        head_ = std::vector<float>();
    }

private:
    // The shared echo and reverb: what they give back for each sample sent.
    class Effects {
    public:
        explicit Effects(const Song& s)
            : echo_(s.secondsPerStep() * s.echoSteps, s.echoFeedback, 1.f),
              room_(s.reverbSize, 0.45f),
              reverbMix_(s.reverbMix) {}
        float Next(float x) {
            float wet = echo_.Process(x) - x * 0.5f;
            wet += room_.Process(wet) * reverbMix_;
            return wet * 0.6f;
        }

    private:
        Delay echo_;
        Reverb room_;
        float reverbMix_;
    };

    struct Playing {
        size_t stretch;
        std::unique_ptr<Voice> voice;  // long notes
        std::vector<float> samples;    // this block's samples of a long note
        const float* piece = nullptr;  // this block's samples, from `lo`
        size_t lo = 0, hi = 0;
    };

    // One pass over the loop, block after block: the notes sounding, and the short ones kept.
    class Pass {
    public:
        explicit Pass(SongMixer& m) : m_(m), kept_(m.kept_) { kept_.resize(m.sounds_.size()); }

        // The notes sounding in [c0, c1): started, and their samples for it made.
        void Start(size_t c0, size_t c1) {
            c0_ = c0;
            c1_ = c1;
            bool added = false;
            while (next_ < m_.byStart_.size() && m_.stretches_[m_.byStart_[next_]].from < c1) {
                Playing p;
                p.stretch = m_.byStart_[next_++];
                const Stretch& s = m_.stretches_[p.stretch];
                const Sound& sound = m_.sounds_[s.sound];
                if (sound.length > kShortNote) {
                    p.voice = m_.Start(sound.track, *sound.note);
                    p.samples.resize(kBlock);
                    for (size_t skip = s.first; skip > 0;) {  // the part before the start
                        const size_t k = std::min(skip, kBlock);
                        p.voice->Render(p.samples.data(), k);
                        skip -= k;
                    }
                }
                playing_.push_back(std::move(p));
                added = true;
            }
            if (added)
                std::stable_sort(
                    playing_.begin(), playing_.end(),
                    [](const Playing& a, const Playing& b) { return a.stretch < b.stretch; });
            for (Playing& p : playing_) {
                const Stretch& s = m_.stretches_[p.stretch];
                p.lo = std::max(c0, s.from);
                p.hi = std::min(c1, s.to);
                if (p.voice) {
                    p.voice->Render(p.samples.data(), p.hi - p.lo);
                    p.piece = p.samples.data();
                } else {
                    p.piece = Kept(s.sound).data() + s.first + (p.lo - s.from);
                }
            }
        }

        // The block becomes what the echo and reverb give back for the notes sent to them.
        void ThroughEffects(Effects& fx) {
            float send[kBlock] = {};
            Add(send, m_.sendGain_);
            for (size_t j = 0; j < c1_ - c0_; ++j) m_.out_[j] = fx.Next(send[j]);
        }
        // The notes themselves on top.
        void AddNotes() { Add(m_.out_, m_.directGain_); }
        // Lets go of the notes that ended in the block.
        void Finish() {
            const size_t c1 = c1_;
            std::erase_if(playing_,
                          [&](const Playing& p) { return m_.stretches_[p.stretch].to <= c1; });
            // Short notes not heard again soon are let go (made again if they come back).
            for (size_t i = 0; i < kept_.size(); ++i) {
                if (kept_[i].empty()) continue;
                const Sound& s = m_.sounds_[i];
                const size_t after = c1 > s.length ? c1 - s.length : 0;
                auto it = std::upper_bound(s.starts.begin(), s.starts.end(), after);
                if (it == s.starts.end() || *it >= c1 + kComesBackWithin)
                    kept_[i] = std::vector<float>();  // frees it (`= {}` would keep it)
            }
        }

    private:
        void Add(float* out, const std::vector<float>& gains) const {
            for (const Playing& p : playing_) {
                const float gain = gains[m_.sounds_[m_.stretches_[p.stretch].sound].track];
                if (gain == 0) continue;
                float* d = out + (p.lo - c0_);
                for (size_t i = 0; i < p.hi - p.lo; ++i) d[i] += p.piece[i] * gain;
            }
        }

        const std::vector<float>& Kept(size_t sound) {
            std::vector<float>& k = kept_[sound];
            if (k.empty()) {
                const Sound& s = m_.sounds_[sound];
                k.resize(s.length);
                m_.Start(s.track, *s.note)->Render(k.data(), s.length);
            }
            return k;
        }

        SongMixer& m_;
        size_t c0_ = 0, c1_ = 0;  // the block
        size_t next_ = 0;         // into byStart_
        std::vector<Playing> playing_;
        std::vector<std::vector<float>>& kept_;  // the mixer's
    };

    std::unique_ptr<Voice> Start(size_t track, const Note& n) const {
        return song_.tracks[track].instrument(MidiToHz(static_cast<float>(n.pitch)),
                                              song_.secondsPerStep() * static_cast<float>(n.length),
                                              n.velocity);
    }

    // Where a note of `sound` starting at sample `at` sounds, wrapping round the loop.
    void AddStretches(size_t sound, size_t at) {
        const size_t length = sounds_[sound].length, base = at % total_;
        for (size_t k = 0;; ++k) {
            const size_t lo = k == 0 ? 0 : k * total_ - base;
            if (lo >= length) break;
            const size_t hi = std::min(length, (k + 1) * total_ - base);
            const size_t from = k == 0 ? base : 0;
            stretches_.push_back({sound, from, from + (hi - lo), lo});
        }
    }

    const Song& song_;
    const size_t total_;
    std::vector<float> sendGain_, directGain_;  // by track
    std::vector<Sound> sounds_;
    std::vector<Stretch> stretches_;  // in mixing order: by track, then note
    std::vector<size_t> byStart_;     // stretches by where they begin
    std::vector<float> head_;         // the start of the mix without the notes on top
    std::vector<float> last_;
    // Short notes rendered whole, by sound: shared by the passes (the notes at the end of the
    // loop are mostly the ones at its start).
    std::vector<std::vector<float>> kept_;
    float out_[kBlock] = {};
};

// Scale that brings the loudest sample to `peak` (none for silence).
float ScaleFor(float loudest, float peak) {
    return loudest <= 1e-9f ? 1.f : peak / loudest;
}

int16_t ToPcm16(float x) {
    return static_cast<int16_t>(std::lround(std::clamp(x, -1.f, 1.f) * 32767.f));
}

}  // namespace

std::vector<float> RenderSong(const Song& song) {
    std::vector<float> mix;
    if (Samples(song.seconds()) == 0) return mix;
    SongMixer mixer(song);
    const float scale = ScaleFor(mixer.FindPeak(0), song.peak);
    mix.reserve(mixer.size());
    mixer.Play(scale, [&](const float* x, size_t n) { mix.insert(mix.end(), x, x + n); });
    return mix;
}

std::vector<int16_t> RenderSongPcm16(const Song& song, int rate) {
    std::vector<int16_t> out;
    if (Samples(song.seconds()) == 0) return out;
    SongMixer mixer(song);
    const size_t n = mixer.size(), settle = std::min(n, Samples(0.05f));
    const float scale = ScaleFor(mixer.FindPeak(settle), song.peak);
    if (rate <= 0 || rate >= kSampleRate) {
        out.reserve(n);
        mixer.Play(scale, [&](const float* x, size_t count) {
            for (size_t i = 0; i < count; ++i) out.push_back(ToPcm16(x[i]));
        });
        return out;
    }
    // As ResampleLoop: two low-passes at 45% of the new rate, settled on the loop's last
    // samples, then read between samples; the last output reads the first sample again.
    Filter a(Filter::Mode::LowPass), b(Filter::Mode::LowPass);
    a.Set(0.45f * static_cast<float>(rate), 0.1f);
    b.Set(0.45f * static_cast<float>(rate), 0.1f);
    for (float x : mixer.last()) b.Process(a.Process(x * scale));
    const double step = static_cast<double>(kSampleRate) / rate;
    out.resize(static_cast<size_t>(static_cast<double>(n) / step));
    size_t j = 0, p = 0;  // next output; filtered samples so far
    float prev = 0, first = 0;
    // Writes the outputs that read between filtered samples p - 1 (`prev`) and p (`x1`).
    auto emitUpTo = [&](float x1) {
        for (; j < out.size(); ++j) {
            const double at = static_cast<double>(j) * step;
            const size_t i = static_cast<size_t>(at);
            if (i + 1 != p) break;
            const float f = static_cast<float>(at - static_cast<double>(i));
            out[j] = ToPcm16(prev + (x1 - prev) * f);
        }
    };
    mixer.Play(scale, [&](const float* x, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            const float y = b.Process(a.Process(x[k]));
            if (p == 0) first = y;
            if (p > 0) emitUpTo(y);
            prev = y;
            ++p;
        }
    });
    emitUpTo(first);
    return out;
}

}  // namespace audio::synth
