// The four mini-bosses and the six bosses: each its own silhouette, movement and guns.
#include <algorithm>
#include <array>

#include "fight/boss_enemy.h"
#include "fight/boss_weapon.h"
#include "fight/mini_boss_enemy.h"
#include "fight/mini_boss_weapon.h"
#include "fight/minion_script.h"
#include "fight/minion_shoot.h"
#include "fight/mover.h"
#include "fight/purple_boss.h"
#include "fight/rotate.h"
#include "platform/engine/world.h"
#include "platform/render/shapes.h"
#include "run/game_manager.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/tuning/fight_tuning.h"
#include "scenes/tuning/run_tuning.h"

namespace fight_content {

namespace T = fight_tuning;

float PictureTop(const char* shape, engine::Vec2 size) {
    const render::Shape* picture = render::Shapes::Get(shape);
    if (!picture) return size.y * 0.5f;
    // Starts at the bottom edge, so that parts lying below the centre can still raise it.
    float top = -0.5f;
    for (const render::ShapePart& part : picture->parts) {
        // Light effects are skipped, as counting them would hold the encounter lower than its
        // solid body needs.
        if (part.additive || part.kind == render::ShapePart::Kind::Glow) continue;
        if (part.kind == render::ShapePart::Kind::Polygon ||
            part.kind == render::ShapePart::Kind::Line) {
            for (engine::Vec2 p : part.points)
                top = std::max(
                    top,
                    p.y + (part.kind == render::ShapePart::Kind::Line ? part.width * 0.5f : 0.f));
        } else {
            // The remaining kinds are measured as round: centre plus radius plus half the
            // outline's width.
            top = std::max(top, part.center.y + part.radius + part.width * 0.5f);
        }
    }
    return top * size.y;
}

namespace {

// A fire point relative to its owner's centre. Leaving out the rotation, as in {{0, -1.1f}}, means
// 0.
struct Gun {
    engine::Vec2 at;
    float rotation = 0;
};

// The encounter's movement; its holding line keeps it, `reach` above its centre, below the
// heads-up display's band.
Mover& Move(engine::GameObject& o, MovePattern pattern, const T::Motion& motion, float reach) {
    // `reach` has to be final before this call, so the templates build the body, and the minion
    // ring if there is one, first.
    auto& m = o.AddComponent<Mover>();
    m.pattern = pattern;
    m.speed = motion.speed;
    m.holdY = motion.holdY;
    m.amplitude = motion.amplitude;
    m.frequency = motion.frequency;
    m.hudBand = run_tuning::kHudBand;
    m.reach = reach;
    return m;
}

// Adds one more child to `o`, so the order of these calls is the order in which a weapon that goes
// by children sees its guns.
engine::ObjectRef FirePoint(engine::GameObject& o, Gun g) {
    return Child(o, "FirePoint", g.at, g.rotation).ref();
}

// A ring of minions around the object: each drops a star when shot and fires pellets
// straight down every `reload` seconds while the ring turns (each minion turns back against
// the ring).
// Returns how far the ring's minions reach above the object's centre as it turns.
float MinionRing(engine::GameObject& o, int count, float radius, float spin, float reload) {
    // The ring is itself a child of the object, so call this after the guns have been made;
    // otherwise it would take the place of a fire point. The minions hang on the ring, not on the
    // object, and so turn with it.
    auto& ring = Child(o, "MinionRing", {0, 0});
    ring.AddComponent<Rotate>().rotation = spin;
    for (int i = 0; i < count; ++i) {
        // Spaces the minions evenly: a count of 4 gives 0, 90, 180 and 270 degrees.
        float a = 360.f * static_cast<float>(i) / static_cast<float>(count);
        engine::Vec2 at = engine::UpFromRotation(a) * radius;
        auto& m = engine::World::current->CreateObject("Minion", "Enemy", &ring);
        m.SetLocalPosition({at, 0});
        Body(m, {0.5f, 0.5f}, layer::kEnemy);
        Sprite(m, "fight.minion", {0.6f, 0.6f}, 9);
        // The opposite spin cancels the ring's, which keeps each minion upright and its shots
        // going straight down.
        m.AddComponent<Rotate>().rotation = -spin;
        auto& gun = m.AddComponent<MinionShoot>();
        // Staggers the first shots so the ring does not fire as one. With 4 minions and a reload
        // of 2 s they come after 1, 1.5, 2 and 2.5 s; later shots all use the plain reload, which
        // keeps the offsets.
        gun.firingspeed = reload * (0.5f + static_cast<float>(i) / static_cast<float>(count));
        gun.setspeed = reload;
        gun.bullet = &Pellet();
        auto& script = m.AddComponent<MinionScript>();
        script.Fx_Destroy = &StarBurst();
        // Hands over the Rotate added above, so that component must already be on the minion here.
        script.Manim = m.GetComponent<Rotate>();
    }
    // Taken for a minion at the very top of the ring. As the minions stay upright, the reach of
    // their picture does not change while the ring turns.
    return radius + PictureTop("fight.minion", {0.6f, 0.6f});
}

// Returns how far the body reaches above its centre.
float MiniBossBody(engine::GameObject& o, const char* shape, engine::Vec2 size) {
    // The box is 80% of the picture, so its outer rim does not count as a hit: a size of 1.7 gives
    // a box of 1.36.
    Body(o, size * 0.8f, layer::kEnemy);
    Sprite(o, shape, size, 8);
    o.AddComponent<MiniBossEnemy>();
    return PictureTop(shape, size);
}

// An encounter gun's reload: the tuning's, by the run's pressure and, from `byFight`, by the
// encounters of its kind already won in the run.
template <size_t N>
float EncounterReload(float reload, const std::array<float, N>& byFight, int won) {
    // Clamps the count to the table: with three entries, wins of 0, 1, 2 and 5 pick entries 0, 1,
    // 2 and 2. The negative case is cut off before the cast, which would turn it into a huge
    // index. The table needs at least one entry, or N - 1 wraps round.
    size_t i = std::min(static_cast<size_t>(std::max(0, won)), N - 1);
    // Computed while the encounter is built, so later changes of pressure do not alter guns
    // already set.
    return Sooner(reload) * byFight[i];
}
// Counts mini-boss wins, while BossReload counts boss wins, so the two kinds step through their
// tables independently.
float MiniBossReload(float reload) {
    return EncounterReload(reload, T::kMiniBossReloadByFight, GameManager::minibosseskilled);
}
float BossReload(float reload) {
    return EncounterReload(reload, T::kBossReloadByFight, GameManager::bosseskilled);
}

// Call this before anything else gives `o` a child. The body adds components but no children, so
// it may come before or after; a minion ring must come after.
void TwinGuns(engine::GameObject& o, Gun a, Gun b, const engine::Template& shot,
              const T::TwinGun& tuning, bool aimed = false) {
    // The weapon takes its first two children as fire points.
    for (Gun g : {a, b}) {
        engine::ObjectRef point = FirePoint(o, g);
        // The reference is used unchecked because the fire point was created just above.
        if (aimed) AimAtTheShip(*point.get());
    }
    auto& w = o.AddComponent<MiniBossWeapon>();
    w.bullet = &shot;
    w.firingspeed = tuning.firstDelay;
    // Each gun has its own reload, scaled by pressure and wins. The first delay is taken from the
    // tuning as it is.
    w.setspeed = {MiniBossReload(tuning.reload[0]), MiniBossReload(tuning.reload[1])};
}

// The build functions of these templates call Shell(), Pellet() and the like when a copy is made,
// not when the static objects are set up, so they do not depend on the order in which source files
// initialize. The warden is the mini-boss whose guns turn towards the ship.
const engine::Template warden{
    "Warden", "MiniBoss", [](engine::GameObject& o) {
        TwinGuns(o, {{-0.75f, -0.7f}}, {{0.75f, -0.7f}}, Shell(), T::kWardenGuns, true);
        float reach = MiniBossBody(o, "fight.mb.warden", {1.7f, 1.7f});
        Move(o, MovePattern::Hover, T::kWardenMotion, reach);
    }};

const engine::Template hive{
    "Hive", "MiniBoss", [](engine::GameObject& o) {
        // The guns come first so that they, and not the ring, are the first two children.
        TwinGuns(o, {{-0.3f, -0.65f}, 15}, {{0.3f, -0.65f}, -15}, Pellet(), T::kHiveGuns);
        float reach = MiniBossBody(o, "fight.mb.hive", {1.4f, 1.4f});
        // The holding line must clear whichever reaches higher, the hull or a minion at the top of
        // the ring.
        reach = std::max(reach, MinionRing(o, T::kHiveMinions, T::kHiveRingRadius, T::kHiveRingSpin,
                                           MiniBossReload(T::kHiveMinionReload)));
        Move(o, MovePattern::Orbit, T::kHiveMotion, reach);
    }};

const engine::Template seeder{
    "Seeder", "MiniBoss", [](engine::GameObject& o) {
        // Fires drones that home, so the outward angles set just their starting direction.
        TwinGuns(o, {{-0.4f, -0.7f}, -20}, {{0.4f, -0.7f}, 20}, HomingDrone(), T::kSeederGuns);
        float reach = MiniBossBody(o, "fight.mb.seeder", {1.6f, 1.6f});
        Move(o, MovePattern::Hover, T::kSeederMotion, reach);
    }};

const engine::Template lancer{
    "Lancer", "MiniBoss", [](engine::GameObject& o) {
        // The fixed angles of 12 degrees mirror each other; the guns do not follow the ship, and
        // the aim comes from the strafing movement.
        TwinGuns(o, {{-0.25f, -0.8f}, -12}, {{0.25f, -0.8f}, 12}, Bolt(), T::kLancerGuns);
        float reach = MiniBossBody(o, "fight.mb.lancer", {1.5f, 1.5f});
        Move(o, MovePattern::Strafe, T::kLancerMotion, reach);
    }};

// The position here is the index MiniBossTemplate takes, so reordering changes which mini-boss a
// number means.
const std::array<const engine::Template*, 4> miniBosses{&warden, &hive, &seeder, &lancer};

// ---- bosses -------------------------------------------------------------------------------

// Returns how far the body reaches above its centre.
float BossBody(engine::GameObject& o, const char* shape, engine::Vec2 size) {
    // A boss's box is 75% of its picture, a little tighter than a mini-boss's 80%: a size of 2.8
    // gives a box of 2.1.
    Body(o, size * 0.75f, layer::kEnemy);
    Sprite(o, shape, size, 7);
    o.AddComponent<BossEnemy>();
    return PictureTop(shape, size);
}

// Guns A to D of BossWeapon on the first six children.
struct FourGunLayout {
    // Guns A and B have one fire point each, C and D a pair each, which makes the six children.
    // The shot pointers are not owned and point to templates with static storage.
    Gun a, b, c1, c2, d1, d2;
    const engine::Template *shotA, *shotB, *shotC, *shotD;
};
void FourGunWeapon(engine::GameObject& o, const FourGunLayout& l, const T::FourGuns& reload) {
    // The list order is the contract with BossWeapon, which goes by child position. Swapping two
    // entries, or adding a child to `o` beforehand, would make guns fire from the wrong points.
    for (const Gun& g : {l.a, l.b, l.c1, l.c2, l.d1, l.d2}) FirePoint(o, g);
    auto& w = o.AddComponent<BossWeapon>();
    // The same order A to D as the four reloads below, so shot and timer stay matched.
    w.bullet = {l.shotA, l.shotB, l.shotC, l.shotD};
    w.setspeed = BossReload(reload.a);
    w.setspeed1 = BossReload(reload.b);
    w.setspeed2 = BossReload(reload.c);
    w.setspeed3 = BossReload(reload.d);
}

// PurpleBoss with its five fire points (made here, after any other children).
struct FiveGunLayout {
    // Five points share two shots and three reload timers.
    Gun p1, p2, p3, p4, p5;
    const engine::Template *shot0, *shot1;
};
void PurpleWeapon(engine::GameObject& o, const FiveGunLayout& l, const T::ThreeTimers& reload) {
    auto& w = o.AddComponent<PurpleBoss>();
    // This weapon is handed its fire points by reference, so unlike BossWeapon it does not need
    // them to be the first children. That lets one boss carry both weapons.
    w.firePoint = FirePoint(o, l.p1);
    w.firePoint2 = FirePoint(o, l.p2);
    w.firePoint3 = FirePoint(o, l.p3);
    w.firePoint4 = FirePoint(o, l.p4);
    w.firePoint5 = FirePoint(o, l.p5);
    w.bullet = {l.shot0, l.shot1};
    w.setspeed = BossReload(reload.t1);
    w.setspeed2 = BossReload(reload.t2);
    w.setspeed3 = BossReload(reload.t3);
}

// A wide warship: a centre cannon, a nose launcher, twin plasma guns, angled outer guns.
const engine::Template dreadnought{
    "Dreadnought", "BossEnemy", [](engine::GameObject& o) {
        // The layout reads by position: A, B, the C pair, the D pair, then the shots for A to D.
        // The nose point at -0.9 therefore launches the missile, and the outer pair fires bolts at
        // 20 degrees.
        FourGunWeapon(o,
                      {{{0, -1.1f}},
                       {{0, -0.9f}},
                       {{-0.6f, -0.95f}},
                       {{0.6f, -0.95f}},
                       {{-1.1f, -0.6f}, -20},
                       {{1.1f, -0.6f}, 20},
                       &Bolt(),
                       &BossMissileLaunch(),
                       &BossPlasma(),
                       &Bolt()},
                      T::kDreadnoughtGuns);
        float reach = BossBody(o, "fight.boss.dreadnought", {2.8f, 2.8f});
        Move(o, MovePattern::Hover, T::kDreadnoughtMotion, reach);
    }};

// A purple crescent on a slow orbit: paired plasma, wide plasma, a homing missile.
const engine::Template matriarch{
    "Matriarch", "BossEnemy", [](engine::GameObject& o) {
        // The body may come before the guns here, as it adds no children and PurpleWeapon keeps
        // its own references.
        float reach = BossBody(o, "fight.boss.matriarch", {2.6f, 2.6f});
        PurpleWeapon(o,
                     {{{-0.4f, -0.9f}},
                      {{0.4f, -0.9f}},
                      {{-0.95f, -0.5f}, -30},
                      {{0.95f, -0.5f}, 30},
                      {{0, -0.6f}},
                      &BossPlasma(),
                      &BossMissileLaunch()},
                     T::kMatriarchGuns);
        Move(o, MovePattern::Orbit, T::kMatriarchMotion, reach);
    }};

// A crab that sidles after the ship: claw bolts, a launcher, wide pellets.
const engine::Template crab{"Crab", "BossEnemy", [](engine::GameObject& o) {
                                // The claw pair is C and fires bolts almost straight, at 8
                                // degrees; the D pair spreads pellets at 40 degrees, leaving the
                                // plasma and the missile on the centre line.
                                FourGunWeapon(o,
                                              {{{0, -1.0f}},
                                               {{0, -0.8f}},
                                               {{-0.8f, -1.1f}, -8},
                                               {{0.8f, -1.1f}, 8},
                                               {{-0.5f, -0.9f}, -40},
                                               {{0.5f, -0.9f}, 40},
                                               &BossPlasma(),
                                               &BossMissileLaunch(),
                                               &Bolt(),
                                               &Pellet()},
                                              T::kCrabGuns);
                                float reach = BossBody(o, "fight.boss.crab", {2.5f, 2.5f});
                                Move(o, MovePattern::Strafe, T::kCrabMotion, reach);
                            }};

// A great eye weaving a figure: quick pellet pairs, wide pellets, a homing missile.
const engine::Template eye{"Eye", "BossEnemy", [](engine::GameObject& o) {
                               float reach = BossBody(o, "fight.boss.eye", {2.4f, 2.4f});
                               // The first four points mirror each other left and right, at 10 and
                               // 35 degrees, and the fifth sits alone in the middle.
                               PurpleWeapon(o,
                                            {{{-0.25f, -0.9f}, -10},
                                             {{0.25f, -0.9f}, 10},
                                             {{-0.7f, -0.7f}, -35},
                                             {{0.7f, -0.7f}, 35},
                                             {{0, -0.95f}},
                                             &Pellet(),
                                             &BossMissileLaunch()},
                                            T::kEyeGuns);
                               Move(o, MovePattern::Hover, T::kEyeMotion, reach);
                           }};

// A golden citadel with escort minions that drop stars.
const engine::Template fortress{
    "Fortress", "BossEnemy", [](engine::GameObject& o) {
        // Has to run before MinionRing below, so that the six fire points are children 0 to 5 and
        // the ring is the seventh.
        FourGunWeapon(o,
                      {{{0, -1.1f}},
                       {{0, -0.9f}},
                       {{-0.8f, -0.8f}},
                       {{0.8f, -0.8f}},
                       {{-1.0f, -0.4f}, -50},
                       {{1.0f, -0.4f}, 50},
                       &Bolt(),
                       &BossMissileLaunch(),
                       &BossPlasma(),
                       &Pellet()},
                      T::kFortressGuns);
        float reach = BossBody(o, "fight.boss.fortress", {2.5f, 2.5f});
        // The escorts use the hive's base reload but go through BossReload, so they quicken with
        // bosses won, not mini-bosses. As with the hive, the larger reach sets the holding line.
        reach = std::max(reach, MinionRing(o, T::kFortressEscorts, T::kFortressRingRadius, 35,
                                           BossReload(T::kHiveMinionReload)));
        Move(o, MovePattern::Hover, T::kFortressMotion, reach);
    }};

// Two cores on one spine, with both weapons: the hardest boss.
const engine::Template twinCore{"TwinCore", "BossEnemy", [](engine::GameObject& o) {
                                    // Must stay ahead of PurpleWeapon: its six points become
                                    // children 0 to 5, and the five of the other weapon follow as
                                    // 6 to 10. In the opposite order BossWeapon would fire from
                                    // the purple weapon's points.
                                    FourGunWeapon(o,
                                                  {{{-0.75f, -0.55f}},
                                                   {{0.75f, -0.55f}},
                                                   {{-0.75f, -0.45f}, -15},
                                                   {{0.75f, -0.45f}, 15},
                                                   {{-1.2f, -0.2f}, -45},
                                                   {{1.2f, -0.2f}, 45},
                                                   &BossPlasma(),
                                                   &BossPlasma(),
                                                   &Bolt(),
                                                   &Pellet()},
                                                  T::kTwinCoreWeapon);
                                    float reach = BossBody(o, "fight.boss.twincore", {2.7f, 2.7f});
                                    // Both weapons keep their own timers and scale them by the
                                    // same pressure and win count.
                                    PurpleWeapon(o,
                                                 {{{-0.2f, -1.1f}},
                                                  {{0.2f, -1.1f}},
                                                  {{-0.5f, -0.9f}, -25},
                                                  {{0.5f, -0.9f}, 25},
                                                  {{0, -1.2f}},
                                                  &Pellet(),
                                                  &BossMissileLaunch()},
                                                 T::kTwinCorePurple);
                                    Move(o, MovePattern::Hover, T::kTwinCoreMotion, reach);
                                }};

// The position is the index BossTemplate takes, from 0 for the dreadnought to 5 for the twin core.
const std::array<const engine::Template*, 6> bosses{&dreadnought, &matriarch, &crab,
                                                    &eye,         &fortress,  &twinCore};

}  // namespace

// The index must be 0 to 3, as in BuildFight's loop; it is used without a check, and a negative
// one would become a huge position.
const engine::Template& MiniBossTemplate(int index) {
    return *miniBosses[static_cast<size_t>(index)];
}

// Here the index must be 0 to 5. The reference points to a static template, so callers may keep
// its address, as the boss fight's list does.
const engine::Template& BossTemplate(int index) {
    return *bosses[static_cast<size_t>(index)];
}

}  // namespace fight_content
