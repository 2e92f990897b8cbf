#include "scenes/sound/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_clip.h"

namespace {

float Peak(const audio::AudioClip& c) {
    float p = 0;
    for (float s : c.samples) p = std::max(p, std::fabs(s));
    return p;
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
        EXPECT_LE(Peak(*c), 1.f) << name;
        EXPECT_GT(Peak(*c), 0.3f) << name;
        // Effects end in silence (no click when they stop).
        EXPECT_LT(std::fabs(c->samples.back()), 0.01f) << name;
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
    EXPECT_NE(tracks[0]->length(), tracks[1]->length());
    EXPECT_NE(tracks[1]->length(), tracks[2]->length());
    // A second call makes nothing anew.
    const int16_t* samples = tracks[0]->pcm16.data();
    SynthesizeGameSounds();
    EXPECT_EQ(audio::Clips::Get("music_run1")->pcm16.data(), samples);
}

}  // namespace
