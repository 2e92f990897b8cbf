/*
 * Gives fight components their shared feedback: a timed effect object, a one-shot sound, a hit
 * flash and a pooled star. The only state kept between calls is the audio source that PlaySound
 * remembers. Each helper quietly does nothing when its template, clip, sprite or pooled object is
 * missing.
 */
#include "fight/fight_effects.h"

#include <algorithm>

#include "arena/object_pooler.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "run/accessibility.h"

namespace fight {

engine::ObjectRef SpawnEffect(const engine::Template* effect, const engine::GameObject& at,
                              float lifetime) {
    if (!effect) return {};
    engine::ObjectRef fx = engine::Instantiate(effect, at.position(), at.rotation());
    engine::Destroy(fx, lifetime);
    return fx;
}

void PlaySound(std::string_view clip, float volume) {
    const audio::AudioClip* c = audio::Clips::Get(clip);
    if (!c) return;
    // The fight's player (on the spawner) carries the scene's sound-effects level.
    static engine::ComponentRef<audio::AudioSource> player;
    // The search is repeated on each call while the reference is empty; until a source turns up,
    // the mixer plays the clip instead.
    if (!player && engine::World::current) {
        if (auto t = engine::FindWithTag("FightAudio"))
            player = t->GetComponent<audio::AudioSource>();
    }
    if (auto* p = player.get())
        p->PlayOneShot(c, volume);
    else
        audio::Mixer::PlayOneShot(c, volume);
}

void FlashSprites(engine::GameObject& o) {
    const float strength = accessibility::FlashStrength(1);  // softer with calm flashes
    // Taking the larger value keeps a weaker flash from cutting a stronger one short: 0.8 already
    // showing against a new 0.4 stays 0.8.
    auto flash = [strength](render::SpriteRenderer* s) {
        if (s) s->flash = std::max(s->flash, strength);
    };
    flash(o.GetComponent<render::SpriteRenderer>());
    // Only direct children flash; sprites nested deeper are not reached.
    for (auto& ch : o.children())
        if (auto* c = ch.get()) flash(c->GetComponent<render::SpriteRenderer>());
}

bool DropStar(const engine::GameObject& at) {
    ObjectPooler* pool = ObjectPooler::SharedInstance.get();
    engine::GameObject* star = pool ? pool->GetPooledObject("Star") : nullptr;
    if (!star) return false;
    star->SetPosition(at.position());
    star->SetRotation(at.rotation());
    star->SetActive(true);
    // Stars are reused, and the magnet may have given this one a velocity in an earlier use, so it
    // is cleared here.
    if (auto* rb = star->GetComponent<physics::Rigidbody2D>()) rb->SetVelocity({0, 0});
    return true;
}

}  // namespace fight
