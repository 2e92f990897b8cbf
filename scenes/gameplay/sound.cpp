// Sound levels of the gameplay scene and its scene loader.
//
// AudioManager's eleven effect players are role players, one per kind of sound, on the "SFX"
// object; the scene's own players (on the ships, the spawner, the canvas, the popups) follow
// the level of the role they play, so the effects switch can silence or balance them all:
//
//   index  role            clips                     followed by
//   0      ship guns       shot                      the five ships' speakers (shots, hits)
//   1      hits            hit                       players of unknown purpose
//   2      explosions      explosion                 the spawner's "FightAudio" player
//   3      big explosions  big_explosion
//   4      enemy fire      enemy_shot                (quiet in both rows: it never stops)
//   5      stars           star
//   6      gems            gem
//   7      power-ups       powerup
//   8      health          health
//   9      warnings        alarm, boss_warning       the low-health alarm
//   10     interface       click, popup              the canvas's click player, popups
//
// Music element 0 is the run controller's music player.
#include <string_view>

#include "core/audio_manager.h"
#include "core/game_manager.h"
#include "core/scene_loader.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace {

constexpr const char* kRoles[AudioManager::kEffectPlayers] = {
    "Ship guns", "Hits",      "Explosions", "Big explosions", "Enemy fire", "Stars",
    "Gems",      "Power-ups", "Health",     "Warnings",       "Interface"};
// The scene's own levels (kept when the stored settings are neither on nor off).
constexpr float kSceneLevels[AudioManager::kEffectPlayers] = {0.05f, 0.2f, 0.2f, 0.2f, 0.05f, 0.2f,
                                                              0.2f,  0.2f, 0.2f, 0.2f, 0.2f};
constexpr int kShipGuns = 0, kHits = 1, kExplosions = 2, kWarnings = 9, kInterface = 10;

int RoleOfClip(std::string_view clip) {
    struct Entry {
        const char* clip;
        int role;
    };
    static const Entry kClips[] = {{"shot", 0},          {"hit", 1},          {"explosion", 2},
                                   {"big_explosion", 3}, {"enemy_shot", 4},   {"star", 5},
                                   {"gem", 6},           {"powerup", 7},      {"health", 8},
                                   {"alarm", 9},         {"boss_warning", 9}, {"click", 10},
                                   {"popup", 10}};
    for (const Entry& e : kClips)
        if (clip == e.clip) return e.role;
    return -1;
}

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

// A loading panel over everything: a title and the progress slider, hidden until a load.
void BuildLoadingScreen(engine::World& w, LevelLoader& loader) {
    auto& canvas = w.CreateObject("LoadingCanvas");
    canvas.AddComponent<ui::Canvas>().sortingOrder = 100;
    canvas.AddComponent<ui::RectTransform>().Stretch();
    auto& panel = w.CreateObject("LoadingScreen", "Untagged", &canvas);
    panel.AddComponent<ui::RectTransform>().Stretch();
    auto& shade = panel.AddComponent<ui::Image>();
    shade.sprite = "rect";
    shade.color = {0.02f, 0.03f, 0.09f, 0.96f};
    shade.raycastTarget = true;  // nothing under it can be pressed while loading
    auto& title = w.CreateObject("Title", "Untagged", &panel);
    title.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, 90}, {900, 120});
    auto& text = title.AddComponent<ui::Text>();
    text.text = "LOADING";
    text.fontSize = 72;
    text.bold = true;
    text.color = {0.75f, 0.9f, 1, 1};
    auto& bar = w.CreateObject("Slider", "Untagged", &panel);
    bar.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, -40}, {760, 44});
    auto& slider = bar.AddComponent<ui::Slider>();
    slider.fillColor = {0.3f, 0.8f, 1, 1};
    loader.LoadingScreen = panel.ref();
    loader.slider = &slider;
    panel.SetActive(false);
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

    auto& managerObject = w.CreateObject("AudioManager");
    auto& sfx = w.CreateObject("SFX", "Untagged", &managerObject);
    AudioManager& manager = managerObject.AddComponent<AudioManager>();
    for (int i = 0; i < AudioManager::kEffectPlayers; ++i) {
        auto& player =
            w.CreateObject(kRoles[i], "Untagged", &sfx).AddComponent<audio::AudioSource>();
        player.volume = kSceneLevels[i];
        manager.SFX.push_back(&player);
    }
    if (!music) {  // a scene without a run controller still has a music player
        music =
            &w.CreateObject("Music", "Untagged", &managerObject).AddComponent<audio::AudioSource>();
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

    auto& loader = w.CreateObject("LevelLoader").AddComponent<LevelLoader>();
    BuildLoadingScreen(w, loader);
}
