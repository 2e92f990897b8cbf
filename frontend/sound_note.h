// A fresh install starts silent (music and effects off). While both are off and the player has
// never used either sound switch, the home screen shows a small note "Sound is off" with a
// TURN ON button; it blocks nothing. TURN ON stores `MusicOn` and `SFXOn` = 1, as the switches
// do; the note goes for good once pressed or once either switch is used (`kUsedKey`).
#pragma once

#include <functional>

#include "platform/engine/component.h"

class SoundNote : public engine::Component {
    COMPONENT(SoundNote)
public:
    static void Reflect(reflect::Builder<SoundNote>& b);

    static constexpr const char* kUsedKey = "SoundSwitchUsed";

    engine::ObjectRef note;         // the note with its button
    engine::ObjectRef button;       // TURN ON, on the note
    std::function<void()> relevel;  // the scene's sound levels follow the stored settings

    // Remembers that the player has chosen about sound (the switches call it too).
    static void Remember();
    static bool Wanted();

    void Update() override;
    void TurnOn();
};
