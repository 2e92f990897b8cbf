// The encounters' part of the HUD: the two announcements and the two health bars, on the
// run interface's canvas. All start hidden; the encounter controllers show and hide them.
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/art/palette.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/tuning/run_tuning.h"

namespace fight_content {

namespace {

engine::GameObject& UiObject(const char* name, const char* tag, engine::GameObject& parent) {
    auto& o = engine::World::current->CreateObject(name, tag, &parent);
    o.AddComponent<ui::RectTransform>();
    return o;
}

engine::GameObject& Announcement(engine::GameObject& canvas, const char* name, const char* text,
                                 engine::Color color) {
    auto& o = UiObject(name, "Untagged", canvas);
    // In the lower half of the play field: the encounter comes in at the top, where the
    // announcement would cover it.
    o.GetComponent<ui::RectTransform>()->Place({0.5f, run_tuning::kAnnouncementY}, {0, 0},
                                               {1000, run_tuning::kAnnouncementHeight});
    auto& t = o.AddComponent<ui::Text>();
    t.text = text;
    t.color = color;
    t.fontSize = 78;
    t.bold = true;
    o.SetActive(false);
    return o;
}

// A frame with a fill image that shrinks from the right as the health goes, in the heads-up
// display's row under the ship's health bar, with its caption where the health row has its
// heart.
engine::GameObject& HealthBar(engine::GameObject& canvas, const char* name, const char* label,
                              const char* fillTag, engine::Color fillColor) {
    auto& row = UiObject(name, "Untagged", canvas);
    row.GetComponent<ui::RectTransform>()->Place({0.5f, 1}, {-60, -310}, {720, 40});
    auto& frame = UiObject("Frame", "Untagged", row);
    frame.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {80, 0}, {560, 36});
    auto& back = frame.AddComponent<ui::Image>();
    back.sprite = "fight.bar";
    back.color = {0.08f, 0.08f, 0.14f, 0.85f};
    auto& fill = UiObject("Fill", fillTag, frame);
    fill.GetComponent<ui::RectTransform>()->Stretch(5);
    auto& img = fill.AddComponent<ui::Image>();
    img.sprite = "fight.bar";
    img.color = fillColor;
    img.fillMethod = ui::FillMethod::Horizontal;
    img.fillAmount = 1;
    auto& caption = UiObject("Label", "Untagged", row);
    caption.GetComponent<ui::RectTransform>()->Place({0.5f, 0.5f}, {-285, 0}, {150, 40});
    auto& t = caption.AddComponent<ui::Text>();
    t.text = label;
    t.fontSize = 24;
    t.bold = true;
    t.alignment = ui::Align::Right;
    t.color = {1, 1, 1, 0.9f};
    row.SetActive(false);
    return row;
}

}  // namespace

EncounterHud BuildEncounterHud(GameplayScene& scene) {
    EncounterHud hud;
    if (!scene.canvas) return hud;
    // On the run's layer of passing displays: below every panel, and hidden while the run is
    // over.
    engine::GameObject& canvas = scene.hudLayer ? *scene.hudLayer : *scene.canvas;
    hud.miniBossText =
        &Announcement(canvas, "MiniBossFightText", "MINI BOSS INCOMING", {1, 0.75f, 0.3f, 1});
    hud.bossText =
        &Announcement(canvas, "BossFightText", "WARNING: BOSS APPROACHING", {1, 0.3f, 0.3f, 1});
    hud.miniBossBar =
        &HealthBar(canvas, "MiniBossHealthBar", "MINI BOSS", "Untagged", palette::kMiniBossBar);
    hud.bossBar = &HealthBar(canvas, "BossHealthBar", "BOSS", "BossHealth", palette::kBossBar);
    return hud;
}

}  // namespace fight_content
