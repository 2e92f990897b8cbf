// The gameplay scene's scene loader and its loading screen.
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "run/scene_loader.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace {

// A loading panel over everything: a title and the progress slider, hidden until a load.
void BuildLoadingPanel(engine::World& w, LevelLoader& loader) {
    auto& canvas = w.CreateObject("LoadingCanvas");
    canvas.AddComponent<ui::Canvas>().sortingOrder = 100;
    canvas.AddComponent<ui::RectTransform>().Stretch();
    auto& panel = w.CreateObject("LoadingScreen", "Untagged", &canvas);
    panel.AddComponent<ui::RectTransform>().Stretch();
    auto& shade = panel.AddComponent<ui::Image>();
    shade.sprite = "rect";
    shade.color = {0.02f, 0.03f, 0.09f, 0.96f};
    shade.raycastTarget = true;  // nothing under it can be pressed while loading
    auto& title = w.CreateObject("Title", "Untagged", &panel);
    title.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, 90}, {900, 120});
    auto& text = title.AddComponent<ui::Text>();
    text.text = "LOADING";
    text.fontSize = 72;
    text.bold = true;
    text.color = {0.75f, 0.9f, 1, 1};
    auto& bar = w.CreateObject("Slider", "Untagged", &panel);
    bar.AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {0, -40}, {760, 44});
    auto& slider = bar.AddComponent<ui::Slider>();
    slider.fillColor = {0.3f, 0.8f, 1, 1};
    loader.LoadingScreen = panel.ref();
    loader.slider = &slider;
    panel.SetActive(false);
}

}  // namespace

void BuildLoadingScreen(GameplayScene& scene) {
    engine::World& w = *scene.world;
    auto& loader = w.CreateObject("LevelLoader").AddComponent<LevelLoader>();
    BuildLoadingPanel(w, loader);
}
