/*
 * Animates a looping advert out of ordinary UI images on a stage. Build picks the words and the
 * ship by number and creates the objects once; Play then works out positions, scales, colours and
 * visibility from the time alone. No motion is carried from one call to the next, so calls may
 * skip ahead or be uneven. Build has to come before Play, as it fills the handles that Play moves.
 */
#include "scenes/ads/house_film.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/tuning/ship_tuning.h"

namespace {

// What the adverts say, in turn; each names only what a run has.
struct Copy {
    const char* title;
    const char* line;
};
constexpr Copy kCopies[] = {
    {"THE BOSS IS WAITING", "Beat the mini-boss, then bring the boss down. Power shots help."},
    {"CATCH EVERY STAR", "Stars and gems fall from the wrecks. The magnet pulls stars in."},
    {"FIVE SHIPS TO FLY", "Each ship has a gun pattern of its own. Which one is yours?"},
};

// The stage is 960 x 960 canvas units, centred; everything stays inside it.
constexpr float kHalf = 480;
constexpr int kStars = 28;
constexpr int kBolts = 8;
constexpr int kEnemies = 3;
// One volley cycle is 8 x 0.16 = 1.28 seconds. A bolt needs about 0.6 seconds to reach the top of
// the stage, so it is hidden well before its next turn; keep that margin when changing the bolt
// count, rate or speed.
constexpr float kFireEvery = 0.16f;
constexpr float kBoltSpeed = 1100;
constexpr float kEnemyCycle = 1.8f;  // descend, burst, come back

// Scrambles index and salt into a repeatable value from 0 to 0.9999. Each property of a star has
// its own salt, so size, speed and column look unrelated, and Play can recompute them instead of
// storing them.
float Hash(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h % 10000) / 10000.f;
}

class FleetFilm final : public ads::HouseAdFilm {
public:
    void Build(engine::World& world, engine::GameObject& stage, int number) override {
        // The remainder wraps the number round: with three copies, number 4 picks the second.
        copy_ = kCopies[static_cast<size_t>(number) % std::size(kCopies)];
        const ship_tuning::ShipLayout& ship =
            ship_tuning::kShips[static_cast<size_t>(number) % std::size(ship_tuning::kShips)];
        for (int i = 0; i < kStars; ++i) {
            float size = 4 + 6 * Hash(i, 1);
            stars_[i] = Add(world, stage, "FilmStar", "panel", {size, size},
                            {0.8f, 0.85f, 1, 0.35f + 0.5f * Hash(i, 2)});
        }
        for (int i = 0; i < kEnemies; ++i)
            enemies_[i] = Add(world, stage, "FilmEnemy", "fight.raider", {150, 150}, {1, 1, 1, 1});
        for (int i = 0; i < kEnemies; ++i)
            flashes_[i] = Add(world, stage, "FilmBurst", "fight.spark", {160, 160}, {1, 1, 1, 1});
        for (int i = 0; i < kEnemies; ++i)
            loot_[i] = Add(world, stage, "FilmStarPickup", "arena_star", {70, 70}, {1, 1, 1, 1});
        for (int i = 0; i < kBolts; ++i)
            bolts_[i] = Add(world, stage, "FilmBolt", ship.bulletShape, {22, 70}, {1, 1, 1, 1});
        glow_ = Add(world, stage, "FilmGlow", "ship_glow", {260, 260}, ship.color);
        ship_ = Add(world, stage, "FilmShip", ship.shape, {180, 180}, {1, 1, 1, 1});
    }

    void Play(double seconds) override {
        const float t = static_cast<float>(seconds);
        for (int i = 0; i < kStars; ++i) {
            float speed = 60 + 220 * Hash(i, 3);
            // A star falls from 470 and wraps after 940 units, so its centre stays on the stage;
            // the hash gives it a starting height of its own.
            float y = kHalf - 10 - std::fmod(Hash(i, 4) * 940 + t * speed, 940.f);
            Move(stars_[i], {(Hash(i, 5) - 0.5f) * 920, y});
        }
        const engine::Vec2 shipAt = ShipAt(t);
        Move(ship_, shipAt);
        Move(glow_, {shipAt.x, shipAt.y - 30});
        for (int i = 0; i < kBolts; ++i) {
            // Bolt i left the guns at the last moment of its turn in the volley cycle.
            float cycle = kFireEvery * kBolts;
            // At t = 1 bolt 5 gives (1 + 1.28 - 0.8) mod 1.28 = 0.2: it was fired at 0.8 and has
            // flown 220 units. The added cycle keeps the sum positive early on, since fmod of a
            // negative number is negative.
            float age = std::fmod(t + cycle - static_cast<float>(i) * kFireEvery, cycle);
            // Taking the ship's place at the firing moment makes the bolt fly straight up instead
            // of swaying with the ship.
            engine::Vec2 from = ShipAt(t - age);
            float y = from.y + 90 + age * kBoltSpeed;
            // The bolt is 70 high, so at the limit of 440 its tip is at 475, still on the stage.
            // The test on age hides shots that would date from before the film began.
            Show(bolts_[i], y < kHalf - 40 && t >= age);
            Move(bolts_[i], {from.x, y});
        }
        for (int i = 0; i < kEnemies; ++i) {
            // The three enemies run the same cycle 0.6 seconds apart.
            float phase =
                std::fmod(t + static_cast<float>(i) * kEnemyCycle / kEnemies, kEnemyCycle);
            float x = (static_cast<float>(i) - 1) * 270;
            float descend = kEnemyCycle * 0.75f;
            // The enemy sinks for 1.35 seconds, from 400 to 184, and then stays at that height
            // while it bursts.
            float y = kHalf - 80 - std::fmin(phase, descend) * 160;
            Move(enemies_[i], {x, y});
            // The last quarter of the cycle it bursts and leaves a star that falls away.
            float burst = phase > descend ? (phase - descend) / (kEnemyCycle - descend) : 0;
            Scale(enemies_[i], 1 + burst * 0.9f);
            Tint(enemies_[i], {1, 1, 1, 1 - burst});
            Show(flashes_[i], burst > 0);
            Move(flashes_[i], {x, y});
            Scale(flashes_[i], 0.6f + burst * 1.6f);
            Tint(flashes_[i], {1, 0.85f, 0.5f, 1 - burst});
            Show(loot_[i], burst > 0);
            Move(loot_[i], {x, y - burst * 200});
        }
    }

    std::string title() const override { return copy_.title; }
    std::string line() const override { return copy_.line; }

private:
    // Depends on the time only, so Play can also ask where the ship was when a bolt left it.
    static engine::Vec2 ShipAt(float t) {
        return {std::sin(t * 1.4f) * 300, -300 + std::sin(t * 2.3f) * 40};
    }

    static engine::ObjectRef Add(engine::World& world, engine::GameObject& stage, const char* name,
                                 const char* sprite, engine::Vec2 size, engine::Color color) {
        engine::GameObject& o = world.CreateObject(name, "Untagged", &stage);
        o.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, size);
        auto& img = o.AddComponent<ui::Image>();
        img.sprite = sprite;
        img.color = color;
        return o.ref();
    }
    static void Move(const engine::ObjectRef& ref, engine::Vec2 p) {
        if (auto* o = ref.get())
            if (auto* rt = o->GetComponent<ui::RectTransform>()) rt->anchoredPosition = p;
    }
    static void Show(const engine::ObjectRef& ref, bool shown) {
        // SetActive is called only on a change, as Play comes through here for the same objects
        // again and again.
        if (auto* o = ref.get(); o && o->activeSelf() != shown) o->SetActive(shown);
    }
    static void Scale(const engine::ObjectRef& ref, float s) {
        if (auto* o = ref.get()) o->SetLocalScale({s, s, 1});
    }
    static void Tint(const engine::ObjectRef& ref, engine::Color c) {
        if (auto* o = ref.get())
            if (auto* img = o->GetComponent<ui::Image>()) img->color = c;
    }

    // Its pointers are null until Build, and a std::string can't be made from null, so title and
    // line need Build first.
    Copy copy_{};
    std::array<engine::ObjectRef, kStars> stars_;
    std::array<engine::ObjectRef, kBolts> bolts_;
    std::array<engine::ObjectRef, kEnemies> enemies_;
    std::array<engine::ObjectRef, kEnemies> loot_;
    std::array<engine::ObjectRef, kEnemies> flashes_;
    engine::ObjectRef ship_, glow_;
};

}  // namespace

std::unique_ptr<ads::HouseAdFilm> MakeHouseAdFilm() {
    return std::make_unique<FleetFilm>();
}
