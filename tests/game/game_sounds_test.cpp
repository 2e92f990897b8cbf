#include "scenes/sound/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "scenes/sound/effects.h"

namespace {

// FNV-1a of the samples, low byte first.
uint64_t Fingerprint(const std::vector<int16_t>& samples) {
    uint64_t h = 1469598103934665603ull;
    for (int16_t s : samples) {
        const auto u = static_cast<uint16_t>(s);
        h = (h ^ (u & 0xffu)) * 1099511628211ull;
        h = (h ^ (u >> 8)) * 1099511628211ull;
    }
    return h;
}

TEST(GameSounds, EveryEffectTheGameAsksForIsThereShortAndUnclipped) {
    SynthesizeGameSounds();
    for (const char* name :
         {"shot", "enemy_shot", "hit", "explosion", "big_explosion", "star", "gem", "powerup",
          "health", "click", "alarm", "popup", "boss_warning"}) {
        const audio::AudioClip* c = audio::Clips::Get(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->length(), 0.02f) << name;
        EXPECT_LT(c->length(), 3.f) << name;
        // Kept as 16-bit samples, the way the mixer reads them.
        ASSERT_TRUE(c->samples.empty()) << name;
        ASSERT_FALSE(c->pcm16.empty()) << name;
        int peak = 0;
        for (int16_t s : c->pcm16) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32767) << name;  // unclipped
        EXPECT_GT(peak, 0.3 * 32768) << name;
        // Effects end in silence (no click when they stop).
        EXPECT_LT(std::abs(c->pcm16.back()), 0.01 * 32768) << name;
    }
}

TEST(GameSounds, EffectsSoundAsTheirFloatsWithinA16BitStep) {
    SynthesizeGameSounds();
    for (const game_sound::Effect& e : game_sound::Effects()) {
        const std::vector<float> exact = e.make();
        const audio::AudioClip* c = audio::Clips::Get(e.name);
        ASSERT_NE(c, nullptr) << e.name;
        ASSERT_EQ(c->pcm16.size(), exact.size()) << e.name;
        float worst = 0;
        for (size_t i = 0; i < exact.size(); ++i)  // as the mixer reads a 16-bit sample
            worst =
                std::max(worst, std::fabs(static_cast<float>(c->pcm16[i]) / 32768.f - exact[i]));
        EXPECT_LE(worst, 1.5f / 32768.f) << e.name;
    }
}

TEST(GameSounds, ThreeDistinctRunTracksAndAMenuTrackThatLoop) {
    SynthesizeGameSounds();
    const audio::AudioClip* tracks[] = {
        audio::Clips::Get("music_run1"), audio::Clips::Get("music_run2"),
        audio::Clips::Get("music_run3"), audio::Clips::Get("music_menu")};
    for (const audio::AudioClip* t : tracks) {
        ASSERT_NE(t, nullptr);
        // Made when first played, as 16-bit samples.
        audio::Clips::Finish(t);
        EXPECT_FALSE(t->pending) << t->name;
        EXPECT_TRUE(t->samples.empty()) << t->name;
        EXPECT_GE(t->length(), 25.f) << t->name;
        EXPECT_LE(t->length(), 60.f) << t->name;
        // Neither silent nor a wall of sound, and not clipped.
        double sum = 0;
        int peak = 0;
        for (int16_t s : t->pcm16) {
            sum += (s / 32768.0) * (s / 32768.0);
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        EXPECT_LT(peak, 32767) << t->name;
        double rms = std::sqrt(sum / static_cast<double>(t->pcm16.size()));
        EXPECT_GT(rms, 0.05) << t->name;
        EXPECT_LT(rms, 0.4) << t->name;
    }
    // The music is made a block at a time and never whole in float: still the very samples
    // that mixing the whole loop in float, resampling it and rounding it to 16 bits gave.
    const uint64_t fingerprints[] = {0x259b486bc872f5e2ull, 0x2768d6716f9ca948ull,
                                     0x7371cfe3c1bca6abull, 0x07c86ed5200800a4ull};
    const size_t sizes[] = {1200000, 1097142, 1024000, 921600};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tracks[i]->pcm16.size(), sizes[i]) << tracks[i]->name;
        EXPECT_EQ(Fingerprint(tracks[i]->pcm16), fingerprints[i]) << tracks[i]->name;
    }
    EXPECT_NE(tracks[0]->length(), tracks[1]->length());
    EXPECT_NE(tracks[1]->length(), tracks[2]->length());
    // A second call makes nothing anew.
    const int16_t* samples = tracks[0]->pcm16.data();
    SynthesizeGameSounds();
    EXPECT_EQ(audio::Clips::Get("music_run1")->pcm16.data(), samples);
}

}  // namespace
