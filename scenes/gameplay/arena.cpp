// Camera, ships, bounds and pools of the gameplay scene.
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "arena/boundaries.h"
#include "arena/boundary.h"
#include "arena/cam_shake.h"
#include "arena/camer_controller.h"
#include "arena/lower_boundary.h"
#include "arena/object_pooler.h"
#include "arena/pool_manager.h"
#include "arena/respawn_shield.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/portable_math.h"
#include "platform/engine/time.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "scenes/gameplay/arena_templates.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/tuning/run_tuning.h"
#include "scenes/tuning/ship_tuning.h"
#include "ships/player_ship.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace tune = ship_tuning;

constexpr float kViewHalfHeight = 5;

// Half the visible width in world units: a 1080 x 1920 screen gives 5 * 0.5625 = 2.8125. With no
// screen height yet it assumes 9:16, which avoids a division by zero. The cast keeps the ratio
// from being cut to a whole number.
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
             // The swing shrinks in a straight line and is zero at t = 1, so the clip leaves the
             // camera exactly on the rig. The two axes use different rates, 47 and 61, so the path
             // jitters instead of tracing a circle.
             const float k = tune::kShakeAmplitude * (1 - t);
             o.SetLocalPosition({k * engine::Sin(t * 47.f), k * engine::Cos(t * 61.f), 0});
         }});
    scene.camera = &cam;
    return animator;
}

// Makes one empty child per table entry, numbered from 1 ("Single gun 1"), and appends its
// reference to `into` in table order. As children, the guns move and turn with the ship. They are
// created in World::current, which must be the scene's world by then, since their parent lives
// there.
void AddGuns(GameObject& ship, std::span<const tune::GunPoint> guns, const char* kind,
             std::vector<engine::ObjectRef>& into) {
    int n = 0;
    for (const tune::GunPoint& g : guns) {
        auto& gun = engine::World::current->CreateObject(
            std::string(kind) + " gun " + std::to_string(++n), "Untagged", &ship);
        gun.SetLocalPosition({g.x, g.y, 0});
        gun.SetLocalRotation(g.angle);
        into.push_back(gun.ref());
    }
}

// Builds one complete ship, left inactive. `number` counts from 1 and picks the row of both
// kShipTraits and kShips, so the two tables must keep the same order. `Ship` is the component
// class and has to belong to that number, because nothing here checks it. The magnet, shake,
// camera and border are shared by all the ships, so they must exist first.
template <class Ship>
GameObject& MakeShip(GameplayScene& scene, int number, GameObject& magnet, CamShake& shake,
                     render::Camera& camera, GameObject& border) {
    const ShipTraits& traits = kShipTraits[number - 1];
    const tune::ShipLayout& look = tune::kShips[number - 1];
    auto& o = scene.world->CreateObject(traits.objectTag, traits.objectTag);
    o.SetPosition(tune::kShipStart);
    o.SetActive(false);  // the run controller shows the selected ship

    auto& body = o.AddComponent<physics::Rigidbody2D>();
    body.gravityScale = 0;
    auto& box = o.AddComponent<physics::BoxCollider2D>();
    // The hit box is 0.8 of the picture each way, so a tenth on every side, such as a wingtip, can
    // be grazed without a hit.
    box.size = look.size * 0.8f;
    box.isTrigger = true;
    auto& sprite = o.AddComponent<render::SpriteRenderer>();
    sprite.shape = look.shape;
    sprite.size = look.size;
    sprite.sortingOrder = 30;
    o.AddComponent<audio::AudioSource>();

    auto& glow = scene.world->CreateObject("Engine glow", "Untagged", &o);
    // Half the height below the centre is the tail: a ship 1.2 high gets its glow at -0.6. Sorting
    // order 29 then puts it just behind the hull at 30.
    glow.SetLocalPosition({0, -0.5f * look.size.y, 0});
    auto& glowSprite = glow.AddComponent<render::SpriteRenderer>();
    glowSprite.shape = "ship_glow";
    glowSprite.color = look.color;
    glowSprite.size = {0.55f, 0.55f};
    glowSprite.additive = true;
    glowSprite.sortingOrder = 29;

    auto& ship = o.AddComponent<Ship>();
    // The two gun sets go into separate lists, so the single and power layouts can be tuned
    // independently of each other.
    AddGuns(o, look.single, "Single", ship.activePlayerTurrets);
    AddGuns(o, look.power, "Power", ship.tripleShotTurrets);
    ship.Star_Fx = &arena::StarTakenFx();
    ship.Gem_Fx = &arena::GemTakenFx();
    ship.Health_Fx = &arena::PowerTakenFx();
    ship.Death_Fx = &arena::ShipExplosionFx();
    ship.bulletsound = audio::Clips::Get("shot");
    ship.Scored = audio::Clips::Get("hit");
    ship.starMagnet = magnet.ref();
    ship.shake = &shake;

    auto& shield = o.AddComponent<RespawnShield>();
    shield.seconds = tune::kRespawnShieldSeconds;
    shield.blinkPeriod = tune::kRespawnBlinkPeriod;
    shield.dimAlpha = tune::kRespawnBlinkDimAlpha;

    auto& bounds = o.AddComponent<Boundaries>();
    bounds.MainCamera = &camera;
    bounds.Border = border.ref();
    bounds.hudBand = run_tuning::kHudBand;
    return o;
}

// Gives the edge its side and measurements but no position or box size; those are not fixed here
// because the view's width depends on the screen. The collider is a trigger, so it reports contact
// without pushing anything back.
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

// `at` is the centre of the box, not its top edge; the caller does that conversion.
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

    // Half the height is subtracted because the tuning gives the top of the catch: a top of -8
    // with a height of 2 would put the centre at -9. Changing the size thus leaves the top in
    // place.
    MakeCatch(scene, "Lower Boundary", {0, tune::kLowerCatchTop - tune::kLowerCatchSize.y / 2, 0},
              tune::kLowerCatchSize);
}

void MakePools(GameplayScene& scene) {
    auto& o = scene.world->CreateObject("Pools");
    o.SetPosition({0, -50, 0});  // copies are made here, hidden, out of every edge
    auto& pooler = o.AddComponent<ObjectPooler>();
    // One bullet pool per ship in ship order, then the stars. BulletTemplate counts ships from 1
    // while kShips counts from 0, hence the shift by one. The pools hold the templates by address.
    for (int ship = 1; ship <= 5; ++ship)
        pooler.itemsToPool.push_back(
            {tune::kShips[ship - 1].poolCount, &arena::BulletTemplate(ship), false});
    pooler.itemsToPool.push_back({tune::kStarPoolCount, &arena::StarTemplate(), true});
    o.AddComponent<PoolManager>();  // kept empty: nothing requests from it
}

}  // namespace

// Puts the scene together in order of need: the camera before the shake and the ships, the border
// and magnet before the ships that refer to them, and the ships before the rig's references to
// them. Bounds and pools depend on none of these and come last.
void BuildArena(GameplayScene& scene) {
    auto& rig = scene.world->CreateObject("Camera Rig");
    auto& drift = rig.AddComponent<CamerController>();
    drift.smoothTimeX = tune::kCameraSmoothX;
    ui::Animator& animator = MakeCamera(scene, rig);
    // MakeCamera has just set scene.camera, so this line cannot move above that call.
    auto* camera = scene.camera->GetComponent<render::Camera>();

    auto& shakeObject = scene.world->CreateObject("CamShake", "CamShake");
    auto& shake = shakeObject.AddComponent<CamShake>();
    shake.camanim = &animator;

    // Rails of the narrow band on tablets; the ship's bounds hide it on every other screen.
    auto& border = scene.world->CreateObject("Border");
    auto& rails = border.AddComponent<render::SpriteRenderer>();
    rails.shape = "tablet_border";
    // The height is the full view, 10 units, and the width is the part of the view that
    // kTabletFactor leaves. On a 3:4 screen the view is 7.5 wide before that factor. It is
    // measured once, while the arena is built.
    rails.size = {2 * ViewHalfWidth() * Boundaries::kTabletFactor, 2 * kViewHalfHeight};
    rails.sortingOrder = 5;

    // A single magnet serves all five ships, each of which gets a reference to it. Its box is a
    // trigger, so it can detect overlaps without blocking movement.
    auto& magnet = scene.world->CreateObject("StarMagnet", "StarMagnet");
    auto& field = magnet.AddComponent<physics::BoxCollider2D>();
    field.size = tune::kStarMagnetSize;
    field.isTrigger = true;

    // The class and the number must change together: Player2 goes with 2 and slot 1. A mismatch
    // would still compile but give a ship another one's look, tag and guns.
    scene.ships[0] = &MakeShip<Player>(scene, 1, magnet, shake, *camera, border);
    scene.ships[1] = &MakeShip<Player2>(scene, 2, magnet, shake, *camera, border);
    scene.ships[2] = &MakeShip<Player3>(scene, 3, magnet, shake, *camera, border);
    scene.ships[3] = &MakeShip<Player4>(scene, 4, magnet, shake, *camera, border);
    scene.ships[4] = &MakeShip<Player5>(scene, 5, magnet, shake, *camera, border);
    // The rig gets all five ships because none has been selected yet; every one of them is still
    // inactive at this point.
    drift.player = scene.ships[0]->ref();
    drift.player1 = scene.ships[1]->ref();
    drift.player2 = scene.ships[2]->ref();
    drift.player3 = scene.ships[3]->ref();
    drift.player4 = scene.ships[4]->ref();

    MakeBounds(scene);
    MakePools(scene);
}
