// The encounters' part of the HUD: the two announcements and the two health bars, on the
// run interface's canvas. All start hidden; the encounter controllers show and hide them.
#include "platform/engine/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "scenes/gameplay/fight_content.h"
#include "scenes/gameplay/gameplay_scene.h"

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
    o.GetComponent<ui::RectTransform>()->Place({0.5f, 0.62f}, {0, 0}, {1000, 160});
    auto& t = o.AddComponent<ui::Text>();
    t.text = text;
    t.color = color;
    t.fontSize = 78;
    t.bold = true;
    o.SetActive(false);
    return o;
}

// A frame with a fill image that shrinks from the right as the health goes.
engine::GameObject& HealthBar(engine::GameObject& canvas, const char* name, const char* label,
                              const char* fillTag, engine::Color fillColor, float y) {
    auto& frame = UiObject(name, "Untagged", canvas);
    frame.GetComponent<ui::RectTransform>()->Place({0.5f, 1}, {0, y}, {780, 38});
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
    auto& caption = UiObject("Label", "Untagged", frame);
    caption.GetComponent<ui::RectTransform>()->Place({0.5f, 1}, {0, 30}, {780, 50});
    auto& t = caption.AddComponent<ui::Text>();
    t.text = label;
    t.fontSize = 34;
    t.color = {1, 1, 1, 0.9f};
    frame.SetActive(false);
    return frame;
}

}  // namespace

EncounterHud BuildEncounterHud(GameplayScene& scene) {
    EncounterHud hud;
    if (!scene.canvas) return hud;
    // Below the run's panels, so that game over and pause cover the encounter's bars.
    engine::GameObject& canvas = scene.hudLayer ? *scene.hudLayer : *scene.canvas;
    hud.miniBossText =
        &Announcement(canvas, "MiniBossFightText", "MINI BOSS INCOMING", {1, 0.75f, 0.3f, 1});
    hud.bossText =
        &Announcement(canvas, "BossFightText", "WARNING: BOSS APPROACHING", {1, 0.3f, 0.3f, 1});
    hud.miniBossBar = &HealthBar(canvas, "MiniBossHealthBar", "MINI BOSS", "Untagged",
                                 {1, 0.65f, 0.15f, 1}, -390);
    hud.bossBar =
        &HealthBar(canvas, "BossHealthBar", "BOSS", "BossHealth", {0.95f, 0.2f, 0.35f, 1}, -390);
    return hud;
}

}  // namespace fight_content
