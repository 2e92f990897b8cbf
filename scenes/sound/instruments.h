// The instruments of the game's music: drums, basses, plucks, pads and leads, each a function
// that renders one note (see audio::synth::Instrument).
#pragma once

#include <vector>

namespace game_sound {

std::vector<float> Kick(float hz, float gate, float velocity);
std::vector<float> Snare(float hz, float gate, float velocity);
std::vector<float> Clap(float hz, float gate, float velocity);
std::vector<float> ClosedHat(float hz, float gate, float velocity);
std::vector<float> OpenHat(float hz, float gate, float velocity);
std::vector<float> NoiseSnare(float hz, float gate, float velocity);  // chip-style
std::vector<float> SawBass(float hz, float gate, float velocity);
std::vector<float> TriangleBass(float hz, float gate, float velocity);
std::vector<float> Pluck(float hz, float gate, float velocity);
std::vector<float> ChipArp(float hz, float gate, float velocity);
std::vector<float> Pad(float hz, float gate, float velocity);
std::vector<float> SynthLead(float hz, float gate, float velocity);
std::vector<float> ChipLead(float hz, float gate, float velocity);
std::vector<float> Bell(float hz, float gate, float velocity);

}  // namespace game_sound
