#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace {

// The mixer with a device "open", driven by hand: Frame publishes, Render pulls.
class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::current = &world;
        audio::Mixer::Reset();
        audio::Mixer::SetDeviceOpen(true);
        audio::AudioListener::volume = 1;
        constant.name = "test.constant";
        constant.samples.assign(44100, 0.5f);  // one second at half scale
        ramp.name = "test.ramp";
        for (int i = 0; i < 100; ++i) ramp.samples.push_back(static_cast<float>(i) / 100.f);
    }
    void TearDown() override {
        world.UnloadScene();
        engine::World::current = nullptr;
        audio::Mixer::SetMuted(false);
        audio::Mixer::SetDeviceOpen(false);
        audio::Mixer::Reset();
        audio::AudioListener::volume = 1;
    }
    audio::AudioSource& Player(const audio::AudioClip* clip, float volume, bool loop = false) {
        auto& s = world.CreateObject("Player").AddComponent<audio::AudioSource>();
        s.clip = clip;
        s.volume = volume;
        s.loop = loop;
        return s;
    }
    // Publishes a frame and pulls `frames` stereo frames; returns the left channel.
    std::vector<float> Pull(size_t frames, double seconds = 1.0 / 60) {
        audio::Mixer::Frame(world, seconds);
        std::vector<float> out(frames * 2);
        audio::Mixer::Render(out.data(), frames);
        std::vector<float> left(frames);
        for (size_t i = 0; i < frames; ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]);  // mono clips sound on both sides
            left[i] = out[2 * i];
        }
        return left;
    }
    engine::World world;
    audio::AudioClip constant, ramp;
};

TEST_F(MixerTest, APlayingPlayerSoundsAtItsVolumeTimesTheListeners) {
    auto& s = Player(&constant, 0.4f);
    s.Play();
    audio::AudioListener::volume = 0.5f;
    std::vector<float> out = Pull(256);
    EXPECT_NEAR(out[0], 0.5f * 0.4f * 0.5f, 1e-5f);
    EXPECT_NEAR(out[255], 0.1f, 1e-5f);
}

TEST_F(MixerTest, VolumeChangesAndStopsGlideInsteadOfClicking) {
    auto& s = Player(&constant, 0.4f);
    s.Play();
    Pull(256);
    s.volume = 0.8f;
    std::vector<float> out = Pull(256);
    EXPECT_GT(out[0], 0.2f - 1e-4f);
    EXPECT_LT(out[0], 0.21f);            // starts where it was
    EXPECT_NEAR(out[255], 0.4f, 0.01f);  // and reaches the new level over the buffer
    s.Stop();
    out = Pull(256);
    EXPECT_GT(out[0], 0.3f);  // fading out...
    EXPECT_LT(out[255], 0.01f);
    out = Pull(256);
    EXPECT_EQ(out[100], 0.f);  // ...then silent
}

// A replay watched faster than it was played, or paused: silent at once, with no frame
// following, and heard again from the next frame once unmuted.
TEST_F(MixerTest, MutedIsSilentAtOnceAndSoundsAgainWhenUnmuted) {
    auto& s = Player(&constant, 1.f, true);
    s.Play();
    Pull(256);
    audio::Mixer::SetMuted(true);
    std::vector<float> out(512 * 2);
    audio::Mixer::Render(out.data(), 256);  // the fade of the voice taken away
    audio::Mixer::Render(out.data(), 256);
    EXPECT_EQ(out[200], 0.f);
    EXPECT_EQ(Pull(256)[200], 0.f) << "frames while muted stay silent";
    audio::Mixer::SetMuted(false);
    Pull(256);
    EXPECT_NEAR(Pull(256)[200], 0.5f, 1e-4f);
}

TEST_F(MixerTest, LoopingWrapsAndShortClipsEnd) {
    auto& looped = Player(&ramp, 0.5f, true);
    looped.Play();
    std::vector<float> out = Pull(150);
    EXPECT_NEAR(out[99], 0.495f, 1e-5f);
    EXPECT_NEAR(out[100], 0.f, 1e-5f);  // round to the start
    EXPECT_NEAR(out[149], 0.245f, 1e-5f);
    looped.Stop();
    Pull(64);
    auto& once = Player(&ramp, 0.5f, false);
    once.Play();
    out = Pull(150);
    EXPECT_NEAR(out[99], 0.495f, 1e-5f);
    EXPECT_EQ(out[120], 0.f);  // over
}

TEST_F(MixerTest, OneShotsOverlapAndSurviveAFrameTheDeviceMissed) {
    audio::Mixer::PlayOneShot(&constant, 0.25f);
    audio::Mixer::Frame(world, 1.0 / 60);  // published, but the device is not asked...
    audio::Mixer::PlayOneShot(&constant, 0.25f);
    std::vector<float> out = Pull(64);  // ...until after the next frame
    EXPECT_NEAR(out[10], 0.5f * 0.25f * 2, 1e-5f);
    EXPECT_EQ(audio::Mixer::activeOneShots(), 2);
    EXPECT_EQ(audio::Mixer::deviceVoices(), 2);
}

TEST_F(MixerTest, ClipsAtAnotherRatePlayForTheirOwnLength) {
    audio::AudioClip slow;
    slow.name = "test.slow";
    slow.sampleRate = 22050;
    for (int i = 0; i < 100; ++i) slow.samples.push_back(static_cast<float>(i) / 100.f);
    EXPECT_NEAR(slow.length(), 100.f / 22050, 1e-7f);
    auto& s = Player(&slow, 1);
    s.Play();
    std::vector<float> out = Pull(250);
    EXPECT_NEAR(out[1], 0.005f, 1e-4f);  // half a step at a time, read between samples
    EXPECT_NEAR(out[100], 0.5f, 1e-4f);
    EXPECT_EQ(out[220], 0.f);  // 100 samples at half the rate: about 200 frames
}

TEST_F(MixerTest, LoudMixesAreKeptUnderFullScale) {
    auto& one = Player(&constant, 1);
    one.Play();  // 0.5: under the knee, untouched
    EXPECT_NEAR(Pull(64)[10], 0.5f, 1e-6f);
    for (int i = 0; i < 5; ++i) Player(&constant, 1).Play();  // 6 x 0.5 = 3
    std::vector<float> out = Pull(64);
    EXPECT_LE(out[10], 1.f);
    EXPECT_GT(out[10], 0.9f);
}

TEST_F(MixerTest, WithoutADeviceOnlyThePlayersClocksMove) {
    audio::Mixer::SetDeviceOpen(false);
    auto& s = Player(&ramp, 1);  // 100 samples: about 2.3 ms
    s.Play();
    audio::Mixer::Frame(world, 1.0 / 60);
    EXPECT_FALSE(s.isPlaying());
    auto& l = Player(&ramp, 1, true);
    l.Play();
    audio::Mixer::Frame(world, 1.0 / 60);
    EXPECT_TRUE(l.isPlaying());
    EXPECT_LT(l.cursor(), ramp.length());
}

TEST_F(MixerTest, SixteenBitClipsSoundLikeTheirFloats) {
    audio::AudioClip pcm;
    pcm.name = "test.pcm";
    pcm.pcm16 = audio::ToPcm16(ramp.samples);
    pcm.sampleRate = 22050;
    EXPECT_EQ(pcm.frames(), 100u);
    EXPECT_FLOAT_EQ(pcm.length(), ramp.length() * 2);
    Player(&pcm, 1).Play();
    std::vector<float> out = Pull(250);
    EXPECT_NEAR(out[100], 0.5f, 1e-4f);  // read between samples at half the rate
    EXPECT_NEAR(out[140], 0.7f, 1e-4f);
    EXPECT_EQ(out[220], 0.f);
    EXPECT_EQ(audio::ToPcm16({-2.f, -1.f, 0.f, 0.5f, 1.f, 3.f}),
              (std::vector<int16_t>{-32767, -32767, 0, 16384, 32767, 32767}));
}

TEST_F(MixerTest, ADeferredClipIsMadeWhenFirstPlayedAndStartsFromItsBeginning) {
    int made = 0;
    const audio::AudioClip* clip = audio::Clips::AddDeferred("test.deferred", 44100, [&made] {
        ++made;
        return std::vector<int16_t>(44100, 16384);  // a second at half scale
    });
    ASSERT_TRUE(clip->pending);
    EXPECT_EQ(clip->length(), 0.f);
    audio::Mixer::Frame(world, 1.0 / 60);
    EXPECT_EQ(made, 0);  // nothing plays it yet
    auto& s = Player(clip, 1, true);
    s.Play();
    // Until it is made the player waits at the start, silent but playing.
    EXPECT_TRUE(s.isPlaying());
    audio::Clips::Finish(clip);
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(clip->pending);
    EXPECT_EQ(s.cursor(), 0);
    EXPECT_NEAR(Pull(64)[10], 0.5f, 1e-4f);
    EXPECT_GT(s.cursor(), 0);
    // Playing it again, here or elsewhere, makes nothing anew.
    s.Play();
    Player(clip, 1).Play();
    audio::Mixer::Frame(world, 1.0 / 60);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(audio::Clips::Get("test.deferred"), clip);
}

}  // namespace
