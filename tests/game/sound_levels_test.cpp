/*
 * Checks the volumes that sound players end up with, when the audio manager switches effects and
 * music on and off and when one player follows another's level. Tests build their objects by hand
 * in a bare world, with preferences held in memory.
 */
#include <gtest/gtest.h>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/prefs/current.h"
#include "platform/prefs/memory_store.h"
#include "run/audio_manager.h"
#include "run/scene_loader.h"

namespace {

class SoundLevels : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::current = &world;
        prefs::SetCurrent(&store);
    }
    void TearDown() override {
        // Goes first, while the world and the store are still current for any code the unloading
        // runs.
        world.UnloadScene();
        engine::World::current = nullptr;
        prefs::SetCurrent(nullptr);
    }
    engine::World world;
    prefs::MemoryStore store;
};

TEST_F(SoundLevels, ASceneWithTooFewPlayersGetsTheLevelsOfThoseItHas) {
    store.SetInt("MusicOn", 1);
    auto& o = world.CreateObject("AudioManager");
    auto& manager = o.AddComponent<AudioManager>();
    auto& a = world.CreateObject("A").AddComponent<audio::AudioSource>();
    auto& b = world.CreateObject("B").AddComponent<audio::AudioSource>();
    // Levels go by position: the first player gets 0.05, the second 0.2.
    manager.SFX = {&a, &b};  // 2 of 11, and no music player at all
    manager.SFXON();
    manager.MusicON();
    EXPECT_FLOAT_EQ(a.volume, 0.05f);
    EXPECT_FLOAT_EQ(b.volume, 0.2f);
    manager.SFXOFF();
    manager.MusicOFF();
    EXPECT_FLOAT_EQ(b.volume, 0);
}

TEST_F(SoundLevels, EffectPlayersFollowTheirRole) {
    auto& role = world.CreateObject("Role").AddComponent<audio::AudioSource>();
    auto& o = world.CreateObject("Speaker");
    auto& speaker = o.AddComponent<audio::AudioSource>();
    o.AddComponent<EffectLevel>().level = &role;
    role.volume = 0.3f;
    world.Frame(1.f / 60);
    EXPECT_FLOAT_EQ(speaker.volume, 0.3f);
    role.volume = 0;
    o.SetActive(false);
    // No frame runs before the check, so activation itself must replace the 0.3 left from the
    // frame above.
    o.SetActive(true);  // shown again: at the role's level at once
    EXPECT_FLOAT_EQ(speaker.volume, 0);
}

}  // namespace
