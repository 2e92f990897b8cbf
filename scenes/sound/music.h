// The game's music: three looping run tracks and the menu track, composed as step-sequencer
// songs and rendered by the synthesis toolkit.
#pragma once

#include "platform/audio/sequencer.h"

namespace game_sound {

audio::synth::Song RunTrack1();  // "Neon Run": A minor synthwave, 128 bpm
audio::synth::Song RunTrack2();  // "Pulse Drive": E minor chiptune, 140 bpm
audio::synth::Song RunTrack3();  // "Deep Orbit": D minor, dark and rolling, 120 bpm
audio::synth::Song MenuTrack();  // "Hangar Lights": calm pads and bells, 100 bpm

}  // namespace game_sound
