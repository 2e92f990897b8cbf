// Records the runs played through a frame driver: it begins as a run's scene is built, takes
// each frame's time and touch, what happens between frames and the answers of services that
// reach the run (HTTP, adverts, the social network), hashes the run's state every 60 frames, and
// ends when the run's scene goes or the program ends in good order. A finished recording goes,
// packed, to every listener (the session's --record file, the run library). Once running it writes
// into room reserved beforehand: no allocation per frame but for the frames an answer reaches.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/recording/recording.h"

namespace ads {
class Service;
}
namespace engine {
class World;
}

namespace replay {

class Recorder {
public:
    using Listener = std::function<void(std::span<const uint8_t> file)>;
    // Adds a listener for every run recorded from now on, by any recorder; returns its number.
    static int Listen(Listener listener);
    static void StopListening(int number);
    static bool anyoneListening();

    // The board's run ticket for the run about to begin ("offline" without one).
    static void SetTicket(std::string ticket);

    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool recording() const { return recording_; }
    uint32_t frames() const { return frames_; }

    // The world's scene is about to be built: the run's scene goes, a run's scene comes.
    void SceneBuilding(const std::string& scene, bool sideways);
    // A frame has taken its input: its quantised time and the touch as the game took it.
    void FrameBegins(float seconds, const TouchSample& touch);
    // The frame has run through.
    void FrameEnded(const engine::World& world);
    // The program ends in good order: the recording is complete up to its last frame.
    void Ending();

    // Events between frames reach the recorder of the run being played, if any.
    static void Note(Event e);
    // The program ends in good order: that recorder's recording is complete.
    static void EndActive();
    // The run being recorded, packed as it stands (complete up to its last frame) while it
    // goes on: for a program that may be closed without notice, such as a hidden browser page.
    // Empty when no run is being recorded or it has no frame yet.
    static std::vector<uint8_t> PackActiveSoFar();
    // The advert service is about to deliver its queued reports (the house adverts' own are
    // not kept: a replay's house adverts make them again).
    static void AdvertsDelivering(const ads::Service& service);

    // While one lives, events reach no recorder (a replay plays its own).
    class NotesOff {
    public:
        NotesOff() : kept_(std::exchange(active_, nullptr)) {}
        ~NotesOff() { active_ = kept_; }
        NotesOff(const NotesOff&) = delete;
        NotesOff& operator=(const NotesOff&) = delete;

    private:
        Recorder* kept_;
    };

private:
    void Begin(const std::string& scene, bool sideways);
    void Finish(bool complete);
    // The recording so far, with this start and these end figures.
    Recording Current(RunStart start, const RunFigures& figures) const;
    // An answer reaching the run recorded as `run`, if it is still being recorded.
    static void Answered(uint64_t run, const ServiceAnswer& answer);
    static void InstallTaps();

    static inline uint64_t runsBegun_ = 0;

    static inline Recorder* active_ = nullptr;
    bool recording_ = false;
    bool frameOpen_ = false;  // a frame of this recording has begun and not yet ended
    uint64_t seedingsAtStart_ = 0;
    bool seedTaken_ = false;
    RunStart start_;
    std::vector<uint8_t> stream_;
    size_t streamLimit_ = 0;
    StreamWriter writer_{stream_};
    ScreenState screen_;
    uint32_t frames_ = 0;
    uint64_t micros_ = 0;
    RunFigures figures_;
    uint64_t run_ = 0;           // which run of the program this is (runsBegun_ then)
    uint32_t requestsSent_ = 0;  // the game's HTTP requests since the run began
};

// Whose figures a recording's end block holds: those after the last frame that left the run
// in place (the frame that ends a run may already have cleared them for the next one).
RunFigures CurrentFigures();

}  // namespace replay
