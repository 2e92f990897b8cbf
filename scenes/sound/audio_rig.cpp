/*
 * Creates the effect players in role order and maps clip names to those same role numbers, so a
 * looked-up role can index the manager's player list.
 */
#include "scenes/sound/audio_rig.h"

#include "platform/engine/game_object.h"

namespace audio_rig {

namespace {

// Indexed by Role, so the order must follow that enum; a missing name would leave a null pointer
// at the end.
constexpr const char* kRoleNames[AudioManager::kEffectPlayers] = {
    "Ship guns", "Hits",      "Explosions", "Big explosions", "Enemy fire", "Stars",
    "Gems",      "Power-ups", "Health",     "Warnings",       "Interface"};

}  // namespace

AudioManager& Build(engine::World& w, const Levels& levels) {
    auto& managerObject = w.CreateObject("AudioManager");
    auto& sfx = w.CreateObject("SFX", "Untagged", &managerObject);
    AudioManager& manager = managerObject.AddComponent<AudioManager>();
    for (int i = 0; i < AudioManager::kEffectPlayers; ++i) {
        auto& player =
            w.CreateObject(kRoleNames[i], "Untagged", &sfx).AddComponent<audio::AudioSource>();
        player.volume = levels[static_cast<size_t>(i)];
        // Appending in loop order is what makes the position in SFX equal the role; levels uses
        // the same index.
        manager.SFX.push_back(&player);
    }
    return manager;
}

// Matches the whole name, case included: "boss_warning" gives 9, "music_run1" gives -1. Callers
// must check for -1 before indexing with the result.
int RoleOfClip(std::string_view clip) {
    struct Entry {
        const char* clip;
        Role role;
    };
    // Several clips may share a role, and so one player and level, as "click" and "popup" do.
    static const Entry kClips[] = {{"shot", kShipGuns},
                                   {"hit", kHits},
                                   {"explosion", kExplosions},
                                   {"big_explosion", kBigExplosions},
                                   {"enemy_shot", kEnemyFire},
                                   {"star", kStars},
                                   {"gem", kGems},
                                   {"powerup", kPowerUps},
                                   {"health", kHealth},
                                   {"alarm", kWarnings},
                                   {"boss_warning", kWarnings},
                                   {"click", kInterface},
                                   {"popup", kInterface}};
    for (const Entry& e : kClips)
        if (clip == e.clip) return e.role;
    return -1;
}

}  // namespace audio_rig
