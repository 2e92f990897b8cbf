// Watching a recorded run: the recording's own loop (replay::Player) runs each frame at its
// recorded time, at 1x, 2x or 4x, or stands still while paused; the view's controls (see
// replay_controls.h) are drawn over the replayed picture and answered here, so the player's
// touches never reach the replayed game and the recorded touches never reach the controls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/replay/replay.h"

namespace backend {
struct Presentation;
}

namespace replay_view {

class ReplayView {
public:
    static constexpr int kSpeeds[] = {1, 2, 4};

    // Opens the recording in a loop of its own; null, with why, when it does not read.
    static std::unique_ptr<ReplayView> Open(std::span<const uint8_t> recording, int speed,
                                            std::string* why);
    ReplayView(std::unique_ptr<replay::Player> player, int speed, replay::Summary summary = {});

    // `realSeconds` of watching have passed: the recorded frames that fall due run (none while
    // paused or after the end), the last of them drawn into `present`. The first frame runs at
    // once, so there is a picture from the start.
    void Advance(double realSeconds, const backend::Presentation* present);

    void TogglePause() { paused_ = !paused_; }
    // 1, 2 or 4; anything else is ignored.
    void SetSpeed(int speed);
    void Leave() { leaving_ = true; }

    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    bool ended() const { return ended_; }
    bool leaving() const { return leaving_; }
    // Every stored state hash so far matched: the picture is the run as it was.
    bool matching() const { return player_->matching(); }
    // Sound plays at 1x while frames run; faster or paused it is silent.
    bool audible() const { return speed_ == 1 && !paused_ && !ended_; }

    uint32_t frame() const { return player_->frame(); }
    uint32_t frames() const { return player_->frames(); }
    double playedSeconds() const { return played_; }
    double totalSeconds() const { return total_; }
    double progress() const;

    replay::Player& player() { return *player_; }
    // What the recording says of its run (its score, stars and gems at the end).
    const replay::Summary& summary() const { return summary_; }

    static bool ValidSpeed(int speed);

private:
    // How long the view waits for frame `i`: its recorded time, at most what the game took of
    // one frame (a stall in the recording is not waited out in full).
    double Wait(uint32_t i) const;
    bool Step(const backend::Presentation* present);

    std::unique_ptr<replay::Player> player_;
    replay::Summary summary_;
    int speed_ = 1;
    bool paused_ = false;
    bool ended_ = false;
    bool leaving_ = false;
    double due_ = 0;  // watching time not yet spent on frames
    double played_ = 0, total_ = 0;
};

}  // namespace replay_view
