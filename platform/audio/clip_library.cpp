// The clip library, and the background thread that makes deferred clips.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/audio/audio_clip.h"

namespace audio {

namespace {

std::map<std::string, AudioClip, std::less<>>& Library() {
    static std::map<std::string, AudioClip, std::less<>> clips;
    return clips;
}

// A replaced clip keeps its address (players holding it play the new sound from their next
// Play); its old samples stay alive, as the device may still be reading them.
void Retire(AudioClip& slot) {
    static std::vector<std::vector<float>> floats;
    static std::vector<std::vector<int16_t>> pcm;
    if (!slot.samples.empty()) floats.push_back(std::move(slot.samples));
    if (!slot.pcm16.empty()) pcm.push_back(std::move(slot.pcm16));
}

struct Job {
    AudioClip* clip;
    uint64_t serial;  // of the maker: a clip replaced meanwhile drops what was made for it
    std::function<std::vector<int16_t>()> make;
};

struct Made {
    AudioClip* clip;
    uint64_t serial;
    std::vector<int16_t> pcm;
};

struct Maker {
    std::function<std::vector<int16_t>()> make;
    uint64_t serial = 0;
    bool requested = false;
};

// Shared with one background thread that makes the requested clips in turn. The thread is
// never joined and this state never freed: a program that ends while music is being made
// simply drops it.
struct Deferred {
    // Main thread only.
    std::map<const AudioClip*, Maker> makers;
    uint64_t nextSerial = 1;
    bool workerStarted = false;
    // Shared.
    std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<Job> queue;
    std::vector<Made> made;
    std::atomic<bool> anythingMade{false};

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return !queue.empty(); });
                job = std::move(queue.front());
                queue.pop_front();
            }
            std::vector<int16_t> pcm = job.make();
            std::lock_guard lock(mutex);
            made.push_back({job.clip, job.serial, std::move(pcm)});
            anythingMade.store(true, std::memory_order_release);
            finished.notify_all();
        }
    }
};

Deferred& D() {
    static Deferred* d = new Deferred;
    return *d;
}

}  // namespace

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.f));
    return out;
}

const AudioClip* Clips::Get(std::string_view name) {
    auto& lib = Library();
    auto it = lib.find(name);
    return it == lib.end() ? nullptr : &it->second;
}

const AudioClip* Clips::Add(AudioClip clip) {
    auto& slot = Library()[clip.name];
    Retire(slot);
    D().makers.erase(&slot);
    slot = std::move(clip);
    return &slot;
}

const AudioClip* Clips::AddDeferred(std::string name, int sampleRate,
                                    std::function<std::vector<int16_t>()> make) {
    auto& slot = Library()[name];
    Retire(slot);
    slot = AudioClip{};
    slot.name = std::move(name);
    slot.sampleRate = sampleRate;
    slot.pending = true;
    Deferred& d = D();
    d.makers[&slot] = Maker{std::move(make), d.nextSerial++, false};
    return &slot;
}

void Clips::Request(const AudioClip* clip) {
    Deferred& d = D();
    auto it = d.makers.find(clip);
    if (it == d.makers.end() || it->second.requested || !clip->pending) return;
    it->second.requested = true;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: the clip is made at once.
    {
        std::lock_guard lock(d.mutex);
        d.made.push_back({const_cast<AudioClip*>(clip), it->second.serial, it->second.make()});
        d.anythingMade.store(true, std::memory_order_release);
    }
    CollectMade();
    return;
#endif
    {
        std::lock_guard lock(d.mutex);
        d.queue.push_back({const_cast<AudioClip*>(clip), it->second.serial, it->second.make});
    }
    if (!d.workerStarted) {
        d.workerStarted = true;
        std::thread([&d] { d.Work(); }).detach();
    }
    d.wake.notify_one();
}

void Clips::CollectMade() {
    Deferred& d = D();
    if (!d.anythingMade.load(std::memory_order_acquire)) return;
    std::vector<Made> made;
    {
        std::lock_guard lock(d.mutex);
        made.swap(d.made);
        d.anythingMade.store(false, std::memory_order_relaxed);
    }
    for (Made& m : made) {
        auto it = d.makers.find(m.clip);
        if (it == d.makers.end() || it->second.serial != m.serial) continue;  // replaced since
        d.makers.erase(it);
        m.clip->pcm16 = std::move(m.pcm);
        m.clip->pending = false;
    }
}

void Clips::Finish(const AudioClip* clip) {
    if (!clip || !clip->pending) return;
    Request(clip);
    Deferred& d = D();
    while (clip->pending) {
        if (d.makers.find(clip) == d.makers.end()) return;  // nothing will make it
        {
            std::unique_lock lock(d.mutex);
            d.finished.wait(lock, [&] { return !d.made.empty(); });
        }
        CollectMade();
    }
}

}  // namespace audio
