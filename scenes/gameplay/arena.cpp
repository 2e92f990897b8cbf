// Camera, ships, bounds and pools of the gameplay scene.
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "scenes/gameplay/arena_templates.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/tuning/ship_tuning.h"
#include "ships/boundaries.h"
#include "ships/boundary.h"
#include "ships/cam_shake.h"
#include "ships/camer_controller.h"
#include "ships/lower_boundary.h"
#include "ships/object_pooler.h"
#include "ships/pool_manager.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace tune = ship_tuning;

constexpr float kViewHalfHeight = 5;

float ViewHalfWidth() {
    const float aspect = engine::Screen::height > 0
                             ? static_cast<float>(engine::Screen::width) / engine::Screen::height
                             : 9.f / 16.f;
    return kViewHalfHeight * aspect;
}

// The camera sits on a rig: the rig drifts with the ship, the camera's own "shake" clip moves
// it about the rig, so the two never fight over one position.
ui::Animator& MakeCamera(GameplayScene& scene, GameObject& rig) {
    auto& cam = scene.world->CreateObject("Main Camera", "MainCamera", &rig);
    cam.AddComponent<render::Camera>().orthographicSize = kViewHalfHeight;
    auto& animator = cam.AddComponent<ui::Animator>();
    animator.clips.push_back(
        {"shake", tune::kShakeSeconds, [](GameObject& o, float t) {
             const float k = tune::kShakeAmplitude * (1 - t);
             o.SetLocalPosition({k * std::sin(t * 47.f), k * std::cos(t * 61.f), 0});
         }});
    scene.camera = &cam;
    return animator;
}

void MakeEdge(GameplayScene& scene, const char* name, BoundaryLocation side, float clearance,
              float overhang) {
    auto& o = scene.world->CreateObject(name, "Boundary");
    o.AddComponent<physics::BoxCollider2D>().isTrigger = true;
    auto& edge = o.AddComponent<Boundary>();
    edge.direction = side;
    edge.boundaryWidth = tune::kEdgeWidth;
    edge.clearance = clearance;
    edge.overhang = overhang;
}

void MakeCatch(GameplayScene& scene, const char* name, Vec3 at, Vec2 size) {
    auto& o = scene.world->CreateObject(name);
    o.SetPosition(at);
    auto& box = o.AddComponent<physics::BoxCollider2D>();
    box.size = size;
    box.isTrigger = true;
    o.AddComponent<LowerBoundary>();
}

void MakeBounds(GameplayScene& scene) {
    MakeEdge(scene, "Boundary Top", BoundaryLocation::TOP, tune::kTopClearance,
             tune::kTopBottomOverhang);
    MakeEdge(scene, "Boundary Bottom", BoundaryLocation::BOTTOM, tune::kBottomClearance,
             tune::kTopBottomOverhang);
    MakeEdge(scene, "Boundary Left", BoundaryLocation::LEFT, tune::kSideClearance,
             tune::kSideOverhang);
    MakeEdge(scene, "Boundary Right", BoundaryLocation::RIGHT, tune::kSideClearance,
             tune::kSideOverhang);

    // Beyond the edges: whatever has no edge removal of its own ends here.
    const float hw = ViewHalfWidth(), hh = kViewHalfHeight;
    const float d = tune::kCatchDistance, t = tune::kCatchThickness;
    const float wide = 2 * (hw + d + t), tall = 2 * (hh + d + t);
    MakeCatch(scene, "Lower Boundary", {0, -(hh + d + t / 2), 0}, {wide, t});
    MakeCatch(scene, "Upper Catch", {0, hh + d + t / 2, 0}, {wide, t});
    MakeCatch(scene, "Left Catch", {-(hw + d + t / 2), 0, 0}, {t, tall});
    MakeCatch(scene, "Right Catch", {hw + d + t / 2, 0, 0}, {t, tall});
}

void MakePools(GameplayScene& scene) {
    auto& o = scene.world->CreateObject("Pools");
    o.SetPosition({0, -50, 0});  // copies are made here, hidden, out of every edge
    auto& pooler = o.AddComponent<ObjectPooler>();
    for (int ship = 1; ship <= 5; ++ship)
        pooler.itemsToPool.push_back(
            {tune::kShips[ship - 1].poolCount, &arena::BulletTemplate(ship), false});
    pooler.itemsToPool.push_back({tune::kStarPoolCount, &arena::StarTemplate(), true});
    o.AddComponent<PoolManager>();  // kept empty: nothing requests from it
}

}  // namespace

void BuildArena(GameplayScene& scene) {
    auto& rig = scene.world->CreateObject("Camera Rig");
    auto& drift = rig.AddComponent<CamerController>();
    drift.smoothTimeX = tune::kCameraSmoothX;
    ui::Animator& animator = MakeCamera(scene, rig);

    auto& shakeObject = scene.world->CreateObject("CamShake", "CamShake");
    auto& shake = shakeObject.AddComponent<CamShake>();
    shake.camanim = &animator;

    // Rails of the narrow band on tablets; the ship's bounds hide it on every other screen.
    auto& border = scene.world->CreateObject("Border");
    auto& rails = border.AddComponent<render::SpriteRenderer>();
    rails.shape = "tablet_border";
    rails.size = {2 * ViewHalfWidth() * Boundaries::kTabletFactor, 2 * kViewHalfHeight};
    rails.sortingOrder = 5;

    MakeBounds(scene);
    MakePools(scene);
}
