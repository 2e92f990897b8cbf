#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "scenes/gameplay/gameplay_scene.h"

// Camera, ships, bounds and pools of the gameplay scene.
void BuildArena(GameplayScene& scene) {
    auto& cam = scene.world->CreateObject("Main Camera", "MainCamera");
    cam.AddComponent<render::Camera>();
    scene.camera = &cam;
}
