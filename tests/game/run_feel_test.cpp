// What makes a hit felt and a pickup noticed, in the gameplay scene.
#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "platform/audio/audio_clip.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "scenes/gameplay/arena_templates.h"
#include "scenes/gameplay/hit_feedback.h"
#include "scenes/tuning/run_tuning.h"
#include "tests/game/run_fixture.h"

namespace {

// Counts exact name matches among objects active in the hierarchy, so an effect that has been
// destroyed or switched off no longer counts. Empty slots in the world's list are skipped.
int CountNamed(engine::World& w, const std::string& name) {
    int n = 0;
    for (auto* o : w.objects())
        if (o && o->activeInHierarchy() && o->name == name) ++n;
    return n;
}

// Nothing collides here: the test lowers the static health itself, so the flash and the sparks
// have to come from the drop alone.
TEST_F(RunSceneTest, AHitFlashesTheShipAndThrowsSparksFromIt) {
    Load();
    Frames(2);
    engine::GameObject* ship = engine::FindWithTag("Player").get();
    ASSERT_NE(ship, nullptr);
    auto* sprite = ship->GetComponent<render::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->flash, 0);
    GameManager::PlayerHealth -= 5;  // whatever hit it: a boss bullet hurts by itself
    Frames(1);
    EXPECT_GT(sprite->flash, 0.5f);
    EXPECT_EQ(CountNamed(world, "ShipHitSparksFx"), 1);
    // Healing is no hit.
    Wait(1);
    // The second's wait lets the first sparks go, so a count of 0 below shows that the healing
    // threw none. `hits` is a running count: 1 means the drop was counted and the rise was not.
    GameManager::PlayerHealth += 15;
    Frames(1);
    EXPECT_EQ(world.Find<HitFeedback>()->hits, 1);
    EXPECT_EQ(CountNamed(world, "ShipHitSparksFx"), 0);
}

TEST_F(RunSceneTest, CalmFlashesSoftenTheShipsFlashAndTheLowHealthPulse) {
    // Stored before Load, so the setting is already there when the scene's components start.
    store.SetInt("ReducedFlashing", 1);
    Load();
    Frames(2);
    engine::GameObject* ship = engine::FindWithTag("Player").get();
    ASSERT_NE(ship, nullptr);
    GameManager::PlayerHealth = 30;  // a hit down to low health
    Frames(1);
    const float flash = ship->GetComponent<render::SpriteRenderer>()->flash;
    EXPECT_GT(flash, 0);
    // The ordinary hit above must exceed 0.5 after the same single frame; here the flash must
    // exist but stay at or under 0.31.
    EXPECT_LE(flash, 0.31f);
    ASSERT_TRUE(Shown(gm().RedBlinker));
    // Keeps the lowest alpha seen over 60 frames, one second at the fixture's frame time, since a
    // single sample could miss the dark end of the pulse.
    float lowest = 1;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        lowest = std::min(lowest, gm().RedBlinker->GetComponent<ui::Image>()->color.a);
    }
    EXPECT_GE(lowest, run_tuning::kCalmBlinkMinAlpha - 0.01f);
}

TEST_F(RunSceneTest, EachPickupTakenHasItsOwnSoundAndAGlowThatFades) {
    Load();
    Frames(1);
    const struct {
        const engine::Template* effect;
        const char* clip;
    } kinds[] = {{&arena::StarTakenFx(), "star"},
                 {&arena::GemTakenFx(), "gem"},
                 {&arena::PowerTakenFx(), "powerup"}};
    // A set drops repeats, so a size of 3 at the end proves that no two kinds share a clip.
    std::set<std::string> clips;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.clip);
        engine::ObjectRef fx = engine::Instantiate(k.effect, {0, -3, 0}, 0);
        ASSERT_TRUE(fx);
        auto* sound = fx->GetComponent<EffectSound>();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->clip, k.clip);
        EXPECT_NE(audio::Clips::Get(sound->clip), nullptr);
        clips.insert(sound->clip);
        auto* glow = fx->GetComponent<render::SpriteRenderer>();
        ASSERT_NE(glow, nullptr);
        Frames(1);
        // Taken after one frame as the baseline; the 0.2 s wait that follows is 12 frames, in
        // which the glow must both fade and grow.
        const float early = glow->color.a, earlySize = glow->size.x;
        EXPECT_GT(early, 0.3f);
        Wait(0.2f);
        EXPECT_LT(glow->color.a, early);
        EXPECT_GT(glow->size.x, earlySize);
        engine::Destroy(fx);
        Frames(1);
    }
    EXPECT_EQ(clips.size(), 3u);
}

// The alpha of every picture and text under `o`, the lowest and the highest.
std::pair<float, float> AlphaRange(const engine::GameObject& o) {
    // Starts inverted, lowest above highest, so a subtree without pictures or texts returns lo >
    // hi and its parent leaves it out. Inactive objects are read too, and each alpha is the
    // element's own, not multiplied by its parents'.
    std::pair<float, float> range{1e9f, -1e9f};
    auto take = [&](float a) {
        range.first = std::min(range.first, a);
        range.second = std::max(range.second, a);
    };
    if (auto* image = o.GetComponent<ui::Image>()) take(image->color.a);
    if (auto* text = o.GetComponent<ui::Text>()) take(text->color.a);
    for (const engine::ObjectRef& child : o.children())
        if (const engine::GameObject* c = child.get()) {
            auto [lo, hi] = AlphaRange(*c);
            if (lo <= hi) {
                take(lo);
                take(hi);
            }
        }
    return range;
}

TEST_F(RunSceneTest, TheStartCardAndHintSitLowAndFadeAfterThreeSeconds) {
    Load();
    Frames(1);
    // Canvas y runs upwards from the bottom, so the field is what lies below the band and `r.y +
    // r.h` is an element's top edge.
    const float fieldMiddle = (ui::Canvas::kReferenceHeight - run_tuning::kHudBand) / 2;
    const engine::ObjectRef shown[] = {missions().missionContent, gm().Tutorial};
    for (const engine::ObjectRef& o : shown) {
        ASSERT_TRUE(Shown(o)) << o->name;
        const ui::Rect r = o->GetComponent<ui::RectTransform>()->CanvasRect();
        EXPECT_LE(r.y + r.h, fieldMiddle) << o->name << " reaches into the field's upper half";
        EXPECT_GT(AlphaRange(*o).first, 0.5f) << o->name;
    }
    // With the first frame this stands at about 2.82 s, just short of the three seconds, and the
    // 0.9 s after it at about 3.72 s. The lowest alpha is tested before the fade and the highest
    // after it, so every part must be bright and then every part gone.
    Wait(2.8f);
    for (const engine::ObjectRef& o : shown) EXPECT_GT(AlphaRange(*o).first, 0.5f) << o->name;
    Wait(0.9f);
    for (const engine::ObjectRef& o : shown) {
        EXPECT_TRUE(Shown(o)) << o->name << ": faded, not hidden";
        EXPECT_EQ(AlphaRange(*o).second, 0) << o->name;
    }
}

}  // namespace
