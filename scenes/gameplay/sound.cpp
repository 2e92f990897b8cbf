// Sound levels of the gameplay scene.
//
// The scene's own players (on the ships, the spawner, the canvas, the popups) follow the level
// of a role player of the rig (scenes/sound/audio_rig.h): the five ships' speakers (shots,
// hits) the ship guns', the spawner's "FightAudio" player the explosions', the low-health alarm
// the warnings', the canvas's click player and the popups the interface's, players of unknown
// purpose the hits'; enemy fire is quiet in both rows of levels, as it never stops.
//
// Music element 0 is the run controller's music player.
#include <string_view>

#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "run/audio_manager.h"
#include "run/game_manager.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/sound/audio_rig.h"

namespace {

// The scene's own levels (kept when the stored settings are neither on nor off).
constexpr audio_rig::Levels kSceneLevels = {0.05f, 0.2f, 0.2f, 0.2f, 0.05f, 0.2f,
                                            0.2f,  0.2f, 0.2f, 0.2f, 0.2f};
using namespace audio_rig;

// The clip a player was set up to play: its own, or the one a component on its object names
// in a field called "clip" (as the popups' show sounds do).
std::string_view DeclaredClip(const engine::GameObject& o, const audio::AudioSource& source) {
    if (source.clip) return source.clip->name;
    for (const auto& c : o.components()) {
        const reflect::FieldDesc* f = c->Class().Field("clip");
        if (f && f->type->kind == reflect::Kind::String)
            return *static_cast<const std::string*>(f->address(c.get()));
    }
    return {};
}

int RoleOf(const GameplayScene& scene, const engine::GameObject& o,
           const audio::AudioSource& source) {
    for (engine::GameObject* ship : scene.ships)
        if (ship == &o) return kShipGuns;
    if (o.tag == "FightAudio") return kExplosions;
    if (int role = RoleOfClip(DeclaredClip(o, source)); role >= 0) return role;
    if (o.name == "RedBlinker") return kWarnings;
    if (o.GetComponent<ui::Canvas>()) return kInterface;
    return kHits;
}

}  // namespace

void BuildSound(GameplayScene& scene) {
    engine::World& w = *scene.world;

    // Everything that plays effects before the role players exist.
    std::vector<audio::AudioSource*> scenePlayers;
    audio::AudioSource* music = scene.gameManager ? scene.gameManager->gamemusic.get() : nullptr;
    for (engine::Component* c : w.components())
        if (auto* s = dynamic_cast<audio::AudioSource*>(c); s && s != music)
            scenePlayers.push_back(s);

    AudioManager& manager = audio_rig::Build(w, kSceneLevels);
    if (!music) {  // a scene without a run controller still has a music player
        music = &w.CreateObject("Music", "Untagged", &manager.gameObject())
                     .AddComponent<audio::AudioSource>();
        music->loop = true;
    }
    manager.Music.push_back(music);
    if (scene.gameManager) {
        GameManager& gm = *scene.gameManager;
        if (!gm.gamemusic) gm.gamemusic = music;
        if (!gm.gamemusic1) gm.gamemusic1 = audio::Clips::Get("music_run1");
        if (!gm.gamemusic2) gm.gamemusic2 = audio::Clips::Get("music_run2");
        if (!gm.gamemusic3) gm.gamemusic3 = audio::Clips::Get("music_run3");
    }

    // The stored settings apply before anything is shown: a popup shown as the scene starts
    // sounds at its role's level (its own show sound runs before its EffectLevel would).
    manager.ApplyStoredSettings();
    for (audio::AudioSource* s : scenePlayers) {
        engine::GameObject& o = s->gameObject();
        if (o.GetComponent<EffectLevel>()) continue;
        auto& role = manager.SFX[static_cast<size_t>(RoleOf(scene, o, *s))];
        o.AddComponent<EffectLevel>().level = role;
        s->volume = role->volume;
    }
}
