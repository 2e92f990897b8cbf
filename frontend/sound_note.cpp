/*
 * Polls the stored sound settings every frame and shows or hides the note to match, so a switch
 * pressed elsewhere takes effect without notifying this component. TurnOn writes the settings
 * first, because the relevel hook follows what is stored.
 */
#include "frontend/sound_note.h"

#include "platform/engine/game_object.h"
#include "platform/prefs/current.h"

REGISTER_COMPONENT(SoundNote);

void SoundNote::Reflect(reflect::Builder<SoundNote>& b) {
    b.field("note", &SoundNote::note)
        .field("button", &SoundNote::button)
        .method("TurnOn", &SoundNote::TurnOn);
}

void SoundNote::Remember() {
    prefs::Current().SetInt(kUsedKey, 1);
}

bool SoundNote::Wanted() {
    prefs::Store& store = prefs::Current();
    return store.GetInt("MusicOn", 0) == 0 && store.GetInt("SFXOn", 0) == 0 &&
           store.GetInt(kUsedKey, 0) != 1;
}

void SoundNote::Update() {
    if (engine::GameObject* o = note.get()) {
        const bool wanted = Wanted();
        if (o->activeSelf() != wanted) o->SetActive(wanted);
    }
}

void SoundNote::TurnOn() {
    prefs::Store& store = prefs::Current();
    store.SetInt("MusicOn", 1);
    store.SetInt("SFXOn", 1);
    Remember();
    // The hook is optional: calling an empty std::function would throw.
    if (relevel) relevel();
    if (engine::GameObject* o = note.get()) o->SetActive(false);
}
