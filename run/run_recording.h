// What the recorder and the replays need of a run (see platform/recording/run_hooks.h).
#pragma once

// Registers the run's scene, its start and its figures with the recorder.
void RegisterRunRecording();
