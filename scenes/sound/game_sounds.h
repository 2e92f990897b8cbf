// The game's sounds and music, synthesized in code and put into the clip library (the effects
// at once, each music track when it first plays, in the background):
// effects "shot", "enemy_shot", "hit", "explosion", "big_explosion", "star", "gem",
// "powerup", "health", "click", "alarm", "popup", "boss_warning"; music "music_run1",
// "music_run2", "music_run3" (the three run tracks) and "music_menu". Runs once; later calls
// do nothing.
#pragma once

void SynthesizeGameSounds();
