#include "platform/replay_view/replay_view.h"

#include <algorithm>

#include "platform/backend/frame_driver.h"
#include "platform/engine/time.h"

namespace replay_view {

namespace {
// Frames run in one Advance at most: a slow picture at 4x falls behind rather than freezing.
constexpr int kMostFramesAtOnce = 16;
// Frame times are whole microseconds: a frame due within a microsecond is due.
constexpr double kTolerance = 1e-6;
}  // namespace

bool ReplayView::ValidSpeed(int speed) {
    return std::find(std::begin(kSpeeds), std::end(kSpeeds), speed) != std::end(kSpeeds);
}

std::unique_ptr<ReplayView> ReplayView::Open(std::span<const uint8_t> recording, int speed,
                                             std::string* why) {
    replay::Summary summary;
    if (!replay::ReadSummary(recording, &summary, why)) return nullptr;
    std::unique_ptr<replay::Player> player = replay::Player::Open(recording, why);
    if (!player) return nullptr;
    return std::make_unique<ReplayView>(std::move(player), speed, std::move(summary));
}

ReplayView::ReplayView(std::unique_ptr<replay::Player> player, int speed, replay::Summary summary)
    : player_(std::move(player)), summary_(std::move(summary)) {
    SetSpeed(speed);
    for (uint32_t i = 0; i < player_->frames(); ++i) total_ += player_->FrameSeconds(i);
    ended_ = player_->frames() == 0;
}

void ReplayView::SetSpeed(int speed) {
    if (ValidSpeed(speed)) speed_ = speed;
}

double ReplayView::progress() const {
    return frames() == 0 ? 1.0 : static_cast<double>(frame()) / frames();
}

double ReplayView::Wait(uint32_t i) const {
    return std::clamp(static_cast<double>(player_->FrameSeconds(i)), 0.0,
                      static_cast<double>(engine::Time::kMaxFrameTime));
}

bool ReplayView::Step(const backend::Presentation* present) {
    const uint32_t i = player_->frame();
    if (i >= player_->frames()) return false;
    played_ += player_->FrameSeconds(i);
    const bool more = player_->Step(present);
    if (!more || player_->frame() >= player_->frames()) ended_ = true;
    return !ended_;
}

void ReplayView::Advance(double realSeconds, const backend::Presentation* present) {
    if (ended_) return;
    if (player_->frame() == 0) {
        Step(present);
        due_ = 0;
        return;
    }
    if (paused_) return;
    due_ += std::max(0.0, realSeconds) * speed_;
    // Which frames fall due, so that only the last of them is drawn.
    int count = 0;
    double spend = 0;
    for (uint32_t i = player_->frame(); i < player_->frames() && count < kMostFramesAtOnce; ++i) {
        if (spend + Wait(i) > due_ + kTolerance) break;
        spend += Wait(i);
        ++count;
    }
    // Behind by more than the frames run now: what is left is dropped, not caught up later.
    due_ = count == kMostFramesAtOnce ? 0 : due_ - spend;
    for (int k = 0; k < count && !ended_; ++k) Step(k + 1 == count ? present : nullptr);
}

}  // namespace replay_view
