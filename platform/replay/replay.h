// Recorded runs: what the rest of the game (the run library, the replay view, the board's
// verification) sees of a recording. A recording is a run as it was played (its header, each
// frame's time and touch, the events and service answers between frames, a state hash every 60
// frames), packed and compressed; see docs/recordings.md. Playing one again never touches the
// player's store or the online services: it runs in a loop of its own with a store in memory
// and scripted services that give the recorded answers.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace backend {
class FrameDriver;
struct Presentation;
}  // namespace backend

namespace replay {

// What a recording says of its run, read from the file without playing it.
struct Summary {
    std::string simulation;  // the simulation version it was made with
    uint64_t seed = 0;
    std::string ticket;  // the board's run ticket, or "offline"
    uint32_t frames = 0;
    double seconds = 0;  // the frames' times added up
    int score = 0, stars = 0, gems = 0;
    int ship = 0;                 // the ship flown (0-4)
    int64_t startedAtUnixMs = 0;  // when the run began, by the device's clock
    bool complete = false;        // the run ended in good order (not cut off by a crash)
};

// Reads and checks a whole recording (format, simulation version, sizes, the packing). False,
// with a reason a player can read, for a truncated, damaged, foreign, oversize or other-version
// file; never slow, never a crash.
bool ReadSummary(std::span<const uint8_t> file, Summary* out, std::string* why);

// Playing a recording again headless, as fast as it can.
struct Result {
    enum class Outcome { Matched, Differs, BadFile };
    Outcome outcome = Outcome::BadFile;
    uint32_t frames = 0;  // frames played
    int score = 0, stars = 0, gems = 0;
    uint32_t hashesMatched = 0, hashesStored = 0;
    uint32_t firstDifferentFrame = 0;  // the first frame whose state hash differs (Differs)
    std::string why;                   // what is wrong (BadFile, Differs)
};
// Needs the program's single world slot free: no other loop runs meanwhile (the simulation's
// state is the program's), so a server runs it in a process of its own.
Result ReplayHeadless(std::span<const uint8_t> file);

// A recording played frame by frame, for the replay view: it owns its loop (world, store,
// scripted services) while it lives, and gives the previous ones back when it goes.
class Player {
public:
    static std::unique_ptr<Player> Open(std::span<const uint8_t> file, std::string* why);
    virtual ~Player() = default;
    // Runs the next recorded frame, drawn into `present` when given. False once the last frame
    // has run (nothing more happens).
    virtual bool Step(const backend::Presentation* present) = 0;
    virtual uint32_t frame() const = 0;   // frames run so far
    virtual uint32_t frames() const = 0;  // frames in the recording
    // The recorded real time of frame `i` (seconds): the view waits it out at 1x.
    virtual float FrameSeconds(uint32_t i) const = 0;
    virtual backend::FrameDriver& driver() = 0;
    // Hash checks so far: all matched (a replay that differs is shown, and says so).
    virtual bool matching() const = 0;
};

}  // namespace replay
