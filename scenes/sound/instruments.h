// The instruments of the game's music: drums, basses, plucks, pads and leads, each a function
// that starts one note (see audio::synth::Instrument).
#pragma once

#include <memory>

#include "platform/audio/sequencer.h"

namespace game_sound {

using audio::synth::Voice;

std::unique_ptr<Voice> Kick(float hz, float gate, float velocity);
std::unique_ptr<Voice> Snare(float hz, float gate, float velocity);
std::unique_ptr<Voice> Clap(float hz, float gate, float velocity);
std::unique_ptr<Voice> ClosedHat(float hz, float gate, float velocity);
std::unique_ptr<Voice> OpenHat(float hz, float gate, float velocity);
std::unique_ptr<Voice> NoiseSnare(float hz, float gate, float velocity);  // chip-style
std::unique_ptr<Voice> SawBass(float hz, float gate, float velocity);
std::unique_ptr<Voice> TriangleBass(float hz, float gate, float velocity);
std::unique_ptr<Voice> Pluck(float hz, float gate, float velocity);
std::unique_ptr<Voice> ChipArp(float hz, float gate, float velocity);
std::unique_ptr<Voice> Pad(float hz, float gate, float velocity);
std::unique_ptr<Voice> SynthLead(float hz, float gate, float velocity);
std::unique_ptr<Voice> ChipLead(float hz, float gate, float velocity);
std::unique_ptr<Voice> Bell(float hz, float gate, float velocity);

}  // namespace game_sound
