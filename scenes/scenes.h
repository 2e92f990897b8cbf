// Registers the game's scenes with their build indices.
#pragma once

void RegisterScenes();
